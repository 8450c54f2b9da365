/*
 * Speaks the server's side of the X11 protocol over a file descriptor. Run answers the connection
 * setup, then reads one request at a time, counts it and passes it to Answer, which sends up to
 * three events and then an error, a reply or nothing. Answer and the MadeUp helpers take their
 * choices from one shared input position, so changing the order of reads changes what a given
 * input means. FakeXLink runs this loop on its own thread and ends it by disconnecting the client.
 */
#include "widgets/tests/support/fake_x_server.h"

#include <errno.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace widgets_testing {

// Writes the low byte first, into bytes that must already exist; the packet is not grown.
void PutX16(XBytes* out, size_t at, uint16_t value) {
  (*out)[at] = static_cast<uint8_t>(value);
  (*out)[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutX32(XBytes* out, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i)
    (*out)[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

FakeXServer::FakeXServer(int fd,
                         const uint8_t* data,
                         size_t size,
                         uint32_t event_window)
    : fd_(fd), data_(data), size_(size), event_window_(event_window) {}

void FakeXServer::Run() {
  // The fixed part of the client's setup request. Serve connects without authorisation data, so no
  // further setup bytes follow that would be taken for a request.
  uint8_t setup[12];
  if (!ReadAll(setup, sizeof(setup)))
    return;
  XBytes reply(40, 0);
  reply[0] = 1;
  PutX16(&reply, 2, 11);
  // The length counts 4-byte words after the first 8 bytes: (40 - 8) / 4 = 8.
  PutX16(&reply, 6, 8);
  PutX32(&reply, 12, 0x400000);  // resource id base
  PutX32(&reply, 16, 0x1FFFFF);  // resource id mask
  PutX16(&reply, 26, 65535);     // maximum request length
  reply[32] = 32;                // bitmap scanline unit
  reply[33] = 32;                // bitmap scanline pad
  reply[34] = 8;
  reply[35] = 255;
  if (!WriteAll(reply))
    return;
  for (;;) {
    uint8_t head[4];
    if (!ReadAll(head, sizeof(head)))
      return;
    // The length includes the 4 bytes just read: 6 words leave a body of 20 bytes. A length of 0
    // is treated as no body.
    const size_t words = head[2] | (size_t{head[3]} << 8);
    XBytes body(words > 0 ? words * 4 - 4 : 0);
    if (!body.empty() && !ReadAll(body.data(), body.size()))
      return;
    // Counted before answering, since the first request after the setup has sequence number 1 and
    // its events, errors and replies must carry it.
    ++sequence_;
    Asking(head[0]);
    if (!Answer(head[0], body))
      return;
  }
}

uint8_t FakeXServer::Byte() {
  return at_ < size_ ? data_[at_++] : 0;
}

// Input that ends inside the word leaves the high bytes 0: a last 0x34 0x12 gives 0x1234.
uint32_t FakeXServer::Word() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= uint32_t{Byte()} << (8 * i);
  return value;
}

XBytes FakeXServer::Head(uint8_t type, size_t extra_words) const {
  XBytes out(32 + extra_words * 4, 0);
  out[0] = type;
  PutX16(&out, 2, static_cast<uint16_t>(sequence_));
  if (type == 1)
    PutX32(&out, 4, static_cast<uint32_t>(extra_words));
  return out;
}

XBytes FakeXServer::MadeUpAtom(uint32_t likely) {
  XBytes out = Head(1, 0);
  // Used-up input gives 0 here, which picks Word() and so atom 0, not `likely`.
  PutX32(&out, 8, Byte() % 4 ? likely : Word());
  return out;
}

XBytes FakeXServer::MadeUpProperty(uint32_t likely) {
  const size_t words = Byte() % 5;
  XBytes out = Head(1, words);
  const uint8_t formats[] = {0, 8, 16, 32};
  // An odd byte picks one of the four listed formats, an even one takes the next byte as it is.
  // Each branch reads its own bytes, so the input used varies.
  out[1] = Byte() % 2 ? formats[Byte() % 4] : Byte();
  PutX32(&out, 8, Byte() % 2 ? likely : Word());
  PutX32(&out, 12, Byte() % 2 ? 0 : Word());
  // The value's length as claimed, which need not match the words.
  PutX32(&out, 16, Byte() % 2 ? static_cast<uint32_t>(words) : Byte());
  for (size_t i = 0; i < words; ++i)
    PutX32(&out, 32 + 4 * i, Byte() % 2 ? Byte() % 4 : Word());
  return out;
}

XBytes FakeXServer::AtomReply(uint32_t atom) const {
  XBytes out = Head(1, 0);
  PutX32(&out, 8, atom);
  return out;
}

XBytes FakeXServer::PropertyReply(uint32_t type,
                                  const std::vector<uint32_t>& words) const {
  XBytes out = Head(1, words.size());
  out[1] = 32;
  PutX32(&out, 8, type);
  PutX32(&out, 16, static_cast<uint32_t>(words.size()));
  for (size_t i = 0; i < words.size(); ++i)
    PutX32(&out, 32 + 4 * i, words[i]);
  return out;
}

bool FakeXServer::Answer(uint8_t opcode, const XBytes& body) {
  // Taken before the next byte is read: if that byte is the last, the answer is still made up,
  // with zeros for what follows.
  const bool made_up = at_ < size_;
  const uint8_t how = Byte();
  // A byte of 6 sends two events and then an error.
  for (int event = 0; event < (how & 3); ++event) {
    // A PropertyNotify on the window, or any other event code.
    XBytes out = Head(Byte() % 2 ? 28 : 2 + Byte() % 33, 0);
    PutX32(&out, 4, event_window_);
    if (!WriteAll(out))
      return false;
  }
  // Comes before the HasReply test because X may report an error for a request that has no reply.
  if (made_up && (how & 4)) {
    XBytes out = Head(0, 0);
    out[1] = Byte();  // any error code
    return WriteAll(out);
  }
  if (!HasReply(opcode))
    return true;
  return WriteAll(made_up ? MadeUp(opcode, body) : Honest(opcode, body));
}

bool FakeXServer::ReadAll(uint8_t* out, size_t count) {
  while (count > 0) {
    const ssize_t got = read(fd_, out, count);
    if (got < 0 && errno == EINTR)
      continue;
    // 0 means the client closed its end, which is how Run normally ends.
    if (got <= 0)
      return false;
    out += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

bool FakeXServer::WriteAll(const XBytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd_, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

FakeXLink::FakeXLink() {
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0)
    fds_[0] = fds_[1] = -1;
}

FakeXLink::~FakeXLink() {
  Close();
}

xcb_connection_t* FakeXLink::Serve(FakeXServer* server) {
  // The thread must run first, because xcb_connect_to_fd blocks until the setup is answered.
  // `server` is not owned and must live until Close has joined the thread.
  serving_ = std::thread([server] { server->Run(); });
  connection_ = xcb_connect_to_fd(fds_[0], nullptr);
  return connection_;
}

void FakeXLink::Close() {
  if (connection_) {
    // The disconnect closes the client's end, which ends the server.
    xcb_disconnect(connection_);
    connection_ = nullptr;
    // xcb has closed this descriptor already; closing its number again below could hit an
    // unrelated file.
    fds_[0] = -1;
  }
  if (serving_.joinable())
    serving_.join();
  // The server's end is closed after the join, as Run reads from it until then. The -1 makes a
  // second Close harmless.
  for (int& fd : fds_) {
    if (fd >= 0)
      close(fd);
    fd = -1;
  }
}

}  // namespace widgets_testing
