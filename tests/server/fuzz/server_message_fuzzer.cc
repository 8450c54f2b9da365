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
// After each input every entered client asks for the data of every complete
// page, as a client that comes back does: what it gets must rebuild a page
// with the store's items, whose data cuts to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/thread_read_data_memory_storage.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "tests/server/access_server.h"
#include "tests/server/data_server.h"
#include "tests/server/room.h"
#include "tests/server/tests/support/whiteboard_wire.h"
#include "tests/server/whiteboard_store.h"
#include "tests/server/whiteboard_store_page.h"

namespace {

class FuzzHost : public testserver::ConnectionHost {
 public:
  void Send(testserver::Connection* connection,
            uint16_t command,
            const testserver::BodyWriter& body) override {
    if (connection->state != testserver::Connection::kLeft)
      sent_bytes += body.body_size();
    if (connection->role == testserver::kWhiteboardServer && command == 1030) {
      CheckWhiteboardCommand(body);
      if (connection == captured)
        captured_bodies.push_back(body.body());
    }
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
  // The whiteboard commands sent to `captured`.
  testserver::Connection* captured = nullptr;
  std::vector<std::string> captured_bodies;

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

// The 1030 body of `account` carrying `command` as a client writes it.
std::string ClientBody(const std::string& account,
                       uint32_t conference_id,
                       wb::WBCommand& command) {
  command.sender = account;
  command.origin = account;
  base::MemoryStream stream(64 + command.EstimatedSize());
  stream.WriteString(account);
  stream.WriteUInt32(conference_id);
  command.Write(stream);
  return std::string(reinterpret_cast<const char*>(stream.buffer()),
                     stream.size());
}

// The bytes of a page's data as its chunks carry it.
std::string JoinedData(const std::vector<wb::WBPageData>& chunks) {
  std::string joined;
  for (const wb::WBPageData& chunk : chunks)
    joined += testserver::BlockBytes(chunk.data);
  return joined;
}

// `client` asks for every complete page of the board, as a client that
// comes back does. What it gets rebuilds each page with the store's items
// (by type and key, bottom first), and the rebuilt page cuts to the bytes
// it was sent.
void CheckBoardReadable(FuzzHost* host,
                        testserver::DataServer* server,
                        testserver::Connection* client,
                        uint32_t conference_id) {
  testserver::WhiteboardStore* store = server->whiteboard_store();
  const std::vector<testserver::WhiteboardPageDigest> digests =
      store->Digests();
  std::map<wb::WBID, wb::GetPageDataCommand> requests;
  for (const testserver::WhiteboardPageDigest& digest : digests) {
    if (!digest.complete)
      continue;
    wb::GetPageDataCommand& get = requests[digest.doc];
    get.doc = digest.doc;
    get.pages.push_back(digest.page);
  }
  host->captured = client;
  host->captured_bodies.clear();
  for (auto& [doc, get] : requests) {
    const std::string body = ClientBody(client->account, conference_id, get);
    server->OnMessage(client, 1030,
                      reinterpret_cast<const uint8_t*>(body.data()),
                      body.size());
  }
  host->captured = nullptr;
  std::map<std::pair<wb::WBID, wb::WBID>, std::vector<wb::PostPageDataCommand>>
      received;
  for (const std::string& body : host->captured_bodies) {
    std::unique_ptr<wb::WBCommand> command =
        wb::ReadCommand(body.data(), body.size());
    if (command->type != wb::kPostPageData)
      __builtin_trap();
    auto& post = static_cast<wb::PostPageDataCommand&>(*command);
    received[{post.chunk.doc, post.chunk.page}].push_back(std::move(post));
  }
  const wb::WBItemFactoryClient factory;
  for (const testserver::WhiteboardPageDigest& digest : digests) {
    if (!digest.complete)
      continue;
    auto chunks = received.find({digest.doc, digest.page});
    if (chunks == received.end())
      __builtin_trap();
    wb::WBPageInfo info;
    info.page = digest.page;
    testserver::WhiteboardStorePage page(
        factory, wb::CreateThreadReadStorage(0, 0x10000), digest.doc, info);
    page.set_region(0, chunks->second.front().chunk.total);
    std::vector<wb::WBPageData> sent;
    for (const wb::PostPageDataCommand& chunk : chunks->second) {
      if (page.TakePageData(chunk) != 0)
        __builtin_trap();
      sent.push_back(chunk.chunk);
    }
    if (!page.complete() || page.items().size() != digest.items.size())
      __builtin_trap();
    size_t i = 0;
    for (const auto& item : page.items()) {
      if (item->GetType() != digest.items[i].type ||
          !(item->GetKey() == digest.items[i].key)) {
        __builtin_trap();
      }
      ++i;
    }
    if (JoinedData(page.Cut()) != JoinedData(sent))
      __builtin_trap();
  }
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
    // The board stays within its bounds: documents, pages, the commands
    // held, and the pages' records, which only an edit's own bytes grow
    // past a page's bound.
    const testserver::WhiteboardStoreLimits limits = FuzzLimits();
    const int64_t pages = static_cast<int64_t>(limits.max_documents) *
                          limits.max_pages_per_document;
    if (whiteboard->document_count() > limits.max_documents ||
        whiteboard->held_bytes() > limits.max_held_bytes * pages) {
      __builtin_trap();
    }
    const std::vector<testserver::WhiteboardPageDigest> digests =
        whiteboard->Digests();
    int64_t bytes = 0;
    for (const testserver::WhiteboardPageDigest& digest : digests)
      bytes += digest.size;
    if (static_cast<int64_t>(digests.size()) > pages ||
        bytes > limits.max_page_bytes * pages + static_cast<int64_t>(size)) {
      __builtin_trap();
    }
    // And every client can read it.
    for (int i = 0; i < 3; ++i) {
      CheckBoardReadable(&host, data_servers[whiteboard_index].get(),
                         host.connections[(whiteboard_index + 1) * 4 + i].get(),
                         description.conference_id);
    }
  }
  return 0;
}
