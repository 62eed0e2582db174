"""The contacts list's own picture: the strip behind the alphabet ruler."""

from draw_artwork import svg, write


def pictures(prefix, colours):
    write(prefix + "contacts_ruler", svg(64, 64,
          f'  <rect x="2" y="2" width="60" height="60" rx="18" fill="{colours["panel"]}" '
          f'fill-opacity="0.5" stroke="{colours["panel_line"]}" stroke-width="2"/>\n',
          "The strip behind the alphabet ruler (half blend), nine parts."))
