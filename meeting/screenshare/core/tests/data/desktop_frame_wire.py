#!/usr/bin/env python3
"""An independent reader and writer of screen-share frames, written from the
wire tables alone (big-endian throughout):

  frame:  width u16, height u16, tile width u16, tile height u16, type u8,
          pixel-order flag u8, tile count u16, then the entries
  entry:  buffer id u32, left u16, top u16, right u16, bottom u16,
          has-data u8, then the buffer when has-data is not 0
  buffer: id u32, reserved u16, left, top, right, bottom (u16 each),
          length i32, then length bytes

  read FILE          prints the frame as text, or "error: ..." (exit 1)
  write NAME FILE    writes one of the frames named in FRAMES
"""
import struct
import sys

MAX_SIDE = 8192
MAX_CELLS = 65535


class Malformed(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise Malformed("truncated at %d" % self.pos)
        value = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return value


def read_frame(data):
    r = Reader(data)
    width, height, tw, th, ftype, flag, count = r.take(">HHHHBBH")
    if width == 0 or height == 0 or tw == 0 or th == 0:
        raise Malformed("zero side")
    if width > MAX_SIDE or height > MAX_SIDE:
        raise Malformed("desktop too large")
    tw, th = min(tw, width), min(th, height)
    cells = -(-width // tw) * -(-height // th)
    if cells > MAX_CELLS:
        raise Malformed("too many cells")
    lines = ["frame %d %d tile %d %d type %d flag %d" %
             (width, height, tw, th, ftype, flag)]
    sent = {}
    for _ in range(count):
        bid, left, top, right, bottom, has_data = r.take(">IHHHHB")
        if has_data:
            rbid, _reserved, bl, bt, br, bb, length = r.take(">IHHHHHi")
            if length < 0 or length > len(r.data) - r.pos:
                raise Malformed("bad length %d" % length)
            payload = r.data[r.pos:r.pos + length]
            r.pos += length
            sent.setdefault(bid, (rbid, (bl, bt, br, bb), payload))
            buffer = (rbid, (bl, bt, br, bb), payload)
        elif bid in sent:
            buffer = sent[bid]
        else:
            continue
        if right <= left or bottom <= top:
            continue
        if (right - left > tw or bottom - top > th or left >= width or
                top >= height):
            raise Malformed("piece outside the grid")
        rbid, rect, payload = buffer
        lines.append("piece %d %d %d %d buffer %d %d %d %d %d bytes %s" %
                     ((left, top, right, bottom, rbid) + rect +
                      (payload.hex(),)))
    return lines


def frame_bytes(size, tile, ftype, flag, entries):
    out = struct.pack(">HHHHBBH", size[0], size[1], tile[0], tile[1], ftype,
                      flag, len(entries))
    for bid, rect, buffer in entries:
        out += struct.pack(">IHHHHB", bid, *rect, 1 if buffer else 0)
        if buffer:
            brect, length, payload = buffer
            out += struct.pack(">IHHHHHi", bid, 0, *brect, length) + payload
    return out


PIXELS = bytes(range(16)) * 2
FRAMES = {
    # Two pieces of one buffer, the second without its bytes, and an entry
    # naming a buffer never sent.
    "valid": frame_bytes((100, 50), (32, 32), 1, 1, [
        (7, (0, 0, 32, 32), ((0, 0, 64, 32), len(PIXELS), PIXELS)),
        (7, (32, 0, 64, 32), None),
        (9, (64, 0, 96, 32), None),
    ]),
    "zero_tile": frame_bytes((100, 50), (0, 32), 2, 1, []),
    "too_large": frame_bytes((8193, 50), (32, 32), 2, 1, []),
    "outside": frame_bytes((100, 50), (32, 32), 2, 1, [
        (1, (100, 0, 101, 1), ((100, 0, 101, 1), 0, b""))]),
    "negative_length": frame_bytes((100, 50), (32, 32), 2, 1, [
        (1, (0, 0, 32, 32), ((0, 0, 32, 32), -5, b""))]),
    "long_length": frame_bytes((100, 50), (32, 32), 2, 1, [
        (1, (0, 0, 32, 32), ((0, 0, 32, 32), 100, b"abc"))]),
}


def main(argv):
    if len(argv) == 3 and argv[1] == "read":
        with open(argv[2], "rb") as f:
            data = f.read()
        try:
            print("\n".join(read_frame(data)))
        except Malformed as e:
            print("error: %s" % e)
            return 1
        return 0
    if len(argv) == 4 and argv[1] == "write":
        with open(argv[3], "wb") as f:
            f.write(FRAMES[argv[2]])
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
