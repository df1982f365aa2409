/*
 * Decodes the bytes of an action block into raw records and has them resolved and fused into the
 * block that runs. readActionOps loops over the actions, and a function definition calls it again
 * for the body, with a list of its own but the same Reading. Through that, all nested bodies share
 * one table of texts, one nesting depth and one account that is charged for what they take. Once
 * the account is overdrawn the loops stop and the result is an empty block.
 */
#include "action/interpreter/action_reader.h"

#include <algorithm>
#include <bit>
#include <map>
#include <string_view>

#include "action/interpreter/action_fuser.h"
#include "action/interpreter/opcodes.h"
#include "foundation/ascii.h"
#include "foundation/limits.h"
#include "foundation/nesting.h"
#include "player/reader/reader.h"

namespace {

/// Reads through a run of bytes. Beyond their end numbers are 0 and texts are empty.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    int offset() const { return static_cast<int>(offset_); }
    // Cannot wrap around, as offset_ only moves forward within the bytes.
    size_t left() const { return bytes_.size() - offset_; }
    /// Whether a number was cut short.
    bool overran() const { return overran_; }

    /// The next `count` bytes, or as many as there are.
    Cursor take(size_t count) {
        // Being short here does not set overran(); only u8, and the numbers built on it, do that.
        const auto taken = bytes_.subspan(offset_, std::min(count, left()));
        offset_ += taken.size();
        return Cursor(taken);
    }

    uint8_t u8() {
        if (left() > 0) return bytes_[offset_++];
        overran_ = true;
        return 0;
    }
    uint16_t u16() {
        // The low byte comes first, and it is read in a statement of its own because C++ does not
        // fix the order in which the two sides of | are evaluated. Bytes 34 12 give 0x1234.
        const uint8_t low = u8();
        return static_cast<uint16_t>(u8() << 8 | low);
    }
    uint32_t u32() {
        const uint16_t low = u16();
        return uint32_t{u16()} << 16 | low;
    }

    std::string_view text() {
        const std::string_view rest(reinterpret_cast<const char*>(bytes_.data()) + offset_, left());
        // Without a closing zero, find gives npos and the text is all that is left; the take below
        // then stops at the end.
        const std::string_view text = rest.substr(0, rest.find('\0'));
        take(text.size() + 1);
        return text;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
    bool overran_ = false;
};

/// What a block shares with the function bodies inside it.
struct Reading {
    /// Equal texts are one text: it is hashed once, and a table knows its own name without comparing bytes.
    const ScriptText& intern(std::string_view text) {
        account.charge(sizeof(FunctionSignature::Parameter));  // The largest place that a text is kept in.
        // The key is a view into the bytes being read, so these must outlive the Reading.
        // References to the texts stay good while others are added, as a std::map does not move
        // its nodes.
        const auto [entry, isNew] = texts.try_emplace(text, text);
        if (isNew) account.charge(sizeof(*entry) + kTextOverhead + text.size());
        return entry->second;
    }

    /// About what the head of a text and a node of the map take.
    static constexpr size_t kTextOverhead = 64;

    MovieAccount& account;
    // Shared by all bodies, so it follows the depth of the nesting and not the number of
    // functions.
    int functionDepth = 0;
    std::map<std::string_view, ScriptText> texts = {};
};

/// One block while it is read.
struct _ddActionRawOpList {
    Reading& reading;
    Cursor bytes;
    /// The definer's at first, and `ownPool` from the first ConstantPool action on.
    std::span<const ScriptText> pool = {};
    // `pool` may point into this, so it must not change while a nested body, which borrows the
    // same span, is being read.
    std::vector<ScriptText> ownPool = {};
    // Adding a record may move the others, so a reference from addActionOp holds only until the
    // next one on the same list. A nested body fills its own list and leaves the definer's record
    // in place.
    std::vector<_ddActionRawOp> records = {};
    // Set by pushedText and passed on to the signature of the function. An inner function marks
    // its own list, not that of its definer.
    bool needsArguments = false;
};

ActionPtr readActionOps(_ddActionRawOpList& list);

_ddActionRawOp& addActionOp(_ddActionRawOpList& list, Opcode opcode, int offset) {
    list.reading.account.charge(sizeof(_ddActionRawOp));
    _ddActionRawOp& record = list.records.emplace_back();
    record.opcode = opcode;
    record.offset = offset;
    return record;
}

void readConstantPool(_ddActionRawOpList& list, Cursor payload) {
    list.ownPool.clear();
    // A count larger than the payload ends with the payload.
    for (int count = payload.u16(); count > 0 && payload.left() > 0; --count) {
        list.ownPool.push_back(list.reading.intern(payload.text()));
    }
    // Set only after the last push_back, which may have moved the texts.
    list.pool = list.ownPool;
}

// Any pushed text of that name counts, in whatever case and whether or not it is then used as a
// variable.
_ddActionValue pushedText(_ddActionRawOpList& list, const ScriptText& text) {
    if (equalsIgnoreCase(text, "arguments")) list.needsArguments = true;
    return dd_newActionValue_string_noCopy(text);
}

_ddActionValue readDouble(Cursor& payload) {
    // The high half is stored first, though each half has its low byte first: 1.0 is 00 00 F0 3F
    // 00 00 00 00. Reading it in its own statement keeps that order.
    const uint64_t high = payload.u32();
    const auto number = std::bit_cast<double>(high << 32 | payload.u32());
    // Compilers write the int 0 this way, and a count or an index has to be an int to be fused.
    return number == 0 ? dd_newActionValue_int(0) : dd_newActionValue_double(number);
}

/// False for an item that stands for nothing.
bool readPushItem(_ddActionRawOpList& list, Cursor& payload, _ddActionRawOp& record) {
    switch (const auto type = static_cast<PushType>(payload.u8())) {
        case PushType::String: record.value = pushedText(list, list.reading.intern(payload.text())); break;
        case PushType::Float: record.value = dd_newActionValue_double(std::bit_cast<float>(payload.u32())); break;
        // The record already holds the default value, which is null.
        case PushType::Null: break;
        case PushType::Undefined: record.value = ddUndefValue; break;
        case PushType::Register:
            record.opcode = Opcode::PushRegister;
            record.byteOperand = payload.u8();
            break;
        case PushType::Boolean: record.value = dd_newActionValue_boolean(payload.u8() != 0); break;
        case PushType::Double: record.value = readDouble(payload); break;
        case PushType::Integer: record.value = dd_newActionValue_int(static_cast<int32_t>(payload.u32())); break;
        case PushType::Constant8:
        case PushType::Constant16: {
            const size_t index = type == PushType::Constant8 ? payload.u8() : payload.u16();
            // A number beyond the pool, or any constant without a pool, has no text to stand for.
            if (index >= list.pool.size()) return false;
            record.value = pushedText(list, list.pool[index]);
            break;
        }
        default: return false;
    }
    // Refuses an item whose number was cut short. A text without its closing zero is still taken.
    return !payload.overran();
}

void readPushOp(_ddActionRawOpList& list, int offset, Cursor payload) {
    while (payload.left() > 0) {
        // One record per item, at made-up offsets. For a Push at 10 with three items these are 10,
        // 11 and 12; its head takes 3 bytes and each item at least one, so the next action begins
        // at 16 or later and the offsets keep rising.
        _ddActionRawOp& record = addActionOp(list, Opcode::PushConstant, offset++);
        if (!readPushItem(list, payload, record)) record.opcode = Opcode::End;
    }
}

/// What both kinds of definition end with: the size of the body, and the body.
void readFunctionBody(_ddActionRawOpList& list, _ddActionRawOp& record, FunctionSignature signature) {
    // Taken before the depth is checked, so the definer goes on behind the body even when the body
    // is refused.
    _ddActionRawOpList body{list.reading, list.bytes.take(list.bytes.u16()), list.pool};
    const Nesting level(list.reading.functionDepth, limits::kTreeDepth);
    if (!level) {
        record.opcode = Opcode::End;
        return;
    }
    record.body = readActionOps(body);
    // Known only now that the whole body has been read.
    signature.needsArguments = body.needsArguments;
    record.body->function = std::move(signature);
    // A function without a name is a value left on the stack, so its record becomes a push that
    // carries the body.
    if (record.text.empty()) record.opcode = Opcode::PushConstant;
}

// Reads from the block itself and not from a payload of the stated length, since the body follows
// the head directly.
void readDefineFunction(_ddActionRawOpList& list, int offset) {
    _ddActionRawOp& record = addActionOp(list, Opcode::DefineFunction, offset);
    record.text = list.reading.intern(list.bytes.text());
    FunctionSignature signature;
    for (int count = list.bytes.u16(); count > 0 && list.bytes.left() > 0; --count) {
        signature.parameters.push_back({list.reading.intern(list.bytes.text())});
    }
    readFunctionBody(list, record, std::move(signature));
}

void readDefineFunction2(_ddActionRawOpList& list, int offset) {
    _ddActionRawOp& record = addActionOp(list, Opcode::DefineFunction2, offset);
    record.text = list.reading.intern(list.bytes.text());
    // The count comes before the register count and the flags, but the parameters that it counts
    // come after them.
    int count = list.bytes.u16();
    FunctionSignature signature;
    signature.ownsRegisters = true;
    signature.registerCount = list.bytes.u8();
    signature.preload = Flags<Preload>::fromWord(list.bytes.u8());
    signature.preload.set(Preload::Global, list.bytes.u8() != 0);
    for (; count > 0 && list.bytes.left() > 0; --count) {
        // Stored ahead of the name but second in the parameter, so it has to be read first on its
        // own.
        const uint8_t registerNumber = list.bytes.u8();
        signature.parameters.push_back({list.reading.intern(list.bytes.text()), registerNumber});
    }
    readFunctionBody(list, record, std::move(signature));
}

void readOperands(_ddActionRawOpList& list, _ddActionRawOp& record, Cursor payload) {
    // The payload has been taken by now, so this is where the next action begins, from which
    // branches are measured. A Jump at 20 takes 5 bytes, so its distance of -25 leads to 25 - 25 =
    // 0.
    const int actionEnd = list.bytes.offset();
    switch (record.opcode) {
        case Opcode::GotoFrame: record.operand = payload.u16(); break;
        case Opcode::WaitForFrame:
            record.operand = payload.u16();
            record.byteOperand = payload.u8();
            break;
        case Opcode::GetURL:
            record.text = list.reading.intern(payload.text());
            record.value = dd_newActionValue_string_noCopy(list.reading.intern(payload.text()));
            break;
        case Opcode::StoreRegister:
        case Opcode::GetURL2:
        case Opcode::GotoFrame2: record.byteOperand = payload.u8(); break;
        case Opcode::SetTarget:
        case Opcode::GoToLabel:
        case Opcode::Call: record.text = list.reading.intern(payload.text()); break;
        // The size of the code that follows and runs inside the With. It is unsigned, unlike the
        // distances of Jump and If, and makes the operand the offset where that code ends.
        case Opcode::With: record.operand = actionEnd + payload.u16(); break;
        case Opcode::Jump:
        case Opcode::If: record.operand = actionEnd + static_cast<int16_t>(payload.u16()); break;
        case Opcode::ConstantPool: readConstantPool(list, payload); break;
        default: break;
    }
}

void readActionOp(_ddActionRawOpList& list) {
    const int offset = list.bytes.offset();
    const uint8_t code = list.bytes.u8();
    auto opcode = static_cast<Opcode>(code);
    // Codes below this bound are a single byte. For the others the length also lets an unknown
    // action be stepped over.
    size_t length = code >= kFirstCodeWithPayload ? list.bytes.u16() : 0;
    // Stored movies have empty pools whose length field is wrong.
    if (opcode == Opcode::ConstantPool && Cursor(list.bytes).u16() == 0) length = 2;
    // A movie cannot name the engine's own codes: to it they are unknown actions like any other.
    if (opcode >= Opcode::GetVariableNamed) opcode = Opcode::Unknown;

    switch (opcode) {
        case Opcode::Push: return readPushOp(list, offset, list.bytes.take(length));
        case Opcode::DefineFunction: return readDefineFunction(list, offset);
        case Opcode::DefineFunction2: return readDefineFunction2(list, offset);
        default: return readOperands(list, addActionOp(list, opcode, offset), list.bytes.take(length));
    }
}

// An End action does not stop the loop, because a branch may lead to what comes after it.
ActionPtr readActionOps(_ddActionRawOpList& list) {
    MovieAccount& account = list.reading.account;
    account.charge(sizeof(_ddAction));
    while (list.bytes.left() > 0 && !account.overdrawn()) readActionOp(list);
    // What was read so far is dropped, so no half-read block runs.
    if (account.overdrawn()) return dd_newAction();
    // The loop has used up all the bytes, so the offset is now the size of the block.
    resolveActionJumps(list.records, list.bytes.offset());
    return fuseActionOps(std::move(list.records));
}

ActionPtr readWithin(std::span<const uint8_t> bytes, MovieAccount& account) {
    Reading reading{account};
    _ddActionRawOpList list{reading, Cursor(bytes).take(limits::kMovieBytes)};
    return readActionOps(list);
}

}  // namespace

// Charges the account of the reader, so the block counts together with whatever else has been
// charged there.
ActionPtr readAction(_ddReader* reader, int size) { return readWithin(readBlock(reader, size), reader->account); }

// Has an account of its own, so what one call takes does not count against another.
ActionPtr readActionBlock(std::span<const uint8_t> bytes) {
    MovieAccount account;
    return readWithin(bytes, account);
}
