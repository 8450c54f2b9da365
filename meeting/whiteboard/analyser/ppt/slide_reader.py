#!/usr/bin/python3
"""Reads the slides of one presentation through LibreOffice's UNO interface.

Started by the presentation analyser as

  python3 slide_reader.py OFFICE PROFILE_URL SOURCE OUT_FOLDER PRESETS

OFFICE is LibreOffice's program/soffice, PROFILE_URL the private profile the
analyser's conversions use, SOURCE the presentation and OUT_FOLDER an empty
folder. PRESETS names the entrance effects the analyser records, one
"preset-id" or "preset-id/sub-type" per line of that file; a shape whose
first effect is not one of them stays part of its slide's picture.

The helper starts LibreOffice headless on a pipe of its own, in its own
process group as the analyser started it (the analyser ends the whole group
on cancel or time-out), opens SOURCE hidden and writes into OUT_FOLDER:

  slides.json         the slide size in points and, per slide, its picture,
                      its transition and its animated shapes (see Slide)
  slide<N>.png        slide N, 1 pixel per point, its animated shapes hidden
  slide<N>_<M>.png    animated shape M of slide N alone, 2 pixels per point,
                      transparent where the shape does not paint

It exits 0 when slides.json was written, 2 when the presentation cannot be
opened, 1 on any other failure.
"""

import json
import os
import subprocess
import sys
import time

POINTS_PER_UNIT = 72.0 / 2540.0  # LibreOffice measures in 1/100 mm
SHAPE_SCALE = 2  # pixels per point of the shape pictures and text boxes
# Each letter's box takes one picture: a longer text enters whole.
MAX_CHARACTERS = 256
CONNECT_SECONDS = 60

# EffectNodeType and EffectPresetClass of the animation nodes' user data.
ON_CLICK, WITH_PREVIOUS, AFTER_PREVIOUS = 1, 2, 3
TRIGGERS = {ON_CLICK: "on-click", WITH_PREVIOUS: "with-previous",
            AFTER_PREVIOUS: "after-previous"}
ENTRANCE, EXIT = 1, 2


def fail(code, text):
    sys.stderr.write(text + "\n")
    sys.exit(code)


def import_uno(office):
    # Debian's python3-uno is on the interpreter's path; another
    # installation keeps pyuno beside its soffice.
    sys.path.append(os.path.dirname(office))
    try:
        import uno  # noqa: F401
    except ImportError as error:
        fail(1, "no UNO: %s" % error)


def prop(uno, name, value):
    from com.sun.star.beans import PropertyValue
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


class Office:
    """LibreOffice started headless on a private pipe, and its desktop."""

    def __init__(self, uno, office, profile):
        self.uno = uno
        pipe = "brv_slides_%d" % os.getpid()
        self.process = subprocess.Popen(
            [office, "-env:UserInstallation=" + profile, "--headless",
             "--invisible", "--norestore", "--nolockcheck", "--nodefault",
             "--accept=pipe,name=%s;urp;" % pipe],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + CONNECT_SECONDS
        self.context = None
        while self.context is None:
            try:
                self.context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            except Exception:
                if self.process.poll() is not None:
                    fail(1, "LibreOffice ended before it answered")
                if time.monotonic() > deadline:
                    fail(1, "LibreOffice did not answer")
                time.sleep(0.05)
        self.manager = self.context.ServiceManager
        self.desktop = self.create("com.sun.star.frame.Desktop")

    def create(self, name):
        return self.manager.createInstanceWithContext(name, self.context)

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except Exception:
            self.process.kill()
            self.process.wait()


class Exporter:
    def __init__(self, office):
        self.office = office
        self.uno = office.uno

    def png(self, source, path, width, height, media="image/png",
            see_through=False):
        uno = self.uno
        export = self.office.create("com.sun.star.drawing.GraphicExportFilter")
        export.setSourceDocument(source)
        data = [prop(uno, "PixelWidth", max(1, int(width))),
                prop(uno, "PixelHeight", max(1, int(height)))]
        if see_through:
            # An integer: LibreOffice ignores a boolean here.
            data.append(prop(uno, "Translucent", 1))
        data = uno.Any("[]com.sun.star.beans.PropertyValue", tuple(data))
        uno.invoke(export, "filter", ((
            prop(uno, "URL", uno.systemPathToFileUrl(path)),
            prop(uno, "MediaType", media),
            prop(uno, "FilterData", data)),))


# 0..159 of a colour channel: part of the text drawn black on white.
DARK = bytes(1 if value < 160 else 0 for value in range(256))


def ink_box(path):
    """The box (left, top, right, bottom) in pixels of the dark pixels of a
    24- or 32-bit BMP drawn black on white, or None when it has none."""
    import struct
    data = open(path, "rb").read()
    if len(data) < 54 or data[:2] != b"BM":
        return None
    offset, = struct.unpack("<I", data[10:14])
    width, height, _, bits = struct.unpack("<iiHH", data[18:30])
    if bits not in (24, 32) or width <= 0 or height == 0:
        return None
    channels = bits // 8
    stride = (width * channels + 3) // 4 * 4
    rows = abs(height)
    if offset + stride * rows > len(data):
        return None
    left, top, right, bottom = width, rows, -1, -1
    for row in range(rows):
        line = data[offset + row * stride:
                    offset + row * stride + width * channels]
        marks = line[::channels].translate(DARK)
        first = marks.find(1)
        if first < 0:
            continue
        y = rows - 1 - row if height > 0 else row
        left, right = min(left, first), max(right, marks.rfind(1))
        top, bottom = min(top, y), max(bottom, y)
    if right < 0:
        return None
    return left, top, right + 1, bottom + 1


def user_data(node):
    try:
        return {item.Name: item.Value for item in node.UserData}
    except Exception:
        return {}


def children(node):
    try:
        enumeration = node.createEnumeration()
    except Exception:
        return []
    found = []
    while enumeration.hasMoreElements():
        found.append(enumeration.nextElement())
    return found


def seconds(value):
    return float(value) if isinstance(value, (int, float)) else 0.0


def effect_target(effect):
    """(shape, paragraph index or None, by letter) of an effect node."""
    for child in children(effect):
        target = getattr(child, "Target", None)
        by_letter = getattr(child, "IterateType", 0) == 2
        if target is None:
            continue
        if hasattr(target, "Paragraph") and hasattr(target, "Shape"):
            return target.Shape, target.Paragraph, by_letter
        return target, None, by_letter
    return None, None, False


def effect_duration(effect):
    longest = 0.0
    for child in children(effect):
        longest = max(longest, seconds(getattr(child, "Begin", 0)) +
                      seconds(getattr(child, "Duration", 0)))
        for inner in children(child):
            longest = max(longest, seconds(getattr(inner, "Duration", 0)))
    return longest


def main_sequence_effects(page):
    """The effects of the page's main sequence in playing order, each a dict
    of its facts."""
    root = getattr(page, "AnimationNode", None)
    if root is None:
        return []
    effects = []
    for sequence in children(root):
        if user_data(sequence).get("node-type") != 4:  # MAIN_SEQUENCE
            continue
        for click in children(sequence):
            for group in children(click):
                group_begin = seconds(getattr(group, "Begin", 0))
                for effect in children(group):
                    data = user_data(effect)
                    if "preset-id" not in data:
                        continue
                    shape, paragraph, by_letter = effect_target(effect)
                    if shape is None:
                        continue
                    effects.append({
                        "shape": shape,
                        "paragraph": paragraph,
                        "by_letter": by_letter,
                        "preset": data.get("preset-id", ""),
                        "subtype": data.get("preset-sub-type", ""),
                        "class": int(data.get("preset-class", 0)),
                        "trigger": TRIGGERS.get(data.get("node-type"),
                                                "on-click"),
                        "delay": group_begin +
                        seconds(getattr(effect, "Begin", 0)),
                        "duration": effect_duration(effect),
                    })
    return effects


def points(units):
    return units * POINTS_PER_UNIT


class SlideReader:
    def __init__(self, office, out, known):
        self.office = office
        self.exporter = Exporter(office)
        self.out = out
        self.known = known

    def supported(self, effect):
        return (effect["preset"] in self.known or
                effect["preset"] + "/" + effect["subtype"] in self.known)

    def read(self, page, number, width, height):
        shapes = [page.getByIndex(i) for i in range(page.Count)]

        def index_of(shape):
            for i, candidate in enumerate(shapes):
                if candidate == shape:
                    return i
            return -1

        firsts = {}
        later_exit = set()
        for effect in main_sequence_effects(page):
            index = index_of(effect["shape"])
            if index < 0:
                continue
            if index not in firsts:
                firsts[index] = dict(effect, paragraphs=[])
            elif effect["class"] == EXIT:
                later_exit.add(index)
            first = firsts[index]
            if (effect["paragraph"] is not None and
                    first["paragraph"] is not None and
                    effect["class"] == ENTRANCE and
                    effect["paragraph"] not in first["paragraphs"]):
                first["paragraphs"].append(effect["paragraph"])
        records = []
        order = 0
        # In the order of the shapes' first effects.
        for index, effect in firsts.items():
            order += 1
            if effect["class"] != ENTRANCE:
                continue
            record = {
                "preset": effect["preset"],
                "subtype": effect["subtype"],
                "trigger": effect["trigger"],
                "delay": effect["delay"],
                "duration": effect["duration"],
                "order": order,
                "leaves": index in later_exit,
            }
            if not self.supported(effect):
                record["unsupported"] = True
                records.append(record)
                continue
            shape = shapes[index]
            name = "slide%d_%d.png" % (number, len(records) + 1)
            if not self.shape(shape, effect, record, name):
                continue
            shape.Visible = False
            records.append(record)
        picture = "slide%d.png" % number
        self.exporter.png(page, os.path.join(self.out, picture), width, height)
        return {
            "picture": picture,
            "transition": self.transition(page),
            "shapes": records,
        }

    def shape(self, shape, effect, record, name):
        box = shape.BoundRect
        left, top = points(box.X), points(box.Y)
        width, height = points(box.Width), points(box.Height)
        if width <= 0 or height <= 0:
            return False
        record["rect"] = [left, top, left + width, top + height]
        record["picture"] = name
        path = os.path.join(self.out, name)
        self.exporter.png(shape, path, width * SHAPE_SCALE,
                          height * SHAPE_SCALE, see_through=True)
        if not os.path.exists(path) or os.path.getsize(path) == 0:
            return False
        if effect["paragraphs"]:
            record["build"] = "paragraph"
            record["paragraphs"] = self.paragraph_boxes(
                shape, effect["paragraphs"], box)
        elif effect["by_letter"]:
            record["build"] = "character"
            record["characters"] = self.character_boxes(shape, box)
        else:
            record["build"] = "whole"
        return True

    # Text boxes: the shape drawn without fill or line, its text white but
    # for the part measured, which is black; the part's box is the box of
    # the dark pixels, as LibreOffice lays the text out.
    def plain(self, shape):
        uno = self.office.uno
        for name, value in (
                ("FillStyle", uno.Enum("com.sun.star.drawing.FillStyle",
                                       "NONE")),
                ("LineStyle", uno.Enum("com.sun.star.drawing.LineStyle",
                                       "NONE")),
                ("Shadow", False)):
            try:
                shape.setPropertyValue(name, value)
            except Exception:
                pass

    def measure(self, shape, box):
        path = os.path.join(self.out, "probe.bmp")
        width, height = points(box.Width), points(box.Height)
        self.exporter.png(shape, path, width * SHAPE_SCALE,
                          height * SHAPE_SCALE, "image/bmp")
        ink = ink_box(path) if os.path.exists(path) else None
        if os.path.exists(path):
            os.remove(path)
        if not ink:
            return None
        left, top = points(box.X), points(box.Y)
        return [left + ink[0] / SHAPE_SCALE, top + ink[1] / SHAPE_SCALE,
                left + ink[2] / SHAPE_SCALE, top + ink[3] / SHAPE_SCALE]

    def paragraph_boxes(self, shape, numbers, box):
        self.plain(shape)
        text = shape.Text
        paragraphs = children(text)
        # Through a selection: colours the paragraphs' portions carry of
        # their own win over the paragraph's.
        self.colour_all(text, 0xFFFFFF)
        cursor = text.createTextCursor()
        boxes = []
        for number in numbers:
            if number < 0 or number >= len(paragraphs):
                continue
            paragraph = paragraphs[number]
            cursor.gotoRange(paragraph.getStart(), False)
            cursor.gotoRange(paragraph.getEnd(), True)
            cursor.CharColor = 0x000000
            found = self.measure(shape, box)
            cursor.CharColor = 0xFFFFFF
            if not found:
                continue
            # The rows of a paragraph from the shape's left edge; never above
            # the previous one's bottom.
            found[0] = points(box.X)
            if boxes:
                found[1] = max(found[1], boxes[-1][3])
                found[3] = max(found[3], found[1])
            boxes.append(found)
        return boxes

    @staticmethod
    def colour_all(text, colour):
        whole = text.createTextCursor()
        whole.gotoStart(False)
        whole.gotoEnd(True)
        whole.CharColor = colour

    def character_boxes(self, shape, box):
        text = shape.Text
        if len("".join(text.getString().split())) > MAX_CHARACTERS:
            return []
        self.plain(shape)
        self.colour_all(text, 0xFFFFFF)
        cursor = text.createTextCursor()
        cursor.gotoStart(False)
        left, top = points(shape.Position.X), points(shape.Position.Y)
        boxes = []
        while cursor.goRight(1, True):
            character = cursor.String
            if character and not character.isspace():
                cursor.CharColor = 0x000000
                found = self.measure(shape, box)
                cursor.CharColor = 0xFFFFFF
                if found:
                    boxes.append([found[0] - left, found[1] - top,
                                  found[2] - left, found[3] - top])
            cursor.collapseToEnd()
        return boxes

    def transition(self, page):
        facts = {"type": 0, "subtype": 0, "reverse": False, "duration": 0.0}
        try:
            facts["type"] = int(page.TransitionType)
            facts["subtype"] = int(page.TransitionSubtype)
            facts["reverse"] = not bool(page.TransitionDirection)
            facts["duration"] = float(page.TransitionDuration)
        except Exception:
            pass
        return facts


def main(arguments):
    if len(arguments) != 6:
        fail(1, "usage: slide_reader.py OFFICE PROFILE_URL SOURCE OUT PRESETS")
    office_path, profile, source, out, presets = arguments[1:]
    out = os.path.abspath(out)
    import_uno(office_path)
    import uno
    with open(presets, encoding="utf-8") as listed:
        known = {line.strip() for line in listed if line.strip()}
    office = Office(uno, office_path, profile)
    try:
        try:
            document = office.desktop.loadComponentFromURL(
                uno.systemPathToFileUrl(os.path.abspath(source)), "_blank", 0,
                (prop(uno, "Hidden", True), prop(uno, "ReadOnly", True),
                 prop(uno, "MacroExecutionMode", 0)))
        except Exception as error:
            fail(2, "cannot open: %s" % error)
        if document is None or not document.supportsService(
                "com.sun.star.presentation.PresentationDocument"):
            fail(2, "not a presentation")
        pages = document.DrawPages
        if pages.Count == 0:
            size = (0, 0)
        else:
            first = pages.getByIndex(0)
            size = (points(first.Width), points(first.Height))
        reader = SlideReader(office, out, known)
        slides = []
        for number in range(1, pages.Count + 1):
            slides.append(reader.read(pages.getByIndex(number - 1), number,
                                      size[0], size[1]))
        written = os.path.join(out, "slides.json.part")
        with open(written, "w", encoding="utf-8") as stream:
            json.dump({"width": size[0], "height": size[1],
                       "slides": slides}, stream)
        os.rename(written, os.path.join(out, "slides.json"))
        try:
            document.close(True)
        except Exception:
            pass
    finally:
        office.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
