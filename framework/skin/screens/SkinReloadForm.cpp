#include "framework/skin/screens/SkinReloadForm.h"

#include "framework/foundation/app/Application.h"
#include "framework/skin/file/Properties.h"

namespace skin {

SkinReloadForm::SkinReloadForm(Properties& properties) : Form(properties) {}

void SkinReloadForm::start() {
    Application* app = Application::instance();
    if (waiting_ || !app) {
        return;
    }
    // A full-screen form without a transition: the stack draws nothing for
    // it, and the tick of the next frame removes it before any paint.
    app->add_modal_form(this, false, false);
    waiting_ = true;
}

void SkinReloadForm::reload_skin(Properties&) {}

void SkinReloadForm::tick(double seconds) {
    Form::tick(seconds);
    skin_properties().send_reload_skin();
    waiting_ = false;
    if (Application* app = Application::instance()) {
        app->remove_modal_form(this, true);
    }
}

}  // namespace skin
