/*
 * Builds the splash, loads its lifecycle and pushes it onto the form stack; reload_skin rebinds
 * the indicator.
 */
#include "shell/app/Splash.h"

#include "framework/foundation/app/Application.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/tree/Binding.h"

namespace panemo {

Splash::Splash(Application& app, Properties& properties) : Form(properties), app_(app) {
    lifecycle_.load(properties);
    app_.add_modal_form(this, true, true);
}

void Splash::reload_skin(Properties& properties) {
    // Cleared first, so a failed lookup leaves no pointer into the old tree.
    waiting_ = nullptr;
    if (!load_from_skin(properties, kSection)) {
        throw_node_not_found_in_skin(kSection);
    }
    bind_child_or_throw(waiting_, *this, kWaiting, nullptr);
}

}  // namespace panemo
