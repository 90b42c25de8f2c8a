#!/usr/bin/python3
"""Draws the game's logo and window icon.

Usage: draw_logo.py DATADIR

Writes DATADIR/logo.gif, an animated 88 x 31 GIF with the name "Тарквиль" over
which a glint runs now and then, and DATADIR/icons/brinmor-<size>.png, a lime
letter "Т" that doubles as a gallows with a noose on its arm.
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


def draw_icon(size):
    big = 1024
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((24, 24, big - 24, big - 24), radius=180,
                           fill=(8, 24, 8, 255), outline=(0, 170, 0, 255), width=40)
    # The letter: beam and post, lime with a darker edge.
    beam = (170, 200, 854, 330)
    post = (300, 200, 430, 850)
    for box, fill in ((beam, (0, 120, 0, 255)), (post, (0, 120, 0, 255))):
        draw.rectangle((box[0] + 18, box[1] + 18, box[2] + 18, box[3] + 18), fill=fill)
    for box in (beam, post):
        draw.rectangle(box, fill=LIME + (255,))
    # Rope from the arm and an open noose.
    draw.rectangle((700, 330, 736, 560), fill=ROPE + (255,))
    draw.ellipse((628, 540, 808, 760), outline=ROPE + (255,), width=40)
    return image.resize((size, size), Image.LANCZOS)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 64
    datadir = argv[1]
    icondir = os.path.join(datadir, "icons")
    os.makedirs(icondir, exist_ok=True)
    draw_logo(os.path.join(datadir, "logo.gif"))
    for size in ICON_SIZES:
        draw_icon(size).save(os.path.join(icondir, f"brinmor-{size}.png"), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
