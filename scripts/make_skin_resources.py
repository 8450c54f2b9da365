#!/usr/bin/python3
"""Draws the program's skin pictures and its test sound.

Run once from the repository root when a picture or the sound changes; the
files it writes are committed (needs Debian's python3-pil):

    /usr/bin/python3 scripts/make_skin_resources.py

Writes, under meeting/conference/ui/brivantel_wrapper/resources/:
  skin/<theme folder>/  the pictures videos show in place of a frame, the
                        video area's background and its icon, the media
                        player's idle background and its icon (the light
                        theme's in skin/ itself, dark and classic in
                        sub-folders);
  images/<theme>/mainframe/loading.gif  the login dialog's spinner;
  sound/test.wav        the audio test's tone sequence (16-bit PCM).
under meeting/conference/ui/whiteboard_wrapper/resources/images/<theme>/
whiteboard/ the conference whiteboard window's task spinner (waiting.gif),
its more menu's icons (save.png, rename.png), the graphical tool menu's
shapes (curve.png ... ellipse_checked.png) and the order menu's arrows
(top.png, upward.png, down.png, bottom.png);
and under meeting/whiteboard/views/qt/resources/images/default_100_percent/
the whiteboard's tab pieces (plain shapes), which the build packs into
skin/wb_resource.rcc beside the whiteboard's icons, which the build renders
from the breeze icon set (meeting/whiteboard/views/qt/resources/wb_pictures.txt).
Every picture is a dark gradient with a simple symbol and no text, so none
needs translating.
"""

import math
import os
import struct
import wave

from PIL import Image, ImageDraw

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                    "meeting", "conference", "ui", "brivantel_wrapper",
                    "resources")

# Per theme: the skin sub-folder, the gradient's top and bottom colours, the
# symbol's colour and the accent (the spinner's head, the waiting dots).
THEMES = {
    "light": ("", (46, 58, 78), (20, 26, 38), (150, 170, 200), (64, 158, 255)),
    "dark": ("dark", (40, 42, 46), (14, 15, 17), (120, 126, 136),
             (90, 150, 230)),
    "classic": ("classic", (22, 52, 96), (8, 20, 44), (130, 165, 215),
                (255, 176, 64)),
}

WIDTH, HEIGHT = 640, 360
# Drawn this much larger and scaled down, which smooths the edges.
SCALE = 3


def gradient(size, top, bottom):
    width, height = size
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / max(1, height - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(0, y), (width, y)], fill=colour)
    return image


class Canvas:
    """A picture drawn in units of the final size, SCALE times finer."""

    def __init__(self, top, bottom, size=(WIDTH, HEIGHT)):
        self.size = size
        big = (size[0] * SCALE, size[1] * SCALE)
        self.image = gradient(big, top, bottom)
        self.draw = ImageDraw.Draw(self.image)

    def s(self, *values):
        return [v * SCALE for v in values]

    def rounded(self, box, radius, colour, width=0):
        if width:
            self.draw.rounded_rectangle(self.s(*box), radius * SCALE,
                                        outline=colour, width=width * SCALE)
        else:
            self.draw.rounded_rectangle(self.s(*box), radius * SCALE,
                                        fill=colour)

    def polygon(self, points, colour):
        self.draw.polygon([(x * SCALE, y * SCALE) for x, y in points],
                          fill=colour)

    def line(self, points, colour, width):
        self.draw.line([(x * SCALE, y * SCALE) for x, y in points],
                       fill=colour, width=width * SCALE)

    def circle(self, cx, cy, r, colour, width=0):
        box = self.s(cx - r, cy - r, cx + r, cy + r)
        if width:
            self.draw.ellipse(box, outline=colour, width=width * SCALE)
        else:
            self.draw.ellipse(box, fill=colour)

    def result(self):
        return self.image.resize(self.size, Image.LANCZOS)


def camera(c, cx, cy, colour, size=1.0):
    """A video camera: a rounded body with a lens cone to its right."""
    w, h = 120 * size, 80 * size
    left = cx - w / 2 - 18 * size
    c.rounded((left, cy - h / 2, left + w, cy + h / 2), 14 * size, colour)
    c.polygon([(left + w + 6 * size, cy - 12 * size),
               (left + w + 44 * size, cy - 34 * size),
               (left + w + 44 * size, cy + 34 * size),
               (left + w + 6 * size, cy + 12 * size)], colour)


def monitor(c, cx, cy, colour, background):
    """A desktop monitor on its stand."""
    c.rounded((cx - 90, cy - 62, cx + 90, cy + 50), 10, colour)
    c.rounded((cx - 78, cy - 50, cx + 78, cy + 38), 4, background)
    c.polygon([(cx - 14, cy + 50), (cx + 14, cy + 50), (cx + 20, cy + 74),
               (cx - 20, cy + 74)], colour)
    c.rounded((cx - 44, cy + 72, cx + 44, cy + 80), 4, colour)


def slash(c, cx, cy, colour, background):
    """The "switched off" stroke, set off from the symbol by a gap."""
    c.line([(cx - 80, cy - 70), (cx + 80, cy + 70)], background, 16)
    c.line([(cx - 80, cy - 70), (cx + 80, cy + 70)], colour, 8)


def background_at(top, bottom, y):
    t = y / (HEIGHT - 1)
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))


def video_pictures(theme):
    _, top, bottom, symbol, accent = THEMES[theme]
    cx, cy = WIDTH / 2, HEIGHT / 2 - 10
    middle = background_at(top, bottom, cy)
    pictures = {}

    c = Canvas(top, bottom)
    camera(c, cx, cy, symbol)
    for i in range(3):
        c.circle(cx - 24 + i * 24, cy + 82, 6, accent if i == 1 else symbol)
    pictures["video_wait_bk.jpg"] = c.result()

    c = Canvas(top, bottom)
    camera(c, cx - 10, cy, symbol)
    # A small clock at the camera's lower right.
    c.circle(cx + 62, cy + 42, 30, middle)
    c.circle(cx + 62, cy + 42, 24, accent, width=5)
    c.line([(cx + 62, cy + 42), (cx + 62, cy + 28)], accent, 5)
    c.line([(cx + 62, cy + 42), (cx + 74, cy + 48)], accent, 5)
    pictures["video_timeout_bk.jpg"] = c.result()

    c = Canvas(top, bottom)
    camera(c, cx, cy, symbol)
    slash(c, cx, cy, accent, middle)
    pictures["video_remote_disable_bk.jpg"] = c.result()

    c = Canvas(top, bottom)
    camera(c, cx, cy, symbol, size=0.8)
    c.circle(cx, cy, 92, symbol, width=6)
    slash(c, cx, cy, accent, middle)
    pictures["video_local_disable_bk.jpg"] = c.result()

    c = Canvas(top, bottom)
    monitor(c, cx, cy, symbol, middle)
    pictures["video_desktop_bk.jpg"] = c.result()

    # The mixed video's background: four faint tiles.
    c = Canvas(top, bottom)
    tile = tuple(min(255, v + 14) for v in middle)
    for row in range(2):
        for column in range(2):
            x = 24 + column * 304
            y = 20 + row * 170
            c.rounded((x, y, x + 288, y + 150), 10, tile)
    pictures["mix_video_bk.png"] = c.result()

    # The video area's background and the icon drawn on its empty cells.
    pictures["video_bk.png"] = gradient((WIDTH, HEIGHT), top, bottom)
    icon = Image.new("RGBA", (128 * SCALE, 128 * SCALE), (0, 0, 0, 0))
    c = Canvas(top, bottom, size=(128, 128))
    c.image = icon
    c.draw = ImageDraw.Draw(icon)
    camera(c, 64, 64, symbol + (255,), size=0.6)
    pictures["video_bk_icon.png"] = icon.resize((128, 128), Image.LANCZOS)
    return pictures


def media_pictures(theme):
    """The media player's display windows: the background while nothing
    plays and the icon centred on it, a strip of film with a play mark."""
    _, top, bottom, symbol, accent = THEMES[theme]
    pictures = {"media_bk.png": gradient((WIDTH, HEIGHT), top, bottom)}
    icon = Image.new("RGBA", (128 * SCALE, 128 * SCALE), (0, 0, 0, 0))
    c = Canvas(top, bottom, size=(128, 128))
    c.image = icon
    c.draw = ImageDraw.Draw(icon)
    c.rounded((14, 26, 114, 102), 10, symbol + (255,), width=6)
    for i in range(5):
        x = 24 + i * 20
        c.rounded((x, 32, x + 8, 40), 2, symbol + (255,))
        c.rounded((x, 88, x + 8, 96), 2, symbol + (255,))
    c.polygon([(54, 50), (80, 64), (54, 78)], accent + (255,))
    pictures["media_bk_icon.png"] = icon.resize((128, 128), Image.LANCZOS)
    return pictures


def spinner(theme):
    """Eight frames of eight dots, the brightest one going round with a
    fading tail."""
    _, _, _, symbol, accent = THEMES[theme]
    frames = []
    size = 32
    for step in range(8):
        frame = Image.new("RGBA", (size * SCALE, size * SCALE), (0, 0, 0, 0))
        draw = ImageDraw.Draw(frame)
        for dot in range(8):
            angle = 2 * math.pi * dot / 8
            x = (16 + 11 * math.sin(angle)) * SCALE
            y = (16 - 11 * math.cos(angle)) * SCALE
            r = 3 * SCALE
            behind = (step - dot) % 8
            colour = accent if behind == 0 else symbol
            alpha = 255 if behind < 3 else 110
            draw.ellipse((x - r, y - r, x + r, y + r), fill=colour + (alpha,))
        frames.append(frame.resize((size, size), Image.LANCZOS))
    return frames


def save_gif(frames, path):
    # GIF keeps one transparent colour: fully see-through pixels become it.
    converted = []
    for frame in frames:
        alpha = frame.getchannel("A")
        flat = Image.new("RGB", frame.size, (0, 0, 0))
        flat.paste(frame, mask=alpha)
        p = flat.quantize(colors=255)
        mask = alpha.point(lambda a: 255 if a < 64 else 0)
        p.paste(255, mask=mask)
        converted.append(p)
    converted[0].save(path, save_all=True, append_images=converted[1:],
                      duration=100, loop=0, transparency=255, disposal=2,
                      optimize=False)


def whiteboard_icons(theme):
    """The more menu's 16-pixel icons: a disk to save, a pencil to rename."""
    _, _, _, symbol, accent = THEMES[theme]
    size = 16 * SCALE
    icons = {}
    disk = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(disk)
    s = SCALE
    draw.rounded_rectangle((2 * s, 2 * s, 14 * s, 14 * s), radius=2 * s,
                           fill=accent + (255,))
    draw.rectangle((5 * s, 2 * s, 11 * s, 6 * s), fill=symbol + (255,))
    draw.rectangle((4 * s, 9 * s, 12 * s, 14 * s), fill=(255, 255, 255, 255))
    icons["save.png"] = disk.resize((16, 16), Image.LANCZOS)
    pencil = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(pencil)
    draw.line((4 * s, 12 * s, 12 * s, 4 * s), fill=accent + (255,),
              width=3 * s)
    draw.polygon(((2 * s, 14 * s), (3 * s, 11 * s), (5 * s, 13 * s)),
                 fill=symbol + (255,))
    draw.line((3 * s, 15 * s, 14 * s, 15 * s), fill=symbol + (255,), width=s)
    icons["rename.png"] = pencil.resize((16, 16), Image.LANCZOS)
    return icons


def whiteboard_tool_icons(theme):
    """The graphical tool menu's shapes (each also in the accent colour for
    the checked entry) and the order menu's four arrows, 20 pixels."""
    _, _, _, symbol, accent = THEMES[theme]
    s = SCALE
    size = 20 * s

    def arrow_head(draw, tip, back, colour):
        (x1, y1), (x0, y0) = tip, back
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1
        ux, uy = dx / length, dy / length
        side = 3.5 * s
        base = (x1 - ux * 6 * s, y1 - uy * 6 * s)
        draw.polygon((tip, (base[0] - uy * side, base[1] + ux * side),
                      (base[0] + uy * side, base[1] - ux * side)),
                     fill=colour)

    def shape(kind, colour):
        image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        draw = ImageDraw.Draw(image)
        w = 2 * s
        if kind == "curve":
            points = [(3 * s + i * s, 10 * s + 5 * s *
                       math.sin(i / 14 * 2 * math.pi)) for i in range(15)]
            draw.line(points, fill=colour, width=w, joint="curve")
        elif kind in ("no_arrow", "single_arrow", "double_arrow"):
            a, b = (4 * s, 16 * s), (16 * s, 4 * s)
            draw.line((a, b), fill=colour, width=w)
            if kind != "no_arrow":
                arrow_head(draw, b, a, colour)
            if kind == "double_arrow":
                arrow_head(draw, a, b, colour)
        elif kind == "rectangle":
            draw.rectangle((3 * s, 5 * s, 17 * s, 15 * s), outline=colour,
                           width=w)
        elif kind == "round_rectangle":
            draw.rounded_rectangle((3 * s, 5 * s, 17 * s, 15 * s),
                                   radius=3 * s, outline=colour, width=w)
        elif kind == "rhombus":
            draw.polygon(((10 * s, 3 * s), (17 * s, 10 * s), (10 * s, 17 * s),
                          (3 * s, 10 * s)), outline=colour, width=w)
        elif kind == "ellipse":
            draw.ellipse((3 * s, 5 * s, 17 * s, 15 * s), outline=colour,
                         width=w)
        return image.resize((20, 20), Image.LANCZOS)

    def order(kind, colour):
        image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        draw = ImageDraw.Draw(image)
        up = kind in ("top", "upward")
        # The stack: a bar at the end the item goes to for top and bottom.
        if kind == "top":
            draw.rectangle((4 * s, 2 * s, 16 * s, 4 * s), fill=colour)
        if kind == "bottom":
            draw.rectangle((4 * s, 16 * s, 16 * s, 18 * s), fill=colour)
        tip = (10 * s, 6 * s) if up else (10 * s, 14 * s)
        back = (10 * s, 15 * s) if up else (10 * s, 5 * s)
        draw.line((back, tip), fill=colour, width=2 * s)
        arrow_head(draw, tip, back, colour)
        return image.resize((20, 20), Image.LANCZOS)

    icons = {}
    for kind in ("curve", "no_arrow", "single_arrow", "double_arrow",
                 "rectangle", "round_rectangle", "rhombus", "ellipse"):
        icons[kind + ".png"] = shape(kind, symbol + (255,))
        icons[kind + "_checked.png"] = shape(kind, accent + (255,))
    for kind in ("top", "upward", "down", "bottom"):
        icons[kind + ".png"] = order(kind, symbol + (255,))
    return icons


def whiteboard_window_pictures():
    for theme in THEMES:
        folder = os.path.join(WB_WINDOW_ROOT, theme, "whiteboard")
        os.makedirs(folder, exist_ok=True)
        save_gif(spinner(theme), os.path.join(folder, "waiting.gif"))
        for name, picture in whiteboard_icons(theme).items():
            picture.save(os.path.join(folder, name), optimize=True)
        for name, picture in whiteboard_tool_icons(theme).items():
            picture.save(os.path.join(folder, name), optimize=True)


def test_sound(path):
    """C, E, G, C rising, each note softly begun and ended, then the chord."""
    rate = 22050
    notes = [523.25, 659.25, 783.99, 1046.50]
    samples = []

    def tone(frequencies, seconds, level):
        count = int(rate * seconds)
        for i in range(count):
            t = i / rate
            attack = min(1.0, t / 0.015)
            decay = math.exp(-3.5 * t / seconds)
            value = sum(math.sin(2 * math.pi * f * t) +
                        0.25 * math.sin(4 * math.pi * f * t)
                        for f in frequencies) / max(1, len(frequencies))
            samples.append(level * attack * decay * value / 1.25)

    for frequency in notes:
        tone([frequency], 0.22, 0.5)
    tone(notes[:3], 0.7, 0.45)
    tone([], 0.1, 0.0)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(
            struct.pack("<h", max(-32767, min(32767, round(v * 32767))))
            for v in samples))


WB_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                       "meeting", "whiteboard", "views", "qt", "resources",
                       "images", "default_100_percent")
WB_WINDOW_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                              "meeting", "conference", "ui", "whiteboard_wrapper",
                              "resources", "images")

# The whiteboard's document tabs: the height of the centre piece is the tab
# bar's height; the side pieces round the corners.
WB_TAB_HEIGHT = 30
WB_TAB_SIDE = 8
WB_TAB_COLOURS = {"active": (255, 255, 255), "inactive": (214, 219, 226)}
WB_TAB_EDGE = (160, 168, 180)


def wb_tab_pieces():
    pictures = {}
    for state, fill in WB_TAB_COLOURS.items():
        for piece in ("left", "center", "right"):
            width = 4 if piece == "center" else WB_TAB_SIDE
            big = Image.new("RGBA", (width * SCALE, WB_TAB_HEIGHT * SCALE),
                            (0, 0, 0, 0))
            draw = ImageDraw.Draw(big)
            h = WB_TAB_HEIGHT * SCALE
            if piece == "center":
                draw.rectangle([0, 0, big.width, h], fill=fill + (255,))
                draw.line([(0, 0), (big.width, 0)], fill=WB_TAB_EDGE + (255,),
                          width=SCALE)
            else:
                r = WB_TAB_SIDE * SCALE
                x0 = 0 if piece == "left" else -r
                draw.rounded_rectangle([x0, 0, x0 + 2 * r, h + r], r,
                                       fill=fill + (255,),
                                       outline=WB_TAB_EDGE + (255,),
                                       width=SCALE)
            pictures["tab_%s_%s.png" % (state, piece)] = big.resize(
                (width, WB_TAB_HEIGHT), Image.LANCZOS)
    return pictures


def main():
    os.makedirs(WB_ROOT, exist_ok=True)
    for name, picture in wb_tab_pieces().items():
        picture.save(os.path.join(WB_ROOT, name), optimize=True)
    for theme, (folder, *_rest) in THEMES.items():
        skin = os.path.join(ROOT, "skin", folder)
        os.makedirs(skin, exist_ok=True)
        pictures = video_pictures(theme)
        pictures.update(media_pictures(theme))
        for name, picture in pictures.items():
            path = os.path.join(skin, name)
            if name.endswith(".jpg"):
                picture.save(path, quality=82, optimize=True)
            else:
                picture.save(path, optimize=True)
        mainframe = os.path.join(ROOT, "images", theme, "mainframe")
        os.makedirs(mainframe, exist_ok=True)
        save_gif(spinner(theme), os.path.join(mainframe, "loading.gif"))
    whiteboard_window_pictures()
    sound = os.path.join(ROOT, "sound")
    os.makedirs(sound, exist_ok=True)
    test_sound(os.path.join(sound, "test.wav"))


if __name__ == "__main__":
    main()
