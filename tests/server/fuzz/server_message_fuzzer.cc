// Feeds sequences of messages from a few clients to the access server and
// the data servers of a room in which three attendees have entered and
// logged in. Each message is [client][command, 2 bytes][length, 2 bytes]
// [body]; the client byte's low two bits pick the connection, the rest the
// server (0 access, 1 to 5 the data kinds). Nothing may crash, hang or grow
// without bound, whatever the bodies hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/jbase/byte_stream_exception.h"
#include "tests/server/access_server.h"
#include "tests/server/data_server.h"
#include "tests/server/room.h"

namespace {

class FuzzHost : public testserver::ConnectionHost {
 public:
  void Send(testserver::Connection* connection,
            uint16_t,
            const testserver::BodyWriter& body) override {
    if (connection->state != testserver::Connection::kLeft)
      sent_bytes += body.body_size();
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
  testserver::ServerEvents events_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  testserver::RoomDescription description;
  description.roles["a0"] = 2;
  testserver::Room room(description);
  FuzzHost host;
  testserver::AccessServer access(&host, &room);
  std::vector<std::unique_ptr<testserver::DataServer>> data_servers;
  for (size_t i = 0; i < description.data_servers.size(); ++i) {
    data_servers.push_back(std::make_unique<testserver::DataServer>(
        &host, &room, i, description.data_servers[i]));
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
    const size_t server =
        (client >> 2) % (testserver::kDataServerKindCount + 1);
    testserver::Connection* connection =
        host.connections[server * 4 + (client & 3)].get();
    try {
      if (server == 0)
        access.OnMessage(connection, command, data + offset, length);
      else
        data_servers[server - 1]->OnMessage(connection, command, data + offset,
                                            length);
    } catch (base::ByteStream::Exception* e) {
      delete e;
    }
    offset += length;
  }
  return 0;
}
