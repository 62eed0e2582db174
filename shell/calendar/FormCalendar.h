#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/core/Point.h"
#include "framework/foundation/time/DateTime.h"
#include "framework/skin/elements/ButtonListener.h"
#include "framework/skin/elements/vlist/VListItemProvider.h"
#include "framework/skin/screens/ScreenLifecycle.h"
#include "framework/skin/tree/Form.h"
#include "shell/PanemoNamespace.h"
#include "shell/calendar/EventOccurrence.h"
#include "shell/store/ShellEvent.h"

namespace skin {
class Button;
class Node;
class Properties;
class VList;
}  // namespace skin

namespace panemo {

// The calendar: a popup list of the coming appointment occurrences under
// the captions of today, tomorrow and the day after; a row opens the
// system calendar on its date.
class FormCalendar : public Form,
                     public DocumentListener<ShellEvent>,
                     public VListItemProvider,
                     public ButtonListener {
public:
    // The list's entries for the captions: today -1, tomorrow -2, the day
    // after -3. Every other entry is an index into occurrences().
    static constexpr int32_t kToday = -1;
    static constexpr int32_t kTomorrow = -2;
    static constexpr int32_t kDayAfter = -3;

    explicit FormCalendar(Properties& properties);
    FormCalendar(const FormCalendar&) = delete;
    FormCalendar& operator=(const FormCalendar&) = delete;

    // Lists the coming occurrences afresh, zooming from the tap point.
    void show(Point point);
    // The same at a given time rather than the clock's.
    void show(Point point, DateTime now);
    bool shown() const { return shown_; }

    // Loads "FormCalendar" (kelmon::NodeNotFoundInSkin) and binds "btnBack",
    // "border", "btnCalendar" and "listEvent" (kelmon::NodeNotFound).
    void reload_skin(Properties& properties) override;
    // The lock takes the open screen away.
    void on_document_refresh(const ShellEvent& event) override;
    void on_click(Button* button, const ClickEvent& event) override;
    void create_item(std::unique_ptr<ListItem>& out, VList* list, int index) override;
    bool reuses_rows() const override { return true; }
    // An occurrence's row opens the system calendar on its day; captions do
    // nothing.
    void on_select(VList* list, const int& index) override;

    // The day of a date as the system calendar takes it: the year, then the
    // month and the day as two digits each ("20090107").
    static WString date_text(DateTime date);

    const std::vector<EventOccurrence>& occurrences() const { return occurrences_; }
    const std::vector<int32_t>& order() const { return order_; }
    Button* back_button() const { return btn_back_; }
    Button* calendar_button() const { return btn_calendar_; }
    VList* list() const { return list_; }

private:
    // Captions and occurrences in the order the list shows them.
    void build_order(DateTime now);
    void open_system_calendar(WStringView view, DateTime date);
    void close();

    std::vector<EventOccurrence> occurrences_;
    std::vector<int32_t> order_;
    Button* btn_back_{nullptr};
    Node* border_{nullptr};
    Button* btn_calendar_{nullptr};
    VList* list_{nullptr};
    bool shown_{false};
    ScreenLifecycle lifecycle_{*this};  // last: see ScreenLifecycle
};

}  // namespace panemo
