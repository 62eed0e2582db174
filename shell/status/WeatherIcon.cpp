/*
 * The weather program's install directory comes from the registry; refresh starts its updater at
 * most once per half hour, then reads the program's last results from the values key. A click
 * reads the install directory again and starts the program. A directory that is missing, or whose
 * program fails to start, is cleared, which turns the icon into its broken picture.
 */
#include "shell/status/WeatherIcon.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/FileSystem.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/tree/Binding.h"
#include "shell/launch/ProgramLaunch.h"

namespace panemo {

namespace {

constexpr const char16_t* kInstallKey = u"HKEY_LOCAL_MACHINE\\Software\\Apps\\Ostrel Weather";
constexpr const char16_t* kValuesKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Weather";
constexpr int kUpdateMinutes = 30;

}  // namespace

WeatherIcon::WeatherIcon(Properties& properties, const ShellItem& item)
    : StatusIcon(u"weather", item.path), item_(item), title_(properties.translate(u"Weather")) {
    build(properties, u"WeatherIcon", title_);
    bind_child_or_throw(degree_, *this, u"m_degree", nullptr);
    bind_child_or_throw(state_, *this, u"state", nullptr);
    state_->multinode_listener = nullptr;
    read_install_dir();
    refresh();
}

void WeatherIcon::read_install_dir() {
    install_dir_.clear();
    // Cleared first so that the directory stays empty unless the read stores a value.
    registry_read_string(kInstallKey, u"InstallDir", install_dir_);
}

void WeatherIcon::start_update() {
    const DateTime now = DateTime::now();
    // Compared with <=, so the updater starts only once more than 30 minutes have passed since the
    // last start.
    if (DateTime::minutes_between(now, last_start_) <= kUpdateMinutes) {
        return;
    }
    // The start time moves before the attempt, so a failed start is not tried again within the
    // half hour.
    last_start_ = now;
    if (!install_dir_.empty() && !execute_file(install_dir_ + u"\\darovin.exe", u"top")) {
        install_dir_.clear();
    }
}

void WeatherIcon::refresh() {
    start_update();
    if (install_dir_.empty()) {
        image_->set_visible(false);
        degree_->set_visible(false);
        state_->set_visible(false);
        bad_image_->set_visible(true);
        return;
    }
    WString top;
    registry_read_string(kValuesKey, u"Top", top);
    WString temp;
    int code = kUnknownState;
    bool show_ico = false;
    // Without a Top value nothing else is read: temperature and icon flag stay empty and false,
    // the code stays unknown, and the state picture shows the unknown condition.
    if (!top.empty()) {
        registry_read_string(kValuesKey, u"TopTemp", temp);
        registry_read_bool(kValuesKey, u"Icon", &show_ico);
        uint32_t value = 0;
        if (registry_read_dword(kValuesKey, u"TopCode", value)) {
            code = static_cast<int>(value);
        }
    }
    log_stream() << "WeatherIcon::on_document_refresh top=" << top << " show_ico=" << show_ico
                 << " code=" << code << " temp=" << temp << "\n";
    // The state picture shows in icon mode or when no temperature is known; the degree text shows
    // only in text mode with a temperature.
    state_->set_visible(show_ico || temp.empty());
    degree_->set_visible(!show_ico && !temp.empty());
    // The code comes from another program: one outside the pictures shows
    // the unknown condition rather than reaching past them.
    const bool known = code >= 0 && code < kConditionCount;
    if (show_ico && known) {
        state_->set_state(code, 0);
    } else if (!show_ico && !temp.empty() && code != -1) {
        degree_->set_text(temp);
    } else {
        state_->set_state(kUnknownState, 0);
    }
}

void WeatherIcon::click() {
    read_install_dir();
    log_stream() << "Try to launch weather inst_dir=" << install_dir_ << "\n";
    // The item's key goes to the program as its parameters; a failed start clears the directory,
    // so the refresh after it shows the broken picture.
    if (!install_dir_.empty() && !run_program(install_dir_ + u"\\weather.exe", item_.key)) {
        install_dir_.clear();
    }
    refresh();
}

}  // namespace panemo
