#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/framework/skin/SkinBuilder.h"

namespace skin {

namespace menu_test {

// An owner that serves levels from a table and records every fill_menu.
// A name without a level runs as a command: nothing is appended.
class RecordingOwner : public SoftkeyMenuListener {
public:
    struct Call {
        void* context;
        WString name;
        WString caption;  // as the menu passed it in
    };

    void fill_menu(void* context, const WString& name, WString& caption,
                   std::vector<MenuItem>& items) override {
        calls.push_back({context, name, caption});
        const auto level = levels.find(name);
        if (level == levels.end()) {
            return;
        }
        items = level->second;
        if (const auto rewritten = captions.find(name); rewritten != captions.end()) {
            caption = rewritten->second;
        }
    }

    std::map<WString, std::vector<MenuItem>> levels;
    std::map<WString, WString> captions;
    std::vector<Call> calls;
};

inline MenuItem item(const char16_t* name, const char16_t* text = u"") {
    return MenuItem(name, text);
}

// A headless application with the toolkit's kinds and a skin built in the
// test.
class MenuSkinTest : public AppTest {
protected:
    // The pool index of a string value, added on first use.
    uint16_t str(const std::u16string& text) { return string_index(skin, text); }

    // A node of a kind (empty: a plain "node") with an id (may be empty)
    // and children.
    SkinNode node(const std::u16string& type, const std::u16string& id,
                  std::vector<SkinNode> children = {}) {
        SkinNode result;
        result.strings.push_back({u"type", str(type.empty() ? u"node" : type)});
        if (!id.empty()) {
            result.strings.push_back({u"id", str(id)});
        }
        result.children = std::move(children);
        return result;
    }

    // A node of a fixed height, anchored to the top of its parent.
    SkinNode sized(SkinNode result, int16_t height) {
        result.points.push_back({u"design_size", {0, height}});
        result.strings.push_back({u"anchor_y", str(u"MIN_SIDE")});
        return result;
    }

    void add_section(const std::u16string& name, SkinNode section) {
        skin.sections.emplace_back(name, std::move(section));
    }

    void load_skin() {
        device_.write_file("Skins/Test.skin", skin.build());
        ASSERT_TRUE(properties.load_skin(u"\\Skins\\Test.skin", ScreenInfo{}));
    }

    BuiltinKinds kinds;
    SkinBuilder skin;
    Properties properties;
};

}  // namespace menu_test

}  // namespace skin
