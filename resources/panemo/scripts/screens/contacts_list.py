"""The contacts list's sections: the screen with its list, ruler, letter hint
and Back button, one letter of the ruler, and a contact's row."""

from write_skins import NINE32, NINE64, TILE, image, q, text

# Units the ruler takes at the right, and the band the Back button stands in.
RULER = 26
BOTTOM = 48
TOP = 32


def screen(w, s):
    w.section("FormContactsList",
              "The contacts list: the contacts sorted by name under a title, the\n"
              "alphabet ruler at the right, the ruler's letter large in the middle\n"
              "while the finger is on it, and Back, which adds the ticked contacts.")
    w.attrs(id=q("form_contacts_list"))
    w.leaf(type="color", id=q("contacts_background"), color=s.background)
    text(w, "title", "13 1 0 0 Tahoma", s.panel_ink, text=q("CONTACTS_LIST_TITLE"),
         halign="CENTER", valign="VCENTER", ellipsis=1, anchor_y="MIN_SIDE",
         design_size=f"0 {TOP - 2}", border_min="8 0", border_max="8 0")
    image(w, "title_line", s.pic("separator"), anchor_y="MIN_SIDE", design_size="0 1",
          border_min=f"6 {TOP - 1}", border_max="6 0")
    w.leaf(type="vlist", id=q("list"), border_min=f"0 {TOP}",
           border_max=f"{RULER} {BOTTOM}",
           highlight=q(s.pic("menu_highlight")) + " " + NINE32, highlight_alpha=128)
    w.comment("The ruler: its strip, the table the letters go into and the button\n"
              "that takes the finger, a little wider than the strip.")
    image(w, "ruler_back", s.pic("contacts_ruler"), NINE32, anchor_x="MAX_SIDE",
          design_size=f"{RULER - 6} 0", border_min=f"0 {TOP + 4}",
          border_max=f"3 {BOTTOM + 2}")
    w.leaf(type="vtable", id=q("ruler_table"), anchor_x="MAX_SIDE",
           design_size=f"{RULER - 6} 0", border_min=f"0 {TOP + 8}",
           border_max=f"3 {BOTTOM + 6}")
    w.leaf(type="button", id=q("ruler_button"), anchor_x="MAX_SIDE",
           design_size=f"{RULER + 4} 0", border_min=f"0 {TOP + 4}",
           border_max=f"0 {BOTTOM + 2}")
    w.node(type="button", id=q("btnBack"), text=q("Back"), bind_key="Backspace",
           anchor_y="MAX_SIDE", design_size="0 36", border_min="16 0", border_max="16 6")
    image(w, "#normal", s.pic("button"), NINE32)
    image(w, "#pressed", s.pic("button_pressed"), NINE32)
    text(w, "#text", "11 1 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER",
         ellipsis=1, border_min="8 0", border_max="8 0")
    w.close()
    w.node(type="node", id=q("hint"), anchor_x="CENTER", anchor_y="CENTER",
           design_size="64 64")
    image(w, "hint_back", s.pic("hint_panel"), NINE64)
    text(w, "#text", "28 1 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER")
    w.close()
    w.close()


def letter(w, s):
    w.section("AlphabetRulerText", "One letter of an alphabet ruler.")
    w.attrs(id=q("ruler_letter"), design_size="0 12", font=q("7 1 0 0 Tahoma"),
            color=s.soft_ink, halign="CENTER", valign="VCENTER")
    w.close()


def row(w, s):
    w.section("ContactItem",
              "A contact of the contacts list: the photo cut by the frame (the frame\n"
              "alone without a photo), the name, and the tick at the right.")
    w.attrs(id=q("contact_row"), design_size=f"0 {TILE + 8}")
    image(w, "#vlist_pressed", s.pic("menu_row_pressed"), NINE32, border_min="3 1",
          border_max="3 1")
    image(w, "separator", s.pic("separator"), anchor_y="MAX_SIDE", design_size="0 1",
          border_min="8 0", border_max="8 0")
    image(w, "image", "contact_frame", anchor_x="MIN_SIDE", anchor_y="CENTER",
          design_size=f"{TILE} {TILE}", border_min="6 0")
    text(w, "name", "11 0 0 0 Tahoma", s.panel_ink, halign="LEFT", valign="VCENTER", ellipsis=1,
         border_min=f"{TILE + 14} 0", border_max="32 0")
    image(w, "checked", s.pic("checkmark"), anchor_x="MAX_SIDE", anchor_y="CENTER",
          design_size="16 16", border_max="10 0")
    w.close()


def write(w, s):
    screen(w, s)
    letter(w, s)
    row(w, s)
