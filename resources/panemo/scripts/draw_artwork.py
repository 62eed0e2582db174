#!/usr/bin/env python3
"""Draws Panemo's pictures as SVG files into ../artwork.

Run it once after changing a drawing and commit the SVG files it writes; the
build renders them (see docs/artwork.md). Pictures are in the skin's units,
which a 480 x 640 screen doubles; most are drawn at twice that size and
rendered at half (see AT_UNITS).

Program and status pictures are rounded tiles with a white sign on a
coloured gradient. The weather states are composed from a few parts (sun,
moon, cloud, rain, snow, sleet, hail, bolt, fog, wind, ...) placed on a
transparent square, so that the weather tile behind them shows through.
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "artwork")

TILE = 96


def svg(width, height, body, comment):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n  <!-- {comment} -->\n{body}</svg>\n'
    )


# Pictures drawn at the skin's units: the nine-part ones, whose middle the
# skin tiles, and flat fills. Every other picture is drawn at twice its size
# and rendered at half, the skin's units, which a 480 x 640 screen doubles.
AT_UNITS = {
    "wallpaper", "dock", "lock_shade", "lock_band", "menu_panel", "hint_panel",
    "menu_row_pressed", "menu_highlight", "separator", "button", "button_pressed",
    "battery_level", "battery_level_critical", "signal_track", "signal_level",
}


def write(name, text):
    if name.removeprefix("light_") not in AT_UNITS:
        text = re.sub(r'width="(\d+)" height="(\d+)"',
                      lambda m: f'width="{int(m[1]) // 2}" height="{int(m[2]) // 2}"', text, count=1)
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as out:
        out.write(text)


def tile(top, bottom, sign, gid="g"):
    """A 96 px rounded tile with a vertical gradient and a sign over it."""
    return (
        f'  <defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        f"</linearGradient></defs>\n"
        f'  <rect x="4" y="4" width="88" height="88" rx="20" fill="url(#{gid})"/>\n'
        f'  <path d="M8 40 Q48 26 88 40 V24 Q88 8 72 8 H24 Q8 8 8 24 Z" fill="#FFFFFF" '
        f'fill-opacity="0.14"/>\n'
        f"{sign}"
    )


W = 'fill="#FFFFFF"'
S = 'fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"'
S4 = 'fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"'

SIGNS = {
    "phone": ("#5FD36B", "#1E9638",
              f'  <path d="M34 24 C28 24 24 30 25 38 C28 56 40 68 58 71 C66 72 72 68 72 62 '
              f'L72 58 L60 52 L54 58 C46 55 41 50 38 42 L44 36 L38 24 Z" {W}/>\n'),
    "email": ("#5AA9F2", "#1F64C4",
              f'  <rect x="20" y="30" width="56" height="38" rx="5" {S4}/>\n'
              f'  <path d="M22 33 L48 52 L74 33" {S4}/>\n'),
    "sms": ("#7EE07A", "#2FA33A",
            f'  <path d="M48 22 C30 22 18 32 18 45 C18 53 23 59 30 63 L26 75 L40 67 '
            f'C43 68 45 68 48 68 C66 68 78 58 78 45 C78 32 66 22 48 22 Z" {W}/>\n'
            f'  <circle cx="36" cy="45" r="4" fill="#2FA33A"/><circle cx="48" cy="45" r="4" '
            f'fill="#2FA33A"/><circle cx="60" cy="45" r="4" fill="#2FA33A"/>\n'),
    "contacts": ("#F2A65A", "#C9661E",
                 f'  <circle cx="48" cy="38" r="13" {W}/>\n'
                 f'  <path d="M24 74 C24 60 34 54 48 54 C62 54 72 60 72 74 Z" {W}/>\n'),
    # The red band holds the weekday low down, where it is as wide as the
    # tile.
    "calendar": ("#FFFFFF", "#E4E8EC",
                 '  <path d="M4 24 Q4 4 24 4 H72 Q92 4 92 24 V48 H4 Z" fill="#E0463C"/>\n'
                 '  <rect x="4" y="4" width="88" height="88" rx="20" fill="none" '
                 'stroke="#B9C2CC" stroke-width="2"/>\n'),
    "ie": ("#4FC3E8", "#1A7DB8",
           f'  <circle cx="48" cy="48" r="24" {S4}/>\n'
           f'  <ellipse cx="48" cy="48" rx="10" ry="24" {S4}/>\n'
           f'  <path d="M24 48 H72 M28 36 H68 M28 60 H68" {S4}/>\n'),
    "camera": ("#7D8A99", "#434E5B",
               f'  <path d="M20 36 H34 L38 28 H58 L62 36 H76 V70 H20 Z" {W}/>\n'
               '  <circle cx="48" cy="52" r="12" fill="#434E5B"/>\n'
               '  <circle cx="48" cy="52" r="7" fill="#8FC6F0"/>\n'),
    "fexplore": ("#FFD15C", "#E39A12",
                 f'  <path d="M18 30 H38 L44 36 H78 V70 H18 Z" {W} fill-opacity="0.9"/>\n'
                 '  <path d="M18 42 H78 V70 H18 Z" fill="#FFF3D0"/>\n'),
    "shfind": ("#9A8CF0", "#5A45C6",
               f'  <circle cx="42" cy="42" r="15" {S}/>\n  <path d="M53 53 L72 72" '
               f'fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round"/>\n'),
    "notes": ("#FFE27A", "#E8B630",
              '  <rect x="24" y="20" width="48" height="58" rx="4" fill="#FFFDF2"/>\n'
              '  <path d="M32 36 H64 M32 46 H64 M32 56 H56 M32 66 H50" fill="none" '
              'stroke="#C9A23A" stroke-width="3" stroke-linecap="round"/>\n'),
    "pword": ("#5B8DEF", "#2452B8",
              '  <path d="M28 18 H58 L70 30 V78 H28 Z" fill="#FFFFFF"/>\n'
              '  <path d="M36 40 H62 M36 49 H62 M36 58 H62 M36 67 H52" fill="none" '
              'stroke="#2452B8" stroke-width="3" stroke-linecap="round"/>\n'),
    "pxl": ("#4CC27A", "#1D8A48",
            '  <rect x="22" y="24" width="52" height="48" rx="3" fill="#FFFFFF"/>\n'
            '  <path d="M22 40 H74 M22 56 H74 M40 24 V72 M57 24 V72" fill="none" '
            'stroke="#1D8A48" stroke-width="3"/>\n'),
    "ppt": ("#F08A4B", "#C4501A",
            '  <rect x="20" y="22" width="56" height="38" rx="3" fill="#FFFFFF"/>\n'
            '  <path d="M34 52 V42 M44 52 V34 M54 52 V38 M64 52 V30" fill="none" '
            'stroke="#C4501A" stroke-width="5" stroke-linecap="round"/>\n'
            f'  <path d="M48 60 V70 M38 76 L48 68 L58 76" {S4}/>\n'),
    "pimg": ("#56C8D8", "#2486A8",
             '  <rect x="20" y="24" width="56" height="48" rx="4" fill="#FFFFFF"/>\n'
             '  <path d="M24 68 L40 48 L52 60 L60 52 L72 68 Z" fill="#2E9E5B"/>\n'
             '  <circle cx="62" cy="36" r="6" fill="#F5B82E"/>\n'),
    "calc": ("#6F7B88", "#3A4450",
             '  <rect x="26" y="18" width="44" height="60" rx="5" fill="#FFFFFF"/>\n'
             '  <rect x="31" y="23" width="34" height="12" rx="2" fill="#9CC9A4"/>\n'
             + "".join(f'  <rect x="{31 + c * 12}" y="{40 + r * 12}" width="9" height="8" '
                       f'rx="2" fill="{"#E27B2E" if c == 2 else "#3A4450"}"/>\n'
                       for r in range(3) for c in range(3))),
    "peghelp": ("#4FA8E8", "#1C64A8",
                f'  <circle cx="48" cy="48" r="26" {S4}/>\n'
                f'  <path d="M39 40 C39 33 44 30 48 30 C54 30 58 34 58 39 C58 46 49 47 49 55" '
                f'{S}/>\n  <circle cx="49" cy="65" r="4" {W}/>\n'),
    "tmail": ("#5C7CF0", "#2C44B0",
              f'  <path d="M18 52 L28 28 H68 L78 52 V70 H18 Z" {W}/>\n'
              '  <path d="M18 52 H36 L40 58 H56 L60 52 H78" fill="none" stroke="#2C44B0" '
              'stroke-width="4" stroke-linejoin="round"/>\n'),
    "sim_mgr": ("#C69A4A", "#8A6420",
                f'  <path d="M30 18 H58 L68 28 V78 H30 Z" {W}/>\n'
                '  <rect x="38" y="42" width="22" height="26" rx="3" fill="#E0B85A"/>\n'
                '  <path d="M38 55 H60 M49 42 V68" stroke="#8A6420" stroke-width="2"/>\n'),
    "pmsnlauncher": ("#54C6A0", "#1F8A68",
                     f'  <circle cx="38" cy="38" r="10" {W}/>\n'
                     f'  <path d="M20 66 C20 54 28 50 38 50 C48 50 56 54 56 66 Z" {W}/>\n'
                     f'  <circle cx="60" cy="34" r="9" {W} fill-opacity="0.75"/>\n'
                     f'  <path d="M50 48 C54 46 57 45 60 45 C70 45 76 50 76 60 H60" {W} '
                     f'fill-opacity="0.75"/>\n'),
    "weather": ("#6CC3F5", "#2A7FD0",
                '  <circle cx="58" cy="38" r="14" fill="#FFD447"/>\n'
                '  <path d="M28 70 C20 70 16 64 16 58 C16 51 22 46 29 47 C32 40 38 36 46 36 '
                'C55 36 62 43 62 51 C69 51 74 56 74 62 C74 67 70 70 64 70 Z" fill="#FFFFFF"/>\n'),
    "wmplayer": ("#F57A3C", "#C2401A",
                 f'  <circle cx="48" cy="48" r="26" {S4}/>\n'
                 f'  <path d="M41 34 L64 48 L41 62 Z" {W}/>\n'),
    "activesync": ("#5FC7B8", "#22897C",
                   f'  <path d="M26 44 C28 32 38 24 50 24 C60 24 67 30 70 36" {S}/>\n'
                   f'  <path d="M70 52 C68 64 58 72 46 72 C36 72 29 66 26 60" {S}/>\n'
                   f'  <path d="M62 36 H72 V26 M34 60 H24 V70" {S}/>\n'),
    "tasks": ("#8C9BF0", "#4B5AC0",
              '  <rect x="22" y="20" width="52" height="58" rx="5" fill="#FFFFFF"/>\n'
              '  <path d="M30 36 L34 40 L40 32 M30 52 L34 56 L40 48" fill="none" '
              'stroke="#3BAA5A" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>\n'
              '  <path d="M46 36 H66 M46 52 H66 M30 66 H66" fill="none" stroke="#4B5AC0" '
              'stroke-width="3" stroke-linecap="round"/>\n'),
    "file": ("#A4B0BE", "#66727F",
             '  <path d="M28 18 H56 L70 32 V78 H28 Z" fill="#FFFFFF"/>\n'
             '  <path d="M56 18 V32 H70" fill="#D5DBE2"/>\n'),
    "profile": ("#F06A8A", "#B8304E",
                f'  <path d="M22 40 H34 L50 26 V70 L34 56 H22 Z" {W}/>\n'
                f'  <path d="M60 38 C64 42 64 54 60 58 M68 32 C75 40 75 56 68 64" {S4}/>\n'),
    "clock": ("#3E4A5A", "#1C2530",
              '  <circle cx="48" cy="48" r="34" fill="none" stroke="#FFFFFF" '
              'stroke-width="3" stroke-opacity="0.5"/>\n'
              + "".join(f'  <circle cx="{48 + 29 * c:.1f}" cy="{48 + 29 * s:.1f}" r="2" '
                        f'fill="#FFFFFF" fill-opacity="0.6"/>\n'
                        for c, s in [(1, 0), (0, 1), (-1, 0), (0, -1)])),
    "memory": ("#6DA36B", "#38683A",
               '  <rect x="26" y="26" width="44" height="44" rx="4" fill="#22352A"/>\n'
               + "".join(f'  <path d="M{32 + i * 8} 18 V26 M{32 + i * 8} 70 V78 '
                         f'M18 {32 + i * 8} H26 M70 {32 + i * 8} H78" stroke="#D8E8D0" '
                         f'stroke-width="3"/>\n' for i in range(5))),
    "bluetooth": ("#4C8DF0", "#1E55C0",
                  f'  <path d="M34 34 L60 58 L48 70 V26 L60 38 L34 62" {S}/>\n'),
    "battery": ("#5CCB6E", "#278A3C",
                '  <rect x="20" y="32" width="52" height="32" rx="5" fill="none" '
                'stroke="#FFFFFF" stroke-width="4"/>\n'
                f'  <rect x="72" y="42" width="6" height="12" rx="2" {W}/>\n'),
    "operator": ("#7A8CA8", "#45566E",
                 "".join(f'  <rect x="{24 + i * 13}" y="{64 - i * 10}" width="9" '
                         f'height="{10 + i * 10}" rx="2" {W}/>\n' for i in range(4))),
    "sscreenrotation": ("#7C86A0", "#46506A",
                        '  <rect x="36" y="24" width="24" height="44" rx="4" fill="#FFFFFF"/>\n'
                        f'  <path d="M22 58 C18 40 28 24 46 20 M74 38 C78 56 68 72 50 76" {S4}/>\n'
                        f'  <path d="M40 14 L46 20 L40 26 M56 70 L50 76 L56 82" {S4}/>\n'),
    "bluetoothstatus": ("#4C8DF0", "#1E55C0",
                        f'  <path d="M30 34 L54 58 L43 70 V26 L54 38 L30 62" {S}/>\n'
                        f'  <path d="M64 38 C68 44 68 52 64 58 M72 32 C78 42 78 54 72 64" {S4}/>\n'),
    "devicesleep": ("#4B4F8C", "#23264E",
                    '  <path d="M56 20 C40 22 28 34 28 50 C28 66 42 78 58 76 C66 75 72 72 76 66 '
                    'C58 68 46 56 46 40 C46 32 50 24 56 20 Z" fill="#FFE08A"/>\n'
                    '  <circle cx="66" cy="30" r="3" fill="#FFFFFF"/>'
                    '<circle cx="74" cy="46" r="2" fill="#FFFFFF"/>\n'),
    "wifi": ("#3FB0C9", "#19748C",
             f'  <path d="M20 42 C36 26 60 26 76 42 M30 52 C40 42 56 42 66 52 M40 62 '
             f'C44 58 52 58 56 62" {S}/>\n  <circle cx="48" cy="70" r="5" {W}/>\n'),
}


def program_pictures():
    for kind, (top, bottom, sign) in SIGNS.items():
        write("icon_" + kind, svg(TILE, TILE, tile(top, bottom, sign, "tile_" + kind),
                                  f"The home screen's picture of the kind {kind}."))


def state_tile(name, top, bottom, sign, comment):
    write(name, svg(TILE, TILE, tile(top, bottom, sign, "tile_" + name), comment))
    if name.startswith("profile_"):
        # The sound menu's rows show the same tile at half the size.
        small = tile(top, bottom, sign, "small_" + name)
        write("menu_" + name, svg(TILE // 2, TILE // 2,
                                  f'  <g transform="scale(0.5)">\n{small}  </g>\n', comment))


GREY = ("#AAB3BE", "#6C7682")


def state_pictures():
    ring = SIGNS["profile"][2]
    state_tile("profile_ring", "#F06A8A", "#B8304E", ring, "Sound profile: ringing.")
    state_tile("profile_vibrate", "#F0A04A", "#B8641E",
               '  <rect x="36" y="22" width="24" height="52" rx="5" fill="#FFFFFF"/>\n'
               f'  <path d="M26 36 L22 42 L26 48 L22 54 L26 60 M70 36 L74 42 L70 48 L74 54 '
               f'L70 60" {S4}/>\n', "Sound profile: vibrating.")
    state_tile("profile_silent", *GREY,
               f'  <path d="M22 40 H34 L50 26 V70 L34 56 H22 Z" {W}/>\n'
               f'  <path d="M60 38 L74 58 M74 38 L60 58" {S4}/>\n', "Sound profile: silent.")
    bt = SIGNS["bluetoothstatus"][2]
    state_tile("bt_off", *GREY, bt, "Bluetooth radio off.")
    state_tile("bt_on", "#4C8DF0", "#1E55C0", bt, "Bluetooth radio on.")
    wifi = SIGNS["wifi"][2]
    state_tile("wifi_off", *GREY, wifi, "Wi-Fi off.")
    state_tile("wifi_on", "#3FB0C9", "#19748C", wifi, "Wi-Fi on.")
    sync = SIGNS["activesync"][2]
    state_tile("sync_off", *GREY, sync, "Not in the cradle.")
    state_tile("sync_on", "#5FC7B8", "#22897C", sync, "In the cradle, connected.")
    arrow = f'  <path d="M22 58 C18 40 28 24 46 20" {S4}/><path d="M40 14 L46 20 L40 26" {S4}/>\n'
    state_tile("screen_0", "#7C86A0", "#46506A",
               '  <rect x="24" y="40" width="48" height="28" rx="4" fill="#FFFFFF"/>\n' + arrow,
               "Screen turned a quarter to the left.")
    state_tile("screen_1", "#7C86A0", "#46506A",
               '  <rect x="36" y="28" width="28" height="48" rx="4" fill="#FFFFFF"/>\n' + arrow,
               "Screen upright.")
    state_tile("screen_2", "#7C86A0", "#46506A",
               '  <rect x="24" y="40" width="48" height="28" rx="4" fill="#FFFFFF"/>\n'
               f'  <path d="M74 58 C78 40 68 24 50 20" {S4}/><path d="M56 14 L50 20 L56 26" {S4}/>\n',
               "Screen turned a quarter to the right.")


# ---- weather: parts on a transparent 96 px square ----

def sun(cx=48, cy=44, r=16, rays=True):
    out = ""
    if rays:
        import math
        for i in range(8):
            a = i * math.pi / 4
            x1, y1 = cx + math.cos(a) * (r + 5), cy + math.sin(a) * (r + 5)
            x2, y2 = cx + math.cos(a) * (r + 11), cy + math.sin(a) * (r + 11)
            out += (f'  <path d="M{x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f}" stroke="#FFC928" '
                    f'stroke-width="4" stroke-linecap="round"/>\n')
    return out + f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFD447"/>\n'


def moon(cx=48, cy=42, r=18):
    return (f'  <path d="M{cx + 4} {cy - r} C{cx - 14} {cy - r + 2} {cx - r - 2} {cy + 4} '
            f'{cx - 6} {cy + r - 4} C{cx + 4} {cy + r + 2} {cx + 16} {cy + 8} {cx + 18} {cy + 2} '
            f'C{cx + 6} {cy + 8} {cx - 6} {cy - 2} {cx + 4} {cy - r} Z" fill="#F4E7A8"/>\n')


def cloud(dx=0, dy=0, colour="#FFFFFF", scale=1.0):
    return (f'  <g transform="translate({dx} {dy}) scale({scale})">'
            f'<path d="M26 70 C17 70 12 64 12 57 C12 49 19 44 27 45 C30 36 38 31 47 31 '
            f'C58 31 66 39 67 49 C75 49 82 55 82 62 C82 67 78 70 72 70 Z" fill="{colour}"/>'
            f"</g>\n")


def drops(colour="#4DA6FF", heavy=False):
    xs = [30, 44, 58, 72] if heavy else [34, 50, 66]
    return "".join(f'  <path d="M{x} 76 L{x - 4} 88" stroke="{colour}" stroke-width="4" '
                   f'stroke-linecap="round"/>\n' for x in xs)


def flakes(xs=(32, 50, 68)):
    out = ""
    for x in xs:
        out += (f'  <path d="M{x} 76 V88 M{x - 5} 79 L{x + 5} 85 M{x + 5} 79 L{x - 5} 85" '
                f'stroke="#FFFFFF" stroke-width="2.5" stroke-linecap="round"/>\n'
                f'  <circle cx="{x}" cy="82" r="2" fill="#BFE3FF"/>\n')
    return out


def sleet():
    return ('  <path d="M34 76 L30 88 M62 76 L58 88" stroke="#4DA6FF" stroke-width="4" '
            'stroke-linecap="round"/>\n' + flakes((48,)))


def hail():
    return "".join(f'  <circle cx="{x}" cy="{y}" r="4" fill="#E6F2FF" stroke="#8AB8E0" '
                   f'stroke-width="1.5"/>\n' for x, y in [(32, 80), (48, 86), (64, 80)])


def bolt():
    return ('  <path d="M52 60 L40 78 H50 L44 92 L62 70 H52 L58 60 Z" fill="#FFD21F" '
            'stroke="#E0A000" stroke-width="1.5" stroke-linejoin="round"/>\n')


def fog(colour="#DDE6EE"):
    return "".join(f'  <path d="M{18 + (i % 2) * 6} {58 + i * 9} H{78 - (i % 2) * 6}" '
                   f'stroke="{colour}" stroke-width="5" stroke-linecap="round"/>\n'
                   for i in range(4))


def wind():
    return ('  <path d="M14 40 H56 C64 40 66 30 60 28 M14 52 H70 C80 52 80 64 72 64 '
            'M20 64 H46" fill="none" stroke="#FFFFFF" stroke-width="5" '
            'stroke-linecap="round"/>\n')


def funnel():
    return ('  <path d="M14 26 H82 L70 38 H26 Z M28 42 H68 L58 54 H38 Z M40 58 H56 L50 70 '
            'H46 Z M46 74 H50 L48 86 Z" fill="#C9D3DC"/>\n')


def swirl():
    return ('  <path d="M48 48 m-4 0 a4 4 0 1 1 8 0 a10 10 0 1 1 -20 0 a16 16 0 1 1 32 0 '
            'a22 22 0 1 1 -44 0" fill="none" stroke="#FFFFFF" stroke-width="5" '
            'stroke-linecap="round"/>\n')


def thermometer(hot):
    colour = "#FF5A3C" if hot else "#4DA6FF"
    return ('  <rect x="40" y="14" width="16" height="52" rx="8" fill="#FFFFFF"/>\n'
            '  <circle cx="48" cy="72" r="14" fill="#FFFFFF"/>\n'
            f'  <rect x="44" y="{30 if hot else 50}" width="8" height="{42 if hot else 22}" '
            f'fill="{colour}"/>\n  <circle cx="48" cy="72" r="9" fill="{colour}"/>\n')


def unknown():
    return (cloud(colour="#C9D3DC")
            + '  <path d="M40 48 C40 42 44 40 48 40 C53 40 56 43 56 47 C56 52 49 53 49 59" '
              'fill="none" stroke="#6C7682" stroke-width="5" stroke-linecap="round"/>\n'
              '  <circle cx="49" cy="66" r="3.5" fill="#6C7682"/>\n')


def partly(sky, weather=""):
    """A sun or moon peeking out from behind a cloud."""
    return sky + cloud(dy=10) + weather


GREY_CLOUD = "#B4C0CC"
DARK_CLOUD = "#7E8B99"

# The 48 conditions the weather program reports, and 48 for "unknown".
WEATHER = [
    ("tornado", funnel()),
    ("tropical storm", swirl() + drops(heavy=True)),
    ("hurricane", swirl()),
    ("severe thunderstorms", cloud(colour=DARK_CLOUD, dy=-6) + bolt()),
    ("thunderstorms", cloud(colour=GREY_CLOUD, dy=-6) + bolt()),
    ("rain and snow", cloud(colour=GREY_CLOUD, dy=-6) + sleet()),
    ("rain and sleet", cloud(colour=GREY_CLOUD, dy=-6) + sleet()),
    ("snow and sleet", cloud(colour=GREY_CLOUD, dy=-6) + flakes((34, 62))
     + '  <path d="M48 76 L45 86" stroke="#4DA6FF" stroke-width="4" stroke-linecap="round"/>\n'),
    ("freezing drizzle", cloud(colour=GREY_CLOUD, dy=-6) + drops("#9FD4FF")),
    ("drizzle", cloud(dy=-6) + drops("#7FC0FF")),
    ("freezing rain", cloud(colour=GREY_CLOUD, dy=-6) + drops("#9FD4FF", heavy=True)),
    ("showers", cloud(colour=GREY_CLOUD, dy=-6) + drops()),
    ("heavy showers", cloud(colour=DARK_CLOUD, dy=-6) + drops(heavy=True)),
    ("snow flurries", cloud(dy=-6) + flakes((40, 60))),
    ("light snow showers", cloud(dy=-6) + flakes((48,))),
    ("blowing snow", wind() + flakes((30, 66))),
    ("snow", cloud(colour=GREY_CLOUD, dy=-6) + flakes()),
    ("hail", cloud(colour=GREY_CLOUD, dy=-6) + hail()),
    ("sleet", cloud(colour=GREY_CLOUD, dy=-6) + sleet()),
    ("dust", fog("#D9B98A")),
    ("fog", cloud(colour=GREY_CLOUD, dy=-14) + fog()),
    ("haze", sun(cy=36, r=12, rays=False) + fog("#E8E0C8")),
    ("smoke", fog("#A8A8A8")),
    ("blustery", wind() + cloud(colour=GREY_CLOUD, dx=30, dy=-20, scale=0.6)),
    ("windy", wind()),
    ("cold", thermometer(False)),
    ("cloudy", cloud(colour=GREY_CLOUD, dx=-6, dy=-10) + cloud(dx=6, dy=4)),
    ("mostly cloudy night", partly(moon(cx=36, cy=30, r=14), cloud(colour=GREY_CLOUD, dx=20,
                                                                      dy=-14, scale=0.6))),
    ("mostly cloudy day", partly(sun(cx=34, cy=32, r=12), cloud(colour=GREY_CLOUD, dx=20,
                                                                  dy=-14, scale=0.6))),
    ("partly cloudy night", partly(moon(cx=36, cy=30, r=14))),
    ("partly cloudy day", partly(sun(cx=34, cy=32, r=12))),
    ("clear night", moon()),
    ("sunny", sun()),
    ("fair night", moon() + '  <circle cx="72" cy="26" r="2.5" fill="#FFFFFF"/>'
                            '<circle cx="24" cy="66" r="2" fill="#FFFFFF"/>\n'),
    ("fair day", sun(r=14)),
    ("rain and hail", cloud(colour=GREY_CLOUD, dy=-6) + drops()
     + '  <circle cx="42" cy="86" r="3.5" fill="#E6F2FF" stroke="#8AB8E0" stroke-width="1.5"/>\n'),
    ("hot", thermometer(True)),
    ("isolated thunderstorms", partly(sun(cx=30, cy=28, r=10)) + bolt()),
    ("scattered thunderstorms", cloud(colour=GREY_CLOUD, dy=-6) + bolt()),
    ("scattered thunderstorms, more", cloud(colour=DARK_CLOUD, dy=-6) + bolt()
     + '  <path d="M30 76 L26 88" stroke="#4DA6FF" stroke-width="4" stroke-linecap="round"/>\n'),
    ("scattered showers", partly(sun(cx=30, cy=28, r=10)) + drops()),
    ("heavy snow", cloud(colour=DARK_CLOUD, dy=-6) + flakes((28, 48, 68))),
    ("scattered snow showers", partly(sun(cx=30, cy=28, r=10)) + flakes((40, 60))),
    ("heavy snow, more", cloud(colour=DARK_CLOUD, dy=-6) + flakes((24, 40, 56, 72))),
    ("partly cloudy", partly(sun(cx=34, cy=32, r=12))),
    ("thundershowers", cloud(colour=DARK_CLOUD, dy=-6) + bolt() + drops()),
    ("snow showers", cloud(dy=-6) + flakes((36, 60))),
    ("isolated thundershowers", partly(sun(cx=30, cy=28, r=10)) + bolt()),
    ("unknown", unknown()),
]


def weather_pictures():
    assert len(WEATHER) == 49
    for code, (name, body) in enumerate(WEATHER):
        write(f"weather_{code:02d}", svg(TILE, TILE, body, f"Weather state {code}: {name}."))


# ---- pictures every skin shares ----

def shared_pictures():
    write("icon_plus", svg(TILE, TILE, tile("#8FA2B8", "#56687E",
          f'  <path d="M48 26 V70 M26 48 H70" fill="none" stroke="#FFFFFF" stroke-width="9" '
          f'stroke-linecap="round"/>\n', "tile_plus"),
          "The plus icon: add to the home screen."))
    write("icon_task", svg(TILE, TILE, tile("#6E7FA0", "#3A4866",
          '  <rect x="20" y="22" width="36" height="28" rx="4" fill="#FFFFFF" fill-opacity="0.55"/>\n'
          '  <rect x="30" y="32" width="36" height="28" rx="4" fill="#FFFFFF" fill-opacity="0.8"/>\n'
          '  <rect x="40" y="42" width="36" height="28" rx="4" fill="#FFFFFF"/>\n', "tile_task"),
          "The running programs: windows stacked."))
    write("icon_link", svg(TILE, TILE, tile("#E9EEF3", "#B9C4CF",
          '  <rect x="20" y="20" width="56" height="56" rx="12" fill="#FFFFFF" fill-opacity="0.6"/>\n',
          "tile_link"), "The tile a program's or a file's own icon is drawn on."))
    write("icon_url", svg(TILE, TILE, tile("#F2C14E", "#C98A12",
          '  <path d="M32 20 H64 V78 L48 66 L32 78 Z" fill="#FFFFFF"/>\n'
          '  <circle cx="48" cy="40" r="9" fill="none" stroke="#C98A12" stroke-width="3"/>\n'
          '  <path d="M39 40 H57 M48 31 C44 36 44 44 48 49 C52 44 52 36 48 31" fill="none" '
          'stroke="#C98A12" stroke-width="2"/>\n', "tile_url"),
          "A web favourite: a bookmark with a globe."))
    write("icon_bad", svg(TILE, TILE, tile("#B8BEC6", "#7E8690",
          '  <path d="M28 18 H56 L70 32 V78 H28 Z" fill="#FFFFFF" fill-opacity="0.8"/>\n'
          '  <path d="M38 40 L60 62 M60 40 L38 62" fill="none" stroke="#D0453A" '
          'stroke-width="7" stroke-linecap="round"/>\n', "tile_bad"),
          "Shown when the icon's program or file is gone."))
    write("icon_pressed", svg(TILE, TILE,
          '  <rect x="4" y="4" width="88" height="88" rx="20" fill="#000000" fill-opacity="0.5"/>\n',
          "Darkens a tile while the finger is on it (half blend)."))
    write("icon_shadow", svg(80, 12,
          '  <ellipse cx="40" cy="6" rx="30" ry="3" fill="#000000" fill-opacity="0.5"/>\n',
          "The soft shadow under a tile."))
    write("weather_tile", svg(TILE, TILE, tile("#78C4F2", "#2D78C4", "", "tile_sky"),
          "The sky behind the weather state."))
    write("operator_tile", svg(TILE, TILE, tile("#7A8CA8", "#45566E",
          '  <path d="M48 30 V56 M40 56 L48 30 L56 56" fill="none" stroke="#FFFFFF" '
          'stroke-width="4" stroke-linejoin="round"/>\n'
          '  <path d="M38 30 C34 34 34 40 38 44 M58 30 C62 34 62 40 58 44" fill="none" '
          'stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>\n', "tile_operator"),
          "The network: a mast; the name and the signal bar are drawn over it."))
    write("contact_frame", svg(TILE, TILE,
          '  <rect x="4" y="4" width="88" height="88" rx="20" fill="#DCE3EA"/>\n'
          '  <circle cx="48" cy="40" r="15" fill="#B3BFCB"/>\n'
          '  <path d="M20 86 C22 66 34 60 48 60 C62 60 74 66 76 86 Z" fill="#B3BFCB"/>\n',
          "A contact's frame: its solid inside lets the photo through, its edge "
          "and the corners cut the photo round."))
    write("contact_unknown", svg(TILE, TILE, tile("#A9B6C4", "#6D7C8C",
          '  <circle cx="48" cy="40" r="15" fill="#FFFFFF"/>\n'
          '  <path d="M20 86 C22 66 34 60 48 60 C62 60 74 66 76 86 Z" fill="#FFFFFF"/>\n',
          "tile_unknown"), "A contact without a photo."))
    write("badge", svg(40, 40,
          '  <rect x="2" y="2" width="36" height="36" rx="18" fill="#E8402F" stroke="#FFFFFF" '
          'stroke-width="3"/>\n', "The count badge: nine parts, it widens with the number."))
    write("delete", svg(44, 44,
          '  <circle cx="22" cy="22" r="19" fill="#3A3F46" stroke="#FFFFFF" stroke-width="3"/>\n'
          '  <path d="M15 15 L29 29 M29 15 L15 29" stroke="#FFFFFF" stroke-width="4" '
          'stroke-linecap="round"/>\n', "Deletes the icon in edit mode."))
    write("battery_level", svg(16, 16,
          '  <rect x="0" y="0" width="16" height="16" rx="3" fill="#FFFFFF"/>\n',
          "The battery's charge: nine parts."))
    write("battery_level_critical", svg(16, 16,
          '  <rect x="0" y="0" width="16" height="16" rx="3" fill="#FF5A3C"/>\n',
          "The battery's charge when critical."))
    write("battery_charging", svg(40, 40,
          '  <path d="M24 2 L8 22 H19 L15 38 L32 16 H21 Z" fill="#FFE14A" stroke="#8A6A00" '
          'stroke-width="2" stroke-linejoin="round"/>\n', "Charging: a bolt."))
    write("battery_critical", svg(36, 36,
          '  <circle cx="18" cy="18" r="16" fill="#E8402F" stroke="#FFFFFF" stroke-width="3"/>\n'
          '  <path d="M18 9 V20" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>\n'
          '  <circle cx="18" cy="27" r="2.5" fill="#FFFFFF"/>\n', "The battery is nearly empty."))
    write("signal_track", svg(16, 16,
          '  <rect x="0" y="0" width="16" height="16" rx="3" fill="#FFFFFF" fill-opacity="0.5"/>\n',
          "The signal bar's empty track (half blend)."))
    write("signal_level", svg(16, 16,
          '  <rect x="0" y="0" width="16" height="16" rx="3" fill="#7CF08A"/>\n',
          "The signal strength."))
    write("panemo_logo", svg(128, 128,
          '  <defs><linearGradient id="logo" x1="0" y1="0" x2="1" y2="1">'
          '<stop offset="0" stop-color="#3FA7F0"/><stop offset="1" stop-color="#5B4BD8"/>'
          '</linearGradient></defs>\n'
          '  <rect x="4" y="4" width="120" height="120" rx="28" fill="url(#logo)"/>\n'
          + "".join(f'  <rect x="{24 + c * 28}" y="{24 + r * 28}" width="22" height="22" rx="6" '
                    f'fill="#FFFFFF" fill-opacity="{0.95 if (r + c) % 2 == 0 else 0.6}"/>\n'
                    for r in range(3) for c in range(3)),
          "Panemo: a home grid of tiles."))
    import math
    for frame in range(8):
        body = ""
        for i in range(8):
            a = (i - 2) * math.pi / 4
            x1, y1 = 24 + math.cos(a) * 10, 24 + math.sin(a) * 10
            x2, y2 = 24 + math.cos(a) * 20, 24 + math.sin(a) * 20
            shade = (i - frame) % 8
            grey = 255 - shade * 22
            body += (f'  <path d="M{x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f}" '
                     f'stroke="rgb({grey},{grey},{grey})" stroke-width="5" '
                     f'stroke-linecap="round"/>\n')
        write(f"wait_{frame}", svg(48, 48, body, f"The waiting wheel, frame {frame}."))


# ---- pictures each skin draws its own way; the light skin's names begin with light_ ----

SKINS = {
    "": dict(sky=("#0B1628", "#1C3A5E", "#2B5C7E"), glow="#3FA7F0", ink="#FFFFFF",
             panel="#0E1624", panel_line="#3A4A60", accent="#3FA7F0", dock="#000000",
             row="#FFFFFF", muted="#6A7A8C"),
    "light_": dict(sky=("#F4F8FB", "#DCEAF4", "#C3D9EA"), glow="#FFFFFF", ink="#1E2A36",
                   panel="#FFFFFF", panel_line="#B4C2D0", accent="#2F86D8", dock="#FFFFFF",
                   row="#1E2A36", muted="#A8B4C0"),
}


def skin_pictures(prefix, c):
    sky = c["sky"]
    # As wide as the screen is high: the picture's middle repeats where the
    # screen is wider than the picture, so one wide enough for a turned
    # screen shows no seam. Upright, the left part shows; turned, the top.
    write(prefix + "wallpaper", svg(320, 320,
          f'  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
          f'<stop offset="0" stop-color="{sky[0]}"/><stop offset="0.6" stop-color="{sky[1]}"/>'
          f'<stop offset="1" stop-color="{sky[2]}"/></linearGradient>'
          f'<radialGradient id="glow" cx="0.6" cy="0.15" r="0.45">'
          f'<stop offset="0" stop-color="{c["glow"]}" stop-opacity="0.35"/>'
          f'<stop offset="1" stop-color="{c["glow"]}" stop-opacity="0"/></radialGradient></defs>\n'
          f'  <rect width="320" height="320" fill="url(#sky)"/>\n'
          f'  <rect width="320" height="320" fill="url(#glow)"/>\n'
          f'  <path d="M0 250 C60 226 120 236 240 206 C280 196 300 200 320 192 V320 H0 Z" '
          f'fill="{sky[2]}" fill-opacity="0.55"/>\n'
          f'  <path d="M0 282 C80 262 160 276 240 252 C270 244 300 248 320 240 V320 H0 Z" '
          f'fill="{sky[0]}" fill-opacity="0.25"/>\n', "The home screen's wallpaper."))
    write(prefix + "dock", svg(64, 64,
          f'  <rect x="0" y="0" width="64" height="80" rx="16" fill="{c["dock"]}" '
          f'fill-opacity="0.5"/>\n', "The panel under the pages (half blend), nine parts."))
    write(prefix + "dot_off", svg(28, 28,
          f'  <circle cx="14" cy="14" r="10" fill="{c["ink"]}" fill-opacity="0.5"/>\n',
          "Another page."))
    write(prefix + "dot_on", svg(28, 28,
          f'  <circle cx="14" cy="14" r="12" fill="{c["accent"]}" stroke="{c["ink"]}" '
          f'stroke-width="2"/>\n', "The page on the screen."))
    write(prefix + "lock_shade", svg(32, 32,
          f'  <rect width="32" height="32" fill="{c["panel"]}" fill-opacity="0.5"/>\n',
          "Dims the home screen behind the lock (half blend)."))
    # Opaque: the page's icons and labels under the lock must not show
    # through the time, the date or the slider's text.
    write(prefix + "lock_band", svg(64, 64,
          f'  <rect x="0" y="0" width="64" height="64" rx="18" fill="{c["panel"]}"/>\n',
          "The clock's and the slider's bands, nine parts, opaque."))
    write(prefix + "knob", svg(112, 80,
          f'  <defs><linearGradient id="knob" x1="0" y1="0" x2="0" y2="1">'
          f'<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#C8D2DC"/>'
          f'</linearGradient></defs>\n'
          f'  <rect x="2" y="2" width="108" height="76" rx="20" fill="url(#knob)" '
          f'stroke="{c["panel_line"]}" stroke-width="2"/>\n'
          f'  <path d="M36 40 H72 M60 26 L74 40 L60 54" fill="none" stroke="{c["accent"]}" '
          f'stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>\n',
          "The knob: slide it right to unlock."))
    write(prefix + "knob_pressed", svg(112, 80,
          f'  <rect x="2" y="2" width="108" height="76" rx="20" fill="{c["accent"]}" '
          f'stroke="{c["panel_line"]}" stroke-width="2"/>\n'
          f'  <path d="M36 40 H72 M60 26 L74 40 L60 54" fill="none" stroke="#FFFFFF" '
          f'stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>\n',
          "The knob while held."))
    write(prefix + "menu_panel", svg(64, 64,
          f'  <rect x="1" y="1" width="62" height="62" rx="12" fill="{c["panel"]}" '
          f'stroke="{c["panel_line"]}" stroke-width="2"/>\n',
          "The menu's panel, nine parts with 16 px corners."))
    write(prefix + "hint_panel", svg(64, 64,
          f'  <rect x="1" y="1" width="62" height="62" rx="14" fill="{c["panel"]}" '
          f'stroke="{c["accent"]}" stroke-width="2"/>\n', "The edit-mode hint's panel."))
    write(prefix + "menu_row_pressed", svg(32, 32,
          f'  <rect x="0" y="0" width="32" height="32" rx="8" fill="{c["accent"]}" '
          f'fill-opacity="0.5"/>\n', "A menu row under the finger (half blend)."))
    write(prefix + "menu_highlight", svg(32, 32,
          f'  <rect x="1" y="1" width="30" height="30" rx="8" fill="none" '
          f'stroke="{c["accent"]}" stroke-width="2"/>\n', "The keyboard's row."))
    write(prefix + "separator", svg(16, 2,
          f'  <rect width="16" height="2" fill="{c["panel_line"]}"/>\n', "A line between rows."))
    write(prefix + "more_below", svg(48, 24,
          f'  <path d="M8 6 L24 18 L40 6" fill="none" stroke="{c["accent"]}" stroke-width="5" '
          f'stroke-linecap="round" stroke-linejoin="round"/>\n',
          "More lies below: the list scrolls on."))
    write(prefix + "checkmark", svg(32, 32,
          f'  <path d="M7 17 L13 23 L25 9" fill="none" stroke="{c["accent"]}" stroke-width="4" '
          f'stroke-linecap="round" stroke-linejoin="round"/>\n', "A chosen row."))
    write(prefix + "checkmark_disabled", svg(32, 32,
          f'  <path d="M7 17 L13 23 L25 9" fill="none" stroke="{c["muted"]}" stroke-width="4" '
          f'stroke-linecap="round" stroke-linejoin="round"/>\n', "A chosen row that is off."))
    write(prefix + "button", svg(32, 32,
          f'  <rect x="1" y="1" width="30" height="30" rx="9" fill="{c["panel"]}" '
          f'stroke="{c["accent"]}" stroke-width="2"/>\n', "A button, nine parts."))
    write(prefix + "button_pressed", svg(32, 32,
          f'  <rect x="1" y="1" width="30" height="30" rx="9" fill="{c["accent"]}" '
          f'stroke="{c["accent"]}" stroke-width="2"/>\n', "A button while pressed."))



# Each screen's own pictures are drawn by its module in screens/ (the one
# that writes its skin sections), which has pictures(prefix, colours) for
# the pictures each skin draws its own way and may have shared() for the
# others; it takes svg, write and the colours from this module.
SCREENS = ["contact", "contacts_list", "program_list", "finder", "task_list", "calendar"]


def screen_pictures():
    import importlib
    import sys
    sys.path.insert(0, HERE)
    for name in SCREENS:
        if not os.path.exists(os.path.join(HERE, "screens", name + "_art.py")):
            continue
        module = importlib.import_module("screens." + name + "_art")
        if hasattr(module, "shared"):
            module.shared()
        for prefix, colours in SKINS.items():
            module.pictures(prefix, colours)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    program_pictures()
    state_pictures()
    weather_pictures()
    shared_pictures()
    for prefix, colours in SKINS.items():
        skin_pictures(prefix, colours)
    screen_pictures()
