"""The file finder's and the favorites' pictures."""

from draw_artwork import svg, write


def pictures(prefix, c):
    write(prefix + "finder_ruler", svg(16, 32,
          f'  <rect x="0" y="0" width="16" height="32" rx="6" fill="{c["panel_line"]}" '
          f'fill-opacity="0.5"/>\n', "The ruler's strip (half blend), nine parts."))
    write(prefix + "finder_up", svg(32, 32,
          f'  <path d="M16 6 L6 16 M16 6 L26 16 M16 6 V26" fill="none" stroke="{c["accent"]}" '
          f'stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>\n',
          "The finder's row to the parent folder."))
    write(prefix + "finder_folder", svg(32, 32,
          f'  <path d="M3 8 H12 L15 11 H29 V26 H3 Z" fill="{c["accent"]}" '
          f'stroke="{c["panel_line"]}" stroke-width="1"/>\n', "A folder of the finder."))
    write(prefix + "finder_link", svg(32, 32,
          f'  <circle cx="16" cy="16" r="12" fill="none" stroke="{c["accent"]}" '
          f'stroke-width="3"/>\n'
          f'  <path d="M4 16 H28 M16 4 C10 10 10 22 16 28 C22 22 22 10 16 4" fill="none" '
          f'stroke="{c["accent"]}" stroke-width="2"/>\n', "A saved link of the favorites."))
