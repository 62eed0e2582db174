#include "framework/skin/file/Properties.h"

#include <algorithm>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/skin/file/SkinListener.h"

namespace skin {

bool Properties::load_skin(WStringView path, const ScreenInfo& screen) {
    log_stream() << "Properties::load_skin 1\n";
    PropertiesImpl parsed(path, screen);
    log_stream() << "Properties::load_skin 2\n";
    if (!parsed.loaded())
        return false;
    log_stream() << "Properties::load_skin 3\n";
    skin_.swap(parsed);
    skin_path_ = WString(path);
    return true;  // the previous skin goes with parsed
}

void Properties::send_reload_skin() {
    const Stopwatch stopwatch;
    // A listener may unregister itself or another one from reload_skin, so
    // the walk is over a copy; after any removal each remaining one is
    // checked to be still registered before it is called.
    const std::vector<SkinListener*> snapshot = listeners_;
    const uint64_t removals = removals_;
    for (SkinListener* listener : snapshot) {
        if (removals_ != removals &&
            std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
            continue;
        }
        listener->reload_skin(*this);
    }
    log_stream() << "PropertiesImpl::send_reload_skin the rest time=" << stopwatch.elapsed()
                 << "\n";
}

void Properties::add_listener(SkinListener* listener) {
    listeners_.push_back(listener);
}

void Properties::remove_listener(SkinListener* listener) {
    std::erase(listeners_, listener);
    ++removals_;
}

}  // namespace skin
