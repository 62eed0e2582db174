/*
 * Reads the shell's status values from registry paths on each call. Counts are raw DWORD values
 * and flags are single bits. weekday counts days from a fixed 2006 start, with no table of dates.
 */
#include "shell/device/DeviceState.h"

#include <span>

#include "framework/foundation/registry/Registry.h"

namespace panemo {

namespace {

constexpr WStringView kHardware = u"HKEY_LOCAL_MACHINE\\System\\State\\Hardware";
constexpr WStringView kPhone = u"HKEY_LOCAL_MACHINE\\System\\State\\Phone";

uint32_t read_dword(WStringView key, WStringView name) {
    // A missing value leaves 0.
    uint32_t value = 0;
    registry_read_dword(key, name, value);
    return value;
}

int read_count(WStringView key, WStringView name) {
    return static_cast<int>(read_dword(key, name));
}

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

int unread_email_count() {
    return read_count(u"HKEY_CURRENT_USER\\System\\State\\Messages\\TotalEmail\\Unread", u"Count");
}

int unread_sms_count() {
    return read_count(u"HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread", u"Count");
}

int unread_im_count() {
    return read_count(u"HKEY_LOCAL_MACHINE\\Services\\Windows Live\\Plugins\\Messaging\\IMCall",
                      u"UnreadCount");
}

int active_task_count() {
    return read_count(u"HKEY_CURRENT_USER\\System\\State\\Tasks", u"Active");
}

WString operator_name(WStringView fallback) {
    WString name;
    operator_name(fallback, name);
    return name;
}

void operator_name(WStringView fallback, WString& out) {
    // The fallback is written first, and the read overwrites it when the operator name is found.
    out.assign(fallback);
    registry_read_string(kPhone, u"Current Operator Name", out);
}

bool is_wifi_on() {
    // Only bit 0x10 of "WiFi" is read; other bits are ignored.
    return (read_dword(kHardware, u"WiFi") & 0x10) != 0;
}

bool is_cradled() {
    return read_dword(kHardware, u"Cradled") != 0;
}

double signal_strength() {
    // The raw value is unsigned, so the result is never negative.
    return read_dword(kPhone, u"Signal Strength Raw") * 0.01;
}

bool alarms_on() {
    static constexpr WStringView kClocks[] = {u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Clock\\0",
                                              u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Clock\\1",
                                              u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Clock\\2"};
    for (const WStringView clock : kClocks) {
        // Each clock is judged by its own value; one without the value has no
        // alarm (rather than inheriting the previous clock's, or counting an
        // empty reading as set).
        std::span<const uint8_t> flags;
        if (registry_read_binary_view(clock, u"AlarmFlags", flags) &&
            !(flags.size() == 1 && flags[0] == 0)) {
            return true;
        }
    }
    return false;
}

int weekday(const SystemTime& date) {
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = date.year;
    int64_t days = 0;
    // Years after 2006 add whole years, and years before it subtract them, so earlier dates give
    // negative day counts.
    for (int y = 2006; y < year; ++y) {
        days += is_leap_year(y) ? 366 : 365;
    }
    for (int y = year; y < 2006; ++y) {
        days -= is_leap_year(y) ? 366 : 365;
    }
    // month <= 12 keeps an out-of-range month inside the table.
    for (int month = 1; month < date.month && month <= 12; ++month) {
        days += kMonthDays[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
    }
    // For 2006-01-01, days = 1 + 5 = 6 (Sunday); for 2005-12-31, -365 + 334 + 31 + 5 = 5
    // (Saturday).
    days += date.day + 5;
    // Adding 7 before the second modulo turns a negative remainder into 0 to 6.
    return static_cast<int>(((days % 7) + 7) % 7);
}

}  // namespace panemo
