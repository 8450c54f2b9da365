// The room's whiteboard behind the whiteboard data server: it checks each
// received 1030, relays its command to the room's other whiteboard
// channels, keeps the room's board, and answers what clients address to
// the room (SyncWB, GetPageData).
//
// Where the clients' protocol leaves the server's side open, it does this:
// - A 1030 body is a string account, a u32 conference id and one command.
//   It is dropped as malformed (the server records a malformed message)
//   when the account is not the channel's logged-in account, the
//   conference id is not the room's, the command does not decode (an
//   unknown type included), the header's sender or origin is not that
//   account, or a UserSync names another user than its sender.
// - Relay: the command bytes alone go to every other logged-in whiteboard
//   channel of the room, in arrival order. The sender gets back its NewDoc
//   (the creator adopts its document on that echo) and its UserSync when
//   it changes the room's sync user or state (a client answers its own
//   echo with its sync state again, which then changes nothing). Nothing
//   else is echoed: not PostPageData (an uploader paces itself by its own
//   dispatch), not item commands. SyncWB and GetPageData are answered and
//   never relayed.
// - The store: per document the NewDoc as received and one page of the
//   common page model per page, which takes the uploader's page data and
//   then every item command (EditText, OrderItem and UpdateItem by the
//   rules the clients' pages apply). A NewDoc of a known document is only
//   echoed; CloseDoc drops the document. Kept: the UserSync of the sync
//   user (the last user that announced a non-zero state, until it
//   announces 0), the last SyncWBScene and each document's last
//   SyncDocScene.
// - A client's SyncWB is answered with the room's SyncWB (0, 0, false,
//   false; each document's description and, per page, content and loaded
//   set when its data is complete at the server, the chunks of an
//   unfinished transfer and the keys of the live drawn items), then every
//   document's NewDoc, then, while there is a sync user, its UserSync and
//   the kept scenes. The pages the client's SyncWB reports loaded count as
//   delivered to it (a client that comes back keeps its board), and it is
//   sent what changed on them meanwhile: AddItem for the drawn items it
//   lacks or holds in a lower version (a moved, restyled or edited item
//   carries a higher one; the old copy is deleted first; each goes above
//   the item below it in the store, which on a page without a background
//   puts a bottom item on top), and DeleteItem
//   for others' items the store no longer has. Its own items that the
//   store lacks stay (they may be its offline edits, which follow).
// - GetPageData: a page whose data is complete is answered with the data
//   cut from the store's page, as PostPageData with an empty sender and
//   origin; a page still being uploaded with copies of the chunks so far
//   (the relay brings the rest).
// - Per client and page: the page's data chunks reach a client that asked
//   for the page or that was in the room when its transfer began. Item
//   commands of a page reach a client only once the page's data has gone
//   to it whole: until then they are left out (the cut it gets holds
//   them), and those that came while the data was still arriving follow
//   its last chunk, so no item reaches a page before its data.
// - Bounds (WhiteboardStoreLimits): documents, pages per document, bytes
//   per page and per document, and commands held per page. What passes
//   one is dropped for everybody and logged.
// Test hooks hold back what one client sends (from a number of page-data
// chunks on, until released), cut a client's channel, read per-page
// digests of the store, and record every command the store sends (off
// unless a test turns it on).
//
// Lives on the servers' thread, like the data server that owns it.
#ifndef TESTS_SERVER_WHITEBOARD_STORE_H_
#define TESTS_SERVER_WHITEBOARD_STORE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/data_memory_storage.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/common/wb_item_impl.h"
#include "meeting/whiteboard/common/wb_item_key.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "tests/server/connection.h"
#include "tests/server/room.h"
#include "tests/server/whiteboard_store_page.h"

namespace testserver {

struct WhiteboardStoreLimits {
  size_t max_documents = 256;
  int32_t max_pages_per_document = 10000;
  // One page's data and records.
  int64_t max_page_bytes = int64_t{256} << 20;
  // The page data regions of one document together.
  int64_t max_document_bytes = int64_t{1} << 30;
  // Item commands one page holds while its data is arriving.
  size_t max_held_commands = 10000;
  int64_t max_held_bytes = int64_t{64} << 20;
};

struct WhiteboardItemDigest {
  uint32_t type = 0;
  wb::WBItemKey key;
  // Lower-case hex SHA-256 of the item's record.
  std::string record_sha256;
};

// One command the store sent, and the account of the channel it went to.
struct WhiteboardSentCommand {
  std::string to;
  std::string bytes;
};

struct WhiteboardPageDigest {
  wb::WBID doc;
  wb::WBID page;
  bool complete = false;
  // The chunks of an unfinished transfer.
  int32_t pending_chunks = 0;
  // The size of the page data that the page would be cut into.
  int64_t size = 0;
  // Bottom first.
  std::vector<WhiteboardItemDigest> items;
};

class WhiteboardStore {
 public:
  using LoggedIn = std::function<std::vector<Connection*>()>;

  // `logged_in` lists the server's logged-in whiteboard channels.
  WhiteboardStore(ConnectionHost* host, const Room* room, LoggedIn logged_in);
  WhiteboardStore(const WhiteboardStore&) = delete;
  WhiteboardStore& operator=(const WhiteboardStore&) = delete;
  ~WhiteboardStore();

  // One 1030 of a logged-in channel; a body that fails the checks throws
  // the byte stream's exception.
  void OnWhiteboardData(Connection* from, const uint8_t* body, size_t length);
  void OnClosed(Connection* connection);
  // The servers' thread ends: the pages, which belong to it, go.
  void Shutdown();

  const WhiteboardStoreLimits& limits() const { return limits_; }
  void set_limits(const WhiteboardStoreLimits& limits) { limits_ = limits; }

  // Test hooks. What `account` sends after `page_chunks` more page-data
  // chunks is kept back, in order, until Release (its channel closing
  // drops it).
  void HoldBack(const std::string& account, size_t page_chunks);
  // Handles what was kept back; false when nothing was held for `account`.
  bool Release(const std::string& account);
  size_t held_back_count(const std::string& account) const;
  // Closes the logged-in whiteboard channel of `account`; false for none.
  bool CutChannel(const std::string& account);
  // Every page of every document, in document and page order.
  std::vector<WhiteboardPageDigest> Digests() const;
  size_t document_count() const { return docs_.size(); }
  // While on, every command sent (relayed, echoed or the store's own
  // answers) is kept, in sending order, until taken; turning it off drops
  // what was kept.
  void set_recording(bool on);
  std::vector<WhiteboardSentCommand> TakeRecorded();
  // The item commands all pages hold while their data arrives.
  int64_t held_bytes() const;

 private:
  struct Doc {
    wb::WBDocInfo info;
    // The NewDoc as received.
    std::string newDoc;
    // The page data of every page, each in a region of its own.
    scoped_refptr<base::DataMemoryStorage> storage;
    int64_t nextOffset = 0;
    std::vector<std::unique_ptr<WhiteboardStorePage>> pages;
    // The last SyncDocScene, empty for none.
    std::string scene;
  };
  // How far a page's data has gone to one client.
  enum class Delivery { kNone, kReceiving, kDelivered };
  using PageKey = std::pair<wb::WBID, wb::WBID>;
  struct Client {
    std::map<PageKey, Delivery> pages;
  };
  struct HeldBack {
    size_t page_chunks = 0;
    std::vector<std::pair<Connection*, std::string>> bodies;
  };

  void Handle(Connection* from,
              const std::string& account,
              const uint8_t* body,
              size_t length);
  void OnNewDoc(Connection* from,
                const wb::WBCommand& command,
                const std::string& bytes);
  void OnCloseDoc(Connection* from,
                  const wb::WBCommand& command,
                  const std::string& bytes);
  void OnSyncWB(Connection* from, const wb::WBCommand& command);
  // What changed on a page that a client came back with: the drawn items
  // it lacks or holds in an older version (added above the item below
  // them in the store) and the deletions of others' items it still has.
  // Its own items that the store lacks stay: they may be its edits that
  // have not arrived yet.
  void CatchUp(Connection* to,
               const wb::WBID& doc,
               const WhiteboardStorePage& page,
               const wb::WBPageSummary& reported);
  // The AddItem chunks of `item`, above `below` (null: on top).
  static void AppendAddItem(const wb::WBID& doc,
                            const wb::WBID& page,
                            const wb::WBItemImpl& item,
                            const wb::IWBItem* below,
                            std::vector<wb::AddItemCommand>* adds);
  void OnGetPageData(Connection* from, const wb::WBCommand& command);
  void OnPageData(Connection* from,
                  const wb::WBCommand& command,
                  const std::string& bytes);
  void OnItemCommand(Connection* from,
                     std::unique_ptr<wb::WBCommand> command,
                     const std::string& bytes);
  void OnUserSync(Connection* from,
                  const wb::WBCommand& command,
                  const std::string& bytes);
  void OnDocScene(Connection* from,
                  const wb::WBCommand& command,
                  const std::string& bytes);

  Doc* FindDoc(const wb::WBID& id) const;
  WhiteboardStorePage* FindPage(const wb::WBID& doc,
                                const wb::WBID& page) const;
  Delivery DeliveryOf(Connection* client, const PageKey& page) const;
  void SetDelivery(Connection* client, const PageKey& page, Delivery state);
  // The page's chunk in the page's region of the document: 0 taken, -1
  // refused.
  int TakePageData(Doc& doc,
                   WhiteboardStorePage& page,
                   const wb::PostPageDataCommand& command);
  // A PostPageData of the server itself (empty sender and origin).
  void SendPageData(Connection* to, const wb::WBPageData& chunk);
  void Send(Connection* to, const std::string& bytes);
  void SendCommand(Connection* to, const wb::WBCommand& command);
  std::vector<Connection*> Others(const Connection* except) const;
  // The bytes to every logged-in channel but `from`.
  void RelayToOthers(const Connection* from, const std::string& bytes);

  ConnectionHost* const host_;
  const Room* const room_;
  const LoggedIn loggedIn_;
  WhiteboardStoreLimits limits_;
  // Before the documents: their pages' items come from it.
  const wb::WBItemFactoryClient factory_;
  // In the order they were made.
  std::vector<std::unique_ptr<Doc>> docs_;
  std::map<const Connection*, Client> clients_;
  // The sync user and its state, and its UserSync as received.
  std::string syncUser_;
  int32_t syncState_ = 0;
  std::string syncUserCommand_;
  std::string sceneCommand_;
  std::map<std::string, HeldBack> heldBack_;
  bool recording_ = false;
  std::vector<WhiteboardSentCommand> recorded_;
};

}  // namespace testserver

#endif  // TESTS_SERVER_WHITEBOARD_STORE_H_
