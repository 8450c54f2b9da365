#!/usr/bin/env python3
"""An independent peer of the download protocol, written from its packet
table, for the loopback tests. It connects to 127.0.0.1:PORT and frames each
packet behind a 32-bit big-endian length.

  download_peer.py client PORT NAME OUT SEED
      Downloads NAME into OUT in random regions: some asked part-way (sent >
      0) for bytes it already holds, some cancelled after their first chunk
      and asked again from where they stopped. Checks every answer and every
      chunk; exits 0 when the file is whole and the stop was answered.
  download_peer.py server PORT ROOT
      Serves the files below ROOT until the connection ends.
"""
import os
import random
import socket
import struct
import sys

PACKET = 8192
TRACE = os.environ.get("DOWNLOAD_PEER_TRACE")


def fail(text):
    sys.stderr.write("download_peer: " + text + "\n")
    sys.exit(1)


def put_string(data):
    n = len(data)
    if n < 0x80:
        head = bytes([n])
    elif n <= 0x3FFF:
        head = struct.pack(">H", 0x8000 | n)
    elif n <= 0x1FFFFF:
        head = bytes([0xC0 | (n >> 16)]) + struct.pack(">H", n & 0xFFFF)
    elif n <= 0x0FFFFFFF:
        head = struct.pack(">I", 0xE0000000 | n)
    else:
        head = b"\xf0" + struct.pack(">I", n)
    return head + data


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        if self.at + n > len(self.data):
            fail("packet shorter than its fields")
        out = self.data[self.at:self.at + n]
        self.at += n
        return out

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack(">H", self.take(2))[0]

    def i32(self):
        return struct.unpack(">i", self.take(4))[0]

    def i64(self):
        return struct.unpack(">q", self.take(8))[0]

    def string(self):
        first = self.u8()
        if first < 0x80:
            n = first
        elif first < 0xC0:
            n = ((first & 0x3F) << 8) | self.u8()
        elif first < 0xE0:
            n = ((first & 0x1F) << 16) | struct.unpack(">H", self.take(2))[0]
        elif first < 0xF0:
            n = ((first & 0x0F) << 24) | (self.u8() << 16) | \
                struct.unpack(">H", self.take(2))[0]
        else:
            n = struct.unpack(">I", self.take(4))[0]
        return self.take(n)


class Link:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.buffer = b""

    def send(self, packet):
        if TRACE:
            sys.stderr.write("peer sends %r\n" % packet[:64])
        self.sock.sendall(struct.pack(">I", len(packet)) + packet)

    def receive(self):
        """The next packet, or None when the connection ended."""
        while True:
            if len(self.buffer) >= 4:
                n = struct.unpack(">I", self.buffer[:4])[0]
                if len(self.buffer) >= 4 + n:
                    packet = self.buffer[4:4 + n]
                    self.buffer = self.buffer[4 + n:]
                    if TRACE:
                        sys.stderr.write("peer got %r\n" % packet[:50])
                    return packet
            try:
                more = self.sock.recv(1 << 20)
            except ConnectionResetError:
                # The other side closed with bytes of ours still unread.
                return None
            if not more:
                return None
            self.buffer += more


def run_client(port, name, out_path, seed):
    rng = random.Random(seed)
    link = Link(port)
    name = name.encode()
    link.send(struct.pack(">H", 0) + put_string(name))

    def expect(code):
        packet = link.receive()
        if packet is None:
            fail("connection ended while waiting for %d" % code)
        r = Reader(packet)
        got = r.u16()
        if got != code:
            fail("expected code %d, got %d" % (code, got))
        return r

    r = expect(1)
    if r.string() != name:
        fail("start answer for another name")
    result, length, reserved = r.i32(), r.i64(), r.i64()
    if result != 0 or reserved != 0:
        fail("start answer %d reserved %d" % (result, reserved))
    content = bytearray(length)

    # Cut the file into regions of random sizes, asked in random order.
    regions = []
    at = 0
    while at < length:
        size = min(length - at, rng.randint(1, 3 * 1024 * 1024))
        regions.append((at, size))
        at += size
    rng.shuffle(regions)

    def ask(code, offset, size, sent):
        link.send(struct.pack(">H", code) + put_string(name) +
                  struct.pack(">qqq", offset, size, sent))

    def answer(code, offset, size, sent):
        r = expect(code)
        if r.string() != name:
            fail("region answer for another name")
        got = (r.i32(), r.i64(), r.i64(), r.i64())
        if got != (0, offset, size, sent):
            fail("region answer %r for %r" % (got, (offset, size, sent)))

    def data(offset, size, sent):
        """One chunk of the region; answers the new sent count."""
        r = expect(8)
        fields = (r.i64(), r.i64(), r.i64(), r.i64(), r.i64())
        roffset, rsize, after, position, n = fields
        if (roffset, rsize) != (offset, size) or position != offset + sent \
                or after != sent + n:
            fail("data %r for region %r" % (fields, (offset, size, sent)))
        if n != size - sent and not PACKET - 8 <= n <= PACKET + 8:
            fail("chunk of %d bytes" % n)
        chunk = r.take(n)
        if r.at != len(r.data):
            fail("bytes after the chunk")
        content[position:position + n] = chunk
        return after

    for offset, size in regions:
        mode = rng.choice(("plain", "resumed", "cancelled"))
        sent = 0
        if mode == "resumed" and size > 1:
            # The first part is taken from a plain download of it.
            head = rng.randint(1, size - 1)
            ask(4, offset, head, 0)
            answer(5, offset, head, 0)
            while sent < head:
                sent = data(offset, head, sent)
        if mode == "cancelled" and size > PACKET + 8:
            ask(4, offset, size, 0)
            answer(5, offset, size, 0)
            sent = data(offset, size, 0)
            ask(6, offset, size, 0)
            # Chunks already on their way come before the cancel's answer.
            while True:
                packet = link.receive()
                r = Reader(packet)
                code = r.u16()
                if code == 7:
                    r.string()
                    result = r.i32()
                    if result not in (0, -2000):
                        fail("cancel answer %d" % result)
                    break
                if code != 8:
                    fail("code %d while cancelling" % code)
                link.buffer = struct.pack(">I", len(packet)) + packet + \
                    link.buffer
                sent = data(offset, size, sent)
        if sent < size:
            ask(4, offset, size, sent)
            answer(5, offset, size, sent)
            while sent < size:
                sent = data(offset, size, sent)

    link.send(struct.pack(">H", 2) + put_string(name))
    r = expect(3)
    if r.string() != name or r.i32() != 0:
        fail("stop answer")
    with open(out_path, "wb") as out:
        out.write(content)
    return 0


def run_server(port, root):
    link = Link(port)
    open_files = {}
    queues = {}
    while True:
        packet = link.receive()
        if packet is None:
            return 0
        r = Reader(packet)
        code = r.u16()
        name = r.string()
        path = os.path.join(root, name.decode())
        if code == 0:
            length = 0
            result = -2500
            if ".." not in name.decode().split("/") and os.path.isfile(path):
                open_files[name] = open(path, "rb")
                queues[name] = []
                length = os.path.getsize(path)
                result = 0
            link.send(struct.pack(">H", 1) + put_string(name) +
                      struct.pack(">iqq", result, length, 0))
        elif code == 2:
            result = -2501
            if name in open_files:
                open_files.pop(name).close()
                queues.pop(name)
                result = 0
            link.send(struct.pack(">H", 3) + put_string(name) +
                      struct.pack(">i", result))
        elif code in (4, 6):
            offset, size, sent = r.i64(), r.i64(), r.i64()
            result = -2501
            if name in open_files:
                length = os.fstat(open_files[name].fileno()).st_size
                if offset >= length:
                    result = -2503
                else:
                    size = min(size, length - offset)
                    if sent > size:
                        sent = 0
                    result = 0
            link.send(struct.pack(">H", code + 1) + put_string(name) +
                      struct.pack(">iqqq", result, offset, size, sent))
            if result == 0 and code == 4:
                # Served at once, front to back.
                f = open_files[name]
                while True:
                    n = min(size - sent, random.randint(PACKET - 8,
                                                        PACKET + 8))
                    f.seek(offset + sent)
                    chunk = f.read(n)
                    link.send(struct.pack(">Hqqqqq", 8, offset, size,
                                          sent + n, offset + sent, n) + chunk)
                    sent += n
                    if sent >= size:
                        break
        else:
            fail("request code %d" % code)


def main():
    if len(sys.argv) >= 6 and sys.argv[1] == "client":
        return run_client(int(sys.argv[2]), sys.argv[3], sys.argv[4],
                          int(sys.argv[5]))
    if len(sys.argv) >= 4 and sys.argv[1] == "server":
        return run_server(int(sys.argv[2]), sys.argv[3])
    fail("usage: client PORT NAME OUT SEED | server PORT ROOT")


if __name__ == "__main__":
    sys.exit(main())
