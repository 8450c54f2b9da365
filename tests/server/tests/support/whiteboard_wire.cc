#include "tests/server/tests/support/whiteboard_wire.h"

#include <utility>

#include "base/ref_counted_memory.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_item_shapes.h"
#include "tests/server/data_server.h"
#include "tests/server/wire.h"

namespace testserver {

namespace {

constexpr uint16_t kWhiteboardData = 1030;

scoped_refptr<base::WrappedMemory> BlockOf(const std::string& bytes) {
  std::vector<unsigned char> copy(bytes.begin(), bytes.end());
  return base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&copy));
}

std::string Flatten(const wb::WBItemImpl& item) {
  const std::vector<uint8_t> record = item.Serialize().Flatten();
  return std::string(record.begin(), record.end());
}

}  // namespace

std::string BlockBytes(const scoped_refptr<base::WrappedMemory>& block) {
  if (!block)
    return std::string();
  base::ReleasableMemory data = block->data();
  return std::string(reinterpret_cast<const char*>(data.data()),
                     static_cast<size_t>(block->size()));
}

std::string CommandBytes(const wb::WBCommand& command) {
  base::MemoryStream stream(command.EstimatedSize());
  command.Write(stream);
  return std::string(reinterpret_cast<const char*>(stream.buffer()),
                     stream.size());
}

BodyWriter WhiteboardBody(const std::string& account,
                          uint32_t conference_id,
                          const std::string& command) {
  BodyWriter body;
  body.Str(account).U32(conference_id).Raw(command);
  return body;
}

WhiteboardWire::WhiteboardWire(std::unique_ptr<WireClient> client,
                               std::string account,
                               uint32_t conference_id)
    : client_(std::move(client)),
      account_(std::move(account)),
      conferenceId_(conference_id) {}

WhiteboardWire::~WhiteboardWire() = default;

bool WhiteboardWire::Send(wb::WBCommand& command) {
  command.sender = account_;
  command.origin = account_;
  return SendBytes(CommandBytes(command));
}

bool WhiteboardWire::SendBytes(const std::string& command) {
  return client_->Send(kWhiteboardData,
                       WhiteboardBody(account_, conferenceId_, command));
}

std::string WhiteboardWire::NextBytes(base::TimeDelta timeout) {
  auto message = client_->Expect(kWhiteboardData, timeout);
  return message ? message->body : std::string();
}

std::unique_ptr<wb::WBCommand> WhiteboardWire::Next(base::TimeDelta timeout) {
  const std::string bytes = NextBytes(timeout);
  if (bytes.empty())
    return nullptr;
  try {
    return wb::ReadCommand(bytes.data(), bytes.size());
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return nullptr;
  }
}

bool WhiteboardWire::Silent() {
  return client_->Silent(kWhiteboardData);
}

std::unique_ptr<WhiteboardWire> LogInWhiteboard(
    uint16_t port,
    const RoomDescription& room,
    size_t index,
    const conf::ConfAttendeeBase& identity) {
  auto client = std::make_unique<WireClient>();
  if (index >= room.data_servers.size() || !client->Connect(port))
    return nullptr;
  const std::string proof =
      ComputeProof(room.token, PasswordDigest(room.password));
  const uint16_t login = LoginCommandOf(kWhiteboardServer);
  if (!client->Send(
          login, DataLogin(identity, room.data_servers[index].id, 0, proof)) ||
      !client->Expect(login + 1)) {
    return nullptr;
  }
  return std::make_unique<WhiteboardWire>(std::move(client), identity.account(),
                                          room.conference_id);
}

wb::NewDocCommand MakeNewDoc(const wb::WBID& doc, int32_t pages) {
  wb::NewDocCommand command;
  command.info.doc = doc;
  command.info.kind = 1;
  command.info.value2 = 800;
  command.info.value3 = 600;
  command.info.name = "board";
  command.flags = 1;
  for (int32_t i = 1; i <= pages; ++i) {
    wb::WBPageInfo page;
    page.page = wb::WBID(i, doc.owner);
    page.width = 800;
    page.height = 600;
    command.pages.push_back(page);
  }
  return command;
}

std::unique_ptr<wb::WBItemImpl> MakeLine(int32_t number,
                                         const std::string& owner,
                                         int32_t x,
                                         int32_t y) {
  auto line = std::make_unique<wb::WBItemLine>();
  wb::WBItemKey key;
  key.id = wb::WBID(number, owner);
  key.modifier = owner;
  line->SetKey(key);
  line->SetCorners({x, y}, {x + 10, y + 10});
  return line;
}

wb::MoveItemCommand MakeMove(const wb::WBID& doc,
                             const wb::WBID& page,
                             const wb::WBItemImpl& item,
                             const std::string& modifier,
                             int32_t version,
                             int32_t corner) {
  wb::MoveItemCommand move;
  move.doc = doc;
  move.page = page;
  wb::WBItemMove entry;
  entry.item = item.GetKey();
  entry.item.modifier = modifier;
  entry.item.version = version;
  entry.right = entry.bottom = corner;
  move.moves.push_back(entry);
  return move;
}

wb::AddItemCommand MakeAddItem(const wb::WBID& doc,
                               const wb::WBID& page,
                               const wb::WBItemImpl& item) {
  const std::string record = Flatten(item);
  wb::AddItemCommand add;
  add.item.item = item.GetKey();
  add.item.doc = doc;
  add.item.page = page;
  add.index = 0;
  add.total = static_cast<int32_t>(record.size());
  add.endOffset = add.total;
  add.data = BlockOf(record);
  return add;
}

std::string PageDataOf(const std::vector<const wb::WBItemImpl*>& items) {
  std::string data(4, '\0');
  base::ByteStream::WriteUInt32At(data.data(), 0,
                                  static_cast<uint32_t>(items.size()));
  for (const wb::WBItemImpl* item : items)
    data += Flatten(*item);
  return data;
}

wb::PostPageDataCommand MakeChunk(const wb::WBID& doc,
                                  const wb::WBID& page,
                                  const std::string& page_data,
                                  uint32_t index,
                                  size_t start,
                                  size_t end) {
  wb::PostPageDataCommand post;
  post.chunk.doc = doc;
  post.chunk.page = page;
  post.chunk.index = index;
  post.chunk.total = static_cast<int32_t>(page_data.size());
  post.chunk.endOffset = static_cast<int32_t>(end);
  post.chunk.data = BlockOf(page_data.substr(start, end - start));
  return post;
}

std::string JoinChunks(
    const std::vector<std::unique_ptr<wb::WBCommand>>& chunks) {
  std::string data;
  for (const auto& command : chunks) {
    if (command && command->type == wb::kPostPageData) {
      data += BlockBytes(
          static_cast<const wb::PostPageDataCommand&>(*command).chunk.data);
    }
  }
  return data;
}

}  // namespace testserver
