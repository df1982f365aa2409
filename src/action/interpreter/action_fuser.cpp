/*
 * Turns the raw records of one block into the shorter list that the interpreter runs.
 * resolveActionJumps has to come first: it turns branch offsets into record indices and marks the
 * records that branches land on. fuseActionOps then walks the records, and translate merges a
 * pushed constant or a Not with the actions after it where it can, or else moves the record over
 * as it is. Branches keep raw indices during the walk, because the place of a later record is not
 * known yet; a last pass makes them distances.
 */
#include "action/interpreter/action_fuser.h"

#include <algorithm>
#include <span>

#include "action/interpreter/opcodes.h"

namespace {

using RawRecords = std::span<_ddActionRawOp>;

/// The field of a fused record that takes the constant.
enum class Slot : uint8_t { Text, Value, Operand };

struct Fusion {
    // Compared with the exact tag of the pushed value: a double of 2.0 matches the Double rows and
    // not the Int ones, and as Modulo has no Double row, that push and its Modulo stay two
    // records.
    ValueTag constant;
    Opcode action;
    Opcode fused;
    Slot slot;
};

/// A constant, and the action that uses it.
constexpr Fusion kPairs[] = {
    {ValueTag::String, Opcode::GetVariable, Opcode::GetVariableNamed, Slot::Text},
    {ValueTag::String, Opcode::GetMember, Opcode::GetMemberNamed, Slot::Text},
    {ValueTag::String, Opcode::Delete2, Opcode::Delete2Named, Slot::Text},
    {ValueTag::String, Opcode::DefineLocal2, Opcode::DefineLocal2Named, Slot::Text},
    {ValueTag::String, Opcode::NewObject, Opcode::NewObjectNamed, Slot::Text},
    {ValueTag::String, Opcode::Call, Opcode::CallNamed, Slot::Text},
    {ValueTag::String, Opcode::CallFunction, Opcode::CallFunctionNamed, Slot::Text},
    {ValueTag::String, Opcode::CallMethod, Opcode::CallMethodNamed, Slot::Text},
    {ValueTag::String, Opcode::Equals2, Opcode::Equals2String, Slot::Value},
    {ValueTag::String, Opcode::Less2, Opcode::Less2String, Slot::Value},
    {ValueTag::String, Opcode::Greater, Opcode::GreaterString, Slot::Value},
    {ValueTag::String, Opcode::Add2, Opcode::Add2String, Slot::Value},
    {ValueTag::Int, Opcode::Equals2, Opcode::Equals2Int, Slot::Operand},
    {ValueTag::Int, Opcode::Less2, Opcode::Less2Int, Slot::Operand},
    {ValueTag::Int, Opcode::Greater, Opcode::GreaterInt, Slot::Operand},
    {ValueTag::Int, Opcode::Add2, Opcode::Add2Int, Slot::Operand},
    {ValueTag::Int, Opcode::Subtract, Opcode::SubtractInt, Slot::Operand},
    {ValueTag::Int, Opcode::Multiply, Opcode::MultiplyInt, Slot::Operand},
    {ValueTag::Int, Opcode::Divide, Opcode::DivideInt, Slot::Operand},
    {ValueTag::Int, Opcode::Modulo, Opcode::ModuloInt, Slot::Operand},
    {ValueTag::Int, Opcode::BitLShift, Opcode::BitLShiftInt, Slot::Operand},
    {ValueTag::Int, Opcode::BitRShift, Opcode::BitRShiftInt, Slot::Operand},
    {ValueTag::Double, Opcode::Equals2, Opcode::Equals2Double, Slot::Value},
    {ValueTag::Double, Opcode::Less2, Opcode::Less2Double, Slot::Value},
    {ValueTag::Double, Opcode::Greater, Opcode::GreaterDouble, Slot::Value},
    {ValueTag::Double, Opcode::Add2, Opcode::Add2Double, Slot::Value},
    {ValueTag::Double, Opcode::Subtract, Opcode::SubtractDouble, Slot::Value},
    {ValueTag::Double, Opcode::Multiply, Opcode::MultiplyDouble, Slot::Value},
    {ValueTag::Double, Opcode::Divide, Opcode::DivideDouble, Slot::Value},
};

/// A name, a string or a number, and the action that stores the one under the other.
constexpr struct {
    Opcode action;
    Opcode fused;
} kStores[] = {
    {Opcode::SetVariable, Opcode::SetVariableConst},
    {Opcode::SetMember, Opcode::SetMemberConst},
    {Opcode::DefineLocal, Opcode::DefineLocalConst},
};

// IfNot has to be here although fuseNot makes it: it takes over the raw index of its If, and the
// last pass of fuseActionOps must still turn that into a distance.
bool isBranch(Opcode opcode) {
    return opcode == Opcode::Jump || opcode == Opcode::If || opcode == Opcode::IfNot || opcode == Opcode::With;
}

/// Whether the record at `index` is that action and can be fused into the one before it.
bool continuesWith(RawRecords rest, size_t index, Opcode opcode) {
    return index < rest.size() && rest[index].opcode == opcode && !rest[index].isTarget;
}

_ddActionOpcode* appendRecord(_ddAction* block, Opcode opcode) {
    _ddActionOpcode* record = ddAction_newOpcode(block);
    record->opcode = opcode;
    return record;
}

// Each of these looks at the start of `rest`, appends what that becomes, and answers how many raw records it has used.

size_t fusePair(RawRecords rest, _ddAction* block) {
    // Copied on a match and never moved from, because after a 0 translate still moves this very
    // record into the block.
    const _ddActionValue& constant = rest[0].value;
    for (const Fusion& fusion : kPairs) {
        if (fusion.constant != constant.tag() || !continuesWith(rest, 1, fusion.action)) continue;
        _ddActionOpcode* record = appendRecord(block, fusion.fused);
        switch (fusion.slot) {
            case Slot::Text: record->text = constant.asText(); break;
            case Slot::Value: record->value = constant; break;
            case Slot::Operand: record->operand = constant.asInt(); break;
        }
        return 2;
    }
    return 0;
}

// Needs a second PushConstant at rest[1], which translate has checked. The value pushed last is on
// top of the stack, so a call has its count first and its name second, and a store has its name
// first and its value second.
size_t fuseTriple(RawRecords rest, _ddAction* block) {
    const _ddActionValue& first = rest[0].value;
    const _ddActionValue& second = rest[1].value;
    if (first.isInt() && second.isString() && continuesWith(rest, 2, Opcode::CallFunction)) {
        _ddActionOpcode* record = appendRecord(block, Opcode::CallFunctionCounted);
        record->operand = first.asInt();
        record->text = second.asText();
        return 3;
    }
    if (!first.isString() || !(second.isString() || second.isNumber())) return 0;
    for (const auto& store : kStores) {
        if (!continuesWith(rest, 2, store.action)) continue;
        _ddActionOpcode* record = appendRecord(block, store.fused);
        record->text = first.asText();
        record->value = second;
        return 3;
    }
    // The first push then goes over alone and the second gets its own turn. Push "a", Push 2, Add2
    // thus ends as PushConstant "a" and Add2Int 2.
    return 0;
}

// A pair of Nots uses two records and appends none, so a branch to the first of them leads to
// whatever is made next.
size_t fuseNot(RawRecords rest, _ddAction* block) {
    // Movies rely on a double negation leaving the value as it is, and not making a boolean of it.
    if (continuesWith(rest, 1, Opcode::Not)) return 2;
    if (!continuesWith(rest, 1, Opcode::If)) return 0;
    // The operand is still the index of a raw record here, as in any other branch during the walk.
    appendRecord(block, Opcode::IfNot)->operand = rest[1].operand;
    return 2;
}

// Appends at most one record and uses at least one, so the walk in fuseActionOps moves on each
// time. A ConstantPool leaves no record, since the reader has already put its texts into the
// pushes.
size_t translate(RawRecords rest, _ddAction* block) {
    size_t used = 0;
    switch (rest[0].opcode) {
        case Opcode::ConstantPool: return 1;
        case Opcode::Not: used = fuseNot(rest, block); break;
        case Opcode::PushConstant:
            used = continuesWith(rest, 1, Opcode::PushConstant) ? fuseTriple(rest, block) : fusePair(rest, block);
            break;
        default: break;
    }
    if (used > 0) return used;
    *ddAction_newOpcode(block) = std::move(rest[0]);
    return 1;
}

}  // namespace

// Finds each target by binary search, which needs the offsets in rising order.
void resolveActionJumps(std::vector<_ddActionRawOp>& records, int blockSize) {
    for (_ddActionRawOp& branch : records) {
        if (!isBranch(branch.opcode)) continue;
        const int offset = branch.operand;
        const auto target = std::partition_point(records.begin(), records.end(),
                                                 [&](const _ddActionRawOp& record) { return record.offset < offset; });
        // Only an exact hit counts. With records at 0, 5 and 6 in a block of 10 bytes, offset 5
        // gives index 1, offset 10 gives 3, the end, and offset 3 falls inside an action and stays
        // unresolved.
        const bool found = offset == (target == records.end() ? blockSize : target->offset);
        branch.operand = found ? static_cast<int>(target - records.begin()) : kUnresolvedBranch;
        if (found && target != records.end()) target->isTarget = true;
    }
}

ActionPtr fuseActionOps(std::vector<_ddActionRawOp> records) {
    // The negation of an empty stack.
    if (!records.empty() && records[0].opcode == Opcode::Not) {
        // Changed before the walk, so that this Not is not fused as one: a leading Not and If
        // become a pushed true and a plain If, not an IfNot.
        records[0].opcode = Opcode::PushConstant;
        records[0].value = ddTrueValue;
    }

    ActionPtr block = dd_newAction();
    block->records.reserve(records.size());
    const auto made = [&] { return static_cast<int>(block->records.size()); };
    // For each raw index, the place of its record in the block, with one more entry for the end.
    // Records swallowed by a fusion keep a 0 that is never read, because a branch target is not
    // fused into the record before it.
    std::vector<int> indexInBlock(records.size() + 1);
    for (size_t i = 0; i < records.size(); i += translate(RawRecords(records).subspan(i), block.get())) {
        indexInBlock[i] = made();
    }
    indexInBlock.back() = made();

    for (int i = 0; i < made(); ++i) {
        _ddActionOpcode& record = block->records[i];
        if (!isBranch(record.opcode)) continue;
        // Counted from the record after the branch. If raw record 0 branches to raw record 3 and
        // records 1 and 2 became one, the target is at 2 and the distance is 2 - 0 - 1 = 1. An
        // unresolved branch gets 0 and so leads to the next record.
        record.operand = record.operand == kUnresolvedBranch ? 0 : indexInBlock[record.operand] - i - 1;
    }
    block->records.shrink_to_fit();
    return block;
}
