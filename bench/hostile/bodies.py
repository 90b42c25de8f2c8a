"""The hostile bodies the banner server sends, built on the fly.

Large bodies are generated piece by piece, never held whole in memory, so
that the server's own size does not disturb the figures of the machine.
"""

import struct

HOST = "127.0.0.1"
SITE = f"http://{HOST}/"

MB = 1000 * 1000
BIG_BODY = 256 * 1024 * 1024      # the "picture" that is only bytes
PADDED_SIZE = 100 * 1024 * 1024   # a small valid GIF grown by a comment
LIST_ENTRIES = 300_000            # the link list of about 21 MB
LYING_DECLARED = 64               # what the lying response announces
LYING_SENT = 8 * 1024 * 1024      # and what it sends


def _lzw_codes(pixels, min_code_size):
    """LZW codes that a GIF decoder reads back as the pixels, without compressing:
    a clear code before every pair keeps the code width at min_code_size + 1."""
    clear = 1 << min_code_size
    codes = []
    for i, p in enumerate(pixels):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(clear + 1)  # end of information
    return codes


def _pack(codes, width):
    out = bytearray()
    acc = nbits = 0
    for c in codes:
        acc |= c << nbits
        nbits += width
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def _sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def _image(x, y, w, h, pixels):
    """An image descriptor and its data, four colours (code size 2)."""
    return (b"," + struct.pack("<HHHHB", x, y, w, h, 0) + bytes([2])
            + _sub_blocks(_pack(_lzw_codes(pixels, 2), 3)))


PALETTE = bytes([0x10, 0x20, 0x80, 0xFF, 0xFF, 0xFF, 0xE0, 0x30, 0x30, 0xFF, 0xD0, 0x00])


def _header(w, h, colours=True):
    flags = 0x81 if colours else 0x00  # global table of 4 entries
    return b"GIF89a" + struct.pack("<HHBBB", w, h, flags, 0, 0) + (PALETTE if colours else b"")


def good_gif(w=88, h=31, shade=0):
    """A small ordinary banner: stripes in three colours."""
    pixels = [1 + (x // 8 + y // 8 + shade) % 3 for y in range(h) for x in range(w)]
    return _header(w, h) + _image(0, 0, w, h, pixels) + b";"


def bomb_gif():
    """35 bytes that declare a canvas of 5000 x 5000 and one pixel of picture."""
    body = (b"GIF89a" + struct.pack("<HHBBB", 5000, 5000, 0x80, 0, 0) + bytes([0, 0, 0, 255, 255, 255])
            + b"," + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + bytes([2]))
    data = _pack([4, 1, 5], 3)
    body += bytes([len(data)]) + data + b"\0;"
    assert len(body) == 35, len(body)
    return body


def frames_gif(size=1500, frames=300):
    """A canvas of size x size and frames one-pixel frames, 20 ms apart, looping."""
    out = bytearray(_header(size, size))
    out += b"!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for i in range(frames):
        out += b"!\xf9\x04" + struct.pack("<BHB", 0x04, 2, 0) + b"\0"  # keep the frame, 20 ms
        out += _image((i * 5) % size, (i * 7) % size, 1, 1, [1 + i % 3])
    out += b";"
    return bytes(out)


def padded_gif_parts(total=PADDED_SIZE):
    """A valid 88 x 31 GIF grown to total bytes by a comment before its picture:
    (length, generator of pieces)."""
    head = _header(88, 31)
    tail = good_gif()[len(head):]
    blocks = (total - len(head) - len(tail) - 3) // 256  # "!", 0xFE, and the comment's end
    length = len(head) + 2 + blocks * 256 + 1 + len(tail)

    def gen():
        yield head + b"!\xfe"
        piece = (b"\xff" + b"x" * 255) * 256
        n = blocks
        while n > 0:
            yield piece[:min(n, 256) * 256]
            n -= 256
        yield b"\0" + tail
    return length, gen


def zeros_parts(total=BIG_BODY):
    def gen():
        piece = bytes(1024 * 1024)
        n = total
        while n > 0:
            yield piece[:min(n, len(piece))]
            n -= len(piece)
    return total, gen


def banner_list(entries):
    """A link list: lines "picture URL|link#text" in section [banner], CRLF, Windows-1251."""
    lines = ["[banner]"] + [f"{url}|{SITE}#{text}" for url, text in entries]
    return ("\r\n".join(lines) + "\r\n").encode("cp1251")


def huge_list(entries=LIST_ENTRIES):
    """About 21 MB: entries pointing at distinct small pictures."""
    line = "http://{h}/p/{i:07d}.gif|http://{h}/#Баннер номер {i:07d}\r\n"
    return b"[banner]\r\n" + "".join(line.format(h=HOST, i=i) for i in range(entries)).encode("cp1251")
