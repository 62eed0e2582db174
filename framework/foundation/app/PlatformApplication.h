#pragma once

#include <memory>

#include "framework/foundation/core/Singleton.h"
#include "framework/foundation/scheduler/CActiveScheduler.h"
#include "framework/platform/text/WString.h"
#include "framework/platform/window_messages/MessageQueue.h"

namespace foundation {

// The window-level base of the program: its name, its window class, the
// message queue of its GUI thread and the active-object scheduler.
class PlatformApplication : public Singleton<PlatformApplication> {
public:
    explicit PlatformApplication(WStringView program_name);
    virtual ~PlatformApplication();

    const WString& name() const { return name_; }
    // "HideraClass_" + the program name.
    const WString& window_class_name() const { return class_name_; }
    platform::MessageQueue& queue() { return *queue_; }
    CActiveScheduler& scheduler() { return *scheduler_; }

private:
    WString name_;
    WString class_name_;
    std::unique_ptr<platform::MessageQueue> queue_;
    std::unique_ptr<CActiveScheduler> scheduler_;
};

}  // namespace foundation
