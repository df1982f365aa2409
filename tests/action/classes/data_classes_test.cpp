// Array, String, Math and Date.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <numeric>
#include <random>

#include "action/object_model_fixture.h"

using namespace script;

namespace {

class ArrayClass : public ObjectModelFixture {
protected:
    // Puts a new list into the scope under the name, past the script. The variable and the
    // returned reference share one object, so elements that a test appends later are seen by the
    // script, and a sort by the script is seen through the reference.
    Ref<ddActionArray> newList(const char* name) {
        Ref<ddActionArray> list = dd_newActionArray();
        ddActionObject_setProperty2(scope.get(), name, dd_newActionValue_object(list));
        return list;
    }

    // An expression and not a value: it is looked up each time it runs, and so follows a new
    // assignment to the variable.
    const Expr a = var("a");
};

TEST_F(ArrayClass, KeepsDenseElementsWithinTheCeiling) {
    // Setting index 3 of a list of one fills 1 and 2 with null, which makes the length 4. Writing
    // the length does nothing, -1 becomes an ordinary property beside the elements, and an index
    // at the ceiling or with too many digits is dropped.
    run({set("a", array({1})), a.set(3, "x"), a.set("length", 0), a.set(-1, 5), a.set(limits::kArrayElements, 1),
         a.set("99999999999999999999", 1)});
    expectAll({
        {a, "[1, null, null, 'x']"},
        {a["LENGTH"], "4"},
        {a[""], "1"},
        {a[9], "null"},
        {a[-1], "5"},
        {construct("Array", {2.7}), "[null, null]"},
        {construct("Array", {"abc"}), "[]"},
        {construct("Array", {-1}), "[]"},
        {construct("Array", {limits::kArrayElements + 1}), "[]"},
        {call("Array", {1, "b"}), "[1, 'b']"},
    });
}

// The cases build on each other, so their order counts. Up to "reverse" the list goes from 1, 2 to
// 3, 2, 1, 0. A splice with the double 2.5 removes nothing, one with a count of -1 is refused and
// inserts nothing, a start of -3 means index 1 of 4, and a start of 99 is pulled back to the end,
// where "end" is appended.
TEST_F(ArrayClass, Members) {
    run(set("a", array({1, 2})));
    expectAll({
        {a.call("push", {3, 4}), "null"},
        {a.call("unshift", {-1, 0}), "6"},
        {a.call("pop"), "4"},
        {a.call("shift"), "-1"},
        {a.call("reverse"), "null"},
        {a, "[3, 2, 1, 0]"},
        {a.call("concat", {a, 5, object()}), "[3, 2, 1, 0, 3, 2, 1, 0, 5, [type Object]]"},
        {a.call("slice"), "[3, 2, 1, 0]"},
        {a.call("slice", {-2}), "[1, 0]"},
        {a.call("slice", {INT32_MIN, -1}), "[3, 2, 1]"},
        {a.call("slice", {2, 2}), "null"},
        {a.call("splice"), "null"},
        {a.call("splice", {1, 2.5}), "[]"},
        {a.call("splice", {1, -1, "no"}), "null"},
        {a.call("splice", {-3, 2, "x", "y", "z"}), "[2, 1]"},
        {a.call("splice", {99, INT32_MAX, "end"}), "[]"},
        {a, "[3, 'x', 'y', 'z', 0, 'end']"},
        {a.call("filter", {function({"e", "i"}, ret(var("i") < 2 || var("this")[var("i")] == "z"))}), "[3, 'x', 'z']"},
        {a.call("filter", {1}), "[]"},
        {array({1, "a", null()}).call("join", {"-"}), "'1-a-null'"},
        {array({1, array({2.5, array()})}).call("toString"), "'1,2.5,[]'"},
        {array().call("join"), "''"},
        {array().call("pop"), "null"},
    });
    // A clone copies nested lists and String objects too: the inner 1 and the "S" change in the
    // original afterwards, and the copy keeps both.
    run({set("a", array({array({1}), construct("String", {"S"})})), set("b", a.call("clone")), a[0].set(0, 2),
         a[1].call("toLowerCase")});
    EXPECT_EQ(eval(var("b")), "[[1], String('S')]");
}

// The options are bits: 1 ignores case, 2 sorts downward, 4 answers 0 and changes nothing if two
// elements are equal, 8 answers the indexes and leaves the list alone, 16 compares as numbers.
// Without 16 the order is that of texts, so 100 comes before 9. Even with 16 a number and a text
// compare as texts: "10" comes before 8, and 2 equals "2".
TEST_F(ArrayClass, SortsByItsOptions) {
    const Expr descendingNumbers = function({"x", "y"}, ret(var("y") - var("x")));
    const auto item = [](const Expr& n, const Expr& m) { return object({{"n", n}, {"m", m}}); };
    const Expr items = array({item(10, 2), item(9, 5), item(10, 1)});
    const struct {
        Expr list;
        const char* method;
        Exprs arguments;
        const char* result;
        // Null where only the answer is checked, not the list afterwards.
        const char* after;
    } cases[] = {
        {array({10, 9, 100}), "sort", {}, "null", "[10, 100, 9]"},
        {array({10, 9, 100}), "sort", {16}, "null", "[9, 10, 100]"},
        {array({10, 9, 100}), "sort", {16 | 2}, "null", "[100, 10, 9]"},
        {array({10, 9, 100}), "sort", {16 | 8}, "[1, 0, 2]", "[10, 9, 100]"},
        {array({10, 9, 100}), "sort", {"16"}, "null", "[10, 9, 100]"},
        {array({10, 9, 100}), "sort", {descendingNumbers}, "null", "[100, 10, 9]"},
        {array({10, 9, 100}), "sort", {descendingNumbers, 2}, "null", "[9, 10, 100]"},
        {array({9, "10", 8}), "sort", {16}, "null", "['10', 8, 9]"},
        {array({"b", "C", "a"}), "sort", {1 | 4}, "null", "['a', 'b', 'C']"},
        {array({"b", "a", "B"}), "sort", {1 | 4}, "0", "['b', 'a', 'B']"},
        {array({2, 1, "2"}), "sort", {16 | 4}, "0", "[2, 1, '2']"},
        {items, "sortOn", {"m", 8}, "[2, 0, 1]", nullptr},
        {items, "sortOn", {array({"n", "m"}), 8}, "[2, 0, 1]", nullptr},
        {items, "sortOn", {array({"n", "m"}), 16 | 8 | 4}, "[1, 2, 0]", nullptr},
        {items, "sortOn", {"n", 4}, "0", nullptr},
        {array({"ccc", "a", "bb"}), "sortOn", {"length"}, "null", "['a', 'bb', 'ccc']"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        run(set("a", c.list));
        EXPECT_EQ(eval(a.call(c.method, c.arguments)), c.result);
        if (c.after) {
            EXPECT_EQ(eval(a), c.after);
        }
    }
}

// The shortcuts of the built-in comparison must not show: a compare function always goes through the partition.
TEST_F(ArrayClass, LeavesEqualElementsWhereThePartitionDoes) {
    // The pivot, index 0, changes places with the smaller element at index 2 and stays there,
    // behind its equal at index 1. A stable sort would give 2, 0, 1.
    EXPECT_EQ(eval(array({1, 1, 0}).call("sort", {8})), "[2, 1, 0]");
    run(define("compare", {"x", "y"}, ret(var("x") - var("y"))));
    // A fixed seed for a generator that the standard defines, so each run sees the same lists.
    std::minstd_rand random(1);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> numbers(2 + random() % 12);
        // The range of values grows with the round, so the early rounds are full of equal elements
        // and the later ones hardly have any. Every third list is in order before the sort.
        for (int& number : numbers) number = static_cast<int>(random() % (2 + round));
        if (round % 3 == 0) std::sort(numbers.begin(), numbers.end());
        const Ref<ddActionArray> list = newList("a");
        for (const int number : numbers) ddActionArray_append(list.get(), dd_newActionValue_int(number));
        // Asks for indexes, since the values alone would not show which of two equal elements
        // comes first. Bit 2 of the round makes half of the sorts descending.
        const int options = 16 | 8 | (round & 2);
        ASSERT_EQ(eval(a.call("sort", {options})), eval(a.call("sort", {var("compare"), options}))) << eval(a);
    }
}

/// The quicksort of "sort" and "sortOn" as movies know it, over the indexes of elements, for a comparison that answers
/// 0 for equal elements: the order in which it leaves them, and the pairs (element, pivot) that it compares.
class MoviesQuickSort {
public:
    /// `compare` answers -1, 0 or 1; `direction` is -1 for a descending order.
    MoviesQuickSort(int count, int direction, std::function<int(int, int)> compare)
        : order(count), direction_(direction), compare_(std::move(compare)) {
        // Sorts the indexes within the constructor, so the order and the compared pairs can be
        // read as soon as the object exists.
        std::iota(order.begin(), order.end(), 0);
        sort(0, count - 1);
    }

    std::vector<int> order;
    std::vector<std::pair<int, int>> compared;

private:
    void sort(int low, int high) {
        if (low >= high) return;
        const int middle = partition(low, high);
        // The place of the pivot stays in the lower part. If the pivot ends at `high`, the same
        // range is sorted again, but now begins with a smaller element: the values 1, 1, 0 give
        // the order 2, 1, 0 with the middle at 2, and the second pass puts it at 0. A comparison
        // that answered -1 for equal elements would move the pivot to `high` each time and never
        // end.
        sort(low, middle);
        sort(middle + 1, high);
    }

    int partition(int low, int high) {
        // The first element is the pivot. Both ends close in on it, and each element that is on
        // the wrong side changes places with it, so the pivot stands where they meet.
        const int pivot = order[low];
        while (low < high) {
            while (low < high && !(compare(order[high], pivot) < 0)) --high;
            // If the scan ended because the ends met, this and the next line only write the pivot
            // onto itself.
            order[low] = order[high];
            order[high] = pivot;
            while (low < high && !(compare(order[low], pivot) > 0)) ++low;
            order[high] = order[low];
            order[low] = pivot;
        }
        return low;
    }

    int compare(int element, int pivot) {
        // The element comes first and the pivot second, the order in which a script's compare
        // function gets its two arguments.
        compared.emplace_back(element, pivot);
        // Descending order turns the answer round and not the arguments, so the logged pairs keep
        // their order for both directions.
        return direction_ * compare_(element, pivot);
    }

    const int direction_;
    const std::function<int(int, int)> compare_;
};

int signOf(int number) { return (number > 0) - (number < 0); }

// Writes numbers the way that the tests see a list printed, such as "[1, 2]", so that the two
// texts can be compared.
std::string listOf(const std::vector<int>& numbers) {
    std::string list;
    for (const int number : numbers) list += (list.empty() ? "" : ", ") + std::to_string(number);
    return '[' + list + ']';
}

TEST_F(ArrayClass, ACompareFunctionSeesThePairsOfThePartitionAndAnyAnswersEndTheSort) {
    const Expr x = var("x");
    const Expr y = var("y");
    const Expr log = var("_global")["log"];
    // Makes a compare function that notes its two arguments in the log before it answers.
    const auto logged = [&](const ActionBuilder& answer) {
        return function({"x", "y"}, {log.call("push", {x, y}), answer});
    };
    // Each script function stands beside a C++ function with the same answers, which drives the
    // reference sort. The remainder by 3 makes different numbers equal, such as 1 and 4, so the
    // sorted list itself shows where equal elements were left.
    const struct {
        Expr function;
        std::function<int(int, int)> twin;
    } consistent[] = {
        {logged(ret(x - y)), [](int a, int b) { return signOf(a - b); }},
        {logged(ret(x % 3 - y % 3)), [](int a, int b) { return signOf(a % 3 - b % 3); }},
        {logged(when(x < y, ret(-1), when(x > y, ret(1), ret(0)))), [](int a, int b) { return signOf(a - b); }},
    };
    // As movies write a sort: equal elements answer -1, or 1.
    const Expr neverEqual[] = {logged(when(x > y, ret(1), ret(-1))), logged(when(x < y, ret(-1), ret(1)))};

    run({set("a", array({1, 3, 1})), var("_global").set("log", array())});
    // The text behind the sort is reached only if the sort ends within the turn. Comparing the two
    // equal elements 1 with a function that never answers 0 must not keep it going.
    EXPECT_EQ(eval(array({a.call("sort", {neverEqual[0]}), "went on"})), "[null, 'went on']");
    EXPECT_EQ(eval(a), "[1, 1, 3]");

    std::minstd_rand random(25);
    for (int round = 0; round < 150; ++round) {
        std::vector<int> numbers(2 + random() % 12);
        for (int& number : numbers) number = static_cast<int>(random() % (2 + round % 6));
        const int options = round & 2;
        const int direction = options ? -1 : 1;
        SCOPED_TRACE(listOf(numbers) + (options ? " descending" : ""));
        // Refills the list and empties the log before each function, because a sort changes the
        // list in place and the log would go on growing.
        const auto fill = [&] {
            const Ref<ddActionArray> list = newList("a");
            for (const int number : numbers) ddActionArray_append(list.get(), dd_newActionValue_int(number));
            run(var("_global").set("log", array()));
            return list;
        };

        for (const auto& compare : consistent) {
            fill();
            ASSERT_EQ(eval(a.call("sort", {compare.function, options})), "null");
            // The reference sorts indexes; the comparison looks the numbers up, so it sees the
            // same values as the script.
            const MoviesQuickSort reference(static_cast<int>(numbers.size()), direction,
                                            [&](int e, int p) { return compare.twin(numbers[e], numbers[p]); });
            std::vector<int> pairs;
            for (const auto& [element, pivot] : reference.compared)
                pairs.insert(pairs.end(), {numbers[element], numbers[pivot]});
            std::vector<int> sorted;
            for (const int index : reference.order) sorted.push_back(numbers[index]);
            // The log holds two entries for each comparison, so this checks which pairs were
            // compared, in which order and how often.
            EXPECT_EQ(eval(log), listOf(pairs));
            EXPECT_EQ(eval(a), listOf(sorted));
        }
        // The reference would not end with these functions, so no exact order is expected: the
        // result must only hold the same numbers and be in order.
        for (const Expr& function : neverEqual) {
            const Ref<ddActionArray> list = fill();
            ASSERT_EQ(eval(array({a.call("sort", {function, options}), "went on"})), "[null, 'went on']");
            std::vector<int> sorted;
            for (const _ddActionValue& element : list->elements) sorted.push_back(element.asInt());
            EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), numbers.begin(), numbers.end()));
            // Turned round so that one check for ascending order serves both directions.
            if (direction < 0) std::reverse(sorted.begin(), sorted.end());
            EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end())) << listOf(sorted);
        }
    }
}

TEST_F(ArrayClass, SortOnLeavesElementsWhereThePartitionDoes) {
    std::minstd_rand random(26);
    for (int round = 0; round < 200; ++round) {
        // As text, 10 comes before 5.
        std::vector<std::pair<int, int>> fields(2 + random() % 12);
        Exprs items;
        for (auto& [n, m] : fields) {
            // Few different values, so that many elements tie and their order depends on the
            // partition, or on the second field when both are sorted by.
            n = static_cast<int>(random() % (2 + round % 5));
            m = static_cast<int>(random() % 3) * 5;
            items.push_back(object({{"n", n}, {"m", m}}));
        }
        // Bits 2, 4 and 8 of the round choose descending order, comparison as numbers and the
        // second field, so 16 rounds go through the combinations. Round 14 has all three, with the
        // options 8 + 2 + 16 = 26.
        const int options = 8 | (round & 2) | (round & 4 ? 16 : 0);
        const bool byBoth = round & 8;
        SCOPED_TRACE(testing::Message() << "round " << round << ", options " << options);
        const auto compareField = [&](int a, int b) {
            return options & 16 ? signOf(a - b) : signOf(std::to_string(a).compare(std::to_string(b)));
        };
        const MoviesQuickSort reference(static_cast<int>(fields.size()), options & 2 ? -1 : 1, [&](int a, int b) {
            const int byN = compareField(fields[a].first, fields[b].first);
            // The second field decides only where the first one ties, and the descending direction
            // then applies to it as well.
            return byN != 0 || !byBoth ? byN : compareField(fields[a].second, fields[b].second);
        });
        run(set("a", array(items)));
        const Expr names = byBoth ? array({"n", "m"}) : Expr("n");
        EXPECT_EQ(eval(a.call("sortOn", {names, options})), listOf(reference.order));
    }
}

// Input in order is the worst case of a partition around the first element: 50,000 elements would
// take about 1.25 billion comparisons. The first sort meets the list ascending, and the second has
// to turn it round while it also looks for equal elements.
TEST_F(ArrayClass, SortsLongOrderedInputWithinOneTurn) {
    const Ref<ddActionArray> list = newList("a");
    for (int i = 0; i < 50'000; ++i) ddActionArray_append(list.get(), dd_newActionValue_int(i));
    EXPECT_EQ(show(run({a.call("sort", {16}), a.call("sort", {16 | 4 | 2}), ret(a[0])})), "49999");
}

// A joined text that outgrows its memory is copied into more, again and again, and the turn pays for that too.
TEST_F(ArrayClass, AJoinPaysForTheGrowthOfItsText) {
    const Ref<ddActionArray> list = newList("a");
    const _ddActionValue piece = dd_newActionValue_string(std::string(4096, 'x'));
    for (int i = 0; i < 4096; ++i) ddActionArray_append(list.get(), piece);
    // The appends cost as much as the 16 MiB of the text, and the text as much again; its growth costs some twice that.
    const int stepsLeft = static_cast<int>(3 * limits::kStringBytes / ScriptTurn::kBytesPerStep);
    // The appends and the text cost twice the bytes of the text, which the three parts left would
    // cover. The turn runs out only if the growth is charged as well.
    EXPECT_TRUE(usesUpTheTurn(a.call("join", {""}), stepsLeft));
}

TEST_F(ArrayClass, SurvivesCallbacksThatChangeItOrNeverAgree) {
    const ActionBuilder empty = a.call("splice", {0, 99});
    run({set("a", array({3, 1, 2})), var("_global").set("a", a)});
    // The compare function empties the list on each call, yet the sort ends with the three
    // elements in order, so it cannot depend on the list's own storage while it calls a script.
    EXPECT_EQ(eval(a.call("sort", {function({"x", "y"}, {empty, ret(var("x") - var("y"))})})), "null");
    EXPECT_EQ(eval(a), "[1, 2, 3]");
    // The callback empties the list before it agrees to the first element. That element is then
    // read as null, and the walk ends, as nothing follows.
    EXPECT_EQ(eval(a.call("filter", {function({}, {empty, ret(true)})})), "[null]");
    // The first element empties the list while it is turned into text, so the 2 behind it never
    // gets into the joined text.
    run(a.call("push", {object({{"toString", function({}, {empty, ret("x")})}}), 2}));
    EXPECT_EQ(eval(a.call("join")), "'x'");

    run(a.call("push", {2, 1}));
    // An exponential is above 0 for any number, so no two elements ever count as equal, and the
    // descending option makes each answer negative. A plain partition would repeat the same range
    // for ever; the sort has to stop well before the turn is used up.
    EXPECT_FALSE(usesUpTheTurn(a.call("sort", {var("Math")["exp"], 2})));
}

TEST_F(ArrayClass, EndsAWalkOverItself) {
    run({set("a", array({1})), a.call("push", {a})});
    std::string text;
    // Each level adds "1," and goes into the list again. The loop stops one short of the depth
    // ceiling, because the deepest level stands in the expected text itself, where the inner list
    // becomes "[type Object]".
    for (int level = 1; level < limits::kNativeDepth; ++level) text += "1,";
    EXPECT_EQ(eval(a.call("toString")), "'" + text + "1,[type Object]'");
    EXPECT_EQ(eval(a.call("clone")[1][1][0]), "1");

    // Twice over, the walk would double with each level. It is the budget that ends the script then.
    run(a.set(0, a));
    EXPECT_TRUE(usesUpTheTurn(a.call("toString")));
    EXPECT_TRUE(usesUpTheTurn(a.call("clone")));
}

using StringClass = ObjectModelFixture;

// A negative start in substr counts from the end and names the last character of the cut: -3 is
// "d", so a length of 2 gives "cd" and no length "abcd". In substring, values outside the text are
// pulled to its ends and then put in order: 99 and 4 become 4 and 6, which gives "ef".
TEST_F(StringClass, CutsOnlyWithinTheText) {
    const Expr s = "abcdef";
    expectAll({
        {s.call("charAt", {5}), "'f'"},
        {s.call("charAt", {6}), "null"},
        {s.call("charCodeAt", {-1}), "null"},
        {s.call("slice"), "null"},
        {s.call("slice", {1, -1}), "'bcde'"},
        {s.call("slice", {4, 99}), "'ef'"},
        {s.call("slice", {3, 3}), "null"},
        {s.call("slice", {-2}), "null"},
        {s.call("substr", {1, 2}), "'bc'"},
        {s.call("substr", {2}), "'cdef'"},
        {s.call("substr", {2, INT32_MAX}), "'cdef'"},
        {s.call("substr", {-3, 2}), "'cd'"},
        {s.call("substr", {-3}), "'abcd'"},
        {s.call("substr", {-5, 9}), "'ab'"},
        {s.call("substr", {2, 0}), "''"},
        {s.call("substr", {0, 0}), "null"},
        {s.call("substr", {6}), "null"},
        {s.call("substr", {-7}), "null"},
        {s.call("substr", {3, -2}), "null"},
        {s.call("substring"), "null"},
        {s.call("substring", {3, 1}), "'bc'"},
        {s.call("substring", {-2, 2}), "'ab'"},
        {s.call("substring", {99, 4}), "'ef'"},
        {s.call("substring", {99}), "''"},
    });
}

TEST_F(StringClass, SearchesSplitsAndConvertsBytes) {
    // The last letter takes two bytes in UTF-8, so the length is 5 and the code at 3 is its first
    // byte, 195. On a String object toLowerCase changes the object itself, as valueOf shows after
    // it, and only ASCII letters. The plain text in "v" stays as it is. The order of these cases
    // therefore counts.
    run({set("o", construct("String", {"AbC\xC3\x89"})), set("v", "AbC")});
    // A second argument to indexOf is not used: from 3 on, "bc" would be found at 4 and not at 1.
    // Splitting by an empty text gives UTF-8 characters, where a stray byte stands alone and a cut
    // sequence stays in one piece. fromCharCode uses its first argument only, and its low byte:
    // 256 + 72 gives "H".
    expectAll({
        {lit("abcabc").call("indexOf", {"bc", 3}), "1"},
        {lit("abcabc").call("lastIndexOf", {"ab"}), "3"},
        {lit("abc").call("lastIndexOf", {""}), "3"},
        {lit("").call("indexOf", {""}), "0"},
        {lit("abc").call("indexOf", {"abcd"}), "-1"},
        {lit("abc").call("lastIndexOf", {"ba"}), "-1"},
        {lit("a,b,,c,").call("split"), "['a', 'b', '', 'c', '']"},
        {lit("a::b").call("split", {"::"}), "['a', 'b']"},
        {lit("").call("split", {","}), "['']"},
        {lit("").call("split", {""}), "[]"},
        {lit("a\xC3\xA9\x80\xF0\x9F").call("split", {""}), "['a', '\xC3\xA9', '\x80', '\xF0\x9F']"},
        {lit("a").call("concat", {1.5, 2, null()}), "'a1.52null'"},
        {var("o")["length"], "5"},
        {var("o").call("charCodeAt", {3}), "195"},
        {var("o").call("toLowerCase"), "'abc\xC3\x89'"},
        {var("o").call("valueOf"), "'abc\xC3\x89'"},
        {var("v").call("toUpperCase"), "'ABC'"},
        {var("v").call("toString"), "'AbC'"},
        {var("String").call("fromCharCode", {256 + 72, 105}), "'H'"},
        {var("String").call("fromCharCode", {0}), "''"},
        {construct("String"), "String('undefined')"},
        {object({{"m", var("v")["charAt"]}}).call("m", {0}), "undefined"},
    });
}

TEST_F(StringClass, PaysForLongTexts) {
    // Set from C++, so that making the longest allowed text costs the script nothing. One more
    // byte goes beyond the ceiling, and concat then answers null.
    ddActionObject_setProperty2(scope.get(), "s", dd_newActionValue_string(std::string(limits::kStringBytes, 'a')));
    EXPECT_EQ(eval(var("s").call("concat", {"b"})), "null");
    // Half of what the bytes of the text cost.
    const int stepsLeft = static_cast<int>(limits::kStringBytes / ScriptTurn::kBytesPerStep / 2);
    for (const char* method : {"slice", "indexOf", "lastIndexOf", "split", "toUpperCase"}) {
        EXPECT_TRUE(usesUpTheTurn(var("s").call(method, {1}), stepsLeft)) << method;
    }
}

using MathObject = ObjectModelFixture;

TEST_F(MathObject, AnswersDoubles) {
    const Expr math = var("Math");
    // In "max" the text "x" comes after a number and is passed over, but in "min" it comes first
    // and makes the answer NaN. A half is rounded upward, so -2.5 becomes -2.
    expectAll({
        {math.call("abs", {-2}), "2d"},
        {math.call("abs", {object()}), "NaNd"},
        {math.call("acos", {0.5}), "1.047198d"},
        {math.call("asin", {0.5}), "0.523599d"},
        {math.call("atan", {0.5}), "0.463648d"},
        {math.call("atan2", {1, 0}), "1.570796d"},
        {math.call("ceil", {1.2}), "2d"},
        {math.call("cos", {1}), "0.540302d"},
        {math.call("exp", {1}), "2.718282d"},
        {math.call("floor", {-1.2}), "-2d"},
        {math.call("log", {math["E"]}), "1d"},
        {math.call("pow", {2, "10"}), "1024d"},
        {math.call("round", {-2.5}), "-2d"},
        {math.call("sin", {1}), "0.841471d"},
        {math.call("sqrt", {2}) * math["SQRT1_2"] + 0.5, "1.5d"},
        {math.call("tan", {1}), "1.557408d"},
        {math.call("max"), "null"},
        {math.call("max", {1, "3", "x", 2}), "3d"},
        {math.call("min", {"x", 1}), "NaNd"},
        {math.call("min", {2, 1, 3}), "1d"},
        {array({math["LN10"], math["LN2"], math["LOG10E"], math["LOG2E"], math["PI"], math["SQRT2"]}),
         "[2.302585d, 0.693147d, 0.434294d, 1.442695d, 3.141593d, 1.414214d]"},
    });
    // Seeds the generator so that the next number is known.
    dd_srandom(1);
    EXPECT_EQ(eval(math.call("random")), "0.04163d");
    // The constant can be overwritten by a script, but the function "abs" stays a function.
    run({math.set("PI", 3), math.set("abs", 0)});
    expectAll({{math["PI"], "3"}, {typeOf(math["abs"]), "'function'"}});
}

/// Five hours west of Greenwich, and four from March to November.
class DateClass : public ObjectModelFixture {
protected:
    DateClass() { setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1); }
    ~DateClass() override {
        // The old zone is put back, or TZ removed if there was none, and tzset makes the C library
        // read it again, so that later tests in this process do not run in this zone.
        zone ? setenv("TZ", zone->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

    // Calls eight getters on "d" and prints their answers as one list. The prefix "get" reads the
    // local time and "getUTC" the other. The fourth number is the day of the week, from 0 for
    // Sunday.
    std::string fields(const std::string& prefix) {
        Exprs all;
        for (const char* field : {"FullYear", "Month", "Date", "Day", "Hours", "Minutes", "Seconds", "Milliseconds"}) {
            all.push_back(d.call(prefix + field));
        }
        return eval(array(all));
    }

    // Initialised before the constructor's body sets TZ, and a copy, because the pointer from
    // getenv may not outlive a change of the environment.
    const std::optional<std::string> zone = getenv("TZ") ? std::optional<std::string>(getenv("TZ")) : std::nullopt;
    const Expr d = var("d");
};

TEST_F(DateClass, GivesTheRightHourInBothSeasons) {
    // Months count from 0, and the offset is local time minus UTC in minutes. On 11 March 2012 the
    // clocks change at two, so midnight still has -300. For 1999 and month 5 the missing day
    // counts as 0, which is 31 May. A text alone is taken as milliseconds: "1500" is one and a
    // half seconds after the epoch.
    const struct {
        Exprs arguments;
        const char* local;
        const char* utc;
        const char* offset;
    } cases[] = {
        {{2012, 0, 15, 22, 4, 5, 6}, "[2012, 0, 15, 0, 22, 4, 5, 6]", "[2012, 0, 16, 1, 3, 4, 5, 6]", "-300"},
        {{2012, 6, 4, 12}, "[2012, 6, 4, 3, 12, 0, 0, 0]", "[2012, 6, 4, 3, 16, 0, 0, 0]", "-240"},
        {{2012, 2, 11, 0}, "[2012, 2, 11, 0, 0, 0, 0, 0]", "[2012, 2, 11, 0, 5, 0, 0, 0]", "-300"},
        {{99, 5}, "[1999, 4, 31, 1, 0, 0, 0, 0]", "[1999, 4, 31, 1, 4, 0, 0, 0]", "-240"},
        {{"1500"}, "[1969, 11, 31, 3, 19, 0, 1, 500]", "[1970, 0, 1, 4, 0, 0, 1, 500]", "-300"},
    };
    for (const auto& c : cases) {
        run(set("d", construct("Date", c.arguments)));
        EXPECT_EQ(fields("get"), c.local);
        EXPECT_EQ(fields("getUTC"), c.utc);
        EXPECT_EQ(eval(d.call("getTimezoneOffset")), c.offset);
    }
    const std::time_t before = std::time(nullptr);
    // Without arguments the date is the present. getTime answers in seconds, so it can be compared
    // with std::time directly.
    EXPECT_GE(run(ret(construct("Date").call("getTime"))).asInt(), before);
}

// The local and the UTC setters each change their own time and leave the other alone. Day 32 of
// July runs over into 1 August, while -1 hours is ignored and the 12 stays. The month is set
// before the day, since the overrun depends on it.
TEST_F(DateClass, SetsOneOfItsTwoTimes) {
    run(set("d", construct("Date", {2012, 0, 15, 12})));
    const std::pair<std::string, int> changes[] = {{"FullYear", 2000}, {"Month", 6},   {"Date", 32},
                                                   {"Minutes", 7},     {"Seconds", 8}, {"Hours", -1},
                                                   {"Milliseconds", 9}};
    for (const auto& [field, value] : changes) run(d.call("set" + field, {value}));
    EXPECT_EQ(fields("get"), "[2000, 7, 1, 2, 12, 7, 8, 9]");
    EXPECT_EQ(fields("getUTC"), "[2012, 0, 15, 0, 17, 0, 0, 0]");
    for (const auto& [field, value] : changes) run(d.call("setUTC" + field, {value}));
    EXPECT_EQ(fields("getUTC"), "[2000, 7, 1, 2, 17, 7, 8, 9]");

    run(set("d", construct("Date", {0})));
    // setUTCHours reads its UTC fields as local time for its answer: 01:00 is 3600 seconds, and
    // five hours more make 21600. setTime takes milliseconds, but getTime answers seconds, 86400 +
    // 60, and getUTCHours still gives the 1 from before. setYear counts from 1900, and 71 adds 365
    // days of 86400 seconds.
    expectAll({
        {d.call("setUTCHours", {1}), "21600"},
        {d.call("setTime", {86'400'250}), "86400250L"},
        {d.call("addSeconds", {60}), "0"},
        {d.call("getTime"), "86460"},
        {d.call("UTC"), "86460250L"},
        {d.call("getUTCHours"), "1"},
        {d.call("getUTCMilliseconds"), "250"},
        {d.call("toString"), "'Thu Jan  1 19:01:00 1970\n'"},
        {d.call("setHours", {20}), "90060"},
        {d.call("setYear", {71}), "31626060"},
        {d.call("getYear"), "71"},
    });
}

TEST_F(DateClass, SurvivesDatesBeyondTheCalendar) {
    // Seven arguments, each the largest int; a date that cannot be expressed gives 0.
    EXPECT_EQ(eval(construct("Date", Exprs(7, INT32_MAX)).call("getTime")), "0");
    // None of these answers is checked; the calls only have to return, although years, months and
    // seconds go far beyond what a date or an int can hold.
    run({set("d", construct("Date", {0})), d.call("setFullYear", {INT32_MIN}), d.call("setMonth", {INT32_MIN}),
         d.call("toString"), d.call("setTime", {1e300}), d.call("addSeconds", {INT32_MAX}), d.call("UTC"),
         d.call("setUTCSeconds", {INT32_MAX}), d.call("toString"), d.call("setTime", {-1e300}), d.call("UTC")});
    // The time of -1e300 milliseconds is clamped to the smallest int. An ordinary time set after
    // it must work again, so the object is not spoilt by the extremes.
    EXPECT_EQ(eval(d.call("getTime")), "-2147483648");
    run(d.call("setTime", {5000}));
    EXPECT_EQ(eval(d.call("getSeconds")), "5");
}

}  // namespace
