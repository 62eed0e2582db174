"""The contact card's pictures: the icons of the field groups (in the skin's
accent colour, white on a pressed row) and the SMS button."""

from draw_artwork import svg, write

# Signs in a 48 px square (24 units), drawn as strokes of the given colour.
STROKE = ('fill="none" stroke="{0}" stroke-width="3.5" stroke-linecap="round" '
          'stroke-linejoin="round"')


def signs(colour):
    s = STROKE.format(colour)
    return {
        "mobile": (f'  <rect x="15" y="6" width="18" height="36" rx="4" {s}/>\n'
                   f'  <circle cx="24" cy="35" r="2" fill="{colour}"/>\n',
                   "A mobile number: a handset."),
        "phone": (f'  <path d="M14 10 C10 10 8 14 9 19 C11 30 18 37 29 39 C34 40 38 37 38 33 '
                  f'L38 31 L31 27 L27 31 C22 29 19 26 17 21 L21 17 L17 10 Z" {s}/>\n',
                  "Any other phone number: a receiver."),
        "email": (f'  <rect x="7" y="12" width="34" height="24" rx="3" {s}/>\n'
                  f'  <path d="M8 14 L24 26 L40 14" {s}/>\n',
                  "An e-mail address: an envelope."),
        "web": (f'  <circle cx="24" cy="24" r="16" {s}/>\n'
                f'  <ellipse cx="24" cy="24" rx="7" ry="16" {s}/>\n'
                f'  <path d="M8 24 H40" {s}/>\n',
                "A web page: a globe."),
        "other": (f'  <circle cx="24" cy="24" r="16" {s}/>\n'
                  f'  <path d="M24 22 V33" {s}/>\n'
                  f'  <circle cx="24" cy="15.5" r="2.2" fill="{colour}"/>\n',
                  "A field the card has no action for."),
    }


def sms_button(colour, back, line, comment):
    return svg(72, 72,
               f'  <rect x="3" y="3" width="66" height="66" rx="18" fill="{back}" '
               f'stroke="{line}" stroke-width="3"/>\n'
               f'  <path d="M36 18 C24 18 16 25 16 34 C16 39 19 43 24 46 L21 55 L31 49 '
               f'C33 50 34 50 36 50 C48 50 56 43 56 34 C56 25 48 18 36 18 Z" '
               f'fill="{colour}"/>\n', comment)


def shared():
    for name, (body, comment) in signs("#FFFFFF").items():
        write(f"contact_group_{name}_pressed", svg(48, 48, body, comment + " Pressed."))


def pictures(prefix, c):
    for name, (body, comment) in signs(c["accent"]).items():
        write(f"{prefix}contact_group_{name}", svg(48, 48, body, comment))
    write(prefix + "contact_sms", sms_button(c["accent"], c["panel"], c["accent"],
                                             "Writes a text message to the number."))
    write(prefix + "contact_sms_pressed", sms_button("#FFFFFF", c["accent"], c["accent"],
                                                     "The SMS button while pressed."))
