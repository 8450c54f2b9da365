// A made-up X server on one end of a socket pair, for fuzz targets and tests
// of code that reads X replies: little-endian, no authorisation, a setup
// without screens. Each request is answered from the given bytes while they
// last (events before it, an error instead, or a reply whose fields the
// subclass takes from the bytes), and honestly once they run out.
//
// Input per request: one byte of how it is answered (bits 0-1 the events
// before it, bit 2 an error instead), then what the subclass reads.
#ifndef WIDGETS_TESTS_SUPPORT_FAKE_X_SERVER_H_
#define WIDGETS_TESTS_SUPPORT_FAKE_X_SERVER_H_

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace widgets_testing {

using XBytes = std::vector<uint8_t>;

void PutX16(XBytes* out, size_t at, uint16_t value);
void PutX32(XBytes* out, size_t at, uint32_t value);

class FakeXServer {
 public:
  // `event_window` is the window the made-up events name.
  FakeXServer(int fd, const uint8_t* data, size_t size, uint32_t event_window);
  virtual ~FakeXServer() = default;
  FakeXServer(const FakeXServer&) = delete;
  FakeXServer& operator=(const FakeXServer&) = delete;

  // Serves until the client closes its end (or a write fails).
  void Run();

 protected:
  // Whether the request of `opcode` has a reply.
  virtual bool HasReply(uint8_t opcode) const = 0;
  // The reply to the request (`body`: its bytes after the first four) made
  // up from the input, and the honest one.
  virtual XBytes MadeUp(uint8_t opcode, const XBytes& body) = 0;
  virtual XBytes Honest(uint8_t opcode, const XBytes& body) = 0;
  // Told of each request as it comes, before it is answered.
  virtual void Asking(uint8_t /*opcode*/) {}

  // The next byte or little-endian word of the input, 0 once it is used up.
  uint8_t Byte();
  uint32_t Word();
  // A packet of the current request's sequence: an error (type 0), a reply
  // (type 1, whose length says `extra_words`) or an event, of 32 bytes and
  // `extra_words` words after them.
  XBytes Head(uint8_t type, size_t extra_words) const;
  // An InternAtom reply: mostly `likely`, else any atom.
  XBytes MadeUpAtom(uint32_t likely);
  // A GetProperty reply of any format, of the type `likely` or any, and of
  // any claimed length over up to four words of any value.
  XBytes MadeUpProperty(uint32_t likely);
  // The replies of an honest server: the atom, and a 32-bit property.
  XBytes AtomReply(uint32_t atom) const;
  XBytes PropertyReply(uint32_t type, const std::vector<uint32_t>& words) const;

 private:
  bool Answer(uint8_t opcode, const XBytes& body);
  bool ReadAll(uint8_t* out, size_t count);
  bool WriteAll(const XBytes& bytes);

  const int fd_;
  const uint8_t* const data_;
  const size_t size_;
  const uint32_t event_window_;
  size_t at_ = 0;
  uint32_t sequence_ = 0;
};

// A socket pair whose one end a FakeXServer serves (made over server_fd())
// on a thread of its own, while a client's connection uses the other.
class FakeXLink {
 public:
  FakeXLink();
  // Close() unless it was called (the server must still be there).
  ~FakeXLink();
  FakeXLink(const FakeXLink&) = delete;
  FakeXLink& operator=(const FakeXLink&) = delete;

  bool ok() const { return fds_[0] >= 0; }
  int server_fd() const { return fds_[1]; }
  // Starts `server` and connects to it.
  xcb_connection_t* Serve(FakeXServer* server);
  // Disconnects, which ends the server, and waits for it to end.
  void Close();

 private:
  int fds_[2] = {-1, -1};
  std::thread serving_;
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace widgets_testing

#endif  // WIDGETS_TESTS_SUPPORT_FAKE_X_SERVER_H_
