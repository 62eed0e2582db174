#pragma once

#include <cstdint>
#include <vector>

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/file/LanguageTable.h"
#include "framework/skin/file/PropertiesImpl.h"
#include "framework/skin/file/SkinRecord.h"
#include "framework/skin/tree/SkinKey.h"

namespace foundation {
struct ScreenInfo;
}

namespace skin {

class SkinListener;

// One key a lookup asked for, and the type it was asked as.
struct SkinKeyLookup {
    WString name;
    SkinValueType type;
};

// The loaded skin, and the program's language texts through its base. Nodes
// read their attributes here; forms register as listeners to be told when
// the skin is replaced.
class Properties : public LanguageTable {
public:
    Properties() = default;
    ~Properties() override = default;
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    // Reads the skin file; on success replaces the current skin and returns
    // true. On failure nothing changes. Listeners and language texts are
    // never touched.
    bool load_skin(WStringView path, const ScreenInfo& screen);
    // Calls reload_skin of every listener in registration order. A listener
    // that unregisters (itself or another) during the broadcast is safe: one
    // removed before its turn is not called.
    void send_reload_skin();

    bool loaded() const { return skin_.loaded(); }
    const WString& skin_path() const { return skin_path_; }
    int scale_shift() const { return skin_.scale_shift(); }

    SkinRecord find_section(WStringView name) const { return skin_.find_section(name); }
    SkinRecord child_record(uint32_t offset) const { return skin_.child_record(offset); }

    int32_t get_int(SkinRecord record, WStringView name, int32_t fallback) const {
        note_lookup(name, SkinValueType::integer);
        return skin_.get_int(record, name, fallback);
    }
    Font get_font(SkinRecord record, WStringView name, const Font& fallback) const {
        note_lookup(name, SkinValueType::font);
        return skin_.get_font(record, name, fallback);
    }
    Point get_point(SkinRecord record, WStringView name, Point fallback) const {
        note_lookup(name, SkinValueType::point);
        return skin_.get_point(record, name, fallback);
    }
    const WString& get_string(SkinRecord record, WStringView name, const WString& fallback) const {
        note_lookup(name, SkinValueType::string);
        return skin_.get_string(record, name, fallback);
    }
    Color get_color(SkinRecord record, WStringView name, Color fallback) const {
        note_lookup(name, SkinValueType::color);
        return skin_.get_color(record, name, fallback);
    }
    Picture get_picture(SkinRecord record, WStringView name, const Picture& fallback) const {
        note_lookup(name, SkinValueType::picture);
        return skin_.get_picture(record, name, fallback);
    }

    // The same through a key's declaration (SkinKey.h), as the kinds read.
    int32_t get_int(SkinRecord record, const SkinKey& key, int32_t fallback) const {
        return get_int(record, key.name, fallback);
    }
    Font get_font(SkinRecord record, const SkinKey& key, const Font& fallback) const {
        return get_font(record, key.name, fallback);
    }
    Point get_point(SkinRecord record, const SkinKey& key, Point fallback) const {
        return get_point(record, key.name, fallback);
    }
    const WString& get_string(SkinRecord record, const SkinKey& key,
                              const WString& fallback) const {
        return get_string(record, key.name, fallback);
    }
    Color get_color(SkinRecord record, const SkinKey& key, Color fallback) const {
        return get_color(record, key.name, fallback);
    }
    Picture get_picture(SkinRecord record, const SkinKey& key, const Picture& fallback) const {
        return get_picture(record, key.name, fallback);
    }

    // While set, every lookup above appends the key and the type it asks
    // for to lookups (tests check with it that a kind reads only the keys it
    // declares). Unset by default, when a lookup only tests the pointer.
    void set_lookup_log(std::vector<SkinKeyLookup>* lookups) { lookup_log_ = lookups; }

    // Used by SkinListener's constructor and destructor.
    void add_listener(SkinListener* listener);
    void remove_listener(SkinListener* listener);
    const std::vector<SkinListener*>& listeners() const { return listeners_; }

private:
    void note_lookup(WStringView name, SkinValueType type) const {
        if (lookup_log_) {
            lookup_log_->push_back({WString(name), type});
        }
    }

    std::vector<SkinListener*> listeners_;
    PropertiesImpl skin_;
    WString skin_path_;
    // Bumped by every removal so a broadcast knows to recheck its snapshot.
    uint64_t removals_{0};
    std::vector<SkinKeyLookup>* lookup_log_{nullptr};
};

}  // namespace skin
