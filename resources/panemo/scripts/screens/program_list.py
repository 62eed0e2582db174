"""The program list's sections: "FormList", the screen, and "AppletItem",
its row."""

from write_skins import NINE32, PROGRAM_KINDS, STATUS_KINDS, TILE, image, q, system_icon, text

# The sound profile's pictures by ring profile: ring, vibrate, silent.
PROFILE_PICTURES = ["profile_ring", "profile_vibrate", "profile_silent"]


def form_list(w, s):
    w.section("FormList", "The program list: a title, the programs or settings with their\n"
                          "ticks, and Back, which puts the ticked ones on the home screen.")
    w.attrs(id=q("form_list"))
    w.leaf(type="color", id=q("list_background"), color=s.background)
    text(w, "title", "12 1 0 0 Tahoma", s.panel_ink, text=q("PROGRAMLIST_TITLE"),
         halign="CENTER", valign="VCENTER", ellipsis=1, anchor_y="MIN_SIDE",
         design_size="0 30", border_min="10 0", border_max="10 0")
    image(w, "title_line", s.pic("separator"), anchor_y="MIN_SIDE", design_size="0 1",
          border_min="6 30", border_max="6 0")
    w.leaf(type="vlist", id=q("listApps"), border_min="0 31", border_max="0 48",
           highlight=q(s.pic("menu_highlight")) + " " + NINE32, highlight_alpha=128)
    w.node(type="button", id=q("btnBack"), text=q("Back"), bind_key="Backspace",
           anchor_y="MAX_SIDE", design_size="0 36", border_min="16 0", border_max="16 6")
    image(w, "#normal", s.pic("button"), NINE32)
    image(w, "#pressed", s.pic("button_pressed"), NINE32)
    text(w, "#text", "11 0 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER",
         ellipsis=1, border_min="8 0", border_max="8 0")
    w.close()
    w.close()


def kind_pictures(w):
    w.comment("The pictures of the kinds known by name, and of the sound profile by\n"
              "ring profile; the row copies its kind's into \"image\". They take no\n"
              "room themselves.")
    pictures = [(kind, "icon_" + kind) for kind in PROGRAM_KINDS + STATUS_KINDS]
    pictures += [(f"profile{i}", picture) for i, picture in enumerate(PROFILE_PICTURES)]
    for name, picture in pictures:
        w.leaf(type="image", id=q("image_" + name), src=q(picture), alpha=128,
               anchor_x="MIN_SIDE", anchor_y="MIN_SIDE", design_size="0 0")


def applet_item(w, s):
    w.section("AppletItem", "A row of the program list: the icon, the name and the tick.")
    w.attrs(id=q("applet_item"), design_size=f"0 {TILE + 8}")
    image(w, "#vlist_pressed", s.pic("menu_row_pressed"), NINE32, border_min="3 1",
          border_max="3 1")
    image(w, "separator", s.pic("separator"), anchor_y="MAX_SIDE", design_size="0 1",
          border_min="10 0", border_max="10 0")
    w.node(type="node", id=q("tile"), anchor_x="MIN_SIDE", anchor_y="CENTER",
           design_size=f"{TILE} {TILE}", border_min="6 0")
    image(w, "image", "icon_link")
    system_icon(w, s)
    kind_pictures(w)
    w.close()
    text(w, "name", "11 0 0 0 Tahoma", s.panel_ink, halign="LEFT", valign="VCENTER", ellipsis=1,
         border_min=f"{TILE + 14} 0", border_max="38 0")
    image(w, "checked", s.pic("checkmark"), anchor_x="MAX_SIDE", anchor_y="CENTER",
          design_size="16 16", border_max="14 0")
    w.close()


def write(w, s):
    form_list(w, s)
    applet_item(w, s)
