/*
 * Assembles ActionScript bytecode for tests, from single records up to whole statements. A builder
 * collects little-endian bytes and notes where labels stand and where branches end; append shifts
 * those offsets, and the distances are filled in only when the bytes are asked for. The script
 * functions build on this: an expression's actions leave its value on the stack, and statements
 * combine such actions with opcodes that use the values up. Conditions and loops work out their
 * distances from the sizes of their parts, so they need no labels and can be nested freely.
 */
#include "support/action_builder.h"

#include <bit>
#include <stdexcept>

#include "action/interpreter/action_reader.h"

namespace {

using Bytes = ActionBuilder::Bytes;

/// A code, a length and a distance.
constexpr int kBranchSize = 5;
/// The format's ToggleQuality, which does nothing here.
constexpr auto kIdleAction = static_cast<Opcode>(0x08);

void put(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// Gives the lowest byte first, so 0x1234 in 2 bytes is 34 12. Higher bytes are dropped without
// notice, so callers check the range where it matters.
Bytes littleEndian(uint64_t value, int size) {
    Bytes bytes;
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

// Lengths and counts pass through here, so a block that is too large fails while it is built and
// is not written with a wrong length.
Bytes u16(size_t value) {
    if (value > UINT16_MAX) throw std::logic_error("too long for a 16-bit field");
    return littleEndian(value, 2);
}

// The cast keeps the bits of a negative distance: -5 becomes 0xFFFB and is written as FB FF.
Bytes s16(int distance) {
    if (distance < INT16_MIN || distance > INT16_MAX) throw std::logic_error("too far for a branch");
    return u16(static_cast<uint16_t>(distance));
}

// A zero byte inside the text would end the string early for a reader.
Bytes terminated(std::string_view text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

}  // namespace

// The bytes are complete in themselves, a type and its operand, so items can be strung together in
// one Push.
PushItem::PushItem(PushType type, Bytes operand) : bytes{static_cast<uint8_t>(type)} { put(bytes, operand); }
PushItem::PushItem(int value) : PushItem(PushType::Integer, littleEndian(static_cast<uint32_t>(value), 4)) {}
// The format stores the high half of a double first, with each half little-endian, and the
// rotation swaps the halves. 1.0 is 0x3FF0000000000000 and is written as 00 00 F0 3F 00 00 00 00.
PushItem::PushItem(double value)
    : PushItem(PushType::Double, littleEndian(std::rotl(std::bit_cast<uint64_t>(value), 32), 8)) {}
PushItem::PushItem(bool value) : PushItem(PushType::Boolean, {value}) {}
// Needed beside the std::string overload: a literal would otherwise prefer the built-in conversion
// from pointer to bool.
PushItem::PushItem(const char* text) : PushItem(PushType::String, terminated(text)) {}
PushItem::PushItem(const std::string& text) : PushItem(PushType::String, terminated(text)) {}

PushItem PushItem::single(float value) { return {PushType::Float, littleEndian(std::bit_cast<uint32_t>(value), 4)}; }
PushItem PushItem::inRegister(uint8_t number) { return {PushType::Register, {number}}; }
// Indexes up to 255 take one byte. From 256 on the other type with two bytes is used, so 256 is
// written as 00 01.
PushItem PushItem::constant(uint16_t index) {
    if (index > UINT8_MAX) return {PushType::Constant16, u16(index)};
    return {PushType::Constant8, {static_cast<uint8_t>(index)}};
}

// Joins the parts through append, so labels and open branches inside them stay correct.
ActionBuilder::ActionBuilder(std::initializer_list<ActionBuilder> parts) {
    for (const ActionBuilder& part : parts) append(part);
}

// Turns an expression into a statement: the Pop drops its value, so the stack ends as it began.
ActionBuilder::ActionBuilder(const script::Expr& expression) { evaluate(expression).op(Opcode::Pop); }

// Low codes are a single byte, and a payload given with one is ignored. The others are followed by
// a 16-bit length, which is written even when it is 0.
ActionBuilder& ActionBuilder::op(Opcode code, const Bytes& payload) {
    const auto byte = static_cast<uint8_t>(code);
    return byte < kFirstCodeWithPayload ? raw({byte}) : raw({byte}).raw(u16(payload.size())).raw(payload);
}

ActionBuilder& ActionBuilder::raw(const Bytes& bytes) {
    put(bytes_, bytes);
    return *this;
}

// The offsets are shifted before raw makes this builder grow: after 10 bytes, a label at 3 moves
// to 13. If both have a label of the same name, the one from more wins. A builder must not be
// appended to itself, as the loop adds to branches_ while reading more.branches_.
ActionBuilder& ActionBuilder::append(const ActionBuilder& more) {
    for (const auto& [name, offset] : more.labels_) labels_[name] = size() + offset;
    for (const auto& [name, end] : more.branches_) branches_.emplace_back(name, size() + end);
    return raw(more.bytes_);
}

ActionBuilder& ActionBuilder::push(const PushItem& item) { return op(Opcode::Push, item.bytes); }

// Writes all items into one Push record, where repeated calls of push write a record for each.
ActionBuilder& ActionBuilder::pushAll(const std::vector<PushItem>& items) {
    Bytes payload;
    for (const PushItem& item : items) put(payload, item.bytes);
    return op(Opcode::Push, payload);
}

ActionBuilder& ActionBuilder::evaluate(const script::Expr& expression) { return append(expression.actions()); }

ActionBuilder& ActionBuilder::constantPool(const std::vector<std::string>& texts) {
    Bytes payload = u16(texts.size());
    for (const std::string& text : texts) put(payload, terminated(text));
    return op(Opcode::ConstantPool, payload);
}

// Marks the place of the next action. Using a name again moves the label.
ActionBuilder& ActionBuilder::label(const std::string& name) {
    labels_[name] = size();
    return *this;
}

ActionBuilder& ActionBuilder::jump(const std::string& label) { return branchTo(Opcode::Jump, label); }
ActionBuilder& ActionBuilder::branchIf(const std::string& label) { return branchTo(Opcode::If, label); }
// The distance counts from the end of the branch's own record, so 0 goes on with the next action.
ActionBuilder& ActionBuilder::branch(Opcode code, int distance) { return op(code, s16(distance)); }

// Writes a distance of 0 for now and notes where the record ends, so the label may be set later or
// in a part that is appended afterwards.
ActionBuilder& ActionBuilder::branchTo(Opcode code, const std::string& label) {
    branch(code, 0);
    branches_.emplace_back(label, size());
    return *this;
}

// Works on a copy, so the builder can still grow and be read again. A branch that ends at 5 with
// its label at 12 gets the distance 7, written into bytes 3 and 4. A label that was never set
// throws.
Bytes ActionBuilder::bytesWithoutEnd() const {
    Bytes bytes = bytes_;
    for (const auto& [name, end] : branches_) {
        const auto target = labels_.find(name);
        if (target == labels_.end()) throw std::logic_error("no label " + name);
        const Bytes distance = s16(target->second - end);
        bytes[end - 2] = distance[0];
        bytes[end - 1] = distance[1];
    }
    return bytes;
}

Bytes ActionBuilder::bytes() const {
    Bytes bytes = bytesWithoutEnd();
    bytes.push_back(static_cast<uint8_t>(Opcode::End));
    return bytes;
}

ActionPtr ActionBuilder::block() const { return readActionBlock(bytes()); }

namespace script {
namespace {

// Keeps the given order, so the last operand ends on top of the stack.
ActionBuilder pushing(const Exprs& operands) {
    ActionBuilder actions;
    for (const Expr& operand : operands) actions.evaluate(operand);
    return actions;
}

/// The arguments from the last to the first, and their count.
Expr counted(const Exprs& arguments) {
    // Leaves all the arguments on the stack, not just one value, so it is only meant as an operand
    // in front of a call or an array. The first argument ends right under the count; without
    // arguments there is just a 0.
    return Expr::of(pushing({arguments.rbegin(), arguments.rend()}).push(static_cast<int>(arguments.size())));
}

/// `a` if testing it takes the branch, else `b`.
Expr shortCircuit(const Expr& a, const ActionBuilder& test, const Expr& b) {
    // The test uses up a copy of a. If the branch is taken, a itself stays as the result;
    // otherwise it is popped and b takes its place. The size of this part is exactly the distance
    // to skip.
    const ActionBuilder second = perform(Opcode::Pop).evaluate(b);
    return Expr::of(perform(Opcode::PushDuplicate, {a}).append(test).branch(Opcode::If, second.size()).append(second));
}

// The size of the body is the last field of the payload, and the body follows outside the record,
// without an End. Its branches are resolved here, so they can only reach labels inside the body.
ActionBuilder definition(Opcode code, Bytes head, const ActionBuilder& body) {
    put(head, u16(body.size()));
    return ActionBuilder().op(code, head).raw(body.bytesWithoutEnd());
}

// The value stays on the stack after it is stored. setReg therefore pops it, and forIn goes on
// using it.
ActionBuilder storeRegister(uint8_t number) { return ActionBuilder().op(Opcode::StoreRegister, {number}); }

}  // namespace

Expr::Expr(int value) { actions_.push(value); }
Expr::Expr(double value) { actions_.push(value); }
Expr::Expr(bool value) { actions_.push(value); }
Expr::Expr(const char* text) { actions_.push(text); }
Expr::Expr(const std::string& text) { actions_.push(text); }

// Nothing checks that the actions leave a value; the caller answers for that.
Expr Expr::of(ActionBuilder actions) {
    Expr expression;
    expression.actions_ = std::move(actions);
    return expression;
}

Expr Expr::member(const Expr& name) const { return apply(Opcode::GetMember, {*this, name}); }
// The arguments and their count go first, then the object, and the method's name on top. Calls
// without an object follow the same order.
Expr Expr::call(const Expr& method, const Exprs& arguments) const {
    return apply(Opcode::CallMethod, {counted(arguments), *this, method});
}
Expr Expr::construct(const Expr& name, const Exprs& arguments) const {
    return apply(Opcode::NewMethod, {counted(arguments), *this, name});
}
ActionBuilder Expr::set(const Expr& name, const Expr& value) const {
    return perform(Opcode::SetMember, {*this, name, value});
}
ActionBuilder Expr::erase(const Expr& name) const { return perform(Opcode::Delete, {*this, name}); }

Expr null() { return Expr::of(ActionBuilder().push(PushType::Null)); }
Expr undefined() { return Expr::of(ActionBuilder().push(PushType::Undefined)); }
Expr var(const Expr& name) { return apply(Opcode::GetVariable, {name}); }
Expr reg(uint8_t number) { return Expr::of(ActionBuilder().push(PushItem::inRegister(number))); }
Expr array(const Exprs& elements) { return apply(Opcode::InitArray, {counted(elements)}); }
// The idle action leaves the stack alone but stands between the value's last action and whatever
// uses the value.
Expr unfused(const Expr& value) { return apply(kIdleAction, {value}); }

// Pushes each name and its value in turn, and the number of pairs on top.
Expr object(const std::vector<std::pair<std::string, Expr>>& members) {
    ActionBuilder actions;
    for (const auto& [name, value] : members) actions.push(name).evaluate(value);
    return Expr::of(actions.push(static_cast<int>(members.size())).op(Opcode::InitObject));
}

// Writes the same bytes as perform. The caller chooses by whether the opcode leaves a result,
// which Expr then stands for.
Expr apply(Opcode code, const Exprs& operands) { return Expr::of(perform(code, operands)); }
ActionBuilder perform(Opcode code, const Exprs& operands) { return pushing(operands).op(code); }

Expr operator+(const Expr& a, const Expr& b) { return apply(Opcode::Add2, {a, b}); }
Expr operator-(const Expr& a, const Expr& b) { return apply(Opcode::Subtract, {a, b}); }
Expr operator*(const Expr& a, const Expr& b) { return apply(Opcode::Multiply, {a, b}); }
Expr operator/(const Expr& a, const Expr& b) { return apply(Opcode::Divide, {a, b}); }
Expr operator%(const Expr& a, const Expr& b) { return apply(Opcode::Modulo, {a, b}); }
Expr operator&(const Expr& a, const Expr& b) { return apply(Opcode::BitAnd, {a, b}); }
Expr operator|(const Expr& a, const Expr& b) { return apply(Opcode::BitOr, {a, b}); }
Expr operator^(const Expr& a, const Expr& b) { return apply(Opcode::BitXor, {a, b}); }
Expr operator<<(const Expr& a, const Expr& b) { return apply(Opcode::BitLShift, {a, b}); }
Expr operator>>(const Expr& a, const Expr& b) { return apply(Opcode::BitRShift, {a, b}); }
Expr operator==(const Expr& a, const Expr& b) { return apply(Opcode::Equals2, {a, b}); }
// These operators build actions and compare nothing in C++, so the result is an Expr and not a
// bool.
Expr operator!=(const Expr& a, const Expr& b) { return !(a == b); }
Expr operator<(const Expr& a, const Expr& b) { return apply(Opcode::Less2, {a, b}); }
Expr operator>(const Expr& a, const Expr& b) { return apply(Opcode::Greater, {a, b}); }
// Built as the opposite of the reverse comparison, so for operands without an order, such as NaN,
// it is still the negation of a > b.
Expr operator<=(const Expr& a, const Expr& b) { return !(a > b); }
Expr operator>=(const Expr& a, const Expr& b) { return !(a < b); }
Expr operator!(const Expr& a) { return apply(Opcode::Not, {a}); }
// C++ builds the code of both operands in any case; b is skipped only when the script runs. The
// Not makes the branch be taken when a is false, while || tests a as it is.
Expr operator&&(const Expr& a, const Expr& b) { return shortCircuit(a, perform(Opcode::Not), b); }
Expr operator||(const Expr& a, const Expr& b) { return shortCircuit(a, {}, b); }
Expr strictEquals(const Expr& a, const Expr& b) { return apply(Opcode::StrictEquals, {a, b}); }
Expr typeOf(const Expr& value) { return apply(Opcode::TypeOf, {value}); }

Expr call(const Expr& name, const Exprs& arguments) { return apply(Opcode::CallFunction, {counted(arguments), name}); }
Expr construct(const Expr& name, const Exprs& arguments) {
    return apply(Opcode::NewObject, {counted(arguments), name});
}

// The empty name makes the definition leave the function on the stack as a value; with a name it
// is stored under it.
Expr function(const std::vector<std::string>& parameters, const ActionBuilder& body) {
    return Expr::of(define("", parameters, body));
}

ActionBuilder define(const std::string& name, const std::vector<std::string>& parameters, const ActionBuilder& body) {
    Bytes head = terminated(name);
    put(head, u16(parameters.size()));
    for (const std::string& parameter : parameters) put(head, terminated(parameter));
    return definition(Opcode::DefineFunction, head, body);
}

Expr function2(const std::vector<Parameter>& parameters, const ActionBuilder& body, Registers registers) {
    return Expr::of(define2("", parameters, body, registers));
}

// Differs from define in its head: the number of registers and the preload flags come before the
// parameters, and each parameter has its register number in front of its name.
ActionBuilder define2(const std::string& name, const std::vector<Parameter>& parameters, const ActionBuilder& body,
                      Registers registers) {
    Bytes head = terminated(name);
    put(head, u16(parameters.size()));
    head.push_back(registers.count);
    put(head, u16(registers.preload.word()));
    for (const Parameter& parameter : parameters) {
        head.push_back(parameter.registerNumber);
        put(head, terminated(parameter.name));
    }
    return definition(Opcode::DefineFunction2, head, body);
}

ActionBuilder ret(const Expr& value) { return perform(Opcode::Return, {value}); }

ActionBuilder set(const Expr& name, const Expr& value) { return perform(Opcode::SetVariable, {name, value}); }
ActionBuilder setReg(uint8_t number, const Expr& value) {
    return {value.actions(), storeRegister(number), perform(Opcode::Pop)};
}
ActionBuilder local(const Expr& name, const Expr& value) { return perform(Opcode::DefineLocal, {name, value}); }
ActionBuilder local(const Expr& name) { return perform(Opcode::DefineLocal2, {name}); }
// The name is pushed before the new value is worked out, as SetVariable takes the value from the
// top and the name from under it.
ActionBuilder increment(const std::string& name) { return set(name, apply(Opcode::Increment, {var(name)})); }
ActionBuilder erase(const Expr& name) { return perform(Opcode::Delete2, {name}); }
ActionBuilder trace(const Expr& value) { return perform(Opcode::Trace, {value}); }

ActionBuilder when(const Expr& condition, const ActionBuilder& then, const ActionBuilder& otherwise) {
    ActionBuilder first = then;
    // Added before the size of first is used below, because a failed condition must skip this Jump
    // too. With 20 bytes of then and 7 of otherwise, the If skips 25 and the Jump 7.
    if (otherwise.size() > 0) first.branch(Opcode::Jump, otherwise.size());
    return perform(Opcode::Not, {condition}).branch(Opcode::If, first.size()).append(first).append(otherwise);
}

ActionBuilder loop(const Expr& condition, const ActionBuilder& body) {
    ActionBuilder actions = perform(Opcode::Not, {condition});
    // Leaving the loop skips the body and the Jump that closes it.
    actions.branch(Opcode::If, body.size() + kBranchSize).append(body);
    // The size is read before the Jump is added, hence the extra kBranchSize. With 6 bytes for the
    // negated condition and 10 for the body, the Jump ends at 6 + 5 + 10 + 5 = 26 and goes back
    // 26, to the condition.
    return actions.branch(Opcode::Jump, -(actions.size() + kBranchSize));
}

// The limit is part of the condition and is evaluated again in every round.
ActionBuilder forLoop(const std::string& counter, const Expr& first, const Expr& limit, const ActionBuilder& body) {
    return {local(counter, first), loop(var(counter) < limit, {body, increment(counter)})};
}

ActionBuilder forIn(const std::string& key, const Expr& object, const ActionBuilder& body) {
    // Pushes nothing itself: it copies the key that already lies on the stack into register 0.
    const Expr nextKey = Expr::of(storeRegister(0));
    // Enumerate2 leaves a null under the keys. Each test uses up one key, and the null ends the
    // loop and goes with its test, so the stack ends level. The key is copied to a local before
    // the body runs, so the body may overwrite register 0, as an inner forIn does.
    return {perform(Opcode::Enumerate2, {object}), loop(nextKey != null(), {local(key, reg(0)), body})};
}

ActionBuilder with(const Expr& object, const ActionBuilder& body) {
    // The record holds only the size of the body. The body is appended as a builder, so its labels
    // and branches stay open until the end, unlike those of a function.
    return pushing({object}).op(Opcode::With, u16(body.size())).append(body);
}

ActionBuilder play() { return perform(Opcode::Play); }
ActionBuilder stop() { return perform(Opcode::Stop); }
// The frame is fixed in the payload here, while gotoAndPlay and gotoAndStop take it from the stack
// and use the payload to say whether to play on.
ActionBuilder gotoFrame(uint16_t frame) { return ActionBuilder().op(Opcode::GotoFrame, u16(frame)); }
ActionBuilder gotoLabel(const std::string& label) { return ActionBuilder().op(Opcode::GoToLabel, terminated(label)); }
ActionBuilder gotoAndPlay(const Expr& frame) { return pushing({frame}).op(Opcode::GotoFrame2, {1}); }
ActionBuilder gotoAndStop(const Expr& frame) { return pushing({frame}).op(Opcode::GotoFrame2, {0}); }
ActionBuilder setTarget(const std::string& path) { return ActionBuilder().op(Opcode::SetTarget, terminated(path)); }
ActionBuilder loadMovie(const Expr& url, const Expr& target) {
    return pushing({url, target}).op(Opcode::GetURL2, {kGetURL2LoadsClip});
}
ActionBuilder getURL(const std::string& url, const std::string& target) {
    // Both strings go into the payload and nothing comes from the stack, so they are fixed when
    // the actions are built.
    Bytes payload = terminated(url);
    const Bytes name = terminated(target);
    payload.insert(payload.end(), name.begin(), name.end());
    return ActionBuilder().op(Opcode::GetURL, payload);
}

}  // namespace script
