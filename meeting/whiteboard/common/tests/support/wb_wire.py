#!/usr/bin/env python3
"""Independent reader and writer of the whiteboard formats for the tests.

Written from the field lists of the command wire format, the item record and
the page-data and presentation-shape records; it shares no code with the
C++ library.

Modes (IN and OUT are files, one case per line):
  sample IN OUT     each IN line is a command type or "item:TYPE"; writes the
                    hex of that command or item record with every field set
                    to the value its field name gives (see sample), so that
                    the C++ side, filling the same names for commands, must
                    match byte for byte.
  recode IN OUT     each IN line is "command:HEX", "item:HEX", "pagedata:HEX"
                    or "shape:HEX"; decodes it, requires every byte to be
                    consumed, re-encodes and writes the hex.
"""
import struct
import sys


class Short(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise Short()
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack(">H", self.take(2))[0]

    def u32(self):
        return struct.unpack(">I", self.take(4))[0]

    def i32(self):
        return struct.unpack(">i", self.take(4))[0]

    def u64(self):
        return struct.unpack(">Q", self.take(8))[0]

    def i64(self):
        return struct.unpack(">q", self.take(8))[0]

    def f32(self):
        return struct.unpack(">I", self.take(4))[0]  # kept as its bits

    def length(self):
        b = self.u8()
        if b < 0x80:
            return b
        if b < 0xC0:
            return (b & 0x3F) << 8 | self.u8()
        if b < 0xE0:
            return (b & 0x1F) << 16 | self.u16()
        if b < 0xF0:
            return (b & 0x0F) << 24 | self.u8() << 16 | self.u16()
        if b == 0xF0:
            return self.u32()
        raise Short()

    def string(self):
        return self.take(self.length())


def enc_length(n):
    if n < 0x80:
        return bytes([n])
    if n <= 0x3FFF:
        return bytes([0x80 | n >> 8, n & 0xFF])
    if n <= 0x1FFFFF:
        return bytes([0xC0 | n >> 16]) + struct.pack(">H", n & 0xFFFF)
    if n <= 0x0FFFFFFF:
        return bytes([0xE0 | n >> 24, (n >> 16) & 0xFF]) + struct.pack(
            ">H", n & 0xFFFF)
    return b"\xF0" + struct.pack(">I", n)


# Field types. Each is (reader, writer); values are Python ints, bytes or
# nested lists of values.
def _r(fmt, size):
    return lambda r: struct.unpack(fmt, r.take(size))[0]


SCALARS = {
    "u8": (_r(">B", 1), lambda v: struct.pack(">B", v)),
    "bool": (lambda r: r.u8(), lambda v: bytes([v])),
    "u16": (_r(">H", 2), lambda v: struct.pack(">H", v)),
    "u32": (_r(">I", 4), lambda v: struct.pack(">I", v)),
    "i32": (_r(">I", 4), lambda v: struct.pack(">I", v)),
    "f32": (_r(">I", 4), lambda v: struct.pack(">I", v)),
    "u64": (_r(">Q", 8), lambda v: struct.pack(">Q", v)),
    "i64": (_r(">Q", 8), lambda v: struct.pack(">Q", v)),
    "str": (lambda r: r.string(), lambda v: enc_length(len(v)) + v),
}

# Records: lists of (name, type); a type is a scalar name, a record name,
# ("list", type), ("fixed", n) or "data" (i32 length and bytes).
RECORDS = {
    "WBID": [("n", "u32"), ("o", "str")],
    "Key": [("id", "WBID"), ("modifier", "str"), ("previousModifier", "str"),
            ("version", "i32"), ("previousVersion", "i32")],
    "Ref": [("item", "Key"), ("doc", "WBID"), ("page", "WBID")],
    "PageInfo": [("page", "WBID"), ("slideStep", "i32"),
                 ("slideStepCount", "i32"), ("width", "i32"),
                 ("height", "i32")],
    "DocInfo": [("doc", "WBID"), ("kind", "i32"), ("value1", "i32"),
                ("value2", "i32"), ("value3", "i32"), ("renamer", "str"),
                ("renameCounter", "u32"), ("name", "str"), ("text", "str"),
                ("number", "i64"), ("secondBlock", ("fixed", 16)),
                ("thirdBlock", ("fixed", 64)), ("firstBlock", ("fixed", 16))],
    "Dicom": [("value1", "i32"), ("value2", "i32"), ("bytes", ("fixed", 6)),
              ("value3", "u16"), ("value5", "u16"), ("value4", "u16")],
    "Move": [("item", "Key"), ("left", "i32"), ("top", "i32"),
             ("right", "i32"), ("bottom", "i32")],
    "ItemSummary": [("item", "Key"), ("value", "i32"), ("flag", "bool")],
    "PageSummary": [("flag2", "bool"), ("page", "WBID"), ("value", "i32"),
                    ("flag1", "bool"), ("items", ("list", "ItemSummary"))],
    "SyncDoc": [("info", "DocInfo"), ("pages", ("list", "PageSummary"))],
    "Font": [("family", "str"), ("weight", "i32"), ("pixelSize", "f32"),
             ("bold", "bool"), ("italic", "bool"), ("strikeOut", "bool"),
             ("underline", "bool")],
    "Scene": [("playParamA", "i32"), ("playMode", "i32"),
              ("playStartPage", "WBID"), ("playParamB", "i32"),
              ("currentPage", "WBID"), ("slideStep", "i32"),
              ("slideStepCount", "i32"), ("slideValue3", "i32"),
              ("slideValue4", "i32"), ("dicom", "Dicom"),
              ("zoomMode", "i32"), ("zoomScale", "i32"), ("doc", "WBID"),
              ("viewPage", "WBID"), ("viewFlag", "bool"), ("viewX", "i32"),
              ("viewY", "i32"), ("sceneValue", "i32"), ("sceneText", "str")],
    "PageData": [("doc", "WBID"), ("page", "WBID"), ("kind", "i32"),
                 ("total", "i32"), ("endOffset", "i32"), ("index", "u32"),
                 ("data", "data")],
    "Header": [("type", "u16"), ("sender", "str"), ("sequence", "u32"),
               ("maskLow", "u64"), ("maskHigh", "u64"), ("origin", "str")],
}

DOC = [("doc", "WBID")]
DOC_PAGE = DOC + [("page", "WBID")]

COMMANDS = {
    256: [("info", "DocInfo"), ("flags", "u32"),
          ("pages", ("list", "PageInfo"))],
    257: DOC,
    258: DOC,
    259: DOC + [("secondPage", "WBID"), ("referencePage", "WBID"),
                ("pages", ("list", "PageInfo"))],
    260: DOC_PAGE,
    261: DOC_PAGE + [("viewPage", "WBID"), ("viewFlag", "bool"),
                     ("viewX", "i32"), ("viewY", "i32")],
    262: DOC_PAGE + [("slideStep", "i32"), ("slideStepCount", "i32"),
                     ("slideValue3", "i32"), ("slideValue4", "i32")],
    263: DOC + [("playParamA", "i32"), ("playMode", "i32"),
                ("playStartPage", "WBID"), ("playParamB", "i32")],
    264: [("item", "Ref"), ("anchor", "Key"), ("index", "i32"),
          ("total", "i32"), ("endOffset", "i32"), ("data", "data")],
    265: DOC_PAGE + [("moves", ("list", "Move"))],
    266: DOC_PAGE + [("items", ("list", "Key"))],
    267: DOC_PAGE + [("brushColor", "u32"), ("penColor", "u32"),
                     ("font", "Font"), ("penWidth", "f32"), ("mask", "u32"),
                     ("items", ("list", "Key"))],
    268: [("item", "Ref"), ("flag", "bool"), ("op", "i32"), ("end", "i32"),
          ("position", "i32"), ("charAfter", "u16"), ("charBefore", "u16"),
          ("newLength", "i32"), ("newText", "str")],
    269: DOC + [("shown", "bool")],
    270: DOC + [("renameFlag", "bool"), ("renamer", "str"),
                ("renameCounter", "u32"), ("name", "str"), ("text", "str")],
    271: DOC + [("zoomMode", "i32"), ("zoomScale", "i32")],
    272: DOC_PAGE + [("orderType", "i32"), ("item", "Key"),
                     ("neighbour", "Key")],
    273: [("value1", "i32"), ("value2", "i32"), ("flag1", "bool"),
          ("flag2", "bool"), ("docs", ("list", "SyncDoc"))],
    274: [("sceneValue1", "i32"), ("activeDoc", "WBID"),
          ("thumbViewShown", "bool"), ("sceneValue2", "i32"),
          ("sceneText", "str")],
    275: [("scene", "Scene")],
    276: DOC + [("flag", "bool"), ("pages", ("list", "WBID"))],
    277: [("chunk", "PageData")],
    278: [("meetingValue", "u32"), ("syncMode", "i32"), ("userId", "str")],
    279: [("reject", "bool")],
    280: DOC_PAGE + [("viewFlag", "bool"), ("viewX", "i32"), ("viewY", "i32"),
                     ("zoomMode", "i32"), ("zoomScale", "i32"),
                     ("viewValue3", "i32")],
    281: DOC + [("value", "u32")],
    282: DOC + [("pages", ("list", "WBID"))],
    283: DOC + [("value", "i32")],
    284: DOC + [("value", "i32"), ("status", "Dicom")],
    285: DOC + [("content", "str")],
    286: [("content", "str")],
    287: DOC + [("rotation", "i32")],
}


def read_type(r, t):
    if isinstance(t, tuple):
        if t[0] == "fixed":
            return r.take(t[1])
        count = r.i32()
        return [read_type(r, t[1]) for _ in range(max(count, 0))]
    if t == "data":
        n = r.i32()
        return r.take(n) if n > 0 else b""
    if t in SCALARS:
        return SCALARS[t][0](r)
    return [read_type(r, ft) for _, ft in RECORDS[t]]


def write_type(v, t):
    if isinstance(t, tuple):
        if t[0] == "fixed":
            assert len(v) == t[1]
            return v
        return struct.pack(">i", len(v)) + b"".join(
            write_type(e, t[1]) for e in v)
    if t == "data":
        return struct.pack(">i", len(v)) + v
    if t in SCALARS:
        return SCALARS[t][1](v)
    return b"".join(write_type(e, ft) for e, (_, ft) in zip(v, RECORDS[t]))


# Fields that follow a command's own when enough bytes are left for them:
# UpdateItem's style tail.
TAILS = {
    267: [("penStyle", "i32"), ("brushStyle", "i32"), ("arrowType", "i32")],
}


def layout(command_type, fields):
    own = COMMANDS[command_type]
    return own + TAILS.get(command_type, [])[:max(len(fields) - len(own), 0)]


def read_command(data):
    r = Reader(data)
    header = read_type(r, "Header")
    fields = [read_type(r, ft) for _, ft in COMMANDS[header[0]]]
    tail = TAILS.get(header[0], [])
    if tail and len(data) - r.pos >= 4 * len(tail):
        fields += [read_type(r, ft) for _, ft in tail]
    if r.pos != len(data):
        raise Short()
    return header, fields


def write_command(header, fields):
    return write_type(header, "Header") + b"".join(
        write_type(v, ft) for v, (_, ft) in zip(fields, layout(header[0],
                                                                fields)))


# Item records: the head, then one block per class level, then for image
# and data items the two payloads (8-byte header: length, 0; then bytes).
HEAD = [("type", "u32"), ("isContent", "bool"), ("idNumber", "i32"),
        ("idOwner", "str"), ("modifier", "str"), ("previousModifier", "str"),
        ("version", "i32"), ("previousVersion", "i32"), ("left", "u32"),
        ("top", "u32"), ("right", "u32"), ("bottom", "u32"),
        ("reserved", "u32")]
SHAPE_BASE = [("penColor", "i32"), ("penWidth", "f32"), ("penStyle", "u32")]
TEXT = [("textColor", "i32"), ("backgroundColor", "i32"),
        ("backgroundStyle", "u32"), ("family", "str"), ("weight", "u32"),
        ("pixelSize", "f32"), ("bold", "bool"), ("italic", "bool"),
        ("strikeOut", "bool"), ("underline", "bool"), ("text", "str")]
IMAGE = [("primaryFormat", "u32"), ("secondaryFormat", "u32"),
         ("width", "u32"), ("height", "u32"), ("imageReserved", "u32")]
DATA = [("secondaryFormat", "u32"), ("dataReserved", "u32")]


def item_layout(item_type):
    """The fixed fields after the head, and whether payloads and points
    follow."""
    if item_type == 0:
        return SHAPE_BASE + [("arrowType", "u32")], False, False
    if item_type in (1, 2):
        return SHAPE_BASE, True, False
    if 3 <= item_type <= 7:
        return SHAPE_BASE + [("brushColor", "i32"),
                             ("brushStyle", "u32")], False, False
    if item_type == 8:
        return TEXT, False, False
    if item_type == 10:
        return IMAGE, False, True
    if item_type in (9, 11, 12, 13):
        return DATA, False, True
    return None


def read_item(r):
    head = [read_type(r, t) for _, t in HEAD]
    layout = item_layout(head[0])
    if layout is None:
        raise Short()
    fields, points, payloads = layout
    body = [read_type(r, t) for _, t in fields]
    extra = []
    if points:
        n = r.u32()
        extra.append([(r.u32(), r.u32()) for _ in range(n)])
    if payloads:
        for _ in range(2):
            n = r.u32()
            if r.u32() != 0:
                raise Short()
            extra.append(r.take(n))
    return head, body, extra


def write_item(item):
    head, body, extra = item
    fields, points, payloads = item_layout(head[0])
    out = b"".join(write_type(v, t) for v, (_, t) in zip(head, HEAD))
    out += b"".join(write_type(v, t) for v, (_, t) in zip(body, fields))
    if points:
        out += struct.pack(">I", len(extra[0]))
        out += b"".join(struct.pack(">II", x, y) for x, y in extra[0])
    if payloads:
        for payload in extra:
            out += struct.pack(">II", len(payload), 0) + payload
    return out


def read_page_data(data):
    r = Reader(data)
    count = r.u32()
    items = [read_item(r) for _ in range(count)]
    if r.pos != len(data):
        raise Short()
    return items


def write_page_data(items):
    return struct.pack(">I", len(items)) + b"".join(
        write_item(i) for i in items)


# A presentation shape: effect, order, mode, attribute, value, rectangle,
# image format, flags, picture; then the point lists of flags bits 0 and 1,
# each entry of four floats written p0, p2, p1, p3.
def read_shape(data):
    r = Reader(data)
    fixed = [r.u32() for _ in range(11)]
    picture = r.take(r.u32())
    lists = []
    for bit in (1, 2):
        if fixed[10] & bit:
            count = r.u32()
            entries = []
            for _ in range(count):
                p0, p2, p1, p3 = (r.u32() for _ in range(4))
                entries.append((p0, p1, p2, p3))
            lists.append(entries)
    if r.pos != len(data):
        raise Short()
    return fixed, picture, lists


def write_shape(shape):
    fixed, picture, lists = shape
    out = b"".join(struct.pack(">I", v) for v in fixed)
    out += struct.pack(">I", len(picture)) + picture
    for entries in lists:
        out += struct.pack(">I", len(entries))
        for p0, p1, p2, p3 in entries:
            out += struct.pack(">IIII", p0, p2, p1, p3)
    return out


# Sample values: every field's value follows from its dotted name, the
# same rule as the C++ tests' filler.
def fnv(name):
    h = 0x811C9DC5
    for c in name.encode():
        h = ((h ^ c) * 0x01000193) & 0xFFFFFFFF
    return h


def sample(name, t):
    if isinstance(t, tuple):
        if t[0] == "fixed":
            return bytes((fnv(name) + i) & 0xFF for i in range(t[1]))
        return [sample("%s[%d]" % (name, i), t[1]) for i in range(2)]
    if t == "data":
        return name.encode()
    if t == "str":
        return name.encode()
    if t in ("u8",):
        return fnv(name) & 0xFF
    if t == "bool":
        return fnv(name) & 1
    if t == "u16":
        return fnv(name) & 0xFFFF
    if t in ("u32", "i32"):
        return fnv(name)
    if t == "f32":
        return struct.unpack(">I", struct.pack(">f", (fnv(name) % 4096) / 4))[0]
    if t in ("u64", "i64"):
        return fnv(name) << 32 | fnv(name + "+")
    return [sample(name + "." + fn, ft) for fn, ft in RECORDS[t]]


def sample_command(command_type):
    header = sample("header", "Header")
    header[0] = command_type
    fields = [sample(n, t) for n, t in COMMANDS[command_type]]
    return write_command(header, fields)


def sample_item(item_type):
    """A record of `item_type` with name-given values, kept inside the
    ranges a reader keeps unchanged (formats 0 to 9, sizes not negative)."""
    head = [sample("head." + n, t) for n, t in HEAD]
    head[0] = item_type
    fields, points, payloads = item_layout(item_type)
    body = [sample("body." + n, t) for n, t in fields]
    for i, (n, _) in enumerate(fields):
        if n.endswith("Format"):
            body[i] %= 10
        elif n in ("width", "height"):
            body[i] &= 0x7FFFFFFF
    extra = []
    if points:
        extra.append([(fnv("x%d" % i), fnv("y%d" % i)) for i in range(3)])
    if payloads:
        extra += [b"primary payload", b"second"]
    return write_item((head, body, extra))


def main():
    mode, in_path, out_path = sys.argv[1:4]
    out = []
    with open(in_path) as lines:
        for line in lines:
            line = line.strip()
            if not line:
                continue
            try:
                if mode == "sample":
                    if line.startswith("item:"):
                        data = sample_item(int(line[5:]))
                    else:
                        data = sample_command(int(line))
                    out.append(data.hex().upper())
                    continue
                kind, hex_text = line.split(":", 1)
                data = bytes.fromhex(hex_text)
                if kind == "command":
                    again = write_command(*read_command(data))
                elif kind == "item":
                    r = Reader(data)
                    item = read_item(r)
                    if r.pos != len(data):
                        raise Short()
                    again = write_item(item)
                elif kind == "pagedata":
                    again = write_page_data(read_page_data(data))
                elif kind == "shape":
                    again = write_shape(read_shape(data))
                else:
                    raise Short()
                out.append(again.hex().upper())
            except Short:
                out.append("short")
    with open(out_path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
