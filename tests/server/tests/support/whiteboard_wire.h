// Whiteboard traffic for the server tests, written from the message table
// of the whiteboard channel: a 1030 from a client is the account string,
// the u32 conference id and one serialised whiteboard command; a 1030 from
// the server is one command. The commands themselves are the whiteboard
// library's (their bytes are checked against an independent reader in the
// library's own tests). Also the small documents, items and page data the
// tests draw with.
#ifndef TESTS_SERVER_TESTS_SUPPORT_WHITEBOARD_WIRE_H_
#define TESTS_SERVER_TESTS_SUPPORT_WHITEBOARD_WIRE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/time.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_item_impl.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"
#include "tests/server/room_description.h"
#include "tests/server/tests/support/wire_client.h"

namespace testserver {

// The command's bytes.
std::string CommandBytes(const wb::WBCommand& command);
// The bytes a block holds; empty for none.
std::string BlockBytes(const scoped_refptr<base::WrappedMemory>& block);

// The body of a client's 1030.
BodyWriter WhiteboardBody(const std::string& account,
                          uint32_t conference_id,
                          const std::string& command);

// One logged-in whiteboard channel of `account`.
class WhiteboardWire {
 public:
  WhiteboardWire(std::unique_ptr<WireClient> client,
                 std::string account,
                 uint32_t conference_id);
  ~WhiteboardWire();

  // Stamps sender and origin with the account, then sends it.
  bool Send(wb::WBCommand& command);
  // Sends the command's bytes as they are.
  bool SendBytes(const std::string& command);
  // The next 1030, decoded; null on time-out or when it does not decode.
  std::unique_ptr<wb::WBCommand> Next(
      base::TimeDelta timeout = base::TimeDelta::FromSeconds(10));
  // The next 1030's bytes; empty on time-out.
  std::string NextBytes(
      base::TimeDelta timeout = base::TimeDelta::FromSeconds(10));
  // No 1030 comes for a while.
  bool Silent();

  WireClient* client() { return client_.get(); }
  const std::string& account() const { return account_; }

 private:
  std::unique_ptr<WireClient> client_;
  const std::string account_;
  const uint32_t conferenceId_;
};

// A whiteboard channel of `identity`, logged in to the whiteboard server
// at `index` of `room`, which listens on `port`; null when it does not
// connect or the login is not answered.
std::unique_ptr<WhiteboardWire> LogInWhiteboard(
    uint16_t port,
    const RoomDescription& room,
    size_t index,
    const conf::ConfAttendeeBase& identity);

// A document of `pages` pages of 800 × 600, numbered 1 to `pages`.
wb::NewDocCommand MakeNewDoc(const wb::WBID& doc, int32_t pages);
// A line from (x, y) to (x + 10, y + 10) with key id `number` of `owner`.
std::unique_ptr<wb::WBItemImpl> MakeLine(int32_t number,
                                         const std::string& owner,
                                         int32_t x = 0,
                                         int32_t y = 0);
// A MoveItem of `item` to the corners (0, 0) and (corner, corner), stamped
// by `modifier` at `version`.
wb::MoveItemCommand MakeMove(const wb::WBID& doc,
                             const wb::WBID& page,
                             const wb::WBItemImpl& item,
                             const std::string& modifier,
                             int32_t version,
                             int32_t corner);
// An AddItem of the whole record of `item`, on the top of the page.
wb::AddItemCommand MakeAddItem(const wb::WBID& doc,
                               const wb::WBID& page,
                               const wb::WBItemImpl& item);
// The page data of `items` (count, then the records, bottom first).
std::string PageDataOf(const std::vector<const wb::WBItemImpl*>& items);
// The bytes [start, end) of `page_data` as chunk `index` of a transfer.
wb::PostPageDataCommand MakeChunk(const wb::WBID& doc,
                                  const wb::WBID& page,
                                  const std::string& page_data,
                                  uint32_t index,
                                  size_t start,
                                  size_t end);
// The page data that PostPageData chunks carry, joined in order.
std::string JoinChunks(
    const std::vector<std::unique_ptr<wb::WBCommand>>& chunks);

}  // namespace testserver

#endif  // TESTS_SERVER_TESTS_SUPPORT_WHITEBOARD_WIRE_H_
