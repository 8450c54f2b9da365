/*
 * Keeps one room's board and passes its commands between clients. OnWhiteboardData checks the
 * body's prefix and may park the body for a test; Handle decodes the rest, checks the sender and
 * dispatches by type, with a plain relay for types that have no handler. The handlers combine the
 * documents in docs_ with the delivery states in clients_, which decide who gets a page's chunks
 * and item commands. A NewDoc has to come before its page data and item commands, or those are
 * dropped.
 */
#include "tests/server/whiteboard_store.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/thread_read_data_memory_storage.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"
#include "tests/server/data_server_commands.h"
#include "tests/server/wire.h"

namespace testserver {

namespace {

// The storage a document starts with; it grows with the data.
constexpr uint32_t kDocumentStorageStart = 0x10000;

// Throws a heap-allocated exception by pointer, so whoever catches it must delete it, as Release
// does.
[[noreturn]] void ThrowMalformed(const char* what) {
  throw new base::ByteStream::Exception("whiteboard data", "%s", what);
}

// An item command left out of this list would be relayed by Handle without changing the store, and
// the kept board would drift from what the clients show.
bool IsItemCommand(uint16_t type) {
  switch (type) {
    case wb::kAddItem:
    case wb::kMoveItem:
    case wb::kDeleteItem:
    case wb::kUpdateItem:
    case wb::kEditText:
    case wb::kOrderItem:
      return true;
    default:
      return false;
  }
}

}  // namespace

WhiteboardStore::WhiteboardStore(ConnectionHost* host,
                                 const Room* room,
                                 LoggedIn logged_in)
    : host_(host), room_(room), loggedIn_(std::move(logged_in)) {}

WhiteboardStore::~WhiteboardStore() = default;

void WhiteboardStore::OnWhiteboardData(Connection* from,
                                       const uint8_t* body,
                                       size_t length) {
  BodyReader reader(body, length);
  const std::string account = reader.Str();
  const uint32_t conference_id = reader.U32();
  if (account != from->account)
    ThrowMalformed("the account is not the channel's");
  if (conference_id != room_->description.conference_id)
    ThrowMalformed("the conference is not the room's");
  const size_t start = reader.position();
  auto held = heldBack_.find(account);
  // The whole body is kept, prefix included, because Release sends it through this function again.
  // At a count of 0 every command is parked, not just page data.
  if (held != heldBack_.end() && held->second.page_chunks == 0) {
    held->second.bodies.emplace_back(
        from, std::string(reinterpret_cast<const char*>(body), length));
    return;
  }
  // The type is peeked from the command's first two bytes, hence the length test. The chunk that
  // brings the count to 0 still goes through: after HoldBack(account, 2) two chunks pass and
  // whatever follows them is parked.
  if (held != heldBack_.end() && length - start >= 2 &&
      base::ByteStream::ReadUInt16At(body + start, 0) == wb::kPostPageData) {
    --held->second.page_chunks;
  }
  Handle(from, account, body + start, length - start);
}

void WhiteboardStore::Handle(Connection* from,
                             const std::string& account,
                             const uint8_t* data,
                             size_t length) {
  std::unique_ptr<wb::WBCommand> command = wb::ReadCommand(data, length);
  if (!command)
    ThrowMalformed("no command of that type");
  if (command->sender != account || command->origin != account)
    ThrowMalformed("the command's sender is not the channel's account");
  const std::string bytes(reinterpret_cast<const char*>(data), length);
  // The handlers downcast with static_cast and rely on this switch for the right class, so a type
  // must not be routed to another command's handler.
  switch (command->type) {
    case wb::kNewDoc:
      OnNewDoc(from, *command, bytes);
      return;
    case wb::kCloseDoc:
      OnCloseDoc(from, *command, bytes);
      return;
    case wb::kSyncWB:
      OnSyncWB(from, *command);
      return;
    case wb::kGetPageData:
      OnGetPageData(from, *command);
      return;
    case wb::kPostPageData:
      OnPageData(from, *command, bytes);
      return;
    case wb::kUserSync:
      OnUserSync(from, *command, bytes);
      return;
    case wb::kSyncWBScene:
      sceneCommand_ = bytes;
      break;
    case wb::kSyncDocScene:
      OnDocScene(from, *command, bytes);
      return;
    default:
      if (IsItemCommand(command->type)) {
        OnItemCommand(from, std::move(command), bytes);
        return;
      }
      break;
  }
  RelayToOthers(from, bytes);
}

void WhiteboardStore::OnNewDoc(Connection* from,
                               const wb::WBCommand& command,
                               const std::string& bytes) {
  const auto& new_doc = static_cast<const wb::NewDocCommand&>(command);
  const wb::WBID& id = new_doc.info.doc;
  // A repeat must not rebuild the document, which would throw away the page data and items stored
  // so far. The other clients are not told again.
  if (Doc* known = FindDoc(id)) {
    // The creator sends it again when it missed the echo.
    for (const auto& page : known->pages)
      SetDelivery(from, {id, page->id()}, Delivery::kDelivered);
    Send(from, bytes);
    return;
  }
  // std::max turns a negative page limit into 0 before the cast; -1 cast straight to size_t would
  // be a huge number and let any page count in. A refused document gets no echo.
  if (docs_.size() >= limits_.max_documents ||
      new_doc.pages.size() >
          static_cast<size_t>(std::max(limits_.max_pages_per_document, 0))) {
    LOG(WARNING) << "whiteboard store: a document of \"" << from->account
                 << "\" with " << new_doc.pages.size()
                 << " pages passes the bounds and is dropped";
    return;
  }
  auto doc = std::make_unique<Doc>();
  doc->storage = wb::CreateThreadReadStorage(0, kDocumentStorageStart);
  // Nothing is registered until the storage is known to be mapped, so this return leaves no
  // half-made document behind.
  if (!doc->storage->IsMapped()) {
    LOG(ERROR) << "whiteboard store: no storage for a document";
    return;
  }
  doc->info = new_doc.info;
  doc->newDoc = bytes;
  for (const wb::WBPageInfo& info : new_doc.pages) {
    doc->pages.push_back(std::make_unique<WhiteboardStorePage>(
        factory_, doc->storage, id, info));
    // The creator holds its own pages.
    SetDelivery(from, {id, info.page}, Delivery::kDelivered);
  }
  docs_.push_back(std::move(doc));
  Send(from, bytes);
  RelayToOthers(from, bytes);
}

void WhiteboardStore::OnCloseDoc(Connection* from,
                                 const wb::WBCommand& command,
                                 const std::string& bytes) {
  wb::WBID id;
  command.GetDocId(&id);
  auto doc = std::find_if(docs_.begin(), docs_.end(),
                          [&](const auto& d) { return d->info.doc == id; });
  if (doc != docs_.end()) {
    docs_.erase(doc);
    // Delivery states go with the document. Left behind, they would mark a later document with the
    // same ids as delivered, and its item commands would reach clients ahead of its data.
    for (auto& [connection, client] : clients_) {
      for (auto it = client.pages.begin(); it != client.pages.end();) {
        if (it->first.first == id)
          it = client.pages.erase(it);
        else
          ++it;
      }
    }
  }
  RelayToOthers(from, bytes);
}

void WhiteboardStore::OnPageData(Connection* from,
                                 const wb::WBCommand& command,
                                 const std::string& bytes) {
  const auto& post = static_cast<const wb::PostPageDataCommand&>(command);
  const wb::WBPageData& chunk = post.chunk;
  Doc* doc = FindDoc(chunk.doc);
  WhiteboardStorePage* page = FindPage(chunk.doc, chunk.page);
  if (!doc || !page || TakePageData(*doc, *page, post) != 0) {
    LOG(INFO) << "whiteboard store: page data chunk " << chunk.index << " of \""
              << from->account << "\" is not taken";
    return;
  }
  const PageKey key{chunk.doc, chunk.page};
  // The uploader holds the page.
  SetDelivery(from, key, Delivery::kDelivered);
  std::vector<Connection*> receiving;
  for (Connection* to : Others(from)) {
    Delivery state = DeliveryOf(to, key);
    if (state == Delivery::kNone && chunk.index == 0) {
      // In the room when the transfer begins: it gets the whole transfer.
      state = Delivery::kReceiving;
      SetDelivery(to, key, state);
    }
    // In a transfer of chunks 0, 1 and 2, a client that logs in after 0 stays at kNone and is
    // skipped for 1 and 2, as it could not complete the page from them.
    if (state == Delivery::kNone)
      continue;
    Send(to, bytes);
    // Only receiving clients are collected for the held commands. A delivered one was sent each of
    // them by OnItemCommand on arrival and would otherwise get them twice.
    if (state == Delivery::kReceiving)
      receiving.push_back(to);
  }
  if (!page->complete())
    return;
  // What came for the page meanwhile follows its data.
  const std::vector<std::string> held = page->ApplyHeld(limits_.max_page_bytes);
  // The held commands go out after the last chunk and before the state becomes kDelivered. From
  // then on OnItemCommand sends to the client directly, so it sees the commands in the order they
  // came.
  for (Connection* to : receiving) {
    for (const std::string& item : held)
      Send(to, item);
    SetDelivery(to, key, Delivery::kDelivered);
  }
}

int WhiteboardStore::TakePageData(Doc& doc,
                                  WhiteboardStorePage& page,
                                  const wb::PostPageDataCommand& command) {
  const wb::WBPageData& chunk = command.chunk;
  // Checked first because the total sizes the region below; a negative one would move nextOffset
  // back over other pages' regions.
  if (chunk.total < 4 || chunk.total > limits_.max_page_bytes)
    return -1;
  // A transfer that starts with another total takes a region of its own.
  if (chunk.index == 0 &&
      (!page.region_total() || *page.region_total() != chunk.total)) {
    // Regions are laid end to end and not reused, so a page that restarts with a new total uses up
    // more of the document's bound. With the default limits, four pages of 256 MiB reach 1 GiB
    // exactly and still fit; a fifth is refused.
    if (doc.nextOffset + chunk.total > limits_.max_document_bytes)
      return -1;
    page.set_region(doc.nextOffset, chunk.total);
    doc.nextOffset += chunk.total;
  }
  if (!page.region_total())
    return -1;
  return page.TakePageData(command);
}

void WhiteboardStore::OnItemCommand(Connection* from,
                                    std::unique_ptr<wb::WBCommand> command,
                                    const std::string& bytes) {
  wb::WBID doc;
  wb::WBID page_id;
  command->GetDocId(&doc);
  command->GetPageId(&page_id);
  WhiteboardStorePage* page = FindPage(doc, page_id);
  if (!page) {
    LOG(INFO) << "whiteboard store: " << wb::GetCommandTypeName(command->type)
              << " of \"" << from->account << "\" names no page of the room";
    return;
  }
  // A complete page applies the command before the relay, so one it refuses reaches nobody.
  // Otherwise Hold takes over the command, which must not be used afterwards; the relay needs only
  // the bytes.
  if (page->complete()) {
    // A record that cannot be read passes to the server as malformed.
    if (page->ApplyItemCommand(*command, limits_.max_page_bytes) != 0)
      return;
  } else if (!page->Hold(std::move(command), bytes, limits_.max_held_commands,
                         limits_.max_held_bytes)) {
    LOG(WARNING) << "whiteboard store: the page holds no more commands";
    return;
  }
  const PageKey key{doc, page_id};
  for (Connection* to : Others(from)) {
    if (DeliveryOf(to, key) == Delivery::kDelivered)
      Send(to, bytes);
  }
}

void WhiteboardStore::OnUserSync(Connection* from,
                                 const wb::WBCommand& command,
                                 const std::string& bytes) {
  const auto& sync = static_cast<const wb::UserSyncCommand&>(command);
  if (sync.userId != from->account)
    ThrowMalformed("a UserSync names another user");
  bool changed = false;
  // A non-zero mode takes over from whoever was the sync user. The same user and mode again change
  // nothing, so a client answering its own echo does not set off another.
  if (sync.syncMode != 0 &&
      (sync.userId != syncUser_ || sync.syncMode != syncState_)) {
    syncUser_ = sync.userId;
    syncState_ = sync.syncMode;
    syncUserCommand_ = bytes;
    changed = true;
  } else if (sync.syncMode == 0 && sync.userId == syncUser_ &&
             syncState_ != 0) {
    // Only the current sync user ends the sync: while A is the sync user, a 0 from B is relayed
    // but leaves A's command kept.
    syncUser_.clear();
    syncState_ = 0;
    syncUserCommand_.clear();
    changed = true;
  }
  if (changed)
    Send(from, bytes);
  RelayToOthers(from, bytes);
}

void WhiteboardStore::OnDocScene(Connection* from,
                                 const wb::WBCommand& command,
                                 const std::string& bytes) {
  wb::WBID id;
  command.GetDocId(&id);
  if (Doc* doc = FindDoc(id))
    doc->scene = bytes;
  RelayToOthers(from, bytes);
}

// Has to run before the connection is freed, since clients_ and the parked bodies refer to it by
// raw pointer. The account's hold and its chunk count stay, so a new channel of the same account
// is still held back.
void WhiteboardStore::OnClosed(Connection* connection) {
  clients_.erase(connection);
  for (auto& [account, held] : heldBack_) {
    auto& bodies = held.bodies;
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(),
                                [&](const auto& entry) {
                                  return entry.first == connection;
                                }),
                 bodies.end());
  }
}

void WhiteboardStore::Shutdown() {
  docs_.clear();
  clients_.clear();
  heldBack_.clear();
}

// The pointer survives changes to docs_ made for other documents, since each Doc sits behind a
// unique_ptr; it ends with the document's CloseDoc or with Shutdown.
WhiteboardStore::Doc* WhiteboardStore::FindDoc(const wb::WBID& id) const {
  for (const auto& doc : docs_) {
    if (doc->info.doc == id)
      return doc.get();
  }
  return nullptr;
}

WhiteboardStorePage* WhiteboardStore::FindPage(const wb::WBID& doc_id,
                                               const wb::WBID& page_id) const {
  Doc* doc = FindDoc(doc_id);
  if (!doc)
    return nullptr;
  for (const auto& page : doc->pages) {
    if (page->id() == page_id)
      return page.get();
  }
  return nullptr;
}

WhiteboardStore::Delivery WhiteboardStore::DeliveryOf(
    Connection* client,
    const PageKey& page) const {
  auto found = clients_.find(client);
  if (found == clients_.end())
    return Delivery::kNone;
  auto state = found->second.pages.find(page);
  return state == found->second.pages.end() ? Delivery::kNone : state->second;
}

void WhiteboardStore::SetDelivery(Connection* client,
                                  const PageKey& page,
                                  Delivery state) {
  clients_[client].pages[page] = state;
}

void WhiteboardStore::Send(Connection* to, const std::string& bytes) {
  // Recorded before the host gets the command, so the record shows what the store sent whatever
  // becomes of the channel.
  if (recording_)
    recorded_.push_back({to->account, bytes});
  BodyWriter body;
  body.Raw(bytes);
  host_->Send(to, kWhiteboardData, body);
}

void WhiteboardStore::SendCommand(Connection* to,
                                  const wb::WBCommand& command) {
  base::MemoryStream stream(command.EstimatedSize());
  command.Write(stream);
  Send(to, std::string(reinterpret_cast<const char*>(stream.buffer()),
                       stream.size()));
}

void WhiteboardStore::SendPageData(Connection* to,
                                   const wb::WBPageData& chunk) {
  wb::PostPageDataCommand post;
  post.chunk = chunk;
  SendCommand(to, post);
}

void WhiteboardStore::RelayToOthers(const Connection* from,
                                    const std::string& bytes) {
  for (Connection* to : Others(from))
    Send(to, bytes);
}

std::vector<Connection*> WhiteboardStore::Others(
    const Connection* except) const {
  std::vector<Connection*> others = loggedIn_();
  others.erase(std::remove(others.begin(), others.end(), except), others.end());
  return others;
}

void WhiteboardStore::HoldBack(const std::string& account, size_t page_chunks) {
  heldBack_[account].page_chunks = page_chunks;
}

bool WhiteboardStore::Release(const std::string& account) {
  auto held = heldBack_.find(account);
  if (held == heldBack_.end())
    return false;
  std::vector<std::pair<Connection*, std::string>> bodies =
      std::move(held->second.bodies);
  // The entry goes before the replay; otherwise OnWhiteboardData would find its count still at 0
  // and park every body again.
  heldBack_.erase(held);
  for (const auto& [from, body] : bodies) {
    // Caught for each body, so that one malformed message does not keep the later ones from being
    // handled.
    try {
      OnWhiteboardData(from, reinterpret_cast<const uint8_t*>(body.data()),
                       body.size());
    } catch (base::ByteStream::Exception* e) {
      LOG(WARNING) << "whiteboard store: a held message is malformed: "
                   << e->ToString();
      delete e;
    }
  }
  return true;
}

size_t WhiteboardStore::held_back_count(const std::string& account) const {
  auto held = heldBack_.find(account);
  return held == heldBack_.end() ? 0 : held->second.bodies.size();
}

bool WhiteboardStore::CutChannel(const std::string& account) {
  for (Connection* connection : loggedIn_()) {
    if (connection->account == account) {
      host_->Close(connection);
      return true;
    }
  }
  return false;
}

void WhiteboardStore::set_recording(bool on) {
  recording_ = on;
  if (!on)
    recorded_.clear();
}

std::vector<WhiteboardSentCommand> WhiteboardStore::TakeRecorded() {
  // The swap empties the record while recording goes on, so the next call returns just what was
  // sent since this one.
  std::vector<WhiteboardSentCommand> taken;
  taken.swap(recorded_);
  return taken;
}

int64_t WhiteboardStore::held_bytes() const {
  int64_t bytes = 0;
  // Counts only what pages hold until their data is complete; bodies parked by HoldBack are not
  // included.
  for (const auto& doc : docs_) {
    for (const auto& page : doc->pages)
      bytes += page->held_bytes();
  }
  return bytes;
}

}  // namespace testserver
