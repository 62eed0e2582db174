"""The contact card's sections: "FormContact", its head row "ContactHead" and
its field rows "ContactFieldElement"."""

from write_skins import NINE32, NINE64, image, q, text

# The icon groups of the field rows, one state each of "iconsN" and
# "iconsP": 0 mobile, 1 other numbers, 2 e-mail, 3 web page, 7 the types
# the card has no icon for. States 4 to 6 are never shown.
GROUPS = {0: "mobile", 1: "phone", 2: "email", 3: "web", 7: "other"}


def card(w, s):
    w.section("FormContact", "The contact card: a panel in the middle of the dimmed home screen\n"
                             "with the contact's rows above a Back button; a long card\n"
                             "scrolls inside it.")
    w.attrs(id=q("form_contact"))
    w.node(type="node", id=q("panel"), anchor_x="BOTH_SIDE", anchor_y="CENTER",
           border_min="12 8", border_max="12 8")
    image(w, "panel_back", s.pic("menu_panel"), NINE64)
    w.node(type="vtable", id=q("panel_content"), border_min="4 4", border_max="4 8")
    w.leaf(type="vlist", id=q("List"), grow=1, scroll_border_min="0 2")
    w.node(type="button", id=q("btnBack"), text=q("Back"), bind_key="Backspace",
           design_size="0 34", border_min="40 6", border_max="40 0")
    image(w, "#normal", s.pic("button"), NINE32)
    image(w, "#pressed", s.pic("button_pressed"), NINE32)
    text(w, "#text", "11 0 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER",
         ellipsis=1, border_min="8 0", border_max="8 0")
    w.close()
    w.close()
    w.close()
    w.comment("Bound by the card but not drawn: the head row shows the photo.")
    w.leaf(type="node", id=q("photo"), anchor_x="MIN_SIDE", anchor_y="MIN_SIDE",
           design_size="0 0")
    w.close()


def head(w, s):
    w.section("ContactHead", "The card's first row: the photo in the contact frame (the frame\n"
                             "alone without a photo), the names and the company.")
    w.attrs(id=q("contact_head"), design_size="0 64")
    image(w, "photo", "contact_frame", anchor_x="MIN_SIDE", anchor_y="CENTER",
          design_size="48 48", border_min="8 0")
    for id, font, colour, top, height in [
            ("firstname", "12 1 0 0 Tahoma", s.panel_ink, 5, 20),
            ("lastname", "12 1 0 0 Tahoma", s.panel_ink, 24, 20),
            ("company", "9 0 0 0 Tahoma", s.soft_ink, 45, 14)]:
        text(w, id, font, colour, halign="LEFT", valign="VCENTER", ellipsis=1, anchor_y="MIN_SIDE",
             design_size=f"0 {height}", border_min=f"64 {top}", border_max="8 0")
    w.close()


def icons(w, s, id, suffix):
    w.node(type="multinode", id=q(id), anchor_x="MIN_SIDE", anchor_y="CENTER",
           design_size="24 24", border_min="8 0")
    for state in range(8):
        if state in GROUPS:
            picture = "contact_group_" + GROUPS[state]
            # The pressed icons are white on the pressed row in both skins.
            image(w, f"group{state}", picture + suffix if suffix else s.pic(picture))
        else:
            w.leaf(type="node", id=q(f"group{state}"))
    w.close()


def field(w, s):
    w.section("ContactFieldElement",
              "A row of the card: the icon of the field's group, the value over the\n"
              "type's name, the whole row the button of its action (call, write,\n"
              "open the page) and, on phone numbers, the SMS button on the right.")
    w.attrs(id=q("contact_field"), design_size="0 44")
    image(w, "separator", s.pic("separator"), anchor_y="MIN_SIDE", design_size="0 1",
          border_min="8 0", border_max="8 0")
    w.comment("The value's column and the SMS button side by side: a row without the\n"
              "button (an e-mail address, a web page) gives its room to the value.")
    w.node(type="htable", id=q("columns"), border_max="6 0")
    w.node(type="node", id=q("value"), table_ratio=1)
    w.node(type="button", id=q("action"), border_max="2 0")
    w.node(type="node", id=q("#normal"))
    icons(w, s, "iconsN", "")
    w.close()
    w.node(type="node", id=q("#pressed"))
    image(w, "pressed_back", s.pic("menu_row_pressed"), NINE32, border_min="3 2",
          border_max="0 2")
    icons(w, s, "iconsP", "_pressed")
    w.close()
    w.close()
    # The value's font leaves room for a long international number beside
    # the SMS button.
    text(w, "big", "10 0 0 0 Tahoma", s.panel_ink, halign="LEFT", valign="VCENTER", ellipsis=1,
         anchor_y="MIN_SIDE", design_size="0 18", border_min="38 5", border_max="2 0")
    text(w, "small", "9 0 0 0 Tahoma", s.soft_ink, halign="LEFT", valign="VCENTER", ellipsis=1,
         anchor_y="MIN_SIDE", design_size="0 14", border_min="38 24", border_max="2 0")
    w.close()
    w.node(type="button", id=q("sms"), anchor_y="CENTER", design_size="36 36")
    image(w, "#normal", s.pic("contact_sms"))
    image(w, "#pressed", s.pic("contact_sms_pressed"))
    w.close()
    w.close()
    w.close()


def write(w, s):
    card(w, s)
    head(w, s)
    field(w, s)
