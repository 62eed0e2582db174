#pragma once

#include "framework/skin/tree/Form.h"

class Properties;

// The home screen: the icon pages, the lock panel with its clock and knob,
// the edit-mode hint, the menus, and every other screen of the shell.
class FormMain : public Form {
public:
    explicit FormMain(Properties& properties);
    // Saves the pages and the lock setting.
    ~FormMain() override;

    // Shows or hides the gestures tour in front of the home screen.
    void show_tour(bool show);
    bool tour_shown() const;
    void open_help();
    // Engages or releases the lock screen, and tells the lock queue.
    void set_lock(bool lock);
    // Fits the icon grid to the screen and the window mode.
    void apply_layout();
    bool load_pages();
    bool save_pages();

    void reload_skin(Properties& properties) override;
};
