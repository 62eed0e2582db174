/*
 * Gives each active object a process-unique id from an atomic counter, and reports destroying one
 * while active as fatal.
 */
#include "framework/foundation/scheduler/CActive.h"

#include <string>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/strings/Numbers.h"

namespace foundation {

namespace {

std::atomic<int> next_id{1};

}  // namespace

CActive::CActive() : id_(next_id.fetch_add(1)) {}

CActive::~CActive() {
    if (active_.load()) {
        std::string message = "Active object ";
        append_int(message, id_);
        message += " is already active";
        // For example "Active object 7 is already active".
        fatal_error("CActive::~CActive()", message.c_str());
    }
}

}  // namespace foundation
