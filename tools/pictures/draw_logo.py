#!/usr/bin/python3
"""Draws the game's logo and window icon.

Usage: draw_logo.py DATADIR [SVGFILE]

Writes DATADIR/logo.gif, an animated 88 x 31 GIF with the name "Тарквиль" over
which a glint runs now and then, and DATADIR/icons/brinmor-<size>.png, a lime
letter "Т" that doubles as a gallows with a noose on its arm; with SVGFILE, the
same icon as a scalable picture for the desktop's icon theme.
Needs python3-pil and fonts-dejavu-extra (run with Debian's /usr/bin/python3).
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

NAME = "Тарквиль"
LOGO_SIZE = (88, 31)
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

BLACK = (0, 0, 0)
LIME = (0, 255, 0)
DEEP_GREEN = (0, 175, 0)
SHADOW = (0, 70, 0)
FRAME = (0, 150, 0)
ROPE = (214, 190, 120)


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def text_mask(size):
    """The name, centred, as an 8-bit coverage mask."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    f = font("DejaVuSansCondensed-Bold.ttf", 17)
    left, top, right, bottom = draw.textbbox((0, 0), NAME, font=f)
    x = (size[0] - (right - left)) / 2 - left
    y = (size[1] - (bottom - top)) / 2 - top
    draw.text((x, y), NAME, font=f, fill=255)
    return mask


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def logo_frame(mask, glint_x):
    """One frame: green text lit white near glint_x, on black in a thin frame."""
    w, h = LOGO_SIZE
    colour = Image.new("RGB", LOGO_SIZE, BLACK)
    px = colour.load()
    for y in range(h):
        # Brighter at the top of the letters, deeper at their feet.
        base = mix(LIME, DEEP_GREEN, min(1.0, max(0.0, (y - 7) / 17)))
        for x in range(w):
            # A slanted band of light.
            d = abs((x - glint_x) + (y - h / 2) * 0.5)
            light = max(0.0, 1.0 - d / 7.0)
            px[x, y] = mix(base, (235, 255, 235), light * 0.9)
    image = Image.new("RGB", LOGO_SIZE, BLACK)
    # A dark green shadow lifts the letters off the black.
    image.paste(Image.new("RGB", LOGO_SIZE, SHADOW), (1, 1), mask)
    image.paste(colour, (0, 0), mask)
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, w - 1, h - 1), outline=FRAME)
    return image


def draw_logo(path):
    mask = text_mask(LOGO_SIZE)
    frames, durations = [], []
    # The glint crosses in 16 steps, then the name rests for two seconds.
    for step in range(16):
        frames.append(logo_frame(mask, -12 + step * 7.5))
        durations.append(60)
    frames.append(logo_frame(mask, -100))
    durations.append(2000)
    palette_frames = [f.convert("P", palette=Image.ADAPTIVE, colors=64) for f in frames]
    palette_frames[0].save(path, save_all=True, append_images=palette_frames[1:],
                           duration=durations, loop=0, optimize=False, disposal=1)


# The icon on a 1024 x 1024 canvas, as (kind, box, colour, outline width) with
# PIL's inclusive boxes; the PNGs and the SVG are drawn from this one list.
ICON_CANVAS = 1024
BEAM = (170, 200, 854, 330)
POST = (300, 200, 430, 850)
ICON_SHAPES = (
    ("rounded", (24, 24, 1000, 1000), (8, 24, 8), None),
    ("rounded-outline", (24, 24, 1000, 1000), (0, 170, 0), 40),
    # The letter: beam and post, lime over a darker edge.
    ("rect", tuple(v + 18 for v in BEAM), (0, 120, 0), None),
    ("rect", tuple(v + 18 for v in POST), (0, 120, 0), None),
    ("rect", BEAM, LIME, None),
    ("rect", POST, LIME, None),
    # Rope from the arm and an open noose.
    ("rect", (700, 330, 736, 560), ROPE, None),
    ("ellipse-outline", (628, 540, 808, 760), ROPE, 40),
)
ICON_RADIUS = 180


def draw_icon(size):
    image = Image.new("RGBA", (ICON_CANVAS, ICON_CANVAS), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for kind, box, colour, width in ICON_SHAPES:
        fill = colour + (255,)
        if kind == "rounded":
            draw.rounded_rectangle(box, radius=ICON_RADIUS, fill=fill)
        elif kind == "rounded-outline":
            draw.rounded_rectangle(box, radius=ICON_RADIUS, outline=fill, width=width)
        elif kind == "rect":
            draw.rectangle(box, fill=fill)
        else:
            draw.ellipse(box, outline=fill, width=width)
    return image.resize((size, size), Image.LANCZOS)


def icon_svg():
    """The same icon as SVG. PIL draws an outline inside its box, SVG centres a
    stroke on its path, hence the inset by half the width."""
    def hex_colour(c):
        return "#%02x%02x%02x" % c

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{ICON_CANVAS}" height="{ICON_CANVAS}" '
             f'viewBox="0 0 {ICON_CANVAS} {ICON_CANVAS}">']
    for kind, (x0, y0, x1, y1), colour, width in ICON_SHAPES:
        w, h = x1 - x0 + 1, y1 - y0 + 1
        c = hex_colour(colour)
        if kind == "rounded":
            lines.append(f'  <rect x="{x0}" y="{y0}" width="{w}" height="{h}" rx="{ICON_RADIUS}" fill="{c}"/>')
        elif kind == "rounded-outline":
            i = width / 2
            lines.append(f'  <rect x="{x0 + i:g}" y="{y0 + i:g}" width="{w - width:g}" height="{h - width:g}" '
                         f'rx="{ICON_RADIUS - i:g}" fill="none" stroke="{c}" stroke-width="{width}"/>')
        elif kind == "rect":
            lines.append(f'  <rect x="{x0}" y="{y0}" width="{w}" height="{h}" fill="{c}"/>')
        else:
            lines.append(f'  <ellipse cx="{x0 + w / 2:g}" cy="{y0 + h / 2:g}" rx="{(w - width) / 2:g}" '
                         f'ry="{(h - width) / 2:g}" fill="none" stroke="{c}" stroke-width="{width}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 64
    datadir = argv[1]
    icondir = os.path.join(datadir, "icons")
    os.makedirs(icondir, exist_ok=True)
    draw_logo(os.path.join(datadir, "logo.gif"))
    for size in ICON_SIZES:
        draw_icon(size).save(os.path.join(icondir, f"brinmor-{size}.png"), optimize=True)
    if len(argv) == 3:
        with open(argv[2], "w", encoding="utf-8") as svg:
            svg.write(icon_svg())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
