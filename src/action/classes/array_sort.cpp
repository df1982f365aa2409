#include "action/classes/array_sort.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <optional>
#include <string>

#include "action/classes/array_class.h"
#include "action/context.h"
#include "action/native_args.h"
#include "action/script_turn.h"
#include "foundation/ascii.h"

namespace {

enum class SortOption : int32_t { CaseInsensitive = 1, Descending = 2, Unique = 4, ReturnIndexes = 8, Numeric = 16 };
using SortOptions = Flags<SortOption>;
using Values = std::vector<_ddActionValue>;
/// Indexes of elements.
using Order = std::vector<int>;

/// Comparisons of short keys that one step pays for.
constexpr size_t kComparisonsPerStep = 8;

/// A value in the forms that comparisons use, converted once.
struct SortKey {
    ScriptText text;
    int64_t number = 0;
    bool isString = false;
};

int Array_compareValues(const SortKey& a, const SortKey& b, SortOptions options) {
    if (options.has(SortOption::Numeric) && !a.isString && !b.isString) {
        return (a.number > b.number) - (a.number < b.number);
    }
    return a.text.view().compare(b.text);
}

/// What elements are compared by: a key for each named field, or one for the element itself.
class SortKeys {
public:
    SortKeys(_ddActionContext* context, const Values& elements, const std::optional<Values>& fields,
             SortOptions options)
        : context_(context), options_(options) {
        if (!fields) {
            addColumn(elements);
            // Movies rely on "sort" looking at only the low half of a number.
            for (std::vector<SortKey>& column : columns_) {
                for (SortKey& key : column) key.number = static_cast<int32_t>(key.number);
            }
            return;
        }
        for (const _ddActionValue& field : *fields) {
            if (!ScriptTurn::charge(elements.size())) return;
            const ScriptText name = ddActionValue_getStringValue(context, field);
            Values column;
            for (const _ddActionValue& element : elements) {
                column.push_back(
                    ddActionObject_getProperty(context, ddActionValue_getObjectValue(element).get(), name));
            }
            addColumn(column);
        }
    }

    /// False when numbers and strings meet under the numeric option, where "less" need not be transitive.
    bool isConsistent() const { return consistent_; }
    /// What comparing every element once costs at most, in comparisons of short keys.
    uint64_t weight() const { return weight_; }
    size_t weightOf(int element) const {
        size_t weight = 1;
        for (const std::vector<SortKey>& column : columns_) weight += weightOf(column[element]);
        return weight;
    }

    int Array_compareOn(int a, int b) const {
        for (const std::vector<SortKey>& column : columns_) {
            if (const int result = Array_compareValues(column[a], column[b], options_)) return result;
        }
        return 0;
    }

private:
    static size_t weightOf(const SortKey& key) { return 1 + key.text.size() / ScriptTurn::kBytesPerStep; }

    ScriptText textOf(const _ddActionValue& value) const {
        ScriptText text = ddActionValue_getStringValue(context_, value);
        if (!options_.has(SortOption::CaseInsensitive)) return text;
        std::string lowered(text.view());
        return ddActionValue_strlwr(lowered.data());
    }

    void addColumn(const Values& values) {
        const auto strings = static_cast<size_t>(std::ranges::count_if(values, &_ddActionValue::isString));
        const bool numeric = options_.has(SortOption::Numeric);
        if (numeric && strings > 0 && strings < values.size()) consistent_ = false;

        std::vector<SortKey> column;
        for (const _ddActionValue& value : values) {
            if (!ScriptTurn::charge(ScriptTurn::kStepsPerObject / 2)) return;
            SortKey& key = column.emplace_back();
            key.isString = value.isString();
            if (numeric && !key.isString) key.number = ddActionValue_getLongValue(value);
            if (!numeric || strings > 0) key.text = textOf(value);
            weight_ += weightOf(key);
        }
        columns_.push_back(std::move(column));
    }

    _ddActionContext* context_;
    SortOptions options_;
    std::vector<std::vector<SortKey>> columns_;
    bool consistent_ = true;
    uint64_t weight_ = 0;
};

/// Compares elements by their keys and pays for it as it goes.
auto payingComparison(const SortKeys& keys) {
    return [&keys, unpaid = size_t{0}](int a, int b) mutable {
        unpaid += keys.weightOf(a);
        ScriptTurn::charge(unpaid / kComparisonsPerStep);
        unpaid %= kComparisonsPerStep;
        return keys.Array_compareOn(a, b);
    };
}

Order givenOrder(size_t count) {
    Order order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

/// The elements in order, equal ones as they came. Only for consistent keys; empty when the turn cannot pay.
Order stableOrder(const SortKeys& keys, size_t count, int direction) {
    const uint64_t price = keys.weight() * std::bit_width(count) / kComparisonsPerStep;
    if (!ScriptTurn::charge(static_cast<size_t>(std::min<uint64_t>(price, limits::kStepsPerTurn)))) return {};
    Order order = givenOrder(count);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return direction > 0 ? keys.Array_compareOn(a, b) < 0 : keys.Array_compareOn(a, b) > 0;
    });
    return order;
}

bool hasEqualNeighbours(const SortKeys& keys, const Order& order) {
    const auto equal = [&keys](int a, int b) { return keys.Array_compareOn(a, b) == 0; };
    return std::adjacent_find(order.begin(), order.end(), equal) != order.end();
}

bool Array_hasEqualPair(const SortKeys& keys, int count) {
    if (keys.isConsistent()) return hasEqualNeighbours(keys, stableOrder(keys, count, 1));
    auto compare = payingComparison(keys);
    for (int a = 0; a < count; ++a) {
        for (int b = a + 1; b < count && !ScriptTurn::exhausted(); ++b) {
            if (compare(a, b) == 0) return true;
        }
    }
    return false;
}

/// Answers where the pivot, the first of the range, ends up. `direction` is 1, or -1 for a descending order.
template <class Compare>
int Array_partition(Order& order, int low, int high, int64_t direction, Compare& compare) {
    const int pivot = order[low];
    const auto goesOn = [&] { return low < high && !ScriptTurn::exhausted(); };
    while (goesOn()) {
        while (goesOn() && direction * compare(order[high], pivot) >= 0) --high;
        std::swap(order[low], order[high]);
        while (goesOn() && direction * compare(order[low], pivot) <= 0) ++low;
        std::swap(order[low], order[high]);
    }
    return low;
}

/// Movies see where this very algorithm leaves equal elements, and which pairs it gives a compare function. A range
/// whose pivot lands at its top is sorted again. Its next pivot lands there too only when the compare function puts
/// each of the two before the other, whatever it answers for other pairs: the pivot then stays at the top and the rest
/// of the range is sorted, so that every sort ends.
template <class Compare>
Order Array_quickSort(int count, int direction, Compare compare) {
    struct Range {
        int low;
        int high;
        bool landedAtTop;
    };
    Order order = givenOrder(count);
    std::vector<Range> ranges{{0, count - 1, false}};
    while (!ranges.empty() && !ScriptTurn::exhausted()) {
        const auto [low, high, landedAtTop] = ranges.back();
        ranges.pop_back();
        const int middle = Array_partition(order, low, high, direction, compare);
        if (middle + 1 < high) ranges.push_back({middle + 1, high, false});
        if (middle == high && landedAtTop) {
            if (low < high - 1) ranges.push_back({low, high - 1, false});
        } else if (low < middle) {
            ranges.push_back({low, middle, middle == high});
        }
    }
    return order;
}

Order orderByKeys(const SortKeys& keys, int count, int direction) {
    // The partition takes quadratic time on ordered input. It is not needed where its outcome is plain: without equal
    // elements there is only one order, and it moves nothing that is in order already.
    if (keys.isConsistent()) {
        Order order = stableOrder(keys, count, direction);
        if (std::is_sorted(order.begin(), order.end()) || !hasEqualNeighbours(keys, order)) return order;
    }
    return Array_quickSort(count, direction, payingComparison(keys));
}

Order orderByFunction(_ddActionContext* context, _ddActionFunction* function, const Values& elements, int direction) {
    return Array_quickSort(static_cast<int>(elements.size()), direction, [&](int a, int b) {
        ScriptTurn::charge(1);
        const _ddActionValue pair[] = {elements[a], elements[b]};
        return ddActionValue_getIntValue(
            ddActionObject_callFunction2(context->player, context->scope.get(), function, pair));
    });
}

struct SortRequest {
    SortOptions options;
    _ddActionFunction* compareFunction = nullptr;
    std::optional<Values> fields = {};
};

_ddActionValue sortArray(_ddActionContext* context, ddActionArray* array, const SortRequest& request) {
    const ScriptTurn turn;
    const int count = array->count();
    if (count < 2 || !ScriptTurn::charge(count)) return ddNullValue;
    Values elements = array->elements;
    const auto keys = [&] { return SortKeys(context, elements, request.fields, request.options); };

    if (request.options.has(SortOption::Unique) && Array_hasEqualPair(keys(), count)) return dd_newActionValue_int(0);
    const bool wantsIndexes = request.options.has(SortOption::ReturnIndexes);
    if (wantsIndexes) std::ranges::transform(elements, elements.begin(), ddActionValue_clone);

    const int direction = request.options.has(SortOption::Descending) ? -1 : 1;
    const Order order = request.compareFunction ? orderByFunction(context, request.compareFunction, elements, direction)
                                                : orderByKeys(keys(), count, direction);
    if (ScriptTurn::exhausted()) return ddNullValue;

    Values sorted;
    sorted.reserve(count);
    for (const int index : order) sorted.push_back(wantsIndexes ? dd_newActionValue_int(index) : elements[index]);
    const Ref<ddActionArray> target = wantsIndexes ? dd_newActionArray() : array;
    target->elements.swap(sorted);
    return wantsIndexes ? dd_newActionValue_object(target) : ddNullValue;
}

}  // namespace

_ddActionValue Array_sort(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    auto* array = instanceOf<ddActionArray>(self);
    _ddActionFunction* function = ddActionValue_getFunctionValue(args[0]);
    if (!array || (args.count() > 0 && !function && !args[0].isInt())) return ddNullValue;
    return sortArray(context, array,
                     {.options = SortOptions::fromWord(args.intAt(function ? 1 : 0)), .compareFunction = function});
}

_ddActionValue Array_sortOn(_ddActionObject* self, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    auto* array = instanceOf<ddActionArray>(self);
    const auto* names = instanceOf<ddActionArray>(args[0]);
    if (!array || args.count() == 0 || !ScriptTurn::charge(names ? names->count() : 1)) return ddNullValue;
    return sortArray(
        context, array,
        {.options = SortOptions::fromWord(args.intAt(1)), .fields = names ? names->elements : Values{args[0]}});
}
