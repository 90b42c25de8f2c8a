#!/usr/bin/python3
"""Draws the twelve hangman stages as 166 x 368 JPEG files.

Usage: draw_hangman.py OUTDIR [--png]

Stage n shows the first n elements: scaffold, post, beam, brace, rope, head,
body, left arm, right arm, left leg, right leg; stage 12 opens the trapdoor and
the man hangs. Everything is drawn at four times the size and scaled down, so
the lines come out smooth. Needs python3-pil (run with Debian's /usr/bin/python3).
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

WIDTH, HEIGHT = 166, 368
SCALE = 4
STAGES = 12

# The game draws lime text on black; warm wood and a pale green figure sit well
# beside it without competing with the letters.
BLACK = (0, 0, 0)
WOOD = (150, 96, 48)
WOOD_LIGHT = (196, 138, 78)
WOOD_DARK = (92, 56, 26)
ROPE = (214, 190, 120)
ROPE_DARK = (150, 128, 70)
SKIN = (236, 214, 178)
SKIN_DARK = (176, 150, 116)
SHIRT = (70, 190, 60)
SHIRT_DARK = (36, 120, 34)
TROUSERS = (70, 86, 120)
TROUSERS_DARK = (44, 54, 82)
SHOE = (60, 40, 28)
GRASS = (30, 110, 30)
GRASS_DARK = (16, 64, 18)
MOON = (46, 58, 40)
FACE_LINE = (40, 30, 24)


def s(value):
    """Picture pixels to canvas pixels."""
    return round(value * SCALE)


def pts(*coords):
    return [s(c) for c in coords]


class Canvas:
    def __init__(self):
        self.image = Image.new("RGB", (s(WIDTH), s(HEIGHT)), BLACK)
        self.draw = ImageDraw.Draw(self.image)

    def line(self, xy, colour, width):
        self.draw.line(pts(*xy), fill=colour, width=s(width))
        # Round the ends so thick limbs and ropes do not look cut off.
        r = width / 2
        for x, y in (xy[0:2], xy[-2:]):
            self.draw.ellipse(pts(x - r, y - r, x + r, y + r), fill=colour)

    def rect(self, box, colour, outline=None):
        self.draw.rectangle(pts(*box), fill=colour, outline=outline,
                            width=s(1) if outline else 0)

    def polygon(self, xy, colour, outline=None):
        self.draw.polygon(pts(*xy), fill=colour, outline=outline)

    def ellipse(self, box, colour, outline=None, width=1):
        self.draw.ellipse(pts(*box), fill=colour, outline=outline,
                          width=s(width) if outline else 0)

    def finish(self):
        return self.image.resize((WIDTH, HEIGHT), Image.LANCZOS)


# Geometry of the scene, in picture pixels.
FLOOR_Y = 300          # top of the scaffold's planks
GROUND_Y = 346
POST_X = 34
BEAM_Y = 22
ROPE_X = 112
TRAP = (90, 134)       # trapdoor span on the platform


def beam(c, x0, y0, x1, y1, width):
    """A wooden beam along a line, with a lit edge and a dark edge."""
    c.line((x0, y0, x1, y1), WOOD_DARK, width)
    c.line((x0, y0, x1, y1), WOOD, width - 2)
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ox, oy = -dy / n * (width / 2 - 2.2), dx / n * (width / 2 - 2.2)
    c.line((x0 + ox, y0 + oy, x1 + ox, y1 + oy), WOOD_LIGHT, 1.2)


def draw_backdrop(c):
    # A faint moon keeps the night scene from looking empty; it stays dark
    # enough to leave the picture's edges black.
    c.ellipse((118, 52, 150, 84), MOON)
    c.ellipse((126, 48, 156, 80), BLACK)


def draw_scaffold(c, trap_open):
    # Ground: a low grassy mound.
    c.ellipse((-30, GROUND_Y - 10, WIDTH + 30, GROUND_Y + 40), GRASS_DARK)
    c.ellipse((-20, GROUND_Y - 6, WIDTH + 20, GROUND_Y + 36), GRASS)
    for x in range(4, WIDTH, 9):
        c.line((x, GROUND_Y - 2, x + 2, GROUND_Y - 8 - (x * 7) % 5), GRASS, 1.4)
    # Legs of the platform.
    for x in (14, 78, 146):
        c.rect((x, FLOOR_Y + 6, x + 7, GROUND_Y + 2), WOOD_DARK)
        c.rect((x + 1, FLOOR_Y + 6, x + 5, GROUND_Y + 2), WOOD)
    c.line((20, FLOOR_Y + 12, 80, GROUND_Y - 4), WOOD_DARK, 3)
    c.line((84, GROUND_Y - 4, 148, FLOOR_Y + 12), WOOD_DARK, 3)
    # Planks, left of the trap and right of it.
    for x0, x1 in ((8, TRAP[0]), (TRAP[1], 158)):
        c.rect((x0, FLOOR_Y, x1, FLOOR_Y + 7), WOOD, outline=WOOD_DARK)
        c.line((x0 + 1, FLOOR_Y + 1.2, x1 - 1, FLOOR_Y + 1.2), WOOD_LIGHT, 1)
    if trap_open:
        # The door hangs from its hinge on the left edge of the opening.
        c.polygon((TRAP[0], FLOOR_Y, TRAP[0] + 7, FLOOR_Y,
                   TRAP[0] + 4, FLOOR_Y + 44, TRAP[0] - 3, FLOOR_Y + 43), WOOD_DARK)
        c.polygon((TRAP[0] + 1, FLOOR_Y + 1, TRAP[0] + 5, FLOOR_Y + 1,
                   TRAP[0] + 2, FLOOR_Y + 42, TRAP[0] - 1, FLOOR_Y + 41), WOOD)
    else:
        c.rect((TRAP[0], FLOOR_Y, TRAP[1], FLOOR_Y + 7), WOOD_DARK, outline=WOOD_DARK)
        c.rect((TRAP[0] + 1, FLOOR_Y + 1, TRAP[1] - 1, FLOOR_Y + 6), WOOD)
        c.line((TRAP[0] + 2, FLOOR_Y + 1.2, TRAP[1] - 2, FLOOR_Y + 1.2), WOOD_LIGHT, 1)
    # Hinge.
    c.rect((TRAP[0] - 3, FLOOR_Y + 2, TRAP[0] + 2, FLOOR_Y + 5), (70, 70, 70))


def draw_post(c):
    beam(c, POST_X, FLOOR_Y, POST_X, BEAM_Y - 4, 11)


def draw_crossbeam(c):
    beam(c, POST_X - 10, BEAM_Y, ROPE_X + 18, BEAM_Y, 10)
    # Iron ring the rope hangs from.
    c.ellipse((ROPE_X - 4, BEAM_Y + 3, ROPE_X + 4, BEAM_Y + 11), None, (120, 120, 120), 1.6)


def draw_brace(c):
    beam(c, POST_X + 2, BEAM_Y + 52, POST_X + 50, BEAM_Y + 2, 7)


def draw_rope(c, f, with_man):
    """Rope from the ring down to the man's neck; the head hides the knot."""
    nx, ny = f.neck
    top = BEAM_Y + 9
    c.line((ROPE_X, top, nx, ny - 10), ROPE_DARK, 3.4)
    c.line((ROPE_X - 0.5, top, nx - 0.5, ny - 10), ROPE, 2.2)
    for i in range(4):
        y = ny - 28 + i * 3.2
        c.ellipse((nx - 4.5, y, nx + 4.5, y + 4), ROPE, ROPE_DARK, 0.8)
    if not with_man:
        # The empty loop hangs open where the neck will be.
        for colour, w in ((ROPE_DARK, 3.4), (ROPE, 2)):
            c.ellipse((nx - 10, ny - 16, nx + 10, ny + 10), None, colour, w)


def draw_noose_on_neck(c, f):
    x, y = f.neck
    for colour, w in ((ROPE_DARK, 3.6), (ROPE, 2.2)):
        c.ellipse((x - 7, y - 3, x + 7, y + 3), None, colour, w)


class Figure:
    """Where the man's parts are; hanging moves him down and tilts the head."""

    def __init__(self, hanged):
        self.hanged = hanged
        drop = 30 if hanged else 0
        self.head = (ROPE_X + (7 if hanged else 0), 128 + drop, 15)
        self.neck = (ROPE_X, 149 + drop)
        self.hip = (ROPE_X, 214 + drop)
        self.shoulder_y = 158 + drop
        if hanged:
            # Limp: arms straight down, legs hanging through the trapdoor.
            self.hands = ((ROPE_X - 22, 214 + drop), (ROPE_X + 22, 214 + drop))
            self.feet = ((ROPE_X - 8, FLOOR_Y + 24), (ROPE_X + 9, FLOOR_Y + 25))
            self.knees = ((ROPE_X - 9, 262 + drop), (ROPE_X + 9, 262 + drop))
        else:
            self.hands = ((ROPE_X - 34, 206), (ROPE_X + 34, 206))
            self.feet = ((ROPE_X - 22, FLOOR_Y - 4), (ROPE_X + 22, FLOOR_Y - 4))
            self.knees = ((ROPE_X - 14, 258), (ROPE_X + 14, 258))


def draw_head(c, f):
    x, y, r = f.head
    c.rect((f.neck[0] - 4, y + r - 4, f.neck[0] + 4, f.neck[1] + 3), SKIN_DARK)
    c.ellipse((x - r, y - r, x + r, y + r), SKIN, SKIN_DARK, 1.4)
    # Hair.
    c.draw.chord(pts(x - r, y - r, x + r, y + r), 195, 345, fill=(86, 60, 30))
    if f.hanged:
        for ex in (x - 6, x + 5):
            c.line((ex - 3, y - 3, ex + 3, y + 3), FACE_LINE, 1.6)
            c.line((ex - 3, y + 3, ex + 3, y - 3), FACE_LINE, 1.6)
        c.line((x - 5, y + 8, x + 5, y + 8), FACE_LINE, 1.6)
        c.ellipse((x + 1, y + 7, x + 6, y + 13), (200, 70, 80))
    else:
        # Worried eyes and brows, mouth turned down.
        for ex in (x - 6, x + 6):
            c.ellipse((ex - 2.6, y - 3, ex + 2.6, y + 2.6), (255, 255, 255))
            c.ellipse((ex - 1.3, y - 1.2, ex + 1.3, y + 1.6), FACE_LINE)
        c.line((x - 9, y - 5, x - 3, y - 8), FACE_LINE, 1.3)
        c.line((x + 3, y - 8, x + 9, y - 5), FACE_LINE, 1.3)
        c.draw.arc(pts(x - 5, y + 5, x + 5, y + 13), 200, 340, fill=FACE_LINE, width=s(1.4))


def draw_body(c, f):
    x = f.neck[0]
    top, bottom = f.neck[1], f.hip[1]
    c.polygon((x - 12, top + 4, x + 12, top + 4, x + 14, bottom, x - 14, bottom), SHIRT_DARK)
    c.polygon((x - 11, top + 5, x + 11, top + 5, x + 12, bottom - 1, x - 12, bottom - 1), SHIRT)
    c.line((x, top + 8, x, bottom - 4), SHIRT_DARK, 1)
    for i in range(4):
        c.ellipse((x - 1.3, top + 14 + i * 13, x + 1.3, top + 16.6 + i * 13), SHIRT_DARK)
    c.rect((x - 14, bottom - 5, x + 14, bottom), (50, 36, 24))


def draw_arm(c, f, side):
    x = f.neck[0] + side * 11
    hx, hy = f.hands[0 if side < 0 else 1]
    ex, ey = (x + hx) / 2 + side * (2 if f.hanged else 6), (f.shoulder_y + hy) / 2 - (0 if f.hanged else 4)
    for colour, w in ((SHIRT_DARK, 9), (SHIRT, 7)):
        c.line((x, f.shoulder_y, ex, ey), colour, w)
        c.line((ex, ey, hx, hy), colour, w)
    c.ellipse((hx - 4, hy - 4, hx + 4, hy + 4), SKIN, SKIN_DARK, 1)


def draw_leg(c, f, side):
    i = 0 if side < 0 else 1
    x, y = f.hip[0] + side * 7, f.hip[1] - 2
    kx, ky = f.knees[i]
    fx, fy = f.feet[i]
    for colour, w in ((TROUSERS_DARK, 11), (TROUSERS, 9)):
        c.line((x, y, kx, ky), colour, w)
        c.line((kx, ky, fx, fy), colour, w)
    if f.hanged:
        # Toes point down.
        c.ellipse((fx - 4, fy - 2, fx + 4, fy + 10), SHOE)
    else:
        c.ellipse((fx - 6 + side * 4, fy - 3, fx + 6 + side * 4, fy + 4), SHOE)


def draw_stage(stage):
    hanged = stage >= STAGES
    c = Canvas()
    draw_backdrop(c)
    f = Figure(hanged)
    steps = [
        lambda: draw_scaffold(c, hanged),
        lambda: draw_post(c),
        lambda: draw_crossbeam(c),
        lambda: draw_brace(c),
        lambda: draw_rope(c, f, stage > 5),
        # The legs go behind the shirt, so the body is drawn after them below.
        lambda: draw_head(c, f),
        lambda: draw_body(c, f),
        lambda: draw_arm(c, f, -1),
        lambda: draw_arm(c, f, +1),
        lambda: draw_leg(c, f, -1),
        lambda: draw_leg(c, f, +1),
    ]
    shown = min(stage, len(steps))
    order = list(range(shown))
    # Legs first, then body and arms over them, so the shirt covers the hips.
    legs = [i for i in order if i >= 9]
    order = [i for i in order if i < 6] + legs + [i for i in order if 6 <= i < 9]
    for i in order:
        steps[i]()
    if stage > 5:
        draw_noose_on_neck(c, f)
    image = c.finish().filter(ImageFilter.UnsharpMask(radius=1, percent=40, threshold=2))
    fade_ground(image)
    return image


def fade_ground(image):
    """Lets the grass die away at the right edge, where the window goes on black."""
    px = image.load()
    start = WIDTH - 26
    for y in range(GROUND_Y - 18, HEIGHT):
        for x in range(start, WIDTH):
            k = 1.0 - (x - start) / (WIDTH - start - 1)
            r, g, b = px[x, y]
            if g > r + 20:  # grass only; the scaffold's wood stays as drawn
                px[x, y] = (round(r * k), round(g * k), round(b * k))


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 64
    outdir = argv[1]
    png = "--png" in argv[2:]
    os.makedirs(outdir, exist_ok=True)
    for stage in range(1, STAGES + 1):
        image = draw_stage(stage)
        image.save(os.path.join(outdir, f"stage{stage:02d}.jpg"), "JPEG",
                   quality=92, optimize=True, progressive=False)
        if png:
            image.save(os.path.join(outdir, f"stage{stage:02d}.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
