#include "framework/foundation/app/PlatformApplication.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/program/SingleInstance.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"

#include <cstdlib>
#include <string_view>

namespace foundation {

namespace {
// The Part's second guard against two applications in one process, kept
// beside the Singleton's own.
PlatformApplication* g_instance = nullptr;
}  // namespace

PlatformApplication::PlatformApplication(WStringView program_name)
    : name_(program_name), class_name_(SingleInstance::class_name_for(program_name)) {
    if (g_instance) {
        fatal_error("Application::Application", "instance != 0");
    }
    g_instance = this;
    // A scripted headless run plays on virtual time: it is repeatable and
    // does not wait for real time to pass.
    const char* display = std::getenv("OSTREL_DISPLAY");
    if (std::getenv("OSTREL_SCRIPT") && display && std::string_view(display) == "headless" &&
        !platform::clock().is_virtual()) {
        platform::set_clock(std::make_shared<platform::VirtualClock>());
    }
    queue_ = std::make_unique<platform::MessageQueue>();
    scheduler_ = std::make_unique<CActiveScheduler>(class_name_);
}

PlatformApplication::~PlatformApplication() {
    scheduler_.reset();
    SingleInstance::release_instance_mutex();
    queue_.reset();
    g_instance = nullptr;
}

}  // namespace foundation
