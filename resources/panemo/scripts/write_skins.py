#!/usr/bin/env python3
"""Writes Panemo's two skins, ../skins/default.skin.txt and light.skin.txt.

Both skins hold the same sections with the same nodes; they differ in their
pictures, colours, fonts and the size of their icon cells. Writing them from
one description keeps every node the code binds in both. Run it after a
change here and commit the skin files it writes; the build compiles them.

Sizes are in units of a 240 x 320 screen; a 480 x 640 screen doubles them,
the size the pictures are drawn at.
"""

import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "skins")

# The 24 program kinds and the 10 status kinds the item store knows by name:
# a link of one of these kinds shows the skin's "image_<kind>" picture.
PROGRAM_KINDS = [
    "phone", "email", "sms", "contacts", "calendar", "ie", "camera", "fexplore", "shfind",
    "notes", "pword", "pxl", "ppt", "pimg", "calc", "peghelp", "tmail", "sim_mgr",
    "pmsnlauncher", "weather", "wmplayer", "activesync", "tasks", "file",
]
STATUS_KINDS = [
    "profile", "clock", "memory", "bluetooth", "battery", "operator", "sscreenrotation",
    "bluetoothstatus", "devicesleep", "wifi",
]

# The tile every icon draws its picture in: 48 units, the pictures' 96 px.
TILE = 48


class Skin:
    def __init__(self, name, prefix, **values):
        self.name = name
        self.prefix = prefix
        self.__dict__.update(values)

    def pic(self, name):
        return self.prefix + name


DEFAULT = Skin(
    "default", "",
    title="Panemo's night skin: icons on a deep blue sky, white labels.",
    ink="255 255 255", soft_ink="190 208 226", panel_ink="230 238 246", muted="110 126 142",
    accent="63 167 240", red="232 64 47", label_font="8 0 0 0 Tahoma", top=5,
    label_height=12, background="14 22 36")
LIGHT = Skin(
    "light", "light_",
    title="Panemo's day skin: a pale sky, dark labels and roomy 3 x 3 pages.",
    ink="30 42 54", soft_ink="70 86 102", panel_ink="30 42 54", muted="168 180 192",
    accent="47 134 216", red="214 58 44", label_font="9 1 0 0 Tahoma", top=5,
    label_height=14, background="255 255 255")


class Writer:
    def __init__(self):
        self.lines = []
        self.depth = 0

    def line(self, text=""):
        self.lines.append(("    " * self.depth + text) if text else "")

    def comment(self, text):
        for part in text.split("\n"):
            self.line("# " + part if part else "#")

    def open(self, head):
        self.line(head + " {")
        self.depth += 1

    def close(self):
        self.depth -= 1
        self.line("}")

    def attrs(self, **values):
        for key, value in values.items():
            self.line(f"{key} = {value}")

    def node(self, **values):
        self.open("node")
        self.attrs(**values)

    def leaf(self, **values):
        self.node(**values)
        self.close()

    def section(self, name, comment=None):
        if self.lines:
            self.line()
        if comment:
            self.comment(comment)
        self.open(f"section {name}")


def q(text):
    return f'"{text}"'


NINE32 = "0 0 10 10 22 22 32 32"
NINE64 = "0 0 16 16 48 48 64 64"


def image(w, id, picture, points="", **values):
    src = q(picture) + (" " + points if points else "")
    w.leaf(type="image", id=q(id), src=src, alpha=128, **values)


def text(w, id, font, colour, **values):
    w.leaf(type="text", id=q(id), font=q(font), color=colour, **values)


# ---- menus ----

def menu(w, s):
    w.section("Menu", "The menu: a rounded panel in the middle of the dimmed screen; its\n"
                      "height follows the rows, a long level scrolls inside it.")
    w.attrs(id=q("menu"))
    w.node(type="node", id=q("panel"), anchor_x="BOTH_SIDE", anchor_y="CENTER",
           border_min="12 8", border_max="12 8", visibility_animation="pop")
    image(w, "panel_back", s.pic("menu_panel"), NINE64)
    w.node(type="vtable", id=q("panel_content"), border_min="4 2", border_max="4 6")
    w.node(type="node", id=q("header"), design_size="0 30")
    text(w, "caption", "11 1 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER",
         ellipsis=1, border_min="10 0", border_max="10 0")
    image(w, "header_line", s.pic("separator"), anchor_y="MAX_SIDE", design_size="0 1",
          border_min="6 0", border_max="6 0")
    w.close()
    w.leaf(type="vlist", id=q("vlist"), grow=1, scroll_border_min="0 3",
           highlight=q(s.pic("menu_highlight")) + " " + NINE32, highlight_alpha=128)
    w.close()
    w.close()
    w.close()


def menu_row(w, s, name, colour, comment, picture=None, pressed=True, cancel=False):
    w.section(name, comment)
    w.attrs(id=q("menu_row"), design_size="0 34" if cancel else "0 30")
    if pressed:
        image(w, "#vlist_pressed", s.pic("menu_row_pressed"), NINE32, border_min="3 1",
              border_max="3 1")
    image(w, "separator", s.pic("separator"), anchor_y="MIN_SIDE", design_size="0 1",
          border_min="10 0", border_max="10 0")
    left = 14
    if picture:
        image(w, "profile_picture", picture, anchor_x="MIN_SIDE", anchor_y="CENTER",
              design_size="24 24", border_min="9 0")
        left = 40
    text(w, "#text", "11 0 0 0 Tahoma" if cancel else "10 0 0 0 Tahoma", colour,
         halign="CENTER" if cancel else "LEFT", valign="VCENTER", ellipsis=1,
         border_min=f"{left} 0", border_max="34 0")
    image(w, "checked", s.pic("checkmark_disabled" if colour == s.muted else "checkmark"),
          anchor_x="MAX_SIDE", anchor_y="CENTER", design_size="16 16", border_max="12 0")
    w.close()


def menu_buttons(w, s):
    w.section("MenuElement4Buttons",
              "The home screen menu's first row: four buttons, each sending its own\n"
              "command (the button's id), each as wide as its word needs with an\n"
              "equal share of the rest, the word clear of the button's frame.")
    w.attrs(id=q("menu_row_buttons"), design_size="0 42")
    w.node(type="htable", id=q("buttons"), border_min="4 4", border_max="4 4")
    for name in ["About", "Help", "Minimize", "Exit"]:
        w.node(type="button", id=q(name), text=q(name), table_ratio=1)
        for state, picture in [("#normal", "button"), ("#pressed", "button_pressed")]:
            image(w, state, s.pic(picture), NINE32, border_min="2 0", border_max="2 0")
        text(w, "#text", "8 0 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER",
             ellipsis=1, grow=1, border_min="5 0", border_max="5 0")
        w.close()
    w.close()
    w.close()


def menus(w, s):
    menu(w, s)
    menu_row(w, s, "MenuElement", s.panel_ink,
             "A row: its text on the left, the check mark on the right, a tint while pressed.")
    menu_row(w, s, "MenuElementDisabled", s.muted, "A row that cannot be chosen.",
             pressed=False)
    menu_row(w, s, "MenuElementCancel", s.accent,
             "The row that closes a level, its text in the middle.", cancel=True)
    menu_row(w, s, "MenuElementCancelDisabled", s.muted, "A closing row that is off.",
             pressed=False, cancel=True)
    menu_buttons(w, s)
    for name, picture, what in [("MenuElementRing", "menu_profile_ring", "ringing"),
                                ("MenuElementVibrate", "menu_profile_vibrate", "vibrating"),
                                ("MenuElementSilent", "menu_profile_silent", "silent")]:
        menu_row(w, s, name, s.panel_ink,
                 f"The sound profile menu's row for {what}, with its picture.",
                 picture=picture)


# ---- about screen ----

def about(w, s):
    w.section("About", "The about screen: the program's card above a Back button.")
    w.attrs(id=q("about"))
    w.leaf(type="color", id=q("about_background"), color=s.background)
    w.node(type="node", id=q("about_panel"))
    w.leaf(type="vlist", id=q("list"), border_max="0 52")
    w.node(type="button", id=q("back"), text=q("Back"), bind_key="Backspace",
           anchor_y="MAX_SIDE", design_size="0 36", border_min="16 0", border_max="16 12")
    image(w, "#normal", s.pic("button"), NINE32)
    image(w, "#pressed", s.pic("button_pressed"), NINE32)
    text(w, "#text", "11 0 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER",
         ellipsis=1, border_min="8 0", border_max="8 0")
    w.close()
    w.close()
    w.close()

    w.section("AboutElementTop",
              "The card: logo, name, version, what the program does and its maker.")
    w.attrs(id=q("about_top"))
    w.comment("The card is as tall as its contents: the description takes as many\n"
              "lines as it needs and the maker follows it. It is kept low enough\n"
              "for a turned screen to show it whole.")
    w.node(type="vtable", id=q("card"))
    image(w, "logo", "panemo_logo", anchor_x="CENTER", design_size="64 64", border_min="0 6")
    for id, font, colour, extra in [
            ("app", "15 1 0 0 Tahoma", s.panel_ink,
             {"design_size": "0 26", "border_min": "10 2", "border_max": "10 0"}),
            ("version", "9 0 0 0 Tahoma", s.soft_ink,
             {"design_size": "0 16", "border_min": "10 0", "border_max": "10 0"}),
            ("description", "10 0 0 0 Tahoma", s.panel_ink,
             {"text": q("About_Description"), "grow": 1, "wrap": 1, "border_min": "20 4",
              "border_max": "20 0"}),
            ("maker", "9 0 0 0 Tahoma", s.soft_ink,
             {"text": q("About_Maker"), "design_size": "0 16", "border_min": "10 4",
              "border_max": "10 6"})]:
        text(w, id, font, colour, halign="CENTER", ellipsis=1, **extra)
    w.close()
    w.comment("The program serves no links: the link buttons the card binds take no\n"
              "room, so nothing looks like a button that does nothing.")
    w.node(type="node", id=q("portal"), anchor_x="MIN_SIDE", anchor_y="MIN_SIDE",
           design_size="0 0")
    w.leaf(type="button", id=q("btn_portal"), text=q("About_Portal"))
    w.close()
    w.leaf(type="button", id=q("ostrel"), text=q("About_Maker"), anchor_x="MIN_SIDE",
           anchor_y="MIN_SIDE", design_size="0 0")
    w.close()


# ---- home screen ----

def pages(w, s):
    w.comment("The icon pages. Their bottom border keeps room for the panel with the\n"
              "page dots, which hangs below them into that border.")
    w.node(type="icon_page", id=q("page"), border_min="0 4", border_max="0 28")
    w.node(type="node", id=q("bottom_panel"), anchor_y="MAX_SIDE", design_size="0 26",
           border_max="0 -27")
    image(w, "dock", s.pic("dock"), NINE64, border_min="4 0", border_max="4 0")
    w.node(type="htable", id=q("dots"), anchor_x="CENTER", anchor_y="CENTER",
           design_size="0 14")
    for i in range(10):
        w.node(type="node", id=q(f"dot{i}"), design_size="14 14", border_min="2 0",
               border_max="2 0")
        w.node(type="multinode", id=q("MultiIcon"))
        image(w, "dot_other", s.pic("dot_off"))
        image(w, "dot_current", s.pic("dot_on"))
        w.close()
        text(w, "text", "6 1 0 0 Tahoma", s.panel_ink if s is LIGHT else "255 255 255",
             halign="CENTER", valign="VCENTER")
        w.close()
    w.close()
    w.close()
    w.close()


def lock_panel(w, s):
    w.comment("The lock: the home screen dimmed, a band with the time and date at the\n"
              "top, and the knob at the bottom, slid to the right end to unlock.")
    w.node(type="node", id=q("lockpanel"))
    image(w, "lock_shade", s.pic("lock_shade"))
    image(w, "clock_band", s.pic("lock_band"), NINE64, anchor_y="MIN_SIDE",
          design_size="0 88", border_min="12 16", border_max="12 0")
    text(w, "time", "34 0 0 0 Tahoma", s.ink, halign="CENTER", valign="VCENTER",
         anchor_y="MIN_SIDE", design_size="0 50", border_min="16 22", border_max="16 0")
    text(w, "monthyear", "10 0 0 0 Tahoma", s.soft_ink, halign="CENTER", valign="VCENTER",
         ellipsis=1, anchor_y="MIN_SIDE", design_size="0 18", border_min="16 74",
         border_max="16 0")
    image(w, "slider_band", s.pic("lock_band"), NINE64, anchor_y="MAX_SIDE",
          design_size="0 52", border_min="12 0", border_max="12 24")
    text(w, "text", "9 0 0 0 Tahoma", s.soft_ink, halign="CENTER", valign="VCENTER",
         ellipsis=1, anchor_y="MAX_SIDE", design_size="0 52", border_min="76 0",
         border_max="16 24")
    w.node(type="button", id=q("slider"), anchor_x="MIN_SIDE", anchor_y="MAX_SIDE",
           design_size="56 40", border_min="18 0", border_max="18 30")
    image(w, "#normal", s.pic("knob"))
    image(w, "#pressed", s.pic("knob_pressed"))
    w.close()
    w.close()


def drag_panel(w, s):
    w.comment("The hint shown the first time the icons wobble.")
    w.node(type="node", id=q("dragpanel"), anchor_y="CENTER", design_size="0 220",
           border_min="18 0", border_max="18 0", visibility_animation="pop")
    image(w, "hint_back", s.pic("hint_panel"), NINE64)
    text(w, "dragtext", "10 0 0 0 Tahoma", s.panel_ink, halign="CENTER", wrap=1,
         ellipsis=1, border_min="12 12", border_max="12 50")
    w.node(type="button", id=q("btnBack"), text=q("OK"), bind_key="Enter",
           anchor_y="MAX_SIDE", design_size="0 30", border_min="56 0", border_max="56 12")
    image(w, "#normal", s.pic("button"), NINE32)
    image(w, "#pressed", s.pic("button_pressed"), NINE32)
    text(w, "#text", "11 1 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER")
    w.close()
    w.close()


def form_main(w, s):
    w.section("FormMain", "The home screen: the wallpaper, the icon pages, and over them the\n"
                          "lock and the edit-mode hint, both hidden until needed.")
    w.attrs(id=q("form_main"))
    w.leaf(type="image", id=q("wallpaper"), src=q(s.pic("wallpaper")))
    pages(w, s)
    lock_panel(w, s)
    drag_panel(w, s)
    w.close()


# ---- the gestures tour ----

def tour(w, s):
    w.section("FormFirst", "The first-run tour: a panel with a title, four pages of gestures\n"
                           "and the button that opens the home screen.")
    w.attrs(id=q("form_first"))
    w.leaf(type="color", id=q("tour_background"), color=s.background)
    w.node(type="vtable", id=q("tour_panel"), border_min="10 10", border_max="10 10")
    text(w, "title", "16 1 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER",
         ellipsis=1, design_size="0 36")
    w.leaf(type="vlist", id=q("listGesture"), table_ratio=1)
    w.comment("The band under the list holds the sign shown while the pages go on\n"
              "below the list's foot: the list scrolls.")
    w.node(type="node", id=q("more_band"), design_size="0 14")
    image(w, "more", s.pic("more_below"), anchor_x="CENTER", anchor_y="CENTER",
          design_size="24 12")
    w.close()
    w.node(type="button", id=q("btnRun"), text=q("GESTURE_RUN"), bind_key="Enter",
           design_size="0 36", border_min="40 8", border_max="40 0")
    image(w, "#normal", s.pic("button"), NINE32)
    image(w, "#pressed", s.pic("button_pressed"), NINE32)
    text(w, "#text", "12 1 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER")
    w.close()
    w.close()
    w.close()

    rows = [("GestureRun", "icon_sms", [("text", 0)], "Tap to start a program."),
            ("GestureClose", "icon_task", [("text", 0)], "Programs that keep running."),
            ("GestureTip", None, [("text", 0)], "Swiping and holding."),
            ("GestureMenu", "icon_plus", [("text1", 0), ("text2", 1)], "The plus menu.")]
    for name, picture, texts, comment in rows:
        w.section(name, f"A page of the tour: {comment}\n"
                        "The page is at least 96 high and grows with its text, so that a\n"
                        "long translation shows whole.")
        w.attrs(id=q(name[0].lower() + name[1:]), design_size="0 96")
        image(w, "separator", s.pic("separator"), anchor_y="MAX_SIDE", design_size="0 1",
              border_min="8 0", border_max="8 0")
        left = 10
        if picture:
            image(w, "image", picture, anchor_x="MIN_SIDE", anchor_y="CENTER",
                  design_size=f"{TILE} {TILE}", border_min="8 0")
            left = 66
        if len(texts) == 1:
            text(w, "text", "11 0 0 0 Tahoma", s.panel_ink, valign="VCENTER", wrap=1,
                 ellipsis=1, grow=1, border_min=f"{left} 6", border_max="8 6")
        else:
            w.comment("The title over the text, both as high as their lines, the pair\n"
                      "in the middle of the page.")
            w.node(type="vtable", id=q("texts"), anchor_y="CENTER", border_min=f"{left} 8",
                   border_max="8 8")
            text(w, "text1", "11 1 0 0 Tahoma", s.panel_ink, wrap=1, ellipsis=1, grow=1,
                 border_max="0 2")
            text(w, "text2", "10 0 0 0 Tahoma", s.soft_ink, wrap=1, ellipsis=1, grow=1)
            w.close()
        w.close()


# ---- the other screens ----

# Each screen's sections are written by its own module in screens/, which
# has write(w, s) and takes the helpers above from this module.
SCREENS = ["contact", "contacts_list", "program_list", "finder", "task_list", "calendar"]


def screen_sections(w, s):
    sys.path.insert(0, HERE)
    for name in SCREENS:
        if os.path.exists(os.path.join(HERE, "screens", name + ".py")):
            importlib.import_module("screens." + name).write(w, s)


# ---- icons ----

def tile_node(w, id, picture=None, **values):
    """A picture in the icon's tile, the size of the tile."""
    if picture:
        image(w, id, picture, **values)
    else:
        w.leaf(type="node", id=q(id), **values)


def icon_section(w, s, section, picture, comment, extras=None, hidden_image=False):
    """An icon: the cell holds the button "btnIcon"; in it the shadow under
    the tile, the tile with the pictures and whatever the kind adds, the
    label below and, over the tile's corners, the badge and the delete
    button."""
    w.section(section, comment)
    w.attrs(id=q(section[0].lower() + section[1:]))
    w.node(type="button", id=q("btnIcon"))
    w.comment("The button's own state node, found before the delete button's.")
    w.leaf(type="node", id=q("#normal"))
    image(w, "bottom_node", "icon_shadow", anchor_x="CENTER", anchor_y="MIN_SIDE",
          design_size=f"{TILE - 8} 6", border_min=f"0 {s.top + TILE - 2}")
    w.node(type="node", id=q("tile"), anchor_x="CENTER", anchor_y="MIN_SIDE",
           design_size=f"{TILE} {TILE}", border_min=f"0 {s.top}")
    if hidden_image:
        w.comment("The kind hides \"image\": its own children draw the whole tile.")
    image(w, "image", picture)
    image(w, "bad_image", "icon_bad")
    if extras:
        extras(w, s)
    image(w, "#pressed", "icon_pressed")
    BADGES.get(section, count_badge)(w, section)
    w.node(type="button", id=q("delete"), anchor_x="MIN_SIDE", anchor_y="MIN_SIDE",
           design_size="22 22", border_min="-5 -5")
    image(w, "#normal", "delete")
    w.close()
    w.close()
    text(w, "text", s.label_font, s.ink, halign="CENTER", valign="VCENTER", ellipsis=1,
         anchor_y="MIN_SIDE", design_size=f"0 {s.label_height}",
         border_min=f"1 {s.top + TILE + 2}", border_max="1 0")
    w.close()
    w.close()


def count_badge(w, section):
    """The badge over the tile's top right corner: round for one digit, and
    as wide as a longer count needs, growing to the left over the tile (at
    most as wide as the tile); its picture's round ends stay round."""
    w.node(type="node", id=q("indicator"), anchor_x="MAX_SIDE", anchor_y="MIN_SIDE",
           design_size="20 20", border_min="0 -5", border_max="-5 0")
    image(w, "badge", "badge", "0 0 8 8 12 12 20 20")
    text(w, "text", "8 1 0 0 Tahoma", "255 255 255", halign="CENTER", valign="VCENTER",
         ellipsis=1, grow=1, border_min="5 0", border_max="5 0")
    w.close()


def alarm_badge(w, section):
    w.comment("The alarm's word is longer than a count: its badge lies across\n"
              "the top of the face, a little wider than the tile without\n"
              "widening it.")
    w.node(type="node", id=q("indicator"), anchor_x="MIN_SIDE_NO_SIZE", anchor_y="MIN_SIDE",
           design_size="56 16", border_min="-4 -5")
    image(w, "badge", "badge", "0 0 8 8 12 12 20 20")
    text(w, "text", "6 1 0 0 Tahoma", "255 255 255", halign="CENTER", valign="VCENTER",
         ellipsis=1, border_min="3 0", border_max="3 0")
    w.close()


BADGES = {"ClockIcon": alarm_badge}


def centred_text(w, id, font, colour, top, height, side=2):
    text(w, id, font, colour, halign="CENTER", valign="VCENTER", ellipsis=1,
         anchor_y="MIN_SIDE", design_size=f"0 {height}", border_min=f"{side} {top}",
         border_max=f"{side} 0")


def states(id, pictures):
    def add(w, s):
        w.node(type="multinode", id=q(id))
        for index, picture in enumerate(pictures):
            image(w, f"state{index}", picture)
        w.close()
    return add


def system_icon(w, s):
    w.leaf(type="icon", id=q("iconnode"), anchor_x="CENTER", anchor_y="CENTER")


def link_extras(w, s):
    system_icon(w, s)
    w.comment("The pictures of the kinds known by name; the icon copies its kind's\n"
              "picture into \"image\". They take no room themselves.")
    for kind in PROGRAM_KINDS + STATUS_KINDS:
        w.leaf(type="image", id=q("image_" + kind), src=q("icon_" + kind), alpha=128,
               anchor_x="MIN_SIDE", anchor_y="MIN_SIDE", design_size="0 0")


def contact_extras(w, s):
    image(w, "unknown", "contact_unknown")


def battery_extras(w, s):
    for id, line in [("power_progress", "battery_level"),
                     ("power_progress_critical", "battery_level_critical")]:
        w.node(type="progress", id=q(id), anchor_y="MIN_SIDE", design_size="0 10",
               border_min="12 19", border_max="14 0")
        image(w, "#line", line, "0 0 4 4 12 12 16 16", anchor_x="MIN_SIDE")
        w.close()
    image(w, "critical", "battery_critical", anchor_x="MAX_SIDE", anchor_y="MAX_SIDE",
          design_size="18 18", border_max="2 2")
    image(w, "charging", "battery_charging", anchor_x="CENTER", anchor_y="CENTER",
          design_size="20 20")


def memory_extras(w, s):
    centred_text(w, "phys", "8 1 0 0 Tahoma", "255 255 255", 16, 16, side=3)


def clock_extras(w, s):
    centred_text(w, "time", "7 1 0 0 Tahoma", "255 255 255", 15, 18, side=0)


def operator_extras(w, s):
    image(w, "operator_back", "operator_tile")
    centred_text(w, "name", "6 1 0 0 Tahoma", "255 255 255", 3, 11, side=3)
    w.node(type="progress", id=q("strength_progress"), anchor_y="MIN_SIDE", design_size="0 6",
           border_min="9 36", border_max="9 0")
    image(w, "signal_track", "signal_track", "0 0 4 4 12 12 16 16")
    image(w, "#line", "signal_level", "0 0 4 4 12 12 16 16", anchor_x="MIN_SIDE")
    w.close()


def calendar_extras(w, s):
    # The weekday stands in the straight lower half of the picture's tall
    # red band, where the band is as wide as the tile, so that the longest
    # weekday of either language ("Понедельник") fits whole, and below the
    # badge over the tile's corner.
    centred_text(w, "dayofweek", "5 0 0 0 Tahoma", "255 255 255", 15, 9, side=0)
    centred_text(w, "day", "14 1 0 0 Tahoma", "40 48 58", 24, 22)


def weather_extras(w, s):
    states("state", [f"weather_{code:02d}" for code in range(49)])(w, s)
    centred_text(w, "m_degree", "16 1 0 0 Tahoma", "255 255 255", 8, 32)


ICONS = [
    ("PlusIcon", "icon_plus", "The plus icon: opens the home screen's menu.", None, False),
    ("DeviceSleepIcon", "icon_devicesleep", "Puts the phone to sleep.", None, False),
    ("TaskIcon", "icon_task", "Opens the list of running programs.", None, False),
    ("HelpIcon", "icon_peghelp", "Opens the help.", None, False),
    ("BluetoothIcon", "icon_bluetooth", "Opens the Bluetooth settings.", None, False),
    ("LinkIcon", "icon_link", "A program or a settings page; the system's own icon\n"
     "of the program shows in \"iconnode\".", link_extras, False),
    ("ContactIcon", "contact_frame", "A contact: its photo cut round by the frame, or\n"
     "the \"unknown\" picture.", contact_extras, False),
    ("MSNIcon", "icon_pmsnlauncher", "The messenger, with its unread count.", None, False),
    ("UrlIcon", "icon_url", "A web favourite.", None, False),
    ("FileIcon", "icon_link", "A file, with the system's icon of its type.", system_icon,
     False),
    ("ContactsIcon", "icon_contacts", "The contacts program.", None, False),
    ("BatteryIcon", "icon_battery", "The battery: the charge inside the outline, a bolt\n"
     "while charging, a red sign and bar when nearly empty.", battery_extras, False),
    ("MemoryIcon", "icon_memory", "The memory in use, in per cent, on the chip.",
     memory_extras, False),
    ("PhoneIcon", "icon_phone", "The phone, with the missed calls.", None, False),
    ("EmailIcon", "icon_email", "E-mail, with the unread count.", None, False),
    ("SmsIcon", "icon_sms", "Text messages, with the unread count.", None, False),
    ("ClockIcon", "icon_clock", "The time on a dark face; the badge says an alarm is set.",
     clock_extras, False),
    ("OperatorIcon", "icon_operator", "The network's name and its signal.", operator_extras,
     True),
    ("CalendarIcon", "icon_calendar", "Today's page: the weekday on the red band, the day\n"
     "below; the badge over the band's corner, above the weekday, counts the coming\n"
     "appointments.",
     calendar_extras, False),
    ("ProfileIcon", "icon_profile", "The sound profile: ring, vibrate, silent.",
     states("indicator_profile", ["profile_ring", "profile_vibrate", "profile_silent"]), True),
    ("BluetoothStatusIcon", "icon_bluetoothstatus", "The Bluetooth radio: off, on.",
     states("indicator_bluetooth", ["bt_off", "bt_on"]), True),
    ("WifiIcon", "icon_wifi", "Wi-Fi: off, on.", states("indicator_wifi", ["wifi_off",
                                                                             "wifi_on"]), True),
    ("ActiveSyncIcon", "icon_activesync", "The cradle: apart, connected.",
     states("indicator_action", ["sync_off", "sync_on"]), True),
    ("ScreenIcon", "icon_sscreenrotation", "The screen's turn: left, upright, right.",
     states("indicator_screen", ["screen_0", "screen_1", "screen_2"]), True),
    ("TasksIcon", "icon_tasks", "The task list, with the active tasks.", None, False),
    ("WeatherIcon", "weather_tile", "The weather: one picture for each of the 48 conditions\n"
     "and one for unknown (state 48), or the temperature.", weather_extras, False),
]


def write_skin(s):
    w = Writer()
    w.comment(s.title)
    w.comment("Written by scripts/write_skins.py; change that and run it again.")
    w.comment("Sizes are in units of a 240 x 320 screen.")
    w.line()
    w.comment("---- menus and the about screen ----")
    menus(w, s)
    about(w, s)
    w.line()
    w.comment("---- home screen and tour ----")
    form_main(w, s)
    tour(w, s)
    w.line()
    w.comment("---- the other screens ----")
    screen_sections(w, s)
    w.line()
    w.comment("---- icons ----")
    for section, picture, comment, extras, hidden in ICONS:
        icon_section(w, s, section, picture, comment, extras, hidden)
    with open(os.path.join(OUT, s.name + ".skin.txt"), "w", encoding="utf-8") as out:
        out.write("\n".join(w.lines) + "\n")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for skin in (DEFAULT, LIGHT):
        write_skin(skin)
