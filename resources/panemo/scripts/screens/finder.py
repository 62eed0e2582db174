"""The file finder's and the favorites' sections: the list screen they share
("FormFinder"), the ruler's letter, and their rows."""

from write_skins import NINE32, NINE64, image, q, text

ROW_HEIGHT = 30
LETTER_SECTION = "AlphabetRulerText"


def back_button(w, s):
    w.node(type="button", id=q("btnBack"), text=q("Back"), bind_key="Backspace",
           anchor_y="MAX_SIDE", design_size="0 36", border_min="16 0", border_max="16 8")
    image(w, "#normal", s.pic("button"), NINE32)
    image(w, "#pressed", s.pic("button_pressed"), NINE32)
    text(w, "#text", "11 0 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER",
         ellipsis=1, border_min="8 0", border_max="8 0")
    w.close()


def ruler(w, s):
    w.comment("The alphabet ruler at the right edge: the letters in the table, the\n"
              "touch area over them a little wider.")
    image(w, "ruler_back", s.pic("finder_ruler"), "0 0 6 8 10 24 16 32", anchor_x="MAX_SIDE",
          design_size="22 0", border_min="0 6", border_max="4 50")
    w.leaf(type="vtable", id=q("ruler_table"), anchor_x="MAX_SIDE", design_size="22 0",
           border_min="0 10", border_max="4 54")
    w.leaf(type="button", id=q("ruler_button"), anchor_x="MAX_SIDE", design_size="30 0",
           border_min="0 6", border_max="0 50")


def hint(w, s):
    w.comment("The letter under the finger while it holds the ruler.")
    w.node(type="node", id=q("hint"), anchor_x="CENTER", anchor_y="CENTER",
           design_size="64 64")
    image(w, "hint_back", s.pic("hint_panel"), NINE64)
    text(w, "#text", "28 1 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER")
    w.close()


def letter_section(w, s):
    # The contacts list's ruler uses the same letter section; whichever
    # module comes first writes it, so that the skin holds it once.
    if f"section {LETTER_SECTION} {{" in w.lines:
        return
    w.section(LETTER_SECTION, "One letter of an alphabet ruler.")
    w.attrs(id=q("ruler_letter"), design_size="0 12", font=q("7 1 0 0 Tahoma"),
            color=s.soft_ink, halign="CENTER", valign="VCENTER")
    w.close()


def row(w, s, name, comment, picture=None, icon=False):
    w.section(name, comment)
    w.attrs(id=q(name[0].lower() + name[1:]), design_size=f"0 {ROW_HEIGHT}")
    image(w, "#vlist_pressed", s.pic("menu_row_pressed"), NINE32, border_min="3 1",
          border_max="3 1")
    image(w, "separator", s.pic("separator"), anchor_y="MAX_SIDE", design_size="0 1",
          border_min="8 0", border_max="8 0")
    if picture:
        image(w, "picture", s.pic(picture), anchor_x="MIN_SIDE", anchor_y="CENTER",
              design_size="16 16", border_min="8 0")
    if icon:
        w.leaf(type="icon", id=q("iconnode"), anchor_x="MIN_SIDE", anchor_y="CENTER",
               design_size="16 16", border_min="8 0")
    text(w, "text", "10 0 0 0 Tahoma", s.panel_ink, halign="LEFT", valign="VCENTER", ellipsis=1,
         border_min="32 0", border_max="8 0")
    w.close()


def write(w, s):
    w.section("FormFinder", "The file finder's and the favorites' screen: the list with the\n"
                            "alphabet ruler beside it and the Back button below.")
    w.attrs(id=q("form_finder"))
    w.leaf(type="color", id=q("finder_background"), color=s.background)
    w.leaf(type="vlist", id=q("listFinder"), border_min="0 6", border_max="30 48",
           highlight=q(s.pic("menu_highlight")) + " " + NINE32, highlight_alpha=128)
    ruler(w, s)
    back_button(w, s)
    hint(w, s)
    w.close()

    letter_section(w, s)
    row(w, s, "FinderEllipsis", "The finder's row that opens the parent folder.",
        picture="finder_up")
    row(w, s, "FinderFolder", "A folder of the finder.", picture="finder_folder")
    row(w, s, "FinderFile", "A file of the finder, with its small icon in \"iconnode\".",
        icon=True)
    row(w, s, "FavoritesItem", "A saved link of the favorites.", picture="finder_link")
