#include "action/classes/math_object.h"

#include <cmath>
#include <ctime>
#include <numbers>

#include "action/action_engine.h"
#include "action/native_args.h"

namespace {

template <double (*function)(double)>
constexpr NativeMethod unary(const char* name) {
    const NativeEntry entry = [](_ddActionObject*, _ddActionContext* context, int argc) {
        const NativeArgs args(context, argc, 1);
        return dd_newActionValue_double(function(args.numberAt(0)));
    };
    return {name, entry, 1};
}

template <double (*function)(double, double)>
constexpr NativeMethod binary(const char* name) {
    const NativeEntry entry = [](_ddActionObject*, _ddActionContext* context, int argc) {
        const NativeArgs args(context, argc, 2);
        return dd_newActionValue_double(function(args.numberAt(0), args.numberAt(1)));
    };
    return {name, entry, 2};
}

double Math_abs(double x) { return x < 0 ? -x : x; }
double Math_acos(double x) { return std::acos(x); }
double Math_asin(double x) { return std::asin(x); }
double Math_atan(double x) { return std::atan(x); }
double Math_atan2(double y, double x) { return std::atan2(y, x); }
double Math_ceil(double x) { return std::ceil(x); }
double Math_cos(double x) { return std::cos(x); }
double Math_exp(double x) { return std::exp(x); }
double Math_floor(double x) { return std::floor(x); }
double Math_log(double x) { return std::log(x); }
double Math_pow(double x, double y) { return std::pow(x, y); }
double Math_round(double x) { return std::floor(x + 0.5); }
double Math_sin(double x) { return std::sin(x); }
double Math_sqrt(double x) { return std::sqrt(x); }
double Math_tan(double x) { return std::tan(x); }

_ddActionValue Math_random(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, 0);
    return dd_newActionValue_double(dd_random() % INT32_MAX / static_cast<double>(INT32_MAX));
}

// Movies rely on null for no argument, and on NaN counting only when it comes first.
_ddActionValue extreme(const NativeArgs& args, bool largest) {
    if (args.count() == 0) return ddNullValue;
    double best = args.numberAt(0);
    for (int i = 1; i < args.count(); ++i) {
        const double next = args.numberAt(i);
        if (largest ? next > best : next < best) best = next;
    }
    return dd_newActionValue_double(best);
}

_ddActionValue Math_max(_ddActionObject*, _ddActionContext* context, int argc) {
    return extreme(NativeArgs(context, argc, kAnyArgumentCount), true);
}

_ddActionValue Math_min(_ddActionObject*, _ddActionContext* context, int argc) {
    return extreme(NativeArgs(context, argc, kAnyArgumentCount), false);
}

constexpr NativeMethod kMethods[] = {
    unary<Math_abs>("abs"),
    unary<Math_acos>("acos"),
    unary<Math_asin>("asin"),
    unary<Math_atan>("atan"),
    binary<Math_atan2>("atan2"),
    unary<Math_ceil>("ceil"),
    unary<Math_cos>("cos"),
    unary<Math_exp>("exp"),
    unary<Math_floor>("floor"),
    unary<Math_log>("log"),
    binary<Math_pow>("pow"),
    {"random", Math_random, 0},
    unary<Math_round>("round"),
    unary<Math_sin>("sin"),
    unary<Math_sqrt>("sqrt"),
    unary<Math_tan>("tan"),
    {"max", Math_max, kAnyArgumentCount},
    {"min", Math_min, kAnyArgumentCount},
};

struct Constant {
    const char* name;
    double value;
};

constexpr Constant kConstants[] = {
    {"E", std::numbers::e},
    {"LN10", std::numbers::ln10},
    {"LN2", std::numbers::ln2},
    {"LOG10E", std::numbers::log10e},
    {"LOG2E", std::numbers::log2e},
    {"PI", std::numbers::pi},
    {"SQRT1_2", std::numbers::sqrt2 / 2},
    {"SQRT2", std::numbers::sqrt2},
};

}  // namespace

Ref<_ddActionObject> dd_initMathObject() {
    Ref<_ddActionObject> math = dd_newActionObject();
    addNativeMethods(math.get(), kMethods);
    for (const auto& [name, value] : kConstants) {
        ddActionObject_setProperty2(math.get(), name, dd_newActionValue_double(value));
    }
    dd_srandom(static_cast<int32_t>(std::time(nullptr)));
    return math;
}
