"""The calendar screen's own picture: the band behind a day's caption."""

from draw_artwork import svg, write


def pictures(prefix, colours):
    write(prefix + "calendar_caption", svg(64, 48,
          f'  <rect x="0" y="0" width="64" height="48" rx="14" fill="{colours["accent"]}" '
          f'fill-opacity="0.18"/>\n'
          f'  <rect x="0" y="10" width="6" height="28" rx="3" fill="{colours["accent"]}"/>\n',
          "The band behind a day's caption in the calendar, nine parts."))
