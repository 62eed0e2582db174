/*
 * Loads time zones from compiled zone files (TZif), from POSIX rule strings or from the host's
 * settings, and gives the UTC offset at an instant or for a local time. from_tzif reads the header
 * and, for version 2 and later, skips the 32-bit block. It keeps the change times, the type index
 * of each change, the types and the closing POSIX rule. Lookups binary-search the change times and
 * hand instants from the last change on to the rule. local_to_utc and rules_at build on at_utc,
 * and every entry point clamps its instant first.
 */
#include "framework/platform/locale/TimeZone.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "framework/platform/device/RegularFile.h"
#include "framework/platform/locale/CivilTime.h"

namespace platform {
namespace {

// Instants are clamped to about ±18 billion years around 1970, so that the
// calendar arithmetic below cannot overflow whatever a caller passes.
constexpr int64_t instant_limit = int64_t{1} << 59;
// Zone offsets beyond a day and two hours are refused as corrupt.
constexpr int32_t offset_limit = 26 * 3600;
// A year of 366 days, so a window of one year either side never falls short.
constexpr int64_t seconds_per_year = 366 * seconds_per_day;
// The 1 MiB byte limit passed to read_regular_file.
constexpr size_t zone_file_limit = 1 << 20;

int64_t clamp_instant(int64_t seconds) {
    return std::clamp(seconds, -instant_limit, instant_limit);
}

// Big-endian fields of a zone file, read with bounds checks.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    // Written as a comparison with the remaining size, so a huge count from a corrupt header
    // cannot overflow pos_ + count.
    bool has(uint64_t count) const { return count <= bytes_.size() - pos_; }
    bool skip(uint64_t count) {
        if (!has(count)) {
            return false;
        }
        pos_ += count;
        return true;
    }
    bool bytes(size_t count, std::string_view& out) {
        if (!has(count)) {
            return false;
        }
        out = bytes_.substr(pos_, count);
        pos_ += count;
        return true;
    }
    // A signed big-endian integer of 1, 4 or 8 bytes.
    bool integer(size_t size, int64_t& out) {
        if (!has(size)) {
            return false;
        }
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i) {
            value = value << 8 | static_cast<uint8_t>(bytes_[pos_++]);
        }
        // Sign extension: a 4-byte 0xFFFFFFFF has its top bit set, so the upper 32 bits fill with
        // ones and the result is -1.
        if (size < 8 && (value >> (size * 8 - 1)) != 0) {
            value |= ~uint64_t{0} << (size * 8);
        }
        out = static_cast<int64_t>(value);
        return true;
    }
    std::string_view rest() const { return bytes_.substr(pos_); }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// The six counts in file order: UT indicators, standard/wall indicators, leap seconds, change
// times, local time types and abbreviation characters.
struct Header {
    char version = 0;
    uint64_t utc_count = 0;
    uint64_t standard_count = 0;
    uint64_t leap_count = 0;
    uint64_t time_count = 0;
    uint64_t type_count = 0;
    uint64_t char_count = 0;
};

bool read_header(ByteReader& in, Header& header) {
    std::string_view magic;
    std::string_view version;
    // Four magic bytes, a version byte and 15 reserved bytes, followed by six 4-byte counts: 44
    // bytes in all.
    if (!in.bytes(4, magic) || magic != "TZif" || !in.bytes(1, version) || !in.skip(15)) {
        return false;
    }
    header.version = version[0];
    uint64_t* counts[] = {&header.utc_count,  &header.standard_count, &header.leap_count,
                          &header.time_count, &header.type_count,     &header.char_count};
    for (uint64_t* count : counts) {
        int64_t value = 0;
        // Counts are unsigned in the file. The uint32_t cast undoes the sign extension of
        // integer(4), so 0xFFFFFFFF becomes 4294967295, not -1.
        if (!in.integer(4, value)) {
            return false;
        }
        *count = static_cast<uint32_t>(value);
    }
    // A type index is a single byte, hence at most 256 types. Each indicator array is either
    // absent or has one entry per type.
    return header.type_count >= 1 && header.type_count <= 256 && header.char_count >= 1 &&
           (header.utc_count == 0 || header.utc_count == header.type_count) &&
           (header.standard_count == 0 || header.standard_count == header.type_count);
}

// Byte length of one data block. Each change has a time and a one-byte type index, each type 6
// bytes, and each leap record a time and a 4-byte correction. Counts below 2^32 keep the sum
// within uint64_t.
uint64_t block_size(const Header& header, uint64_t time_size) {
    return header.time_count * (time_size + 1) + header.type_count * 6 + header.char_count +
           header.leap_count * (time_size + 4) + header.standard_count + header.utc_count;
}

// The fields of a zone file as read, before they become a TimeZone.
struct ZoneData {
    std::vector<int64_t> times;
    std::vector<uint8_t> change_types;
    std::vector<std::pair<int32_t, bool>> types;
    std::optional<PosixTimeZoneRule> rule;
};

// The change times, strictly increasing, and the type index of each.
bool read_changes(ByteReader& in, const Header& header, uint64_t time_size, ZoneData& data) {
    for (uint64_t i = 0; i < header.time_count; ++i) {
        int64_t time = 0;
        // Times must strictly increase for change_index's upper_bound search, so a repeated or
        // earlier time rejects the file.
        if (!in.integer(time_size, time) || (!data.times.empty() && time <= data.times.back())) {
            return false;
        }
        data.times.push_back(time);
    }
    for (uint64_t i = 0; i < header.time_count; ++i) {
        int64_t type = 0;
        // integer(1) sign-extends, so the byte is cast back to unsigned before the comparison;
        // otherwise 0x80 would be negative.
        if (!in.integer(1, type) || static_cast<uint8_t>(type) >= header.type_count) {
            return false;
        }
        data.change_types.push_back(static_cast<uint8_t>(type));
    }
    return true;
}

// The local time types: offset, daylight flag and abbreviation index.
bool read_types(ByteReader& in, const Header& header, ZoneData& data) {
    for (uint64_t i = 0; i < header.type_count; ++i) {
        int64_t offset = 0;
        int64_t daylight = 0;
        int64_t name_index = 0;
        // Offsets beyond ±26 hours, a daylight byte other than 0 or 1, and an abbreviation index
        // past the characters all reject the file. The abbreviations themselves are not kept.
        if (!in.integer(4, offset) || !in.integer(1, daylight) || !in.integer(1, name_index) ||
            offset < -offset_limit || offset > offset_limit || (daylight != 0 && daylight != 1) ||
            static_cast<uint8_t>(name_index) >= header.char_count) {
            return false;
        }
        data.types.emplace_back(static_cast<int32_t>(offset), daylight == 1);
    }
    return true;
}

// The closing rule between two line breaks; an empty one means none.
bool read_rule(ByteReader& in, ZoneData& data) {
    const std::string_view footer = in.rest();
    const size_t end = footer.find('\n', 1);
    // The footer must start with a newline and contain a second one; the rule is the text between
    // them.
    if (footer.empty() || footer[0] != '\n' || end == std::string_view::npos) {
        return false;
    }
    // An empty rule leaves data.rule unset, but a nonempty rule that fails to parse rejects the
    // whole file.
    if (end > 1) {
        data.rule = PosixTimeZoneRule::parse(footer.substr(1, end - 1));
        return data.rule.has_value();
    }
    return true;
}

std::optional<std::string> read_small_file(const std::string& path) {
    return read_regular_file(path, zone_file_limit);
}

// A relative name of letters, digits and "._+-", in components that are
// neither empty nor "." or "..", cannot leave the zone folder.
bool is_safe_zone_name(std::string_view name) {
    // The length is capped at 255 bytes. The loop runs one past the end, so the last component is
    // checked too.
    if (name.empty() || name.size() > 255) {
        return false;
    }
    size_t component_start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            const std::string_view part = name.substr(component_start, i - component_start);
            // Refusing empty components also refuses a leading slash (an absolute path), a
            // trailing slash and "//".
            if (part.empty() || part == "." || part == "..") {
                return false;
            }
            component_start = i + 1;
            continue;
        }
        const char c = name[i];
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '+' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::string zone_folder() {
    const char* dir = std::getenv("TZDIR");
    // An empty TZDIR counts as unset.
    return dir && *dir ? dir : "/usr/share/zoneinfo";
}

}  // namespace

TimeZone TimeZone::utc() {
    return TimeZone();
}

std::optional<TimeZone> TimeZone::from_tzif(std::string_view bytes) {
    ByteReader in(bytes);
    Header header;
    if (!read_header(in, header)) {
        return std::nullopt;
    }
    uint64_t time_size = 4;
    if (header.version != 0) {
        // Version 2 and later repeat the data with 64-bit times after the
        // 32-bit block, then end with a POSIX rule; only that part is read.
        if (!in.skip(block_size(header, 4)) || !read_header(in, header) || header.version == 0) {
            return std::nullopt;
        }
        time_size = 8;
    }
    ZoneData data;
    // The whole block is checked to be present before anything is read, so the skip below stays
    // within the bytes.
    if (!in.has(block_size(header, time_size)) || !read_changes(in, header, time_size, data) ||
        !read_types(in, header, data)) {
        return std::nullopt;
    }
    // Skips the abbreviations, the leap records and both indicator arrays, which go unused, and
    // lands on the footer.
    in.skip(header.char_count + header.leap_count * (time_size + 4) + header.standard_count +
            header.utc_count);
    if (time_size == 8 && !read_rule(in, data)) {
        return std::nullopt;
    }
    TimeZone zone;
    zone.change_times_ = std::move(data.times);
    zone.change_types_ = std::move(data.change_types);
    // The types are rebuilt in file order, so the indices in change_types_ still pick the right
    // ones.
    zone.types_.clear();
    for (const auto& [offset, daylight] : data.types) {
        zone.types_.push_back({offset, daylight});
    }
    zone.rule_ = data.rule;
    return zone;
}

std::optional<TimeZone> TimeZone::from_posix_rule(std::string_view rule) {
    auto parsed = PosixTimeZoneRule::parse(rule);
    if (!parsed) {
        return std::nullopt;
    }
    TimeZone zone;
    // Only the standard offset becomes a type; everything else comes from the rule.
    zone.types_ = {Type{parsed->standard_offset(), false}};
    zone.rule_ = parsed;
    return zone;
}

std::optional<TimeZone> TimeZone::named(std::string_view name) {
    // A name that could leave the zone folder never reaches the file system, but it can still be
    // tried as a POSIX rule.
    if (is_safe_zone_name(name)) {
        if (auto bytes = read_small_file(zone_folder() + "/" + std::string(name))) {
            if (auto zone = from_tzif(*bytes)) {
                return zone;
            }
        }
        // Without the zone database, UTC is still known by its usual names.
        if (name == "UTC" || name == "Etc/UTC" || name == "GMT" || name == "Etc/GMT") {
            return utc();
        }
    }
    // Missing or malformed zone files fall through to here as well, so a rule such as "EST5EDT"
    // works without a zone database.
    return from_posix_rule(name);
}

TimeZone TimeZone::host() {
    const char* tz = std::getenv("TZ");
    // Without TZ, /etc/localtime is read; a leading ':' is dropped, an absolute path is read as a
    // zone file, and anything else goes through named. An empty TZ, or one that leads nowhere,
    // gives UTC.
    if (!tz) {
        auto bytes = read_small_file("/etc/localtime");
        auto zone = bytes ? from_tzif(*bytes) : std::nullopt;
        return zone ? *zone : utc();
    }
    std::string_view name = tz;
    if (!name.empty() && name[0] == ':') {
        name.remove_prefix(1);
    }
    if (!name.empty() && name[0] == '/') {
        auto bytes = read_small_file(std::string(name));
        auto zone = bytes ? from_tzif(*bytes) : std::nullopt;
        return zone ? *zone : utc();
    }
    auto zone = name.empty() ? std::nullopt : named(name);
    return zone ? *zone : utc();
}

int64_t TimeZone::change_index(int64_t unix_seconds) const {
    // upper_bound finds the first change after the instant, so the result is the last change at or
    // before it, or -1 before every change. An instant equal to a change time already takes the
    // new type.
    const auto next = std::upper_bound(change_times_.begin(), change_times_.end(), unix_seconds);
    return (next - change_times_.begin()) - 1;
}

bool TimeZone::in_rule_range(int64_t unix_seconds) const {
    // The rule governs from the last listed change on, and everywhere when a zone has no changes.
    return rule_ && (change_times_.empty() || unix_seconds >= change_times_.back());
}

TimeZone::Period TimeZone::at_utc(int64_t unix_seconds) const {
    unix_seconds = clamp_instant(unix_seconds);
    if (in_rule_range(unix_seconds)) {
        const auto period = rule_->at_utc(unix_seconds);
        return {period.utc_offset, period.daylight};
    }
    // Before the first change the zone's first type applies.
    const int64_t index = change_index(unix_seconds);
    const Type& type = types_[index < 0 ? 0 : change_types_[index]];
    return {type.utc_offset, type.daylight};
}

int64_t TimeZone::local_to_utc(int64_t local_seconds) const {
    local_seconds = clamp_instant(local_seconds);
    // The answer lies within a day of the wall time, so the offsets in effect
    // a day either side, and those they lead to, are the only candidates.
    const int32_t before = at_utc(local_seconds - seconds_per_day).utc_offset;
    const int32_t after = at_utc(local_seconds + seconds_per_day).utc_offset;
    // Each candidate is tested by mapping back: utc = local - offset must carry that same offset.
    const int32_t candidates[] = {before, after, at_utc(local_seconds - before).utc_offset,
                                  at_utc(local_seconds - after).utc_offset};
    std::optional<int64_t> best;
    for (const int32_t offset : candidates) {
        const int64_t utc = local_seconds - offset;
        // In an overlap two candidates hold, and the earlier UTC instant, the first time the wall
        // clock shows that time, wins.
        if (at_utc(utc).utc_offset == offset && (!best || utc < *best)) {
            best = utc;
        }
    }
    // In a gap no candidate holds, and the offset from a day earlier applies. With +1h turning to
    // +2h, wall time 02:30 gives 01:30 UTC, which reads 03:30 local.
    return best ? *best : local_seconds - before;
}

std::optional<TimeZone::Type> TimeZone::nearest_type(int64_t index, int64_t first_time,
                                                     int64_t last_time, bool daylight) const {
    // Daylight time is looked for ahead first, standard time behind first:
    // the coming summer, the winter just left.
    const int64_t count = static_cast<int64_t>(change_times_.size());
    auto ahead = [&]() -> std::optional<Type> {
        // Searches forward from the current change for a type with the wanted daylight flag,
        // stopping at changes after last_time.
        for (int64_t i = index + 1; i < count && change_times_[i] <= last_time; ++i) {
            if (types_[change_types_[i]].daylight == daylight) {
                return types_[change_types_[i]];
            }
        }
        return std::nullopt;
    };
    auto behind = [&]() -> std::optional<Type> {
        // Type i lasted until change i+1. Once that change lies before first_time, the type ended
        // outside the window and the search stops. i = -1 is the zone's first type before any
        // change.
        for (int64_t i = index - 1; i >= -1; --i) {
            if (i + 1 < count && change_times_[i + 1] < first_time) {
                break;
            }
            const Type& type = types_[i < 0 ? 0 : change_types_[i]];
            if (type.daylight == daylight) {
                return type;
            }
        }
        return std::nullopt;
    };
    auto found = daylight ? ahead() : behind();
    return found ? found : (daylight ? behind() : ahead());
}

TimeZone::Rules TimeZone::rules_at(int64_t unix_seconds) const {
    unix_seconds = clamp_instant(unix_seconds);
    if (in_rule_range(unix_seconds)) {
        return {rule_->standard_offset(), rule_->daylight_offset(), rule_->has_daylight()};
    }
    const Period now = at_utc(unix_seconds);
    const int64_t index = change_index(unix_seconds);
    // A window of 366 days either side of the instant.
    const int64_t first = unix_seconds - seconds_per_year;
    const int64_t last = unix_seconds + seconds_per_year;
    // The current period gives one of the two offsets, and the other one is searched for nearby.
    const auto standard = now.daylight ? nearest_type(index, first, last, false)
                                       : std::optional(Type{now.utc_offset, false});
    const auto daylight = now.daylight ? std::optional(Type{now.utc_offset, true})
                                       : nearest_type(index, first, last, true);
    // A closing rule with daylight time counts if the rule's range begins within the coming year.
    const bool rule_daylight = rule_ && rule_->has_daylight() && last >= change_times_.back();
    Rules rules;
    // With no standard type in reach, standard time is taken as one hour behind the current
    // daylight offset.
    rules.standard_offset = standard ? standard->utc_offset : now.utc_offset - 3600;
    rules.has_daylight = daylight.has_value() || rule_daylight;
    // Falls back to the rule's daylight offset, then to standard plus an hour, a value that goes
    // with has_daylight being false.
    rules.daylight_offset = daylight        ? daylight->utc_offset
                            : rule_daylight ? rule_->daylight_offset()
                                            : rules.standard_offset + 3600;
    return rules;
}

}  // namespace platform
