// Stand-in: the home screen is being written.
#include "shell/home/FormMain.h"

FormMain::FormMain(Properties& properties) : Form(properties) {}
FormMain::~FormMain() = default;

void FormMain::show_tour(bool) {}
bool FormMain::tour_shown() const {
    return false;
}
void FormMain::open_help() {}
void FormMain::set_lock(bool) {}
void FormMain::apply_layout() {}
bool FormMain::load_pages() {
    return true;
}
bool FormMain::save_pages() {
    return true;
}
void FormMain::reload_skin(Properties&) {}
