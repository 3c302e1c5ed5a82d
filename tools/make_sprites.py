#!/usr/bin/env python3
"""Draws the editor's pixel art and writes it as PNG files under sprites/,
and the program's icon, the portal of the level art, enlarged by whole
multiples: PNG files for the desktops' icon themes under desktop/icons/ and
a Windows icon file, desktop/gorvane-editor.ico.

Each picture is a grid of characters; each character is one pixel, looked up
in the palette below ('.' is transparent). Run from anywhere:
    python3 tools/make_sprites.py
Only the standard library is used, so the art can be changed on any machine.
"""
import os
import struct
import zlib

PALETTE = {
    '.': (0, 0, 0, 0),
    'k': (20, 16, 24, 255),      # outline
    'd': (58, 54, 66, 255),      # floor, dark
    'f': (82, 78, 92, 255),      # floor
    'g': (104, 100, 116, 255),   # floor, light
    'm': (96, 44, 36, 255),      # mortar
    'b': (150, 70, 52, 255),     # brick
    'B': (186, 102, 74, 255),    # brick, lit edge
    'w': (30, 70, 150, 255),     # water, deep
    'W': (60, 120, 210, 255),    # water
    'c': (170, 220, 255, 255),   # water crest, card face highlight
    'p': (90, 40, 150, 255),     # portal, outer
    'P': (150, 80, 220, 255),    # portal
    'q': (225, 190, 255, 255),   # portal core
    's': (200, 204, 214, 255),   # steel
    'S': (240, 242, 248, 255),   # steel tip
    'r': (110, 30, 30, 255),     # blood-dark base of spikes
    'u': (40, 90, 200, 255),     # card blue
    'y': (250, 205, 40, 255),    # gold
    'Y': (255, 240, 150, 255),   # gold, light
    'o': (190, 120, 20, 255),    # gold, dark / beak
    'e': (255, 255, 255, 255),   # white
    'n': (150, 105, 60, 255),    # griffin fur
    'N': (200, 160, 100, 255),   # griffin fur, light
    'h': (235, 230, 215, 255),   # griffin head feathers
    'G': (70, 160, 60, 255),     # goblin skin
    'j': (40, 110, 40, 255),     # goblin skin, dark
    'l': (120, 80, 50, 255),     # leather
    'R': (220, 40, 40, 255),     # red eye / dragon
    'x': (150, 20, 30, 255),     # dragon, dark
    'F': (255, 150, 40, 255),    # fire / dragon belly
    't': (40, 150, 140, 255),    # hydra
    'T': (90, 200, 180, 255),    # hydra, light
    'v': (20, 90, 90, 255),      # hydra, dark
}

# Frame 0: stone floor, the base of most cells.
FLOOR = """
dfffffffdfffffff
fggggggfdggggggf
fgffffgfdgfffffg
fgffffgfdgfffffg
fffffffddfffffff
ddddddddddddddd d
ffffdfffffffdfff
ggggdggggggfdggg
fffgdfffffgfdfff
fffgdfffffgfdfff
ffffdfffffffdfff
dddddddddddddddd
fffffffdffffffff
gggggggdgggggggf
ffffffgdffffffgf
ffffffgdffffffgf
"""

# Frame 1: brick wall.
WALL = """
mmmmmmmmmmmmmmmm
BBBBBBBmBBBBBBBm
bbbbbbbmbbbbbbbm
bbbbbbbmbbbbbbbm
mmmmmmmmmmmmmmmm
BBBmBBBBBBBmBBBB
bbbmbbbbbbbmbbbb
bbbmbbbbbbbmbbbb
mmmmmmmmmmmmmmmm
BBBBBBBmBBBBBBBm
bbbbbbbmbbbbbbbm
bbbbbbbmbbbbbbbm
mmmmmmmmmmmmmmmm
BBBmBBBBBBBmBBBB
bbbmbbbbbbbmbbbb
bbbmbbbbbbbmbbbb
"""

# Frame 2: water.
WATER = """
wwwwwwwwwwwwwwww
wwWWwwwwwwWWwwww
wWccWwwwwWccWwww
Wcwwcwwwwcwwcwww
wwwwwWWwwwwwwWWw
wwwwWccWwwwwWccW
wwwWcwwcWwwWcwwc
wwwwwwwwwwwwwwww
wwWWwwwwwwWWwwww
wWccWwwwwWccWwww
Wcwwcwwwwcwwcwww
wwwwwWWwwwwwwWWw
wwwwWccWwwwwWccW
wwwWcwwcWwwWcwwc
wwwwwwwwwwwwwwww
wwwwwwwwwwwwwwww
"""

# Frame 3: portal, the level's exit; also the editor's fixed marker.
PORTAL = """
dfffffffdfffffff
fgggggpppppggggf
fgffpPPPPPPPpffg
fgfpPPqqqqqPPpfg
ffpPPqqeeeqqPPpf
ddpPqqeqqqeqqPpd
ffpPqeqPPPqeqPpf
ggpPqeqPkPqeqPpg
ffpPqeqPPPqeqPpf
ffpPqqeqqqeqqPpf
ffpPPqqeeeqqPPpf
ddfpPPqqqqqPPpdd
fffdpPPPPPPPpfff
gggggdpppppdgggf
ffffffgdffffffgf
ffffffgdffffffgf
"""

# Frame 4: spike trap.
SPIKES = """
dfffffffdfffffff
fggggggfdggggggf
fgSfffgSdgfSffSg
fgsfffgsdgfsffsg
fsssffssdfsssfss
ddsdddsddddsddsd
frrrfrrrfrrrfrrr
ggSgdggggSgfdgSg
ffsgdfffSsSfdfsf
fsssdffsssssdsss
ffsfdfffsssfdfsf
ddsdddddrsrddddd
frrrfffdfrfdffff
gggggggdgggggggf
ffffffgdffffffgf
ffffffgdffffffgf
"""

# The card icons, 8 x 8, drawn centred on a floor cell.
CARD = """
.kkkkkk.
kceeeeck
keuuuuek
keueeuek
keuuuuek
keueeuek
kceeeeck
.kkkkkk.
"""

RARE_CARD = """
.kkkkkk.
kYyyyyYk
kyyYYyyk
kyYooYyk
kyYooYyk
kyyYYyyk
kYyyyyYk
.kkkkkk.
"""

GRIFFIN = """
................
...kk.....kkk...
..kNNk...khhhk..
.kNnnNk.khehhok.
.kNnnnNkkhhhhook
..kNnnnNkhhhkkk.
...kNnnnkhhk....
..kNNNNnnnhk....
.kNnnnnnnnnk....
.knnnnnnnnnnk...
..knnnnnnnnnk...
..knnkkknnnk....
..kook..kook....
.kook....kook...
.kkk......kkk...
................
"""

GOBLIN = """
................
......kkkk......
kk...kGGGGk...kk
kGk.kGGGGGGk.kGk
.kGkGGGGGGGGkGk.
..kGGRkGGkRGGk..
...kGGGGGGGGk...
...kGeGjjGeGk...
....kGGeeGGk....
...kllllllllk...
..kGkllllllkGk..
..kGkllyyllkGk..
...kkllllllkk...
....kjjkkjjk....
....kjjk.kjjk...
....kkk...kkk...
"""

HYDRA = """
................
.kkk...kkk...kkk
kTTek.kTTek.kTTe
kttTk.kttTk.kttT
.kttk..kttk.kttk
.kttk..kttk.kttk
..kttk.kttk.ktk.
...kttkkttkkttk.
....kttttttttk..
...kttTTTTTTttk.
..kttTTvvvvTTttk
..kttTvvvvvvTttk
..kttTTvvvvTTttk
...kttttttttttk.
....kvvk..kvvk..
....kkk....kkk..
"""

DRAGON = """
................
.kk..........kk.
kxRk..kkkk..kRxk
kxRRkkRRRRkkRRxk
.kxRRRRRRRRRRxk.
..kxRReRRRRxxk..
...kRRRRRRRRk...
..kRRkFFFFkRRk..
.kRRkFFFFFFkRRk.
.kRkFFFFFFFFkRk.
.kk.kFFFFFFk.kk.
....kRRFFRRkkk..
...kRRkkkkRRkFk.
...kRk....kRkk..
..kxxk....kxxk..
..kkk......kkk..
"""


def grid(text):
    """Turns a picture into rows of pixels, checking its shape."""
    rows = [line.replace(' ', '') for line in text.strip('\n').split('\n')]
    width = len(rows[0])
    for row in rows:
        if len(row) != width:
            raise ValueError('ragged picture row: %r' % row)
    return rows


def side_by_side(*pictures):
    """Joins pictures of equal height left to right."""
    parts = [grid(picture) for picture in pictures]
    return [''.join(part[row] for part in parts) for row in range(len(parts[0]))]


def enlarged(rows, scale):
    """The picture with each pixel a solid square of scale x scale pixels."""
    return [''.join(ch * scale for ch in row) for row in rows for _ in range(scale)]


def png_bytes(rows):
    """8-bit RGBA pixels as the bytes of a PNG file."""
    height, width = len(rows), len(rows[0])
    raw = b''.join(b'\x00' + b''.join(bytes(PALETTE[ch]) for ch in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9))
    png += chunk(b'IEND', b'')
    return png


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as out:
        out.write(data)


def write_png(path, rows):
    """Writes 8-bit RGBA pixels as a PNG file."""
    write_file(path, png_bytes(rows))


def dib_bytes(rows):
    """A Windows icon image in the classic form every version reads: a
    bitmap header (of twice the height, for the mask that follows), 32-bit
    BGRA rows from the bottom up, then the 1-bit mask (set where clear)."""
    height, width = len(rows), len(rows[0])
    header = struct.pack('<IiiHHIIiiII', 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''
    mask = b''
    mask_row_bytes = (width + 31) // 32 * 4
    for row in reversed(rows):
        row_mask = bytearray(mask_row_bytes)
        for x, ch in enumerate(row):
            r, g, b, a = PALETTE[ch]
            pixels += bytes((b, g, r, a))
            if a == 0:
                row_mask[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row_mask)
    return header + pixels + mask


def ico_bytes(pictures):
    """A Windows icon file holding each picture; the 256-pixel one as PNG,
    as Windows keeps its large icons."""
    images = [png_bytes(rows) if len(rows) >= 256 else dib_bytes(rows) for rows in pictures]
    data = struct.pack('<HHH', 0, 1, len(pictures))
    offset = 6 + 16 * len(pictures)
    for rows, image in zip(pictures, images):
        size = len(rows)
        data += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return data + b''.join(images)


# The icon's picture and the scales it is drawn at: 16 to 256 pixels.
ICON = PORTAL
ICON_SCALES = (1, 2, 3, 4, 8, 16)
WINDOWS_ICON_SCALES = (1, 2, 3, 4, 16)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'sprites')
    write_png(os.path.join(root, 'level_art.png'), side_by_side(FLOOR, WALL, WATER, PORTAL, SPIKES))
    write_png(os.path.join(root, 'items', 'cards.png'), grid(CARD))
    write_png(os.path.join(root, 'items', 'rare_card.png'), grid(RARE_CARD))
    for name, picture in (('griffin', GRIFFIN), ('goblin', GOBLIN), ('hydra', HYDRA),
                          ('dragon', DRAGON)):
        write_png(os.path.join(root, 'characters', name + '.png'), grid(picture))
    desktop = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'desktop')
    for scale in ICON_SCALES:
        size = '%dx%d' % (16 * scale, 16 * scale)
        write_png(os.path.join(desktop, 'icons', 'hicolor', size, 'apps', 'gorvane-editor.png'),
                  enlarged(grid(ICON), scale))
    write_file(os.path.join(desktop, 'gorvane-editor.ico'),
               ico_bytes([enlarged(grid(ICON), scale) for scale in WINDOWS_ICON_SCALES]))


if __name__ == '__main__':
    main()
