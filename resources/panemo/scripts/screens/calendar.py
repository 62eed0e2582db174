"""The calendar screen's sections: the popup with the coming appointments
("FormCalendar") and its two kinds of rows, the day captions
("CalendarCaption") and the occurrences ("CalendarElement")."""

from write_skins import NINE32, NINE64, image, q, text

# The caption band's nine parts: 8-unit ends round a stretching middle.
CAPTION_POINTS = "0 0 8 8 24 16 32 24"


def button(w, s, id, caption, font, **values):
    w.node(type="button", id=q(id), text=q(caption), **values)
    image(w, "#normal", s.pic("button"), NINE32)
    image(w, "#pressed", s.pic("button_pressed"), NINE32)
    text(w, "#text", font, s.panel_ink, halign="CENTER", valign="VCENTER", ellipsis=1,
         border_min="6 0", border_max="6 0")
    w.close()


def form(w, s):
    w.section("FormCalendar",
              "The calendar: a panel over the dimmed home screen with the coming\n"
              "appointments under their days, Back at the top and the button that\n"
              "opens the phone's calendar at the bottom.")
    w.attrs(id=q("form_calendar"))
    w.node(type="node", id=q("calendar_panel"), border_min="10 14", border_max="10 14")
    image(w, "border", s.pic("menu_panel"), NINE64)
    w.node(type="vtable", id=q("calendar_content"), border_min="6 6", border_max="6 8")
    w.node(type="node", id=q("header"), design_size="0 32")
    button(w, s, "btnBack", "Back", "9 0 0 0 Tahoma", bind_key="Backspace",
           anchor_x="MIN_SIDE", anchor_y="CENTER", design_size="56 26")
    w.comment("The title takes the band right of Back.")
    text(w, "title", "12 1 0 0 Tahoma", s.panel_ink, text=q("CALENDAR_TITLE"),
         halign="CENTER", valign="VCENTER", ellipsis=1, border_min="60 0",
         border_max="4 0")
    image(w, "header_line", s.pic("separator"), anchor_y="MAX_SIDE", design_size="0 1")
    w.close()
    w.leaf(type="vlist", id=q("listEvent"), table_ratio=1, scroll_border_min="0 2",
           scroll_border_max="0 2",
           highlight=q(s.pic("menu_highlight")) + " " + NINE32, highlight_alpha=128)
    button(w, s, "btnCalendar", "CALENDAR_OPEN", "11 1 0 0 Tahoma", bind_key="Enter",
           design_size="0 32", border_min="12 6", border_max="12 0")
    w.close()
    w.close()
    w.close()


def rows(w, s):
    w.section("CalendarCaption",
              "A day's caption above its appointments: today, tomorrow, the day\n"
              "after tomorrow.")
    w.attrs(id=q("calendar_caption"), design_size="0 26")
    image(w, "caption_band", s.pic("calendar_caption"), CAPTION_POINTS, border_min="2 3",
          border_max="2 1")
    text(w, "subject", "10 1 0 0 Tahoma", s.accent, halign="LEFT", valign="VCENTER",
         ellipsis=1, border_min="10 3", border_max="8 1")
    w.close()

    w.section("CalendarElement",
              "An appointment: when it takes place above its subject, a tint while\n"
              "pressed.")
    w.attrs(id=q("calendar_element"), design_size="0 42")
    image(w, "#vlist_pressed", s.pic("menu_row_pressed"), NINE32, border_min="2 1",
          border_max="2 1")
    text(w, "time", "9 0 0 0 Tahoma", s.soft_ink, halign="LEFT", ellipsis=1,
         anchor_y="MIN_SIDE", design_size="0 15", border_min="10 4", border_max="8 0")
    text(w, "subject", "11 0 0 0 Tahoma", s.panel_ink, halign="LEFT", ellipsis=1,
         anchor_y="MIN_SIDE", design_size="0 18", border_min="10 19", border_max="8 0")
    image(w, "separator", s.pic("separator"), anchor_y="MAX_SIDE", design_size="0 1",
          border_min="8 0", border_max="8 0")
    w.close()


def write(w, s):
    form(w, s)
    rows(w, s)
