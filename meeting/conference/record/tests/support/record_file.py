#!/usr/bin/env python3
"""An independent reader of conference record files.

Written from the file's description, not from the C++ code: it parses every
block, verifies the two kinds of checksum (RFC 1071, computed here) and every
back-link, decodes the three tables, cross-checks them against the objects,
and encodes the whole file again from what it decoded, which must give the
same bytes.

    record_file.py FILE    prints a JSON summary; exit status 1 and a message
                           on stderr when anything does not hold
"""
import json
import struct
import sys

MAGIC = b"emvx"
HEADER_BODY = struct.Struct(">HHqqqqqqqq")   # checksum, version, 8 x int64
BLOCK = struct.Struct(">Iii")                 # type, back-link, body length
BLOCK_U = struct.Struct(">IiI")
OBJECT = struct.Struct(">HHIIIq")             # checksum, key, id, type, n, t
INDEX = struct.Struct(">qqq")
NOKEY = struct.Struct(">qqII")


class Bad(Exception):
    pass


def checksum(data):
    if len(data) % 2:
        data += b"\0"
    total = 0
    for (word,) in struct.iter_unpack(">H", data):
        total += word
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def with_checksum(structure):
    zeroed = b"\0\0" + structure[2:]
    return struct.pack(">H", checksum(zeroed)) + structure[2:]


def read_length(data, pos):
    """The byte stream's 1-5 byte length prefix: below 0x80 one byte; then
    two bytes marked 0x80, three marked 0xC0, four marked 0xE0, or 0xF0 and
    four bytes, the value big-endian in the bits the mark leaves."""
    if pos >= len(data):
        raise Bad("length prefix cut")
    b0 = data[pos]
    for limit, tail, mask in ((0x7F, 0, 0x7F), (0xBF, 1, 0x3F),
                              (0xDF, 2, 0x1F), (0xEF, 3, 0x0F),
                              (0xF0, 4, 0x00)):
        if b0 <= limit:
            break
    else:
        raise Bad("length prefix mark 0x%02X" % b0)
    if pos + 1 + tail > len(data):
        raise Bad("length prefix cut")
    value = b0 & mask
    for byte in data[pos + 1:pos + 1 + tail]:
        value = value << 8 | byte
    return value, pos + 1 + tail


def write_length(value):
    if value < 0x80:
        return bytes([value])
    if value <= 0x3FFF:
        return struct.pack(">H", value | 0x8000)
    if value <= 0x1FFFFF:
        return struct.pack(">I", value | 0xC00000)[1:]
    if value <= 0x0FFFFFFF:
        return struct.pack(">I", value | 0xE0000000)
    return b"\xF0" + struct.pack(">I", value)


def read_life(data, pos):
    if pos + 20 > len(data):
        raise Bad("session-life record cut")
    sid, kind_word, otype, time = struct.unpack_from(">Iiiq", data, pos)
    pos += 20
    if kind_word >> 16:
        raise Bad("session-life kind word uses bits 16-31")
    names = []
    for _ in range(3):
        n, pos = read_length(data, pos)
        if pos + n > len(data):
            raise Bad("session-life string cut")
        names.append(data[pos:pos + n].decode("utf-8", "surrogateescape"))
        pos += n
    if names[2]:
        raise Bad("reserved string not empty")
    record = {"session": sid, "kind": kind_word & 0xFF,
              "subflag": (kind_word >> 8) & 0xFF, "type": otype, "time": time,
              "first": names[0], "second": names[1]}
    return record, pos


def write_life(r):
    out = struct.pack(">Iiiq", r["session"], r["kind"] | r["subflag"] << 8,
                      r["type"], r["time"])
    for name in (r["first"], r["second"], ""):
        raw = name.encode("utf-8", "surrogateescape")
        out += write_length(len(raw)) + raw
    return out


def parse(data):
    if len(data) < 85:
        raise Bad("shorter than 85 bytes")
    if data[:4] != MAGIC:
        raise Bad("no magic")
    btype, back, blen = BLOCK.unpack_from(data, 4)
    if (btype, back, blen) != (1, 0, 68):
        raise Bad("first block is not {1, 0, 68}")
    body = data[16:84]
    if checksum(body) != 0:
        raise Bad("header checksum")
    fields = HEADER_BODY.unpack(body)
    version, start, last, ti, sl, nk = fields[1:7]
    reserved = list(fields[7:10])
    if version == 0:
        raise Bad("version 0")

    objects, tables = [], []
    pos, previous = 84, 80
    while pos < len(data):
        if pos + 12 > len(data):
            raise Bad("block header cut at %d" % pos)
        btype, back, blen = BLOCK_U.unpack_from(data, pos)
        if back != -previous:
            raise Bad("back-link %d at %d, want %d" % (back, pos, -previous))
        end = pos + 12 + blen
        if end > len(data):
            raise Bad("block at %d runs past the end" % pos)
        if btype == 2:
            if tables:
                raise Bad("object block after a table at %d" % pos)
            if blen < 24:
                raise Bad("object body under 24 bytes at %d" % pos)
            head = data[pos + 12:pos + 36]
            if checksum(head) != 0:
                raise Bad("object header checksum at %d" % pos)
            _, key, sid, otype, n, time = OBJECT.unpack(head)
            if n != blen - 24:
                raise Bad("payload length disagrees at %d" % pos)
            objects.append({"offset": pos, "key": key, "session": sid,
                            "type": otype, "time": time,
                            "payload": data[pos + 36:end]})
        elif btype in (3, 4, 5):
            if tables and tables[-1][0] >= btype:
                raise Bad("tables out of order at %d" % pos)
            tables.append((btype, pos, data[pos + 12:end]))
        else:
            raise Bad("block type %d at %d" % (btype, pos))
        previous = 12 + blen
        pos = end

    offsets = {3: 0, 4: 0, 5: 0}
    for btype, at, _ in tables:
        offsets[btype] = at
    # An unfinished file has a time-index offset of 0; a finish that wrote
    # only some tables still names exactly those.
    if (ti, sl, nk) != (offsets[3], offsets[4], offsets[5]):
        raise Bad("header offsets %r do not name the tables %r"
                  % ((ti, sl, nk), offsets))

    time_index, lives, no_keys = [], [], []
    for btype, at, tbody in tables:
        if btype == 3:
            if len(tbody) % 24:
                raise Bad("time index not whole entries")
            time_index = [dict(zip(("time", "offset", "key_offset"), e))
                          for e in INDEX.iter_unpack(tbody)]
        elif btype == 5:
            if len(tbody) % 24:
                raise Bad("no-key index not whole entries")
            no_keys = [dict(zip(("time", "offset", "session", "type"), e))
                       for e in NOKEY.iter_unpack(tbody)]
        else:
            if len(tbody) < 4:
                raise Bad("session-life table cut")
            (count,) = struct.unpack_from(">I", tbody)
            p = 4
            for _ in range(count):
                record, p = read_life(tbody, p)
                lives.append(record)
            if p != len(tbody):
                raise Bad("session-life table has trailing bytes")

    cross_check(objects, time_index, lives, no_keys, ti != 0)
    summary = {"version": version, "start_time": start, "last_time": last,
               "reserved": reserved, "tables_missing": ti == 0,
               "objects": objects, "time_index": time_index,
               "sessions": lives, "no_key": no_keys,
               "tables": [(t, at) for t, at, _ in tables]}
    if encode(summary, tables) != data:
        raise Bad("re-encoding gives other bytes")
    return summary


def cross_check(objects, time_index, lives, no_keys, finished):
    by_offset = {o["offset"]: o for o in objects}
    for e in time_index:
        o = by_offset.get(e["offset"])
        if o is None or o["time"] != e["time"]:
            raise Bad("time-index entry %r names no object of its time" % e)
        if e["key_offset"] and e["key_offset"] not in by_offset:
            raise Bad("key offset %d names no object" % e["key_offset"])
    listed = [o for o in objects if o["type"] in (10, 16)]
    if finished and len(listed) != len(no_keys):
        raise Bad("no-key index has %d entries for %d objects"
                  % (len(no_keys), len(listed)))
    for o, e in zip(listed, no_keys):
        if (o["offset"], o["time"], o["session"], o["type"]) != \
                (e["offset"], e["time"], e["session"], e["type"]):
            raise Bad("no-key entry %r does not match its object" % e)
    marks = [o for o in objects if o["type"] % 3 != 1]
    for o in marks:
        record, end = read_life(o["payload"], 0)
        if end != len(o["payload"]):
            raise Bad("begin/end payload has trailing bytes")
        if record["session"] != o["session"] or record["type"] != o["type"]:
            raise Bad("begin/end record disagrees with its object")
        if record["type"] // 3 != record["kind"]:
            raise Bad("object type %d is not of kind %d"
                      % (record["type"], record["kind"]))
    # A repaired file lists no desktop-share session (types 12 and 14).
    if lives and not any(r["kind"] == 4 for r in lives):
        marks = [o for o in marks if o["type"] not in (12, 14)]
    if (finished or lives) and [write_life(r) for r in lives] != \
            [o["payload"] for o in marks]:
        raise Bad("session-life table differs from the begin/end objects")


def encode(s, tables):
    fields = [0, s["version"], s["start_time"], s["last_time"]]
    offsets = {3: 0, 4: 0, 5: 0}
    for t, at, _ in tables:
        offsets[t] = at
    fields += [offsets[3], offsets[4], offsets[5]] + s["reserved"]
    out = bytearray(MAGIC + BLOCK.pack(1, 0, 68))
    out += with_checksum(HEADER_BODY.pack(*fields))
    previous = 80
    for o in s["objects"]:
        n = len(o["payload"])
        out += BLOCK.pack(2, -previous, 24 + n)
        out += with_checksum(OBJECT.pack(0, o["key"], o["session"], o["type"],
                                         n, o["time"]))
        out += o["payload"]
        previous = 36 + n
    for t, _, _ in tables:
        if t == 3:
            tbody = b"".join(INDEX.pack(e["time"], e["offset"], e["key_offset"])
                             for e in s["time_index"])
        elif t == 5:
            tbody = b"".join(NOKEY.pack(e["time"], e["offset"], e["session"],
                                        e["type"]) for e in s["no_key"])
        else:
            tbody = struct.pack(">I", len(s["sessions"])) + b"".join(
                write_life(r) for r in s["sessions"])
        out += BLOCK.pack(t, -previous, len(tbody)) + tbody
        previous = 12 + len(tbody)
    return bytes(out)


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        summary = parse(data)
    except Bad as e:
        print("record_file.py: %s" % e, file=sys.stderr)
        return 1
    for o in summary["objects"]:
        o["payload"] = o["payload"].hex()
    json.dump(summary, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
