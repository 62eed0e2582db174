#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/pim/PimStore.h"

// An appointment as the device tool's options describe it. Times are
// DateTime ticks of the device's local time; the recurrence options that
// are missing take the start's day, weekday and month. Every member has an
// initializer, so that a request can name just the options given.
struct AppointmentRequest {
    std::string subject{};  // UTF-8
    int64_t start = 0;
    std::optional<int64_t> end{};
    bool all_day = false;
    std::optional<int32_t> recurrence{};  // 0 daily, 1 weekly, 2 monthly, 3 month-nth, 5, 6
    int32_t interval = 1;
    std::optional<int32_t> days{};  // bit 0 Sunday
    std::optional<int32_t> day_of_month{};
    std::optional<int32_t> instance{};  // 1-4, 5 = last
    std::optional<int32_t> month{};
    std::optional<int64_t> until{};
    std::optional<int32_t> occurrences{};
};

// The properties to store. For a recurring appointment the pattern's fields
// agree with each other: the pattern starts on the start's day, ends with
// the last occurrence (its start, and its end for the end time) when
// --until or --occurrences bound it, and counts its occurrences; fields that
// the pattern's type does not use are 0. Nothing, with the reason in error,
// when the request is inconsistent.
std::optional<std::vector<platform::PimValue>> appointment_values(const AppointmentRequest& request,
                                                                  std::string& error);
