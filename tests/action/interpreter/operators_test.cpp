// Every action that works on values alone, plain and fused, from real bytecode.
#include <climits>
#include <set>

#include "action/script_fixture.h"

namespace {

using namespace script;
using enum Opcode;

// One application of an action: what it is given and how the result prints. The spelling shows the
// type: 5 is an int, 5.0 a double, and a string stands in single quotes.
struct Row {
    Exprs operands;
    const char* result;
};

const Expr kNaN = std::numeric_limits<double>::quiet_NaN();

// An object whose toString returns the given text. Two calls make two objects, so equal text makes
// them equal for Equals2 but not for StrictEquals.
Expr withText(const char* text) { return object({{"toString", function({}, {ret(text)})}}); }

class Operators : public ScriptFixture {
protected:
    /// The action by itself, with its operands from the first to the last.
    void plain(Opcode action, const std::vector<Row>& rows) {
        // Takes a copy of the row, since its last operand is replaced and the same list may go to
        // fused() afterwards, as in Bits. A row without operands is left as it is, because back()
        // needs an element.
        for (Row row : rows) {
            if (!row.operands.empty()) row.operands.back() = unfused(row.operands.back());
            check(action, action, row);
        }
    }

    /// The last operand is a constant, which the reader has to fuse into the action.
    void fused(Opcode action, Opcode fusedAction, const std::vector<Row>& rows) {
        for (const Row& row : rows) check(action, fusedAction, row);
    }

private:
    // Builds the expression, checks which opcode it was read as, then compares the result. The
    // action is the last record but one, as the block closes with a record of its own. Without the
    // opcode check a row could pass through the wrong variant, and several rows give different
    // answers plain and fused.
    void check(Opcode action, Opcode running, const Row& row) {
        SCOPED_TRACE(testing::Message() << "action 0x" << std::hex << static_cast<int>(running));
        const Expr expression = apply(action, row.operands);
        EXPECT_EQ(expression.actions().block()->records.rbegin()[1].opcode, running);
        EXPECT_EQ(eval(expression), row.result);
    }
};

TEST_F(Operators, PlainArithmeticGivesDoubles) {
    // Operands missing from the stack count as 0, and a number comes out as a double even when
    // both operands are ints. For Subtract with only 4 on the stack, the 4 is the right operand,
    // so 0 - 4 gives -4.0.
    plain(Add, {{{"2", "3"}, "5.0"}, {{true, null()}, "1.0"}, {{4}, "4.0"}, {{}, "0.0"}, {{"x", 1}, "NaN"}});
    plain(Subtract, {{{7, 2}, "5.0"}, {{4}, "-4.0"}});
    plain(Multiply, {{{INT_MAX, 2}, "4294967294.0"}});
    // Division by zero takes its sign from the left operand: 0 goes with the positive numbers,
    // while NaN ends up as -Infinity. The fused form gives NaN for 0 / 0.
    plain(Divide, {{{7, 2}, "3.5"},
                   {{7, 0}, "Infinity"},
                   {{-7, 0}, "-Infinity"},
                   {{0, 0}, "Infinity"},
                   {{kNaN, 0}, "-Infinity"}});
    // Both operands are cut to ints first: 7.9 and 2.9 become 7 and 2, which leaves 1. INT_MIN
    // with -1 needs care, because that remainder overflows in C++.
    plain(Modulo, {{{-7, 3}, "-1"}, {{7.9, 2.9}, "1"}, {{7, 0}, "NaN"}, {{INT_MIN, -1}, "0"}});
    // An int stays an int and wraps around at its limits; other values are converted and come out
    // as doubles.
    plain(Increment, {{{1}, "2"}, {{INT_MAX}, "-2147483648"}, {{"1"}, "2.0"}});
    plain(Decrement, {{{1}, "0"}, {{INT_MIN}, "2147483647"}, {{"x"}, "NaN"}});
    // Rounds down rather than towards zero, so -2.5 becomes -3, and holds a number that is too
    // large at INT_MAX.
    plain(ToInteger, {{{-2.5}, "-3"}, {{"0x1A"}, "26"}, {{1e30}, "2147483647"}});
    plain(ToNumber, {{{3}, "3"}, {{"3"}, "3.0"}, {{undefined()}, "0.0"}});
}

TEST_F(Operators, FusedArithmeticKeepsInts) {
    // With an int constant, an int on the left stays an int and wraps: INT_MIN - 1 is 2147483647.
    // A string on the left still leads to a double.
    fused(Subtract, SubtractInt, {{{7, 2}, "5"}, {{INT_MIN, 1}, "2147483647"}, {{"7", 2}, "5.0"}});
    fused(Subtract, SubtractDouble, {{{7, 2.5}, "4.5"}});
    fused(Multiply, MultiplyInt, {{{7, 2}, "14"}, {{INT_MAX, 2}, "-2"}, {{1.5, 2}, "3.0"}});
    fused(Multiply, MultiplyDouble, {{{2, 1.5}, "3.0"}});
    // The quotient stays an int only when it is exact and fits: 8 / -2 is -4, but 7 / 2 is 3.5.
    // INT_MIN / -1 would be one more than INT_MAX, so it has to become a double.
    fused(Divide, DivideInt,
          {{{8, -2}, "-4"},
           {{0, -5}, "0"},
           {{7, 2}, "3.5"},
           {{8.0, 2}, "4.0"},
           {{0, 0}, "NaN"},
           {{-1, 0}, "-Infinity"},
           {{INT_MIN, 1}, "-2147483648"},
           {{INT_MIN, -1}, "2147483648.0"}});
    fused(Divide, DivideDouble, {{{3, 1.5}, "2.0"}});
    fused(Modulo, ModuloInt, {{{-7, 3}, "-1"}, {{7.9, 4}, "3"}, {{7, 0}, "NaN"}, {{INT_MIN, -1}, "0"}});
}

TEST_F(Operators, Bits) {
    plain(BitAnd, {{{12, "10"}, "8"}});
    plain(BitOr, {{{12, 10.5}, "14"}});
    plain(BitXor, {{{12, 10}, "6"}});
    // Only the low five bits of the count matter: 33 and -31 both shift by 1, so 3 becomes 6, and
    // 2.5, cut to 2, becomes 4.
    const std::vector<Row> left = {{{3, 33}, "6"}, {{-1, 31}, "-2147483648"}, {{2.5, -31}, "4"}};
    plain(BitLShift, left);
    fused(BitLShift, BitLShiftInt, left);
    const std::vector<Row> right = {{{-8, 33}, "-4"}, {{"8", 2}, "2"}};
    plain(BitRShift, right);
    fused(BitRShift, BitRShiftInt, right);
    // The result is unsigned and may not fit an int, hence the double. A count of 32 shifts by 0,
    // which shows all 32 bits of -1 as 4294967295.
    plain(BitURShift, {{{-1, 28}, "15.0"}, {{-1, 32}, "4294967295.0"}});
}

TEST_F(Operators, LogicAndUntypedComparison) {
    plain(Equals, {{{"1.0", true}, "true"}, {{1, 2}, "false"}, {{kNaN, kNaN}, "false"}});
    // Strings are compared as numbers here, so "9" is less than "10". The two neighbours at 1 <<
    // 24 count as equal, as they do in single precision, where 16777217 rounds to 16777216.
    plain(Less, {{{"9", "10"}, "true"}, {{1 << 24, (1 << 24) + 1}, "false"}, {{1, 1e300}, "true"}});
    // The string "0" and NaN both count as true, while the number 0 counts as false.
    plain(And, {{{"0", kNaN}, "true"}, {{1, ""}, "false"}, {{0, 1}, "false"}});
    plain(Or, {{{0, 1}, "true"}, {{1, 0}, "true"}, {{null(), 0}, "false"}});
    plain(Not, {{{0}, "true"}, {{"false"}, "false"}});
    // Negating twice leaves the value itself, not a boolean.
    EXPECT_EQ(eval(!!lit("kept")), "'kept'");
}

TEST_F(Operators, Strings) {
    plain(StringEquals, {{{1, "1"}, "true"}, {{"a", "A"}, "false"}});
    // Numbers are compared as text, so 10 comes before 9. Bytes count as unsigned: 0xC3 must rank
    // above "z", which a signed char would turn around.
    plain(StringLess, {{{10, 9}, "true"}, {{"a", "a"}, "false"}, {{"z", "\xC3\xA9"}, "true"}});
    plain(StringAdd, {{{1, 2.5}, "'12.5'"}, {{withText("o"), undefined()}, "'oundefined'"}, {{}, "'nullnull'"}});
    // Counts bytes, not characters, and turns other values into text first: -10 has length 3.
    plain(StringLength, {{{"\xC3\xA9"}, "2"}, {{construct("String", {"abc"})}, "3"}, {{-10}, "3"}});
    // The start counts from 0 and a length that is too large is cut to the end of the text. A
    // start outside the text, or a length of 0, gives null.
    plain(StringExtract, {{{"hello", 1, 3}, "'ell'"},
                          {{"hello", 4, INT_MAX}, "'o'"},
                          {{"hello", 1, 0}, "null"},
                          {{"hello", 5, 1}, "null"},
                          {{"hello", -1, 2}, "null"}});
    // The byte is read as unsigned, so 0xE9 is 233 and not -23.
    plain(CharToAscii, {{{"Ab"}, "65"}, {{"\xE9"}, "233"}, {{""}, "0"}});
    // Only the low byte is used: 0x141 leaves 0x41, the letter A.
    plain(AsciiToChar, {{{0x141}, "'A'"}, {{256}, "''"}});
    plain(ToString, {{{0.5}, "'0.5'"}, {{withText("mine")}, "'mine'"}});
    plain(TypeOf, {{{3}, "'number_int'"}, {{3.5}, "'number_double'"}, {{null()}, "'null'"}, {{array()}, "'object'"}});
}

TEST_F(Operators, Equality) {
    // Values of different types are compared by their text: "1" equals 1, but "1.0" and true do
    // not. Null stands apart and does not even equal the string "null", whereas undefined does
    // equal "undefined".
    plain(Equals2, {{{undefined(), undefined()}, "true"},
                    {{null(), null()}, "true"},
                    {{null(), undefined()}, "false"},
                    {{"null", null()}, "false"},
                    {{undefined(), "undefined"}, "true"},
                    {{1, 1.0}, "true"},
                    {{kNaN, kNaN}, "false"},
                    {{"1", 1}, "true"},
                    {{"1.0", 1}, "false"},
                    {{true, 1}, "false"},
                    {{withText("a"), withText("a")}, "true"}});
    // An int constant makes the comparison numeric, so "1.0" and true now equal 1, unlike in the
    // plain form. Null still does not equal 0.
    fused(Equals2, Equals2Int, {{{"1.0", 1}, "true"}, {{true, 1}, "true"}, {{null(), 0}, "false"}, {{2, 1}, "false"}});
    fused(Equals2, Equals2Double, {{{"1.5", 1.5}, "true"}, {{1, 1.5}, "false"}});
    // The constant is read as a number when the left side is one, so 1 equals "1.0"; two strings
    // are compared byte for byte.
    fused(Equals2, Equals2String,
          {{{1, "1.0"}, "true"},
           {{"1", "1.0"}, "false"},
           {{true, "true"}, "true"},
           {{undefined(), "undefined"}, "false"}});
    // Int and double count as one type, so 1 equals 1.0. Objects are compared by identity: Array
    // is the same object twice, withText makes two.
    plain(StrictEquals, {{{1, 1.0}, "true"},
                         {{"1", 1}, "false"},
                         {{"a", "a"}, "true"},
                         {{"a", "b"}, "false"},
                         {{true, true}, "true"},
                         {{true, false}, "false"},
                         {{true, 1}, "false"},
                         {{null(), null()}, "true"},
                         {{undefined(), undefined()}, "true"},
                         {{null(), undefined()}, "false"},
                         {{var("Array"), var("Array")}, "true"},
                         {{withText("a"), withText("a")}, "false"}});
}

TEST_F(Operators, Order) {
    // Two strings are ordered as text, which puts "10" before "9"; a number on either side makes
    // it numeric. A comparison with NaN gives undefined, not false.
    plain(Less2, {{{1, 1.5}, "true"},
                  {{1, 1}, "false"},
                  {{"10", "9"}, "true"},
                  {{10, "9"}, "false"},
                  {{null(), 1}, "false"},
                  {{kNaN, 1}, "undefined"},
                  {{1, "x"}, "undefined"}});
    plain(Greater, {{{2, 1}, "true"}, {{"9", "10"}, "true"}, {{1, undefined()}, "false"}, {{1, kNaN}, "undefined"}});
    // The fused forms differ from the plain one at the edges: null is below the constant 1 here,
    // and a NaN constant gives false instead of undefined.
    fused(Less2, Less2Int, {{{null(), 1}, "true"}, {{1, 1}, "false"}, {{"x", 1}, "undefined"}});
    fused(Less2, Less2Double, {{{1, 1.5}, "true"}, {{1, kNaN}, "false"}});
    fused(Less2, Less2String,
          {{{9, "10"}, "true"}, {{"9", "10"}, "false"}, {{"a", "b"}, "true"}, {{true, "5"}, "false"}});
    fused(Greater, GreaterInt, {{{undefined(), -1}, "true"}, {{1, 1}, "false"}, {{kNaN, 1}, "undefined"}});
    fused(Greater, GreaterDouble, {{{2, 1.5}, "true"}});
    fused(Greater, GreaterString, {{{10, "9"}, "true"}, {{"10", "9"}, "false"}, {{1, "x"}, "false"}});
}

TEST_F(Operators, Addition) {
    // Undefined adds nothing: the other operand comes back unchanged, so 5 remains an int. An
    // object is not joined as text, even with a toString, and gives NaN.
    plain(Add2, {{{3, 4}, "7.0"},
                 {{undefined(), 5}, "5"},
                 {{"a", undefined()}, "'a'"},
                 {{"a", 1}, "'a1'"},
                 {{null(), "a"}, "'nulla'"},
                 {{true, null()}, "1.0"},
                 {{withText("a"), 1}, "NaN"}});
    // Here undefined counts as 0 and makes the result a double, and two ints wrap at INT_MAX.
    fused(Add2, Add2Int,
          {{{3, 4}, "7"}, {{INT_MAX, 1}, "-2147483648"}, {{"a", -1}, "'a-1'"}, {{undefined(), 5}, "5.0"}});
    fused(Add2, Add2Double, {{{1, 1.5}, "2.5"}, {{"a", 1.5}, "NaN"}});
    fused(Add2, Add2String, {{{1, "a"}, "'1a'"}, {{undefined(), "a"}, "'undefineda'"}});
}

TEST_F(Operators, AStringStopsGrowingAtTheCeiling) {
    // The text starts at one byte and doubles 24 times, to 2^24 bytes, which is exactly the
    // ceiling and still allowed. One more doubling gives null instead of a longer string.
    const Expr doubled = var("s") + var("s");
    run({set("s", "x"), forLoop("i", 0, 24, {set("s", doubled)})});
    EXPECT_EQ(eval(apply(StringLength, {var("s")})), std::to_string(limits::kStringBytes));
    EXPECT_EQ(eval(doubled), "null");
}

TEST_F(Operators, StackActions) {
    EXPECT_EQ(eval(Expr::of(perform(StackSwap, {"a", "b"}).op(StringAdd))), "'ba'");
    // With a single value, the missing one below it is read as null and ends up on top, so the
    // join reads "a" and then "null".
    EXPECT_EQ(eval(Expr::of(perform(StackSwap, {"a"}).op(StringAdd))), "'anull'");
    EXPECT_EQ(eval(Expr::of(perform(Pop, {"a", "b"}))), "'a'");
    EXPECT_EQ(eval(Expr::of(perform(Pop).op(PushDuplicate))), "null");
    // Each copy makes the stack grow under the value that it copies.
    ActionBuilder copies = lit("a").actions();
    // Five copies make six values, and five joins bring them back to one.
    for (int i = 0; i < 5; ++i) copies.op(PushDuplicate);
    for (int i = 0; i < 5; ++i) copies.op(StringAdd);
    EXPECT_EQ(eval(Expr::of(copies)), "'aaaaaa'");
}

TEST_F(Operators, RandomNumberAndGetTime) {
    plain(RandomNumber, {{{0}, "0"}, {{1}, "0"}, {{-1}, "0"}});
    // A fixed seed keeps the draws the same from run to run. The upper bound is left out, so 3
    // must not appear.
    dd_srandom(1);
    run(forLoop("i", 0, 100, {trace(apply(RandomNumber, {3}))}));
    // The set drops repeats and sorts, so the hundred traces can be compared with a short list.
    EXPECT_THAT(std::set(traces().begin(), traces().end()), testing::ElementsAre("0", "1", "2"));

    // So long ago that the difference no longer fits an int.
    player()->startTicks = wrappingSubtract(player()->startTicks, INT32_MIN);
    // The start was moved back by 2^31, so the time has to come out as a positive double, not as a
    // wrapped negative int. The upper bound leaves 1,000,000 for the time that has really passed.
    EXPECT_EQ(eval(apply(GetTime) >= 2147483648.0 && apply(GetTime) < 2148483648.0), "true");
}

}  // namespace
