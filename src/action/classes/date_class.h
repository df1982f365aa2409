// The Date class. A date is two times that start out the same instant: the local methods read and set one and the UTC
// methods the other, and movies rely on a setter leaving the other one alone. A change to a date that the platform's
// calendar cannot represent is ignored.
#pragma once

#include <cstdint>

#include "action/function.h"

struct ddActionDate final : _ddActionObject {
    static constexpr ObjectKind kKind = ObjectKind::Date;
    ddActionDate();

    struct Time {
        /// Since 1970 began at Greenwich.
        int64_t seconds = 0;
        /// As set: they are not carried into the seconds.
        int32_t milliseconds = 0;
    };

    Time local;
    Time utc;
    /// Seconds east of Greenwich, as it was for the date that the constructor made.
    int32_t zoneOffset = 0;
};

extern _ddActionClass* ddActionDateClass;

Ref<_ddActionFunction> dd_initDateClass();
