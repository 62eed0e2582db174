"""The task list's sections: the popup grid of running programs and its row
of up to six cells."""

from write_skins import NINE32, NINE64, TILE, image, q, text

# The waiting wheel's frames, as the splash turns them.
WAIT_FRAMES = 8


def popup(w, s):
    w.section("FormTask", "The task list: a panel over the dimmed home screen with the grid of\n"
                          "running programs and, below it, Close all and Back. The panel and\n"
                          "the list's insets take 44 units of the width; the cells share the\n"
                          "rest.")
    w.attrs(id=q("form_task"))
    w.node(type="node", id=q("panel"), border_min="12 24", border_max="12 24")
    image(w, "border", s.pic("menu_panel"), NINE64)
    w.node(type="vtable", id=q("task_content"), border_min="10 4", border_max="10 8")
    w.node(type="node", id=q("header"), design_size="0 30")
    text(w, "title", "11 1 0 0 Tahoma", s.panel_ink, text=q("TASKS_TITLE"), halign="CENTER",
         valign="VCENTER", ellipsis=1)
    image(w, "header_line", s.pic("separator"), anchor_y="MAX_SIDE", design_size="0 1")
    w.close()
    w.leaf(type="vlist", id=q("listTasks"), table_ratio=1, scroll_border_min="0 4",
           scroll_border_max="0 4")
    w.node(type="htable", id=q("task_buttons"), design_size="0 40", border_min="0 4")
    for id, caption, key in [("btnCloseAll", "TASKS_CLOSE_ALL", None),
                             ("btnBack", "TASKS_BACK", "Backspace")]:
        extra = {"bind_key": key} if key else {}
        w.node(type="button", id=q(id), text=q(caption), table_ratio=1, border_min="3 0",
               border_max="3 0", **extra)
        image(w, "#normal", s.pic("button"), NINE32)
        image(w, "#pressed", s.pic("button_pressed"), NINE32)
        text(w, "#text", "11 0 0 0 Tahoma", s.panel_ink, halign="CENTER", valign="VCENTER",
             ellipsis=1, border_min="4 0", border_max="4 0")
        w.close()
    w.close()
    w.close()
    w.close()
    w.close()


def wait_wheel(w):
    w.node(type="multinode", id=q("iphoneWait"), movie=1, delay=q("0.1"), anchor_x="CENTER",
           anchor_y="CENTER", design_size="24 24")
    for frame in range(WAIT_FRAMES):
        image(w, f"wait_{frame}", f"wait_{frame}")
    w.close()


def cell(w, s, c):
    w.node(type="node", id=q(f"button{c}"), table_ratio=1)
    w.node(type="button", id=q("tasknodebtn"), border_min="1 2", border_max="1 2")
    image(w, "#pressed", s.pic("menu_row_pressed"), NINE32)
    w.node(type="node", id=q("ptr"), anchor_x="CENTER", anchor_y="MIN_SIDE",
           design_size=f"{TILE - 8} {TILE - 8}", border_min="0 6")
    w.leaf(type="icon", id=q("iconnode"), anchor_x="CENTER", anchor_y="CENTER")
    wait_wheel(w)
    w.close()
    text(w, "text", s.label_font, s.panel_ink, halign="CENTER", valign="VCENTER", ellipsis=1,
         anchor_y="MAX_SIDE", design_size=f"0 {s.label_height}", border_min="2 0",
         border_max="2 6")
    w.close()
    w.node(type="button", id=q("stop"), anchor_x="MAX_SIDE", anchor_y="MIN_SIDE",
           design_size="22 22", border_max="2 0", border_min="0 1")
    image(w, "#normal", "task_stop")
    image(w, "#pressed", "task_stop_pressed")
    w.close()
    w.close()


def row(w, s):
    w.section("TaskListElement", "A row of the grid: six cells, of which the screen's width shows\n"
                                 "some. A cell is the program's icon (or the waiting wheel while it\n"
                                 "is asked to close) over its title, and the stop button on its\n"
                                 "corner.")
    w.attrs(id=q("task_row"), design_size="0 74")
    w.node(type="htable", id=q("cells"))
    for c in range(6):
        cell(w, s, c)
    w.close()
    w.close()


def write(w, s):
    popup(w, s)
    row(w, s)
