"""The task list's own pictures: the stop button on a cell's corner."""

from draw_artwork import svg, write

STOP = ('  <circle cx="22" cy="22" r="19" fill="{fill}" stroke="#FFFFFF" stroke-width="3"/>\n'
        '  <path d="M13 22 H31" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>\n')


def shared():
    write("task_stop", svg(44, 44, STOP.format(fill="#D9402F"),
                           "Asks a running program to close; again, ends it."))
    write("task_stop_pressed", svg(44, 44, STOP.format(fill="#8E2418"),
                                   "The stop button while pressed."))


def pictures(prefix, colours):
    pass
