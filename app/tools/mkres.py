#!/usr/bin/env python3
"""Builds Tamro's icon, toolbar bitmaps and search animation from text pictures.

Usage: mkres.py <art-dir> <out-dir>

Every app/art/*.txt holds one output.  The format (see app/art/README.txt):

    # comment
    output NAME.ext KIND          KIND: toolbar, viewbutton, icon or animation
    legend                        starts afresh; then one line per pixel character:
      C R G B [ALPHA] [note...]   a colour (alpha 0..255, default opaque)
      C none [note...]            fully transparent (icons)
      C R G B ALPHA lens [note]   glass of the animation's magnifier
    picture NAME WxH              then exactly H rows of W characters
    fps N                         animation only
    zoom N/D                      animation only: lens magnification
    path                          animation only: then one "X Y" per frame

Only the Python standard library is used, so the build needs nothing else.
"""

import os
import struct
import sys
from fractions import Fraction
from pathlib import Path

# The classic 16-colour order; toolbar bitmaps index into exactly this table.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
FUCHSIA = (255, 0, 255)
# The view buttons go through system-colour mapping, which only knows these.
MAPPED_COLOURS = {(0, 0, 0), (128, 128, 128), (192, 192, 192),
                  (255, 255, 255), (255, 0, 0), FUCHSIA}

# Every picture the resource script refers to; a missing one is a build error here,
# not a confusing one in windres.
REQUIRED = {
    "Tamro.ico", "find.avi",
    "TB_ADD_FILE.bmp", "TB_ADD_FOLDER.bmp", "TB_REMOVE_FILE.bmp",
    "TB_REMOVE_FOLDER.bmp", "TB_DELETE.bmp",
    "TB_LIST_1.bmp", "TB_LIST_2.bmp", "TB_LIST_3.bmp", "TB_LIST_4.bmp",
}
KINDS = ("toolbar", "viewbutton", "icon", "animation")


class ArtError(Exception):
    pass


class Ink:
    """What one legend character paints."""

    def __init__(self, rgb, alpha=255, lens=False):
        self.rgb = rgb
        self.alpha = alpha
        self.lens = lens


class Picture:
    def __init__(self, name, width, height, rows, legend, where):
        self.name = name
        self.width = width
        self.height = height
        self.rows = rows
        self.legend = legend
        self.where = where

    def ink(self, x, y):
        return self.legend[self.rows[y][x]]


class Art:
    def __init__(self, path):
        self.path = path
        self.output = None
        self.kind = None
        self.legend = {}
        self.pictures = []
        self.fps = None
        self.zoom = None
        self.path_points = []

    def fail(self, line, message):
        raise ArtError(f"{self.path}:{line}: {message}")


def parse_size(text):
    w, sep, h = text.partition("x")
    if not sep or not w.isdigit() or not h.isdigit() or int(w) < 1 or int(h) < 1:
        raise ValueError(text)
    return int(w), int(h)


def parse_art(path):
    art = Art(path)
    lines = path.read_text(encoding="utf-8").splitlines()
    mode = None
    i = 0
    while i < len(lines):
        lineno = i + 1
        raw = lines[i]
        i += 1
        text = raw.strip()
        if not text or text.startswith("#"):
            continue
        words = text.split()
        head = words[0]
        if head == "output" and len(words) == 3:
            if words[2] not in KINDS:
                art.fail(lineno, f"unknown kind '{words[2]}'")
            art.output, art.kind = words[1], words[2]
            mode = None
        elif head == "legend" and len(words) == 1:
            # Each legend stands alone, so a picture's keys are all in view above it.
            art.legend = {}
            mode = "legend"
        elif head == "path" and len(words) == 1:
            mode = "path"
        elif head == "fps" and len(words) == 2 and words[1].isdigit():
            art.fps = int(words[1])
            mode = None
        elif head == "zoom" and len(words) == 2:
            try:
                art.zoom = Fraction(words[1])
            except ValueError:
                art.fail(lineno, f"bad zoom '{words[1]}'")
            if art.zoom < 1:
                art.fail(lineno, "zoom below 1 would shrink the view")
            mode = None
        elif head == "picture" and len(words) == 3:
            try:
                width, height = parse_size(words[2])
            except ValueError:
                art.fail(lineno, f"bad size '{words[2]}', expected WxH")
            rows = []
            while len(rows) < height:
                if i >= len(lines):
                    art.fail(lineno, f"picture '{words[1]}' ends after {len(rows)} rows")
                row = lines[i].strip()
                i += 1
                if len(row) != width:
                    art.fail(i, f"row is {len(row)} pixels wide, picture is {width}")
                for ch in row:
                    if ch not in art.legend:
                        art.fail(i, f"'{ch}' is not in the legend")
                rows.append(row)
            art.pictures.append(Picture(words[1], width, height, rows,
                                        dict(art.legend), f"{path}:{lineno}"))
            mode = None
        elif mode == "legend":
            parse_legend_line(art, lineno, words)
        elif mode == "path":
            if len(words) != 2 or not all(w.lstrip("-").isdigit() for w in words):
                art.fail(lineno, "path points are 'X Y'")
            art.path_points.append((int(words[0]), int(words[1])))
        else:
            art.fail(lineno, f"cannot read '{text}'")
    if art.output is None:
        art.fail(1, "no 'output NAME KIND' line")
    if not art.pictures:
        art.fail(1, "no picture")
    return art


def parse_legend_line(art, lineno, words):
    ch = words[0]
    if len(ch) != 1:
        art.fail(lineno, f"legend key '{ch}' must be one character")
    if ch in art.legend:
        art.fail(lineno, f"'{ch}' is already in the legend")
    if len(words) >= 2 and words[1] == "none":
        art.legend[ch] = Ink((0, 0, 0), 0)
        return
    numbers = []
    for w in words[1:]:
        if not w.isdigit():
            break
        numbers.append(int(w))
    rest = words[1 + len(numbers):]
    if len(numbers) not in (3, 4) or any(n > 255 for n in numbers):
        art.fail(lineno, "legend colours are 'C R G B [ALPHA]', each 0..255")
    alpha = numbers[3] if len(numbers) == 4 else 255
    art.legend[ch] = Ink(tuple(numbers[:3]), alpha, lens=bool(rest) and rest[0] == "lens")


# ---------------------------------------------------------------- bitmaps

def dib_rows(width, height, bits, row_bytes):
    """Bottom-up rows, each padded to the DWORD boundary DIBs require."""
    stride = (width * bits + 31) // 32 * 4
    out = bytearray()
    for y in reversed(range(height)):
        row = row_bytes(y)
        out += row + bytes(stride - len(row))
    return bytes(out)


def info_header(width, height, bits, image_size, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0,
                       image_size, 2835, 2835, colours, 0)


def pack_nibbles(indexes):
    if len(indexes) % 2:
        indexes = indexes + [0]
    return bytes((indexes[k] << 4) | indexes[k + 1] for k in range(0, len(indexes), 2))


def build_toolbar(art):
    if len(art.pictures) != 1:
        art.fail(1, "a toolbar bitmap holds one picture")
    pic = art.pictures[0]
    allowed = MAPPED_COLOURS if art.kind == "viewbutton" else set(VGA16)
    for ch, ink in pic.legend.items():
        if ink.alpha != 255 or ink.lens:
            raise ArtError(f"{pic.where}: '{ch}' is not a plain colour")
        if ink.rgb not in allowed:
            what = "mapped system" if art.kind == "viewbutton" else "16-colour palette"
            raise ArtError(f"{pic.where}: '{ch}' {ink.rgb} is not a {what} colour")
    index = {rgb: k for k, rgb in enumerate(VGA16)}

    def row(y):
        return pack_nibbles([index[pic.ink(x, y).rgb] for x in range(pic.width)])

    bits = dib_rows(pic.width, pic.height, 4, row)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in VGA16)
    offset = 14 + 40 + len(palette)
    return (struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
            + info_header(pic.width, pic.height, 4, len(bits), 16) + palette + bits)


# ---------------------------------------------------------------- icon

def build_icon(art):
    entries = []
    for pic in art.pictures:
        if pic.width != pic.height or pic.width > 256:
            raise ArtError(f"{pic.where}: icon pictures are square, at most 256")
        for ch, ink in pic.legend.items():
            if ink.lens:
                raise ArtError(f"{pic.where}: '{ch}': icons have no lens")

        def colour_row(y, pic=pic):
            out = bytearray()
            for x in range(pic.width):
                ink = pic.ink(x, y)
                r, g, b = ink.rgb if ink.alpha else (0, 0, 0)
                out += bytes((b, g, r, ink.alpha))
            return bytes(out)

        def mask_row(y, pic=pic):
            # Set bits let the background through where the pixel has no colour at all.
            bits = [1 if pic.ink(x, y).alpha == 0 else 0 for x in range(pic.width)]
            bits += [0] * (-len(bits) % 8)
            return bytes(int("".join(map(str, bits[k:k + 8])), 2)
                         for k in range(0, len(bits), 8))

        xor = dib_rows(pic.width, pic.height, 32, colour_row)
        mask = dib_rows(pic.width, pic.height, 1, mask_row)
        image = info_header(pic.width, pic.height * 2, 32, len(xor) + len(mask), 0) + xor + mask
        entries.append((pic.width, image))
    if len({size for size, _ in entries}) != len(entries):
        art.fail(1, "two icon pictures of the same size")
    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for size, image in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for _, image in entries:
        out += image
    return bytes(out)


# ---------------------------------------------------------------- animation

def blend(top, under, alpha):
    return tuple((t * alpha + u * (255 - alpha) + 127) // 255 for t, u in zip(top, under))


def render_frames(art):
    pics = {p.name: p for p in art.pictures}
    if set(pics) != {"scene", "glass"}:
        art.fail(1, "an animation has a 'scene' and a 'glass' picture")
    if not art.fps or not art.path_points:
        art.fail(1, "an animation needs 'fps' and a 'path'")
    scene, glass = pics["scene"], pics["glass"]
    zoom = art.zoom or Fraction(1)
    if any(scene.ink(x, y).alpha != 255 for y in range(scene.height) for x in range(scene.width)):
        raise ArtError(f"{scene.where}: the scene must be opaque")
    lens = [(x, y) for y in range(glass.height) for x in range(glass.width) if glass.ink(x, y).lens]
    if lens:
        # Magnify about the middle of the glass so the view under it stays put.
        cx = Fraction(sum(x for x, _ in lens), len(lens))
        cy = Fraction(sum(y for _, y in lens), len(lens))
    backdrop = scene.ink(0, 0).rgb
    frames = []
    for n, (px, py) in enumerate(art.path_points):
        frame = [[scene.ink(x, y).rgb for x in range(scene.width)] for y in range(scene.height)]
        for gy in range(glass.height):
            for gx in range(glass.width):
                ink = glass.ink(gx, gy)
                x, y = px + gx, py + gy
                if ink.alpha == 0 or not (0 <= x < scene.width and 0 <= y < scene.height):
                    continue
                under = frame[y][x]
                if ink.lens:
                    sx = int(px + cx + (gx - cx) / zoom + Fraction(1, 2))
                    sy = int(py + cy + (gy - cy) / zoom + Fraction(1, 2))
                    sx = min(max(sx, 0), scene.width - 1)
                    sy = min(max(sy, 0), scene.height - 1)
                    under = scene.ink(sx, sy).rgb
                frame[y][x] = blend(ink.rgb, under, ink.alpha)
        # The control keys transparency off a corner pixel; keep all four plain backdrop.
        for x, y in ((0, 0), (scene.width - 1, 0), (0, scene.height - 1),
                     (scene.width - 1, scene.height - 1)):
            if frame[y][x] != backdrop:
                raise ArtError(f"{art.path}: frame {n}: the glass covers corner ({x},{y})")
        frames.append(frame)
    return scene.width, scene.height, backdrop, frames


def fourcc(text):
    return text.encode("ascii")


def chunk(ck, data):
    return fourcc(ck) + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def riff_list(kind, ck, body):
    return fourcc(kind) + struct.pack("<I", 4 + len(body)) + fourcc(ck) + body


def build_animation(art):
    width, height, backdrop, frames = render_frames(art)
    colours = [backdrop]
    seen = {backdrop: 0}
    for frame in frames:
        for row in frame:
            for rgb in row:
                if rgb not in seen:
                    seen[rgb] = len(colours)
                    colours.append(rgb)
    if len(colours) > 256:
        art.fail(1, f"the frames use {len(colours)} colours, 8-bit frames hold 256")
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    palette += bytes(4 * (256 - len(colours)))
    images = [dib_rows(width, height, 8, lambda y, f=f: bytes(seen[rgb] for rgb in f[y]))
              for f in frames]
    frame_size = len(images[0])
    usec = round(1_000_000 / art.fps)
    AVIF_HASINDEX = 0x10
    avih = struct.pack("<IIIIIIIIII4I", usec, frame_size * art.fps, 0, AVIF_HASINDEX,
                       len(images), 0, 1, frame_size, width, height, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", fourcc("vids"), fourcc("DIB "), 0, 0, 0, 0,
                       1, art.fps, 0, len(images), frame_size, 0xFFFFFFFF, 0,
                       0, 0, width, height)
    strf = info_header(width, height, 8, frame_size, 256) + palette
    hdrl = riff_list("LIST", "hdrl",
                     chunk("avih", avih) + riff_list("LIST", "strl",
                                                     chunk("strh", strh) + chunk("strf", strf)))
    movi_body = bytearray()
    index = bytearray()
    AVIIF_KEYFRAME = 0x10
    for image in images:
        # Offsets count from the 'movi' tag, the usual reading of idx1.
        index += struct.pack("<4sIII", fourcc("00db"), AVIIF_KEYFRAME, 4 + len(movi_body), len(image))
        movi_body += chunk("00db", image)
    body = hdrl + riff_list("LIST", "movi", bytes(movi_body)) + chunk("idx1", bytes(index))
    return riff_list("RIFF", "AVI ", body)


# ---------------------------------------------------------------- main

BUILDERS = {"toolbar": build_toolbar, "viewbutton": build_toolbar,
            "icon": build_icon, "animation": build_animation}


def write_if_changed(path, data):
    # Untouched outputs keep their times, so windres reruns only when a picture changed.
    if path.exists() and path.read_bytes() == data:
        return
    tmp = path.with_name(path.name + ".tmp")
    tmp.write_bytes(data)
    os.replace(tmp, path)


def main(argv):
    if len(argv) != 3:
        print("usage: mkres.py <art-dir> <out-dir>", file=sys.stderr)
        return 2
    art_dir, out_dir = Path(argv[1]), Path(argv[2])
    try:
        made = {}
        for path in sorted(art_dir.glob("*.txt")):
            if path.name == "README.txt":
                continue
            art = parse_art(path)
            if art.output in made:
                art.fail(1, f"{art.output} is also made by {made[art.output][0]}")
            made[art.output] = (path, BUILDERS[art.kind](art))
        missing = REQUIRED - made.keys()
        if missing:
            raise ArtError(f"{art_dir}: no picture for {', '.join(sorted(missing))}")
    except (ArtError, OSError) as err:
        print(f"mkres: {err}", file=sys.stderr)
        return 1
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, (_, data) in made.items():
        write_if_changed(out_dir / name, data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
