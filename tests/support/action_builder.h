// Writes real bytecode, so that a test reads like the script that it runs.
//
//     using namespace script;
//     const ActionBuilder sum = {
//         set("s", 0),
//         forLoop("i", 0, 10, {set("s", var("s") + var("i") * 3)}),
//         when(var("s") > 100, {trace(lit("big: ") + var("s"))}, {var("log").call("push", {var("s")})}),
//     };
//
// An ActionBuilder is a run of actions, and a braced list of them is one too. An Expr leaves one value on the stack;
// where it stands as a statement, the value is popped. Below that every byte can be chosen:
//
//     ActionBuilder().push(1).label("again").op(Opcode::PushDuplicate).branchIf("again").raw({0x96, 0xFF})
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "action/action_block.h"
#include "action/interpreter/opcodes.h"

namespace script {
class Expr;
}

/// One item of a Push action.
struct PushItem {
    PushItem(int value);
    PushItem(double value);
    PushItem(bool value);
    PushItem(const char* text);
    PushItem(const std::string& text);
    PushItem(PushType type, std::vector<uint8_t> operand = {});

    static PushItem single(float value);
    static PushItem inRegister(uint8_t number);
    /// An entry of the constant pool, by the short index where that will do.
    static PushItem constant(uint16_t index);

    std::vector<uint8_t> bytes;
};

/// Throws std::logic_error for what cannot be written: a missing label, or a branch, payload or body that is too long.
class ActionBuilder {
public:
    using Bytes = std::vector<uint8_t>;

    ActionBuilder() = default;
    ActionBuilder(std::initializer_list<ActionBuilder> parts);
    /// The expression as a statement.
    ActionBuilder(const script::Expr& expression);

    /// An action, with its length and payload if its code is one that has them.
    ActionBuilder& op(Opcode code, const Bytes& payload = {});
    ActionBuilder& raw(const Bytes& bytes);
    ActionBuilder& append(const ActionBuilder& more);

    /// One Push action.
    ActionBuilder& push(const PushItem& item);
    ActionBuilder& pushAll(const std::vector<PushItem>& items);
    /// Leaves the value of the expression on the stack.
    ActionBuilder& evaluate(const script::Expr& expression);
    ActionBuilder& constantPool(const std::vector<std::string>& texts);

    /// Labels are shared by all that is appended together, function bodies apart.
    ActionBuilder& label(const std::string& name);
    ActionBuilder& jump(const std::string& label);
    ActionBuilder& branchIf(const std::string& label);
    /// A Jump or an If over so many bytes, counted from its own end.
    ActionBuilder& branch(Opcode code, int distance);

    /// In bytes, without an End.
    int size() const { return static_cast<int>(bytes_.size()); }
    /// The actions and an End, as a movie holds them.
    Bytes bytes() const;
    Bytes bytesWithoutEnd() const;
    operator Bytes() const { return bytes(); }
    /// Through the engine's reader.
    ActionPtr block() const;

private:
    ActionBuilder& branchTo(Opcode code, const std::string& label);

    Bytes bytes_;
    std::map<std::string, int> labels_;
    std::vector<std::pair<std::string, int>> branches_;  // The label, and where the branch ends.
};

namespace script {

using Exprs = std::vector<Expr>;

class Expr {
public:
    Expr(int value);
    Expr(double value);
    Expr(bool value);
    Expr(const char* text);
    Expr(const std::string& text);
    /// From actions that leave one value.
    static Expr of(ActionBuilder actions);

    Expr member(const Expr& name) const;
    Expr operator[](const Expr& name) const { return member(name); }
    Expr call(const Expr& method, const Exprs& arguments = {}) const;
    /// new this.name(arguments); with an empty name, new this(arguments).
    Expr construct(const Expr& name, const Exprs& arguments = {}) const;
    /// this.name = value
    ActionBuilder set(const Expr& name, const Expr& value) const;
    /// delete this.name
    ActionBuilder erase(const Expr& name) const;

    const ActionBuilder& actions() const { return actions_; }

private:
    Expr() = default;
    ActionBuilder actions_;
};

// Values.

/// A constant, for where C++ would not take it for an expression: lit("a") + 1.
inline Expr lit(const Expr& constant) { return constant; }
Expr null();
Expr undefined();
Expr var(const Expr& name);
Expr reg(uint8_t number);
Expr array(const Exprs& elements = {});
Expr object(const std::vector<std::pair<std::string, Expr>>& members = {});
/// The same value, which the reader cannot fuse into the action that uses it: the way to the plain form of an action.
Expr unfused(const Expr& value);

/// Pushes the operands from the first to the last and applies an action that leaves a value.
Expr apply(Opcode code, const Exprs& operands = {});
/// The same for an action that leaves none.
ActionBuilder perform(Opcode code, const Exprs& operands = {});

Expr operator+(const Expr& a, const Expr& b);
Expr operator-(const Expr& a, const Expr& b);
Expr operator*(const Expr& a, const Expr& b);
Expr operator/(const Expr& a, const Expr& b);
Expr operator%(const Expr& a, const Expr& b);
Expr operator&(const Expr& a, const Expr& b);
Expr operator|(const Expr& a, const Expr& b);
Expr operator^(const Expr& a, const Expr& b);
Expr operator<<(const Expr& a, const Expr& b);
Expr operator>>(const Expr& a, const Expr& b);
Expr operator==(const Expr& a, const Expr& b);
Expr operator!=(const Expr& a, const Expr& b);
Expr operator<(const Expr& a, const Expr& b);
Expr operator>(const Expr& a, const Expr& b);
Expr operator<=(const Expr& a, const Expr& b);
Expr operator>=(const Expr& a, const Expr& b);
Expr operator!(const Expr& a);
/// These two evaluate `b` only when it decides.
Expr operator&&(const Expr& a, const Expr& b);
Expr operator||(const Expr& a, const Expr& b);
Expr strictEquals(const Expr& a, const Expr& b);
Expr typeOf(const Expr& value);

// Functions.

Expr call(const Expr& name, const Exprs& arguments = {});
Expr construct(const Expr& name, const Exprs& arguments = {});

/// DefineFunction: a function value, and a function stored under its name.
Expr function(const std::vector<std::string>& parameters, const ActionBuilder& body);
ActionBuilder define(const std::string& name, const std::vector<std::string>& parameters, const ActionBuilder& body);

/// "a" is a named local; {"a", 2} arrives in register 2.
struct Parameter {
    Parameter(const char* name, uint8_t registerNumber = 0) : name(name), registerNumber(registerNumber) {}
    std::string name;
    uint8_t registerNumber;
};

struct Registers {
    uint8_t count = 8;
    Flags<Preload> preload = {};
};

/// The same two with DefineFunction2.
Expr function2(const std::vector<Parameter>& parameters, const ActionBuilder& body, Registers registers = {});
ActionBuilder define2(const std::string& name, const std::vector<Parameter>& parameters, const ActionBuilder& body,
                      Registers registers = {});

/// Return. In a frame script it ends the run with that value as its result.
ActionBuilder ret(const Expr& value);

// Statements.

ActionBuilder set(const Expr& name, const Expr& value);
ActionBuilder setReg(uint8_t number, const Expr& value);
/// var name = value
ActionBuilder local(const Expr& name, const Expr& value);
ActionBuilder local(const Expr& name);
/// name++
ActionBuilder increment(const std::string& name);
/// delete name
ActionBuilder erase(const Expr& name);
ActionBuilder trace(const Expr& value);

ActionBuilder when(const Expr& condition, const ActionBuilder& then, const ActionBuilder& otherwise = {});
/// while (condition) body
ActionBuilder loop(const Expr& condition, const ActionBuilder& body);
/// for (var counter = first; counter < limit; counter++) body
ActionBuilder forLoop(const std::string& counter, const Expr& first, const Expr& limit, const ActionBuilder& body);
/// for (var key in object) body
ActionBuilder forIn(const std::string& key, const Expr& object, const ActionBuilder& body);
ActionBuilder with(const Expr& object, const ActionBuilder& body);

// Timeline actions. The others are perform(Opcode::NextFrame), perform(Opcode::RemoveSprite, {"clip"}) and so on.

ActionBuilder play();
ActionBuilder stop();
/// Counted from 0. It stops there.
ActionBuilder gotoFrame(uint16_t frame);
ActionBuilder gotoLabel(const std::string& label);
/// GotoFrame2: a label, or a frame counted from 1.
ActionBuilder gotoAndPlay(const Expr& frame);
ActionBuilder gotoAndStop(const Expr& frame);
/// An empty path goes back to the script's own clip.
ActionBuilder setTarget(const std::string& path);
/// GetURL2. An empty URL unloads the target.
ActionBuilder loadMovie(const Expr& url, const Expr& target);
/// GetURL, whose URL and target are constants, as loadMovieNum(url, 0) and unloadMovieNum(0) compile.
ActionBuilder getURL(const std::string& url, const std::string& target);

}  // namespace script
