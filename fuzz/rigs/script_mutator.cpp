/*
 * Changes the bytecode of a script, either blindly or by whole statements. For the latter,
 * statementStarts() finds where the script may be cut, and randomScript() has an Author write new
 * statements to put there. The Author's methods call one another to build nested code around the
 * variables of the scene, with names that mostly suit their classes. Choices are drawn from the
 * Mutation that is passed along.
 */
#include "rigs/script_mutator.h"

#include <cmath>

#include "rigs/scene.h"
#include "rigs/script_names.h"

using namespace script;

namespace {

// Values at the edges of conversions: signs, zero, and the ends of the 32-bit range.
constexpr int kIntegers[] = {0, 1, -1, 2, 3, 10, 50, 100, 255, 1000, -16384, 65536, 1 << 21, INT32_MAX, INT32_MIN};
// These add fractions, negative zero, infinity, NaN and numbers too large for an integer:
// 4294967296 is one more than 32 bits hold.
constexpr double kDoubles[] = {0.5, -0.0, 1e-9, -33.3, 2097151.9, 4294967296.0, -1e19, 1e300, HUGE_VAL, NAN};

/// The actions without a payload that leave a value, and how many they take.
constexpr std::pair<Opcode, int> kOperators[] = {
    {Opcode::Add, 2},           {Opcode::Add2, 2},         {Opcode::Subtract, 2},     {Opcode::Multiply, 2},
    {Opcode::Divide, 2},        {Opcode::Modulo, 2},       {Opcode::Equals2, 2},      {Opcode::Less2, 2},
    {Opcode::Greater, 2},       {Opcode::StrictEquals, 2}, {Opcode::StringAdd, 2},    {Opcode::StringLess, 2},
    {Opcode::StringExtract, 3}, {Opcode::BitLShift, 2},    {Opcode::BitURShift, 2},   {Opcode::ToInteger, 1},
    {Opcode::ToNumber, 1},      {Opcode::ToString, 1},     {Opcode::TypeOf, 1},       {Opcode::Increment, 1},
    {Opcode::GetVariable, 1},   {Opcode::GetMember, 2},    {Opcode::GetProperty, 2},  {Opcode::Delete, 2},
    {Opcode::Delete2, 1},       {Opcode::AsciiToChar, 1},  {Opcode::RandomNumber, 1},
};
/// The same for those that leave none.
constexpr std::pair<Opcode, int> kCommands[] = {
    {Opcode::SetProperty, 3}, {Opcode::CloneSprite, 3}, {Opcode::RemoveSprite, 1}, {Opcode::SetTarget2, 1},
    {Opcode::StartDrag, 7},   {Opcode::SetVariable, 2}, {Opcode::DefineLocal, 2},  {Opcode::SetMember, 3},
    {Opcode::NextFrame, 0},   {Opcode::PrevFrame, 0},   {Opcode::Return, 1},       {Opcode::Trace, 1},
};

/// `depth` is how many more levels may nest.
class Author {
public:
    explicit Author(Mutation& mutation) : mutation_(mutation) {}

    // Cases 12 to 15 nest further code and are open only while depth is above 0, so depth - 1
    // never falls below 0. Repeated labels and the default set the odds: at depth 0, 3 of 12
    // statements set a member and 5 are calls.
    ActionBuilder statement(int depth) {
        const SceneVariable& subject = oneOf(sceneVariables());
        switch (pick(depth > 0 ? 16 : 12)) {
            case 0: return set(subject.name, value(depth));
            case 1:
            case 2:
            case 3: return var(subject.name).set(propertyOf(subject), value(depth));
            case 4: return pick(2) ? gotoAndPlay(value(0)) : loadMovie(value(0), value(0));
            case 5: {
                const auto& [code, operands] = oneOf(kCommands);
                // Gives the action exactly as many values as it takes, so the stack is as deep
                // after it as before.
                return perform(code, values(operands, depth));
            }
            case 6: {
                // A member, lent to an object of another class.
                const Expr other = var(oneOf(sceneVariables()).name);
                const Expr member = var(subject.name)[nameIn(names_.members, subject.className)];
                // Stores the member in the other object and calls it there, so that a method meets
                // a "this" of a class it was not made for.
                return {other.set("lent", member), other.call("lent", values(pick(4), depth))};
            }
            case 12: return var(subject.name).set(propertyOf(subject), anyFunction(depth));
            case 13: return forLoop("i", 0, 3, statement(depth - 1));
            case 14: return forIn("i", var(subject.name), statement(depth - 1));
            case 15: return with(var(subject.name), statement(depth - 1));
            default: return anyCall(depth);
        }
    }

private:
    size_t pick(size_t count) { return mutation_.pick(count); }

    // Returns a reference to the element, not a copy. The range must not be empty.
    template <class Range>
    auto oneOf(const Range& range) -> decltype(*std::begin(range)) {
        return std::begin(range)[pick(std::size(range))];
    }

    /// Mostly one that suits the class.
    std::string nameIn(const std::map<std::string, Names>& table, const char* className) {
        const auto found = table.find(className);
        // Falls back on all names when the class has no entry or an empty one, and otherwise one
        // time in eight. The test for end() must come first, since the others read the entry.
        return oneOf(found == table.end() || found->second.empty() || pick(8) == 0 ? names_.all : found->second);
    }

    std::string propertyOf(const SceneVariable& subject) {
        // For a class with names of its own, 4/5 of 7/8, or 7 in 10, are drawn from that class's
        // list.
        return nameIn(names_.properties, pick(5) == 0 ? "Object" : subject.className);
    }

    Expr anyCall(int depth) {
        const SceneVariable& subject = oneOf(sceneVariables());
        const std::string member = nameIn(names_.members, subject.className);
        // One call in four draws up to 7 arguments, the others up to 3, so that surplus ones turn
        // up too.
        const Exprs arguments = values(pick(4) == 0 ? pick(8) : pick(4), depth);
        switch (pick(10)) {
            case 0:
            case 1: return construct(pick(2) ? subject.className : subject.name, arguments);
            case 2:
            case 3: return call(nameIn(names_.members, "_global"), arguments);
            default: return var(subject.name).call(member, arguments);
        }
    }

    // Needs a depth of at least 1, as the body takes a statement one level down.
    Expr anyFunction(int depth) {
        const ActionBuilder body = {statement(depth - 1), ret(value(0))};
        if (pick(2)) return function({"x"}, body);
        // The flags are any mix of the nine lowest bits, 0 to 511.
        return function2({{"x", 1}}, body, {8, Flags<Preload>::fromWord(static_cast<uint16_t>(pick(0x200)))});
    }

    // As in statement(), the cases from 12 up need depth. The default covers 9 to 11, so integers
    // are 3 of 12 values at depth 0.
    Expr value(int depth) {
        const SceneVariable& subject = oneOf(sceneVariables());
        switch (pick(depth > 0 ? 18 : 12)) {
            case 0: return oneOf(kDoubles);
            case 1: return oneOf(names_.all);
            case 2:
            case 3: return oneOf(names_.texts);
            // Half of these are booleans, a quarter null and a quarter undefined.
            case 4: return pick(2) ? Expr(pick(2) == 0) : pick(2) ? null() : undefined();
            case 5: return var(subject.name)[propertyOf(subject)];
            case 6:
            case 7:
            case 8: return var(subject.name);
            case 12: return array(values(pick(4), depth));
            case 13: return object({{propertyOf(subject), value(depth - 1)}});
            case 14: return anyCall(depth - 1);
            case 15:
            case 16: return anyFunction(depth);
            case 17: {
                const auto& [code, operands] = oneOf(kOperators);
                return script::apply(code, values(operands, depth - 1));
            }
            default: return oneOf(kIntegers);
        }
    }

    // About half the values are made at depth 0, which keeps the trees from growing wide at every
    // level.
    Exprs values(size_t count, int depth) {
        Exprs list;
        while (list.size() < count) list.push_back(value(pick(2) ? depth : 0));
        return list;
    }

    Mutation& mutation_;
    const ScriptNames& names_ = scriptNames();
};

/// The offsets, outside the bodies of functions, at which the stack is likely to be empty.
std::vector<size_t> statementStarts(const Bytes& script) {
    // Reads 16 bits, low byte first: 34 12 is 0x1234. Past the end it gives 0, so a script that
    // was cut short can still be walked.
    const auto wordAt = [&](size_t at) -> size_t {
        return at + 1 < script.size() ? script[at] | script[at + 1] << 8 : 0;
    };
    // Offset 0 is always there, so the list is never empty and a caller may pick from it.
    std::vector<size_t> starts = {0};
    for (size_t at = 0; at < script.size() && script[at] != 0;) {
        const auto code = static_cast<Opcode>(script[at]);
        // A short action is one byte. A longer one is its code, a two-byte length and the payload:
        // with a length of 5 it takes 3 + 5 = 8 bytes.
        at += script[at] < kFirstCodeWithPayload ? 1 : 3 + wordAt(at + 1);
        if (code == Opcode::DefineFunction || code == Opcode::DefineFunction2 || code == Opcode::With) {
            // The payload of these three ends with the size of the code that follows it. The
            // position is now just past the payload, so that size is the two bytes before it, and
            // the body is skipped.
            at += wordAt(at - 2);
        }
        // These actions are one byte long, so the offset after them is at most the script's size.
        // After an action with a payload, a false length could put it beyond the end.
        if (code == Opcode::Pop || code == Opcode::SetVariable || code == Opcode::SetMember) starts.push_back(at);
    }
    return starts;
}

}  // namespace

// Of eight choices, 0 to 2 mutate blindly, 3 cuts a statement, 4 replaces one and 5 to 7 insert.
// With starts 0, 9 and 20 and index 1, a cut takes bytes 9 to 19, and new code goes in at 9.
void mutateScript(Bytes& script, Mutation& mutation) {
    const size_t choice = mutation.pick(8);
    if (choice < 3) return mutation.blindly(script);

    const std::vector<size_t> starts = statementStarts(script);
    const size_t index = mutation.pick(starts.size());
    auto position = script.begin() + static_cast<ptrdiff_t>(starts[index]);
    // The last start has no next one to mark where its statement ends, so nothing is cut there.
    if (choice < 5 && index + 1 < starts.size()) {
        // Erasing invalidates the old iterator, so the insertion below needs the one that erase()
        // returns.
        position = script.erase(position, script.begin() + static_cast<ptrdiff_t>(starts[index + 1]));
    }
    if (choice == 3) return;
    const Bytes added = randomScript(1 + static_cast<int>(mutation.pick(3)), mutation);
    script.insert(position, added.begin(), added.end());
}

Bytes randomScript(int statements, Mutation& mutation) {
    ActionBuilder script;
    for (; statements > 0; --statements) script.append(Author(mutation).statement(2));
    // An end action would stop the script there and keep whatever follows the inserted code from
    // running.
    return script.bytesWithoutEnd();
}
