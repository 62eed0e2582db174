#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/core/Document.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/skin/elements/Text.h"
#include "shell/PanemoNamespace.h"
#include "shell/icons/Icon.h"
#include "shell/icons/IconFactory.h"
#include "shell/store/ItemStore.h"
#include "shell/store/ShellEvent.h"
#include "shell/store/ShellItem.h"
#include "tests/shell/icons/IconSkinTest.h"

namespace panemo {

namespace icon_test {

// What the item store told its listeners.
class EventRecorder : public DocumentListener<ShellEvent> {
public:
    void on_document_refresh(const ShellEvent& event) override { events.push_back(event); }
    std::vector<ShellEvent> events;
};

// The link and action icons as the shell makes them: a headless Panemo in a
// fresh device with its item store, and a skin holding every section the
// icons load. The device's programs are entries that start /bin/true, so
// each start shows only in the journal.
class LinkSkinTest : public IconSkinTest {
protected:
    static constexpr uint16_t kCalcColour = 0x07E0;
    static constexpr uint16_t kUnknownColour = 0x001F;
    static constexpr uint16_t kFrameColour = 0x0400;

    void SetUp() override {
        setenv("OSTREL_DISPLAY", "headless", 1);
        platform::set_clock(clock_);
        app_ = std::make_unique<Application>(u"Panemo");
        set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
        for (const std::u16string section :
             {u"PlusIcon", u"TaskIcon", u"DeviceSleepIcon", u"BluetoothIcon", u"HelpIcon",
              u"MSNIcon", u"UrlIcon", u"ContactsIcon"}) {
            add_icon_section(section);
        }
        add_icon_section(u"LinkIcon", {typed(u"icon", u"iconnode"), image_of_kind(u"calc")});
        add_icon_section(u"FileIcon", {typed(u"icon", u"iconnode")});
        SkinNode unknown = typed(u"image", u"unknown");
        unknown.pictures = {picture(u"src", u"unknown", kUnknownColour)};
        add_icon_section(u"ContactIcon", {unknown});
        find_node(skin.sections.back().second, str(u"image"))->pictures = {
            picture(u"src", u"stencil", *stencil())};
        load();
        store_ = std::make_unique<ItemStore>();
        recorder_ = std::make_unique<EventRecorder>();
    }
    void TearDown() override {
        recorder_.reset();
        store_.reset();
        app_.reset();
        platform::set_clock(nullptr);
        unsetenv("OSTREL_DISPLAY");
    }

    // The contact icon's frame, 8 x 8: column 0 the key colour (cut out),
    // column 1 solid black (the photo shows through), the rest kFrameColour.
    static std::unique_ptr<platform::Surface> stencil() {
        auto surface = platform::create_surface(8, 8);
        for (int y = 0; y < 8; ++y) {
            std::fill(surface->row(y), surface->row(y) + 8, kFrameColour);
            surface->row(y)[0] = 0xF81F;
            surface->row(y)[1] = 0x0020;
        }
        return surface;
    }

    SkinNode image_of_kind(const std::u16string& kind) {
        SkinNode image = typed(u"image", u"image_" + kind);
        image.pictures = {picture(u"src", u"image_" + kind, kCalcColour)};
        return image;
    }

    std::unique_ptr<Icon> make(const ShellItem& item) {
        return create_icon(item.kind, properties, item);
    }
    static ShellItem item(WString kind, WString path = {}, WString key = {}) {
        ShellItem made;
        made.kind = std::move(kind);
        made.path = std::move(path);
        made.key = std::move(key);
        return made;
    }

    // A finger's tap in the middle of the icon, laid out in a 64 x 64 cell.
    static void tap(Icon& icon) {
        icon.place(64, 64);
        PointerEvent event{32, 32, 0, 0, true, false};
        icon.on_pointer_button(event);
        event.pressed = false;
        icon.on_pointer_button(event);
    }
    static bool shown(const Icon& icon, const std::u16string& child) {
        return icon.find_child(child)->visible;
    }
    static WString label(const Icon& icon) {
        return dynamic_cast<const Text&>(*icon.find_child(u"text")).text;
    }
    // The badge's number, or "" while it is hidden.
    static WString badge(const Icon& icon) {
        const Node& indicator = *icon.find_child(u"indicator");
        return indicator.visible ? dynamic_cast<const Text&>(*indicator.find_child(u"text")).text
                                 : WString();
    }

    // An entry file at a device path (relative to the root) that runs
    // /bin/true.
    void install_entry(const std::string& relative) {
        device.write_file(relative, "exec = /bin/true\n");
    }

    // The journal's lines without their time stamps.
    std::vector<std::string> journal() const { return journal_lines(device); }

    std::shared_ptr<platform::VirtualClock> clock_ = std::make_shared<platform::VirtualClock>(1000);
    std::unique_ptr<Application> app_;
    std::unique_ptr<ItemStore> store_;
    std::unique_ptr<EventRecorder> recorder_;
};

}  // namespace icon_test

}  // namespace panemo
