// Feeds sequences of messages from a few clients to the access server and
// the data servers of a room in which three attendees have entered and
// logged in. Each message is [client][command, 2 bytes][length, 2 bytes]
// [body]; the client byte's low two bits pick the connection, the rest the
// server (0 access, 1 to 5 the data kinds). A client byte with its top bit
// set sends a whiteboard command instead: the whiteboard channel's 1030
// with the connection's own account and the room's id, whose command is
// the 2-byte type (the command field) and a header that names the account,
// followed by the body as the command's fields; so sequences from three
// clients reach the whiteboard store past its checks. Nothing may crash,
// hang or grow without bound, whatever the bodies hold; every whiteboard
// command the server sends decodes, and the store stays within its bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "tests/server/access_server.h"
#include "tests/server/data_server.h"
#include "tests/server/room.h"
#include "tests/server/whiteboard_store.h"

namespace {

class FuzzHost : public testserver::ConnectionHost {
 public:
  void Send(testserver::Connection* connection,
            uint16_t command,
            const testserver::BodyWriter& body) override {
    if (connection->state != testserver::Connection::kLeft)
      sent_bytes += body.body_size();
    if (connection->role == testserver::kWhiteboardServer && command == 1030)
      CheckWhiteboardCommand(body);
  }
  void Close(testserver::Connection* connection) override {
    connection->state = testserver::Connection::kLeft;
  }
  std::vector<testserver::Connection*> ConnectionsOf(
      int32_t role,
      testserver::Connection::State state) override {
    std::vector<testserver::Connection*> found;
    for (auto& connection : connections) {
      if (connection->role == role && connection->state == state)
        found.push_back(connection.get());
    }
    return found;
  }
  testserver::ServerEvents* events() override { return &events_; }

  std::vector<std::unique_ptr<testserver::Connection>> connections;
  size_t sent_bytes = 0;

 private:
  // What the whiteboard server sends is one command a client can read.
  static void CheckWhiteboardCommand(const testserver::BodyWriter& body) {
    const std::string bytes = body.body();
    try {
      if (!wb::ReadCommand(bytes.data(), bytes.size()))
        __builtin_trap();
    } catch (base::ByteStream::Exception* e) {
      delete e;
      __builtin_trap();
    }
  }

 public:
 private:
  testserver::ServerEvents events_;
};

// Small bounds, so that a short input can reach them.
testserver::WhiteboardStoreLimits FuzzLimits() {
  testserver::WhiteboardStoreLimits limits;
  limits.max_documents = 4;
  limits.max_pages_per_document = 8;
  limits.max_page_bytes = 64 << 10;
  limits.max_document_bytes = 256 << 10;
  limits.max_held_commands = 64;
  limits.max_held_bytes = 64 << 10;
  return limits;
}

// The 1030 body of `account` whose command is `type`, a header naming the
// account, and `fields`.
std::string WhiteboardBody(const std::string& account,
                           uint32_t conference_id,
                           uint16_t type,
                           const uint8_t* fields,
                           size_t length) {
  wb::WBCommand header(type);
  header.sender = account;
  header.origin = account;
  base::MemoryStream stream(64 + 2 * account.size() + length);
  stream.WriteString(account);
  stream.WriteUInt32(conference_id);
  header.Write(stream);
  if (length > 0)
    stream.WriteBytes(fields, length);
  return std::string(reinterpret_cast<const char*>(stream.buffer()),
                     stream.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testserver::RoomDescription description;
  description.roles["a0"] = 2;
  testserver::Room room(description);
  FuzzHost host;
  testserver::AccessServer access(&host, &room);
  std::vector<std::unique_ptr<testserver::DataServer>> data_servers;
  testserver::WhiteboardStore* whiteboard = nullptr;
  size_t whiteboard_index = 0;
  for (size_t i = 0; i < description.data_servers.size(); ++i) {
    data_servers.push_back(std::make_unique<testserver::DataServer>(
        &host, &room, i, description.data_servers[i]));
    if (testserver::WhiteboardStore* store =
            data_servers.back()->whiteboard_store()) {
      store->set_limits(FuzzLimits());
      whiteboard = store;
      whiteboard_index = i;
    }
  }
  // Four connections per server; the first three of each are entered.
  for (int server = 0; server <= testserver::kDataServerKindCount; ++server) {
    for (int i = 0; i < 4; ++i) {
      auto connection = std::make_unique<testserver::Connection>();
      connection->role = server == 0 ? testserver::kAccessRole : server - 1;
      connection->server_index =
          server == 0 ? 0 : static_cast<size_t>(server - 1);
      connection->account = "a" + std::to_string(i);
      if (i < 3) {
        connection->state = testserver::Connection::kEntered;
        if (server == 0) {
          conf::ConfAttendee attendee;
          attendee.mutable_base()->set_account(connection->account);
          access.AddAttendee(attendee);
          room.attendees[connection->account].connection = connection.get();
        }
      }
      host.connections.push_back(std::move(connection));
    }
  }

  size_t offset = 0;
  while (size - offset >= 5) {
    const uint8_t client = data[offset];
    const uint16_t command =
        static_cast<uint16_t>((data[offset + 1] << 8) | data[offset + 2]);
    size_t length =
        static_cast<size_t>((data[offset + 3] << 8) | data[offset + 4]);
    offset += 5;
    if (length > size - offset)
      length = size - offset;
    const bool whiteboard_command = (client & 0x80) != 0 && whiteboard;
    const size_t server =
        whiteboard_command
            ? whiteboard_index + 1
            : (client >> 2) % (testserver::kDataServerKindCount + 1);
    testserver::Connection* connection =
        host.connections[server * 4 + (client & 3)].get();
    try {
      if (whiteboard_command) {
        const std::string body =
            WhiteboardBody(connection->account, description.conference_id,
                           command, data + offset, length);
        data_servers[server - 1]->OnMessage(
            connection, 1030, reinterpret_cast<const uint8_t*>(body.data()),
            body.size());
      } else if (server == 0)
        access.OnMessage(connection, command, data + offset, length);
      else
        data_servers[server - 1]->OnMessage(connection, command, data + offset,
                                            length);
    } catch (base::ByteStream::Exception* e) {
      delete e;
    }
    offset += length;
  }
  if (whiteboard) {
    // The board stays readable and within its bounds.
    const testserver::WhiteboardStoreLimits limits = FuzzLimits();
    if (whiteboard->document_count() > limits.max_documents ||
        whiteboard->held_bytes() >
            limits.max_held_bytes *
                static_cast<int64_t>(limits.max_documents *
                                     limits.max_pages_per_document)) {
      __builtin_trap();
    }
    whiteboard->Digests();
  }
  return 0;
}
