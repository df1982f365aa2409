/*
 * Feeds action bytes to the reader and inspects the records that come out. Some blocks are written
 * byte by byte to pin down the format, and others come from ActionBuilder. The reader turns branch
 * distances in bytes into distances in records, resolves constants from the pool and fuses
 * neighbouring actions, so records do not match actions one to one. Further tests cut and damage
 * the bytes, exhaust the depth and memory limits, and handle very long chains of blocks.
 */
#include "action/interpreter/action_reader.h"

#include <gmock/gmock.h>

#include <random>

#include "foundation/limits.h"
#include "player/reader/reader.h"
#include "support/action_builder.h"

namespace {

using namespace script;
using enum Opcode;
using testing::ElementsAre;
using Bytes = ActionBuilder::Bytes;
using Opcodes = std::vector<Opcode>;

// Without the closing End there is no record at the end of the block, so a branch there leads to
// an index equal to the number of records.
ActionPtr readWithoutEnd(const ActionBuilder& actions) { return readActionBlock(actions.bytesWithoutEnd()); }

Opcodes opcodesOf(const ActionPtr& block) {
    Opcodes opcodes;
    for (const _ddActionOpcode& record : block->records) opcodes.push_back(record.opcode);
    return opcodes;
}

/// The index of the record that the branch at `index` leads to.
int targetOf(const ActionPtr& block, int index) { return index + 1 + block->records.at(index).operand; }

// A branch operand counts from the record after the branch. Its target may be any record or the
// position just past the last one. With can only lead forward, because its operand marks where its
// body ends. Function bodies are blocks of their own and are checked against their own size.
void expectBranchesStayInside(const _ddAction& block) {
    for (int i = 0; i < std::ssize(block.records); ++i) {
        const _ddActionOpcode& record = block.records[i];
        if (record.body) expectBranchesStayInside(*record.body);
        if (record.opcode != Jump && record.opcode != If && record.opcode != IfNot && record.opcode != With) continue;
        EXPECT_GE(i + 1 + record.operand, record.opcode == With ? i + 1 : 0);
        EXPECT_LE(i + 1 + record.operand, std::ssize(block.records));
    }
}

TEST(ActionReader, DecodesEveryPushTypeFromBytesWrittenByHand) {
    // clang-format off
    const Bytes bytes = {
        0x88, 7, 0, 2, 0, 'p', 0, 'q', 'r', 0,
        0x96, 42, 0,
        0, 'h', 'i', 0,
        1, 0x00, 0x00, 0xC0, 0x3F,
        2,
        3,
        4, 9,
        5, 7,
        6, 0x00, 0x00, 0x04, 0xC0, 0x01, 0, 0, 0,
        7, 0xFE, 0xFF, 0xFF, 0xFF,
        8, 1,
        9, 0, 0,
        6, 0, 0, 0, 0x80, 0, 0, 0,
    };
    // clang-format on
    const ActionPtr block = readActionBlock(bytes);
    const auto& records = block->records;
    // One push action becomes one record for each value. The pool leaves no record, and the last
    // double has 7 of its 8 bytes and is dropped, so ten pushes and the End remain.
    ASSERT_EQ(records.size(), 11u);
    EXPECT_EQ(records[0].value.asText().view(), "hi");
    EXPECT_EQ(records[1].value.asDouble(), 1.5);
    EXPECT_TRUE(records[2].value.isNull());
    EXPECT_TRUE(records[3].value.isUndefined());
    EXPECT_EQ(records[4].opcode, PushRegister);
    EXPECT_EQ(records[4].byteOperand, 9);
    EXPECT_TRUE(records[5].value.isBoolean() && records[5].value.asInt() == 1);
    // A double is stored with its high half first, each half little-endian: C0040000 and 00000001
    // give -2.5 and one step of the last binary digit. Swapped halves would give a quite different
    // number.
    EXPECT_EQ(records[6].value.asDouble(), -0x1.4000000000001p+1);
    EXPECT_EQ(records[7].value.asInt(), -2);
    // Types 8 and 9 are indexes into the pool, of one and two bytes. The reader replaces them with
    // the strings, so nothing has to look at the pool later.
    EXPECT_EQ(records[8].value.asText().view(), "qr");
    EXPECT_EQ(records[9].value.asText().view(), "p");
    EXPECT_EQ(records[10].opcode, End) << "a double that is cut short";

    // Negative zero comes back as the integer 0, without its sign.
    const _ddActionValue zero = ActionBuilder().push(-0.0).block()->records[0].value;
    EXPECT_TRUE(zero.isInt() && zero.asInt() == 0);
}

TEST(ActionReader, DecodesOperandsAndFunctionsFromBytesWrittenByHand) {
    // clang-format off
    const Bytes bytes = {
        0x81, 2, 0, 0x02, 0x01,
        0x83, 4, 0, 'u', 0, 't', 0,
        0x8A, 3, 0, 10, 0, 2,
        0x9B, 8, 0, 'f', 0, 1, 0, 'a', 0, 1, 0, 0x06,
        0x8E, 14, 0, 0, 2, 0, 5, 0x41, 0x02, 3, 'a', 0, 0, 'b', 0, 1, 0, 0x07,
    };
    // clang-format on
    const ActionPtr block = readActionBlock(bytes);
    ASSERT_THAT(opcodesOf(block), ElementsAre(GotoFrame, GetURL, WaitForFrame, DefineFunction, PushConstant));
    const auto& records = block->records;
    // Two-byte operands are little-endian, so 02 01 is 0x102.
    EXPECT_EQ(records[0].operand, 0x102);
    EXPECT_EQ(records[1].text.view(), "u");
    EXPECT_EQ(records[1].value.asText().view(), "t");
    EXPECT_EQ(records[2].operand, 10);
    EXPECT_EQ(records[2].byteOperand, 2);

    EXPECT_EQ(records[3].text.view(), "f");
    // The length of the action covers only the function's header. The body follows it, as many
    // bytes as the last header field says, and becomes a block of its own and not records of the
    // outer one.
    EXPECT_THAT(opcodesOf(records[3].body), ElementsAre(Play));
    EXPECT_EQ(records[3].body->function->parameters.at(0).name.view(), "a");
    EXPECT_FALSE(records[3].body->function->ownsRegisters);

    EXPECT_THAT(opcodesOf(records[4].body), ElementsAre(Stop));
    const FunctionSignature& signature = *records[4].body->function;
    EXPECT_EQ(signature.registerCount, 5);
    EXPECT_EQ(signature.preload, Flags(Preload::This, Preload::Root, Preload::Global));
    EXPECT_EQ(signature.parameters.at(0).registerNumber, 3);
    // Register number 0 means that the parameter is passed by name, while the first one goes to
    // register 3.
    EXPECT_EQ(signature.parameters.at(1).name.view(), "b");
}

// Two Nots before a branch cancel out, and a remaining one turns If into IfNot. Fusing removes the
// records in between, so it has to stop where a branch leads to one of them. A branch to the first
// record of a group does no harm, as the last case shows.
TEST(ActionReader, FusesOnlyWhatNoBranchLandsInside) {
    // Puts a label between the two parts and a jump to it at the end, which accounts for the extra
    // Jump in the expected lists.
    const auto landing = [](const ActionBuilder& before, const ActionBuilder& after) {
        return ActionBuilder{before, ActionBuilder().label("here"), after, ActionBuilder().jump("here")};
    };
    const ActionBuilder test = ActionBuilder().branch(If, 0);
    const std::pair<ActionBuilder, Opcodes> cases[] = {
        {{play(), perform(Not), perform(Not), test}, {Play, If}},
        {{play(), perform(Not), perform(Not), perform(Not), test}, {Play, IfNot}},
        {{perform(Not), test}, {PushConstant, If}},
        {set("a", true), {PushConstant, PushConstant, SetVariable}},
        {set("a", function({}, {})), {PushConstant, PushConstant, SetVariable}},
        {perform(Modulo, {1.5}), {PushConstant, Modulo}},
        {perform(Add2, {"a", "b"}), {PushConstant, Add2String}},
        {landing({play(), perform(Not)}, test), {Play, Not, If, Jump}},
        {landing({play(), perform(Not)}, perform(Not)), {Play, Not, Not, Jump}},
        {landing(lit("a").actions(), perform(GetVariable)), {PushConstant, GetVariable, Jump}},
        {landing(lit("a").actions(), perform(SetVariable, {1})), {PushConstant, PushConstant, SetVariable, Jump}},
        {landing(ActionBuilder().pushAll({"a", 1}), perform(SetVariable)),
         {PushConstant, PushConstant, SetVariable, Jump}},
        {landing(play(), set("a", 1)), {Play, SetVariableConst, Jump}},
    };
    for (const auto& [actions, expected] : cases) EXPECT_EQ(opcodesOf(readWithoutEnd(actions)), expected);
}

TEST(ActionReader, ResolvesBranchesToRecords) {
    // The three pushes are one action in the bytes but records 1 to 3, and a branch to that action
    // has to lead to the first of them.
    EXPECT_EQ(targetOf(ActionBuilder().op(Play).label("l").pushAll({1, 2, 3}).jump("l").block(), 4), 1);
    // Onto records that are dropped.
    const ActionBuilder dropped = ActionBuilder().jump("l").op(Play).label("l").constantPool({"a"}).op(Not).op(Not);
    // The pool and the pair of Nots leave no records, so the jump goes to the next one that
    // exists, Stop at index 2.
    EXPECT_EQ(targetOf(ActionBuilder{dropped, stop()}.block(), 0), 2);

    // Distances count from byte 5, just after the jump. So 2 falls inside the push, -3 inside the
    // jump itself, -6 before the block and 30000 beyond it. A branch that hits no action goes on
    // to the next record.
    for (const int nowhere : {2, -3, -6, 30000}) {
        EXPECT_EQ(targetOf(ActionBuilder().branch(Jump, nowhere).push("text").op(Play).block(), 0), 1) << nowhere;
    }

    const ActionBuilder toTheEnd = ActionBuilder().jump("end").op(Play).op(Stop).label("end");
    EXPECT_EQ(targetOf(readWithoutEnd(toTheEnd), 0), 3);
    EXPECT_EQ(targetOf(define("f", {}, toTheEnd).block()->records[0].body, 0), 3);
    // The body of a with statement stays in the same block: push, With, Play and Stop are records
    // 0 to 3, and the end of the body is 4.
    EXPECT_EQ(targetOf(readWithoutEnd(with(1, {play(), stop()})), 1), 4);
}

// A body starts with the pool of its definer until it sets its own, and that pool does not leak
// back out. Constant 0 is thus a mention of arguments in f, in spite of the capital letter, but
// not in g. A mention inside inner counts for inner and not for g around it.
TEST(ActionReader, GivesABodyItsDefinersPoolAndNotesWhereArgumentsIsMentioned) {
    const ActionBuilder first = ActionBuilder().push(PushItem::constant(0));
    const ActionPtr block =
        ActionBuilder{
            ActionBuilder().constantPool({"Arguments"}), define("f", {}, first),
            define("g", {}, {ActionBuilder().constantPool({"own"}), first, define("inner", {}, var("arguments"))}),
            first, ActionBuilder().push(PushItem::constant(1))}
            .block();
    const auto& records = block->records;
    EXPECT_TRUE(records[0].body->function->needsArguments);
    EXPECT_FALSE(records[1].body->function->needsArguments);
    EXPECT_EQ(records[1].body->records[0].value.asText().view(), "own");
    EXPECT_TRUE(records[1].body->records[1].body->function->needsArguments);
    EXPECT_EQ(records[2].value.asText().view(), "Arguments");
    // Constant 1 is past the end of the pool with its one entry, so that push leaves no record.
    EXPECT_EQ(records[3].opcode, End);
}

// Sizes and counts in the bytes are taken as claims. A string without its terminator ends with the
// data, a function body that claims 65535 bytes gets the one that is left, and an unknown action
// is stepped over by its length, so the 0x07 inside it does not become Stop.
TEST(ActionReader, BoundsEverythingByItsBlock) {
    const std::pair<Bytes, Opcodes> cases[] = {
        {{}, {}},
        {{0x96}, {}},
        {{0x96, 0xFF, 0xFF, 0, 'a', 'b'}, {PushConstant}},
        {{0x96, 2, 0, 10, 2}, {End, PushConstant}},
        {{0x88, 0xFF, 0xFF, 0, 0, 0x06}, {Play}},
        {{0x88, 3, 0, 0xFF, 0xFF, 'a', 0x06}, {Play}},
        {{0x99, 0, 0, 0x06}, {Jump, Play}},
        {{0x9B, 0, 0, 'f', 0, 0xFF, 0xFF, 'a'}, {DefineFunction}},
        {{0x8E, 0, 0, 'f', 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x06}, {DefineFunction2}},
        {{0xA0, 0, 0, 0xC3, 1, 0, 0x07, 0x06}, {Unknown, Unknown, Play}},
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(opcodesOf(readActionBlock(bytes)), expected);

    const Bytes program = ActionBuilder{ActionBuilder().constantPool({"a", "b"}),
                                        define2("f", {{"a", 1}, "b"}, {with(var("o"), {forIn("k", 1.5, {ret("x")})})}),
                                        when(var("a") && call("f", {1}), {gotoLabel("x")}, {loop(true, {stop()})})};
    std::mt19937 random(1);
    for (size_t size = 1; size <= program.size(); ++size) {
        Bytes damaged(program.begin(), program.begin() + size);
        // The first pass reads the cut block undamaged, and each later pass reads it with one more
        // random change added to the earlier ones.
        for (int changes = 0; changes < 8; ++changes) {
            expectBranchesStayInside(*readActionBlock(damaged));
            damaged[random() % size] = static_cast<uint8_t>(random());
        }
    }
}

TEST(ActionReader, StopsAtTheCeilings) {
    ActionBuilder nested = play();
    for (int i = 0; i < 4 * limits::kTreeDepth; ++i) nested = define("f", {}, nested);
    int depth = 0;
    // Bodies are nested four times as deep as the limit, but the chain of bodies has to stop at
    // the limit.
    for (ActionPtr block = nested.block(); block->records[0].body; block = ActionPtr(block->records[0].body)) ++depth;
    EXPECT_EQ(depth, limits::kTreeDepth);

    const Bytes bytes(1000, static_cast<uint8_t>(Play));
    const ReaderPtr reader = dd_newBufferReader(bytes);
    // Leaves 10,000 bytes to spend. Ten records fit, but 990 do not, and a block that cannot be
    // paid for comes back empty instead of partly filled.
    reader->account.charge(limits::kDefinitionBytes - 10'000);
    EXPECT_EQ(readAction(reader.get(), 10)->records.size(), 10u);
    EXPECT_TRUE(readAction(reader.get(), 990)->records.empty());
    EXPECT_TRUE(reader->account.overdrawn());
}

// With 200,000 links, measuring or freeing by one nested call for each block could exhaust the
// stack.
TEST(ActionBlock, MeasuresAndFreesAChainOfAnyLength) {
    ActionPtr chain;
    for (int i = 0; i < 200'000; ++i) {
        ActionPtr block = dd_newAction();
        ddAction_newOpcode(block.get());
        // Puts the new block in front and hands the former chain to it, so the block made last is
        // the head.
        block->next = std::exchange(chain, block);
    }
    // Gives the head a second record, which makes the total length 200,001 and puts indexes 0 and
    // 1 within the head.
    ddAction_newOpcode(chain.get());
    EXPECT_EQ(ddAction_getLength(chain.get()), 200'001);

    for (const int index : {-1, 1, 2}) ddAction_setBreakpoint(chain.get(), index);
    ddAction_setBreakpoint(dd_NextAction(chain.get()).get(), 0);
    // Breakpoints are listed block by block, with indexes that start again at 0 in each. The -1
    // and the 2 add no entries.
    EXPECT_THAT(ddAction_getBreakpoints(chain.get()), ElementsAre(1, 0));

    // A reference into the middle keeps the rest of the chain alive. Releasing the head frees its
    // two records and the one of the second block, and 199,998 remain.
    const ActionPtr shared = chain->next->next;
    chain = nullptr;
    EXPECT_EQ(ddAction_getLength(shared.get()), 199'998);
}

}  // namespace
