/*
 * Implements Date on two separate counts of seconds and milliseconds, one for local and one for
 * UTC access, plus a zone offset taken at construction. Getters split a count into calendar fields
 * with the C library; field setters split it, change one field and join it again. A field setter
 * moves only the count of its own zone, while setTime and addSeconds move both. The many named
 * methods are instances of a few templates, picked by zone, field and base. Each calendar
 * conversion is charged to the script's turn.
 */
#include "action/classes/date_class.h"

#include <sys/time.h>

#include <ctime>
#include <optional>

#include "action/native_args.h"
#include "action/number_text.h"
#include "action/script_turn.h"
#include "foundation/numeric.h"

_ddActionClass* ddActionDateClass = nullptr;

namespace {

using Time = ddActionDate::Time;
using Field = int std::tm::*;

enum class Zone { Local, Utc };

// std::tm counts years from here: 2024 is held as 124.
constexpr int kBaseYear = 1900;
/// What a setter takes for "leave it as it is".
constexpr int kKeep = -1;
/// The C library may look at the zone's file for each conversion.
constexpr size_t kStepsPerConversion = 16;

// Answers a reference, so setters write through it.
Time& timeOf(ddActionDate& date, Zone zone) { return zone == Zone::Local ? date.local : date.utc; }

// Division cuts towards zero, so both parts carry the sign: -1500 becomes -1 second and -500
// milliseconds, which add up to -1500 again.
Time fromMilliseconds(int64_t milliseconds) { return {milliseconds / 1000, static_cast<int32_t>(milliseconds % 1000)}; }

std::optional<std::tm> toFields(int64_t seconds, Zone zone) {
    ScriptTurn::charge(kStepsPerConversion);
    const auto instant = static_cast<std::time_t>(seconds);
    // Where time_t is narrower than 64 bits, a count that does not survive the cast is refused
    // instead of turning into another date.
    if (instant != seconds) return std::nullopt;
    // localtime_r need not read the zone setting itself, so this makes a changed zone take effect.
    tzset();
    std::tm fields{};
    const bool converted = zone == Zone::Local ? localtime_r(&instant, &fields) : gmtime_r(&instant, &fields);
    return converted ? std::optional(fields) : std::nullopt;
}

/// Carries fields that are out of range over, in `fields` too.
std::optional<int64_t> toSeconds(std::tm& fields, Zone zone) {
    ScriptTurn::charge(kStepsPerConversion);
    fields.tm_wday = -1;  // Only a conversion that succeeds sets it; -1 is a valid result.
    // Both functions normalise the fields in place: 32 January becomes 1 February, and day 0
    // becomes the last day of the month before.
    const std::time_t seconds = zone == Zone::Local ? std::mktime(&fields) : timegm(&fields);
    // Whatever is stored can be given in milliseconds as well.
    const bool fits = fields.tm_wday >= 0 && std::abs(int64_t{seconds}) < INT64_MAX / 2000;
    // Below INT64_MAX / 2000, the count times 1000 stays under half the 64-bit range, which leaves
    // ample room to add the milliseconds.
    return fits ? std::optional<int64_t>(seconds) : std::nullopt;
}

/// The seconds as setters answer them: those of the UTC time are shifted by the zone.
_ddActionValue secondsValue(ddActionDate& date, Zone zone) {
    // At an offset of 3600, a UTC setter answers its count less 3600. Counts beyond 32 bits are
    // held at the limit, so dates after January 2038 answer 2147483647.
    const int32_t shift = zone == Zone::Utc ? date.zoneOffset : 0;
    return dd_newActionValue_int(clampToInt32(timeOf(date, zone).seconds - shift));
}

// Changes one calendar field of a time and leaves the time untouched when either conversion fails.
// Milliseconds are not involved.
void Date_setFields(Time& time, Zone zone, Field field, int value) {
    std::optional<std::tm> wanted = toFields(time.seconds, zone);
    if (!wanted || value == kKeep) return;
    (*wanted).*field = value;

    // Keeping the daylight-saving flag holds a date in its half of an hour that occurs twice. Where the change leads
    // into the other season, the flag would shift the hour instead.
    std::tm result = *wanted;
    // The conversion rewrites its argument, so it works on a copy; `wanted` has to keep the
    // requested fields for a second try.
    std::optional<int64_t> seconds = toSeconds(result, zone);
    if (seconds && result.tm_isdst != wanted->tm_isdst) {
        // -1 lets the C library work out the season. Moving noon on 15 January to July with the
        // winter flag gives 13:00 in a zone with summer time; the second try gives 12:00.
        wanted->tm_isdst = -1;
        seconds = toSeconds(*wanted, zone);
    }
    time.seconds = seconds.value_or(time.seconds);
}

Time now() {
    timeval clock{};
    gettimeofday(&clock, nullptr);
    // Microseconds are cut to whole milliseconds, 0 to 999.
    return {clock.tv_sec, static_cast<int32_t>(clock.tv_usec / 1000)};
}

// Movies rely on a day that is left out being 0: the last day of the month before.
Time fromCalendar(const NativeArgs& args) {
    std::tm fields{};
    const int year = args.intAt(0);
    // Years up to 99 count from 1900 and larger ones are full years: 99 means 1999, and 2024
    // becomes 124.
    fields.tm_year = year > 99 ? year - kBaseYear : year;
    // Months count from 0, so 11 is December.
    fields.tm_mon = args.intAt(1);
    fields.tm_mday = args.intAt(2);
    fields.tm_hour = args.intAt(3);
    fields.tm_min = args.intAt(4);
    fields.tm_sec = args.intAt(5);
    // The season is left for the library to find, as the script gives no hint of it.
    fields.tm_isdst = -1;
    // A date that cannot be converted becomes second 0. The milliseconds are kept as given and not
    // carried into the seconds: 1500 stays 1500.
    return {toSeconds(fields, Zone::Local).value_or(0), args.intAt(6)};
}

_ddActionValue Date_constructor(_ddActionObject*, _ddActionContext* context, int argc) {
    const NativeArgs args(context, argc, kAnyArgumentCount);
    auto date = makeRef<ddActionDate>();
    // No argument means the current time, a single one is parsed as a count of milliseconds, and
    // more are calendar fields.
    date->local = args.count() == 0   ? now()
                  : args.count() == 1 ? fromMilliseconds(parseInteger(args.textAt(0)))
                                      : fromCalendar(args);
    // Both counts start as the same instant; they part when a setter moves one of them.
    date->utc = date->local;
    if (const auto fields = toFields(date->local.seconds, Zone::Local)) {
        // tm_gmtoff is in seconds east of UTC, so 3600 for UTC+1. It is taken for the date being
        // constructed, summer time included, and the setters here do not renew it.
        date->zoneOffset = static_cast<int32_t>(fields->tm_gmtoff);
    }
    return dd_newActionValue_object(std::move(date));
}

/// Null for a date beyond the calendar.
template <Zone zone, Field field, int base = 0>
_ddActionValue getField(ddActionDate& date, const NativeArgs&) {
    // The base turns a stored field into what scripts expect: a tm_year of 124 gives 2024 with
    // base 1900 and 124 with base 0.
    const std::optional<std::tm> fields = toFields(timeOf(date, zone).seconds, zone);
    return fields ? dd_newActionValue_int(wrappingAdd((*fields).*field, base)) : ddNullValue;
}

template <Zone zone, Field field, int base = 0>
_ddActionValue setField(ddActionDate& date, const NativeArgs& args) {
    // Subtracting in 64 bits and clamping keeps an extreme argument from overflowing; an ordinary
    // 2024 becomes 124.
    Date_setFields(timeOf(date, zone), zone, field, clampToInt32(int64_t{args.intAt(0)} - base));
    return secondsValue(date, zone);
}

template <Zone zone>
_ddActionValue getMilliseconds(ddActionDate& date, const NativeArgs&) {
    return dd_newActionValue_int(timeOf(date, zone).milliseconds);
}

template <Zone zone>
_ddActionValue setMilliseconds(ddActionDate& date, const NativeArgs& args) {
    // The value is stored as it comes: 1000 or more does not move the seconds on.
    if (const int milliseconds = args.intAt(0); milliseconds != kKeep) timeOf(date, zone).milliseconds = milliseconds;
    return secondsValue(date, zone);
}

// Movies rely on seconds here, although setTime takes milliseconds.
_ddActionValue Date_getTime(ddActionDate& date, const NativeArgs&) { return secondsValue(date, Zone::Local); }

_ddActionValue Date_getTimezoneOffset(ddActionDate& date, const NativeArgs&) {
    // Minutes east of UTC: 60 for an offset of 3600. JavaScript's method of this name has the
    // opposite sign.
    return dd_newActionValue_int(date.zoneOffset / 60);
}

/// Sums of times wrap rather than overflow; no calendar reaches that far.
int64_t wrappingSum(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

_ddActionValue Date_setTime(ddActionDate& date, const NativeArgs& args) {
    const int64_t milliseconds = ddActionValue_getLongValue(args[0]);
    const Time time = fromMilliseconds(milliseconds);
    // UTC moves by as much as local does, so the distance between the two survives. From local 100
    // and UTC 160, setTime(130000) leads to 130 and 190. This has to come before local is
    // overwritten, because the difference needs the old value.
    date.utc.seconds = wrappingSum(date.utc.seconds, time.seconds - date.local.seconds);
    date.utc.milliseconds =
        wrappingAdd(date.utc.milliseconds, wrappingSubtract(time.milliseconds, date.local.milliseconds));
    date.local = time;
    // Answers the milliseconds that were passed in, unlike the field setters, which answer
    // seconds.
    return dd_newActionValue_long(milliseconds);
}

_ddActionValue Date_addSeconds(ddActionDate& date, const NativeArgs& args) {
    // Only the low 32 bits of the argument count.
    const auto seconds = static_cast<int32_t>(ddActionValue_getLongValue(args[0]));
    date.local.seconds = wrappingSum(date.local.seconds, seconds);
    date.utc.seconds = wrappingSum(date.utc.seconds, seconds);
    // The answer is 0, not the new time.
    return dd_newActionValue_int(0);
}

// Answers the local count as one number of milliseconds: 5 seconds and 250 milliseconds give 5250.
// The UTC count is not consulted.
_ddActionValue Date_UTC(ddActionDate& date, const NativeArgs&) {
    // Multiplying as unsigned makes an extreme count wrap, where signed overflow would be
    // undefined.
    const auto whole = static_cast<int64_t>(static_cast<uint64_t>(date.local.seconds) * 1000);
    return dd_newActionValue_long(wrappingSum(whole, date.local.milliseconds));
}

// Movies rely on the newline at the end.
_ddActionValue Date_toString(ddActionDate& date, const NativeArgs&) {
    const std::optional<std::tm> fields = toFields(date.local.seconds, Zone::Local);
    // asctime_r needs 26 bytes for a year of four digits; the rest is room for longer years.
    char text[64];
    return fields && asctime_r(&*fields, text) ? dd_newActionValue_string(text) : ddNullValue;
}

using std::tm;
constexpr Zone kLocal = Zone::Local;
constexpr Zone kUtc = Zone::Utc;

// These pointers are constexpr because the method table passes them on as template arguments.
constexpr auto Date_getDate = getField<kLocal, &tm::tm_mday>;
// Sunday is 0.
constexpr auto Date_getDay = getField<kLocal, &tm::tm_wday>;
constexpr auto Date_getFullYear = getField<kLocal, &tm::tm_year, kBaseYear>;
constexpr auto Date_getHours = getField<kLocal, &tm::tm_hour>;
constexpr auto Date_getMilliseconds = getMilliseconds<kLocal>;
constexpr auto Date_getMinutes = getField<kLocal, &tm::tm_min>;
constexpr auto Date_getMonth = getField<kLocal, &tm::tm_mon>;
constexpr auto Date_getSeconds = getField<kLocal, &tm::tm_sec>;
constexpr auto Date_getYear = getField<kLocal, &tm::tm_year>;
constexpr auto Date_getUTCDate = getField<kUtc, &tm::tm_mday>;
constexpr auto Date_getUTCDay = getField<kUtc, &tm::tm_wday>;
constexpr auto Date_getUTCFullYear = getField<kUtc, &tm::tm_year, kBaseYear>;
constexpr auto Date_getUTCHours = getField<kUtc, &tm::tm_hour>;
constexpr auto Date_getUTCMilliseconds = getMilliseconds<kUtc>;
constexpr auto Date_getUTCMinutes = getField<kUtc, &tm::tm_min>;
constexpr auto Date_getUTCMonth = getField<kUtc, &tm::tm_mon>;
constexpr auto Date_getUTCSeconds = getField<kUtc, &tm::tm_sec>;

// Out-of-range values carry over: setDate(0) leads to the last day of the month before. The
// weekday has no setter, since it follows from the date and the conversion back ignores it.
constexpr auto Date_setDate = setField<kLocal, &tm::tm_mday>;
constexpr auto Date_setFullYear = setField<kLocal, &tm::tm_year, kBaseYear>;
constexpr auto Date_setHours = setField<kLocal, &tm::tm_hour>;
constexpr auto Date_setMilliseconds = setMilliseconds<kLocal>;
constexpr auto Date_setMinutes = setField<kLocal, &tm::tm_min>;
// Counts from 0 like the getter, so 12 means January of the next year.
constexpr auto Date_setMonth = setField<kLocal, &tm::tm_mon>;
constexpr auto Date_setSeconds = setField<kLocal, &tm::tm_sec>;
// Takes years since 1900, so 124 stands for 2024. The constructor's rule for full years does not
// apply here.
constexpr auto Date_setYear = setField<kLocal, &tm::tm_year>;
constexpr auto Date_setUTCDate = setField<kUtc, &tm::tm_mday>;
constexpr auto Date_setUTCFullYear = setField<kUtc, &tm::tm_year, kBaseYear>;
constexpr auto Date_setUTCHours = setField<kUtc, &tm::tm_hour>;
constexpr auto Date_setUTCMilliseconds = setMilliseconds<kUtc>;
constexpr auto Date_setUTCMinutes = setField<kUtc, &tm::tm_min>;
constexpr auto Date_setUTCMonth = setField<kUtc, &tm::tm_mon>;
constexpr auto Date_setUTCSeconds = setField<kUtc, &tm::tm_sec>;

// The number beside each function is its argument count.
constexpr NativeMethod kMethods[] = {
    instanceMember<Date_getDate, 0>("getDate"),
    instanceMember<Date_getDay, 0>("getDay"),
    instanceMember<Date_getFullYear, 0>("getFullYear"),
    instanceMember<Date_getHours, 0>("getHours"),
    instanceMember<Date_getMilliseconds, 0>("getMilliseconds"),
    instanceMember<Date_getMinutes, 0>("getMinutes"),
    instanceMember<Date_getMonth, 0>("getMonth"),
    instanceMember<Date_getSeconds, 0>("getSeconds"),
    instanceMember<Date_getTime, 0>("getTime"),
    instanceMember<Date_getTimezoneOffset, 0>("getTimezoneOffset"),
    instanceMember<Date_getUTCDate, 0>("getUTCDate"),
    instanceMember<Date_getUTCDay, 0>("getUTCDay"),
    instanceMember<Date_getUTCFullYear, 0>("getUTCFullYear"),
    instanceMember<Date_getUTCHours, 0>("getUTCHours"),
    instanceMember<Date_getUTCMilliseconds, 0>("getUTCMilliseconds"),
    instanceMember<Date_getUTCMinutes, 0>("getUTCMinutes"),
    instanceMember<Date_getUTCMonth, 0>("getUTCMonth"),
    instanceMember<Date_getUTCSeconds, 0>("getUTCSeconds"),
    instanceMember<Date_getYear, 0>("getYear"),
    instanceMember<Date_setDate, 1>("setDate"),
    instanceMember<Date_setFullYear, 1>("setFullYear"),
    instanceMember<Date_setHours, 1>("setHours"),
    instanceMember<Date_setMilliseconds, 1>("setMilliseconds"),
    instanceMember<Date_setMinutes, 1>("setMinutes"),
    instanceMember<Date_setMonth, 1>("setMonth"),
    instanceMember<Date_setSeconds, 1>("setSeconds"),
    instanceMember<Date_setTime, 1>("setTime"),
    instanceMember<Date_setUTCDate, 1>("setUTCDate"),
    instanceMember<Date_setUTCFullYear, 1>("setUTCFullYear"),
    instanceMember<Date_setUTCHours, 1>("setUTCHours"),
    instanceMember<Date_setUTCMilliseconds, 1>("setUTCMilliseconds"),
    instanceMember<Date_setUTCMinutes, 1>("setUTCMinutes"),
    instanceMember<Date_setUTCMonth, 1>("setUTCMonth"),
    instanceMember<Date_setUTCSeconds, 1>("setUTCSeconds"),
    instanceMember<Date_setYear, 1>("setYear"),
    instanceMember<Date_toString, 0>("toString"),
    instanceMember<Date_UTC, 0>("UTC"),
    instanceMember<Date_addSeconds, 1>("addSeconds"),
};

}  // namespace

// Reads the class record, so dd_initDateClass has to run before the first date is made.
ddActionDate::ddActionDate() : _ddActionObject(kKind, ddActionDateClass) {}

// The argument count is left open because the constructor tells its forms apart by how many
// arguments it gets, from none to seven.
Ref<_ddActionFunction> dd_initDateClass() {
    return declareClass(ddActionDateClass,
                        {.constructor = Date_constructor, .declaredCount = kAnyArgumentCount, .methods = kMethods});
}
