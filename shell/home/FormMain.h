#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/scheduler/Timer.h"
#include "framework/foundation/scheduler/TimerListener.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/menus/SkinChoiceMenu.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/screens/AboutContainer.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "shell/PanemoNamespace.h"
#include "shell/lock/LockPanel.h"
#include "shell/pages/PageStorage.h"
#include "shell/store/ShellEvent.h"

namespace skin {
class Button;
class Properties;
class Text;
}  // namespace skin

namespace panemo {

class FormCalendar;
class FormContact;
class FormContactsList;
class FormFavorites;
class FormFinder;
class FormFirst;
class FormList;
class FormTask;
class Icon;
class MultiIcon;

// The home screen: the icon pages, the lock panel with its clock and knob,
// the edit-mode hint, the menus, and every other screen of the shell.
class FormMain : public Form,
                 public DocumentListener<ShellEvent>,
                 public TimerListener,
                 public ButtonListener,
                 public SoftkeyMenuListener {
public:
    // The skin node's own load stays callable beside this form's.
    using Form::load;

    // The program's registry key.
    static constexpr const WChar* kSettingsKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo";
    // Where the weather program reads the skin and language to follow.
    static constexpr const WChar* kWeatherKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Weather";

    explicit FormMain(Properties& properties);
    // Saves the pages and the lock setting.
    ~FormMain() override;
    FormMain(const FormMain&) = delete;
    FormMain& operator=(const FormMain&) = delete;

    // Shows or hides the gestures tour in front of the home screen.
    void show_tour(bool show);
    bool tour_shown() const;
    void open_help();
    // Engages or releases the lock screen, and tells the lock queue.
    void set_lock(bool lock);
    // Fits the icon grid to the screen and the window mode.
    void apply_layout();
    // The icons in the grid's cells at once while the home screen is not
    // seen.
    void settle_unseen_layout();
    bool load_pages();
    bool save_pages();

    void reload_skin(Properties& properties) override;

    // The default first page: the action and status icons, then the known
    // programs of the start menu.
    void build_default_page();
    // The clock and date of the lock panel, while it shows.
    void refresh_clock();
    // Shows or hides the edit-mode hint; the pages do not react meanwhile.
    void show_drag_hint(bool show);

    void tick(double seconds) override;
    bool on_key(const KeyEvent& event) override;
    void on_document_refresh(const ShellEvent& event) override;
    void on_timer(Timer* timer) override;
    void on_click(Button* button, const ClickEvent& event) override;
    // The knob of the lock panel.
    void on_drag(Button* button, DragEvent& event) override;
    void fill_menu(void* context, const WString& name, WString& caption,
                   std::vector<MenuItem>& items) override;

    MultiIcon* pages() const { return page_; }
    Node* lock_panel() const { return lock_.panel(); }
    Button* knob() const { return lock_.knob(); }
    Node* drag_panel() const { return dragpanel_; }
    SoftkeyMenu& menu() { return menu_; }
    AboutContainer& about() { return about_; }
    FormFirst& tour() { return *tour_; }
    FormList& program_list() { return *program_list_; }
    FormTask& task_list() { return *task_list_; }
    FormContactsList& contacts_list() { return *contacts_list_; }
    FormContact& contact_card() { return *contact_card_; }
    FormCalendar& calendar() { return *calendar_; }
    FormFinder& finder() { return *finder_; }
    FormFavorites& favorites() { return *favorites_; }
    bool lock_enabled() const { return lock_enabled_; }
    int knob_position() const { return lock_.knob_position(); }
    int knob_rest() const { return lock_.knob_rest(); }
    int profile() const { return profile_; }

private:
    void load(Properties& properties);
    void bind_nodes();
    void add_missing_action_icons();
    void append_icon(std::unique_ptr<Icon> icon, int page);
    void append_to_current_page(std::unique_ptr<Icon> icon);
    void add_chosen_programs(const ShellEvent& event);
    void add_chosen_contacts(const ShellEvent& event);
    void open_screen(const ShellEvent& event);
    void lock_status_update();
    void root_items(const WString& name, std::vector<MenuItem>& items) const;
    void run_command(const WString& name);
    void choose_profile(int profile);
    void copy_choice_to_weather(WStringView value_name);
    // The pages as the file would hold them now.
    std::vector<uint8_t> page_bytes() const;

    MultiIcon* page_{nullptr};
    LockPanel lock_;
    Node* dragpanel_{nullptr};
    Button* btn_back_{nullptr};
    Text* dragtext_{nullptr};
    bool lock_enabled_{true};
    SoftkeyMenu menu_;
    bool has_plus_icon_{false};
    bool has_task_icon_{false};
    Timer tick_timer_{this};
    int profile_{0};
    AboutContainer about_;
    SkinChoiceMenu skin_choice_;
    bool drag_hint_pending_{false};
    // The icon pages' count of drops and deletions when they were last saved.
    int saved_changes_{0};
    // The other screens, built in the order the home screen owns them.
    std::unique_ptr<FormList> program_list_;
    std::unique_ptr<FormTask> task_list_;
    std::unique_ptr<FormContactsList> contacts_list_;
    std::unique_ptr<FormContact> contact_card_;
    std::unique_ptr<FormFirst> tour_;
    std::unique_ptr<FormCalendar> calendar_;
    std::unique_ptr<FormFinder> finder_;
    std::unique_ptr<FormFavorites> favorites_;
    PageStorage storage_;
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace panemo
