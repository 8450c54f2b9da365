/*
 * Turns the whiteboard commands a server sent into lines of hex and checks that recoding them
 * gives the same bytes. RecodingLinesOf writes a line for each command, decodes it and passes it
 * to a Reassembly, which adds a line for each page or item whose chunks are all there.
 * ExpectRecodedTheSame then runs such lines through the "recode" wire script and compares the
 * results one by one.
 */
#include "tests/server/tests/support/whiteboard_recoding.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "base/ref_counted.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "tests/server/tests/support/whiteboard_wire.h"

namespace testserver {

namespace {

std::string HexOf(const std::string& bytes) {
  return wb::test::ToHex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Joins the chunks of page transfers and item records per receiver, and
// gives each as it completes.
class Reassembly {
 public:
  // `to` got `command`; a transfer or record it completes goes to `out`.
  void Take(const std::string& to,
            const wb::WBCommand& command,
            RecodingLines* out) {
    if (command.type == wb::kPostPageData) {
      const wb::WBPageData& chunk =
          static_cast<const wb::PostPageDataCommand&>(command).chunk;
      // The receiver is part of the key because the same page may go to several receivers with
      // their chunks interleaved.
      const PageKey key{to, chunk.doc, chunk.page};
      if (Join(&pages_[key], chunk.index, chunk.data, chunk.endOffset,
               chunk.total)) {
        out->lines.push_back("pagedata:" + HexOf(pages_[key]));
        // Forgotten once written out, so that a later transfer of the same page begins from
        // nothing.
        pages_.erase(key);
        ++out->pages;
      }
    } else if (command.type == wb::kAddItem) {
      const auto& add = static_cast<const wb::AddItemCommand&>(command);
      const ItemKey key{to, add.item.item.id};
      if (Join(&items_[key], add.index, add.data, add.endOffset, add.total)) {
        out->lines.push_back("item:" + HexOf(items_[key]));
        items_.erase(key);
        ++out->items;
      }
    }
  }

 private:
  using PageKey = std::tuple<std::string, wb::WBID, wb::WBID>;
  using ItemKey = std::pair<std::string, wb::WBID>;

  // Whether the chunk completes what `so_far` holds.
  static bool Join(std::string* so_far,
                   uint32_t index,
                   const scoped_refptr<base::WrappedMemory>& data,
                   int32_t end,
                   int32_t total) {
    // Chunk 0 starts the transfer afresh and drops what an unfinished one had left.
    if (index == 0)
      so_far->clear();
    *so_far += BlockBytes(data);
    // Both tests are needed. With a total of 10 sent as 0-6 and 6-10, the second chunk ends at 10
    // and 10 bytes are held; had the first been missed, the end would match but only 4 bytes would
    // be held.
    return end == total && static_cast<int32_t>(so_far->size()) == total;
  }

  std::map<PageKey, std::string> pages_;
  std::map<ItemKey, std::string> items_;
};

}  // namespace

RecodingLines RecodingLinesOf(const std::vector<WhiteboardSentCommand>& sent) {
  RecodingLines out;
  Reassembly reassembly;
  for (const WhiteboardSentCommand& command : sent) {
    // Recorded before decoding, so a command that cannot be decoded still has its line and its
    // receiver.
    out.lines.push_back("command:" + HexOf(command.bytes));
    out.receivers.insert(command.to);
    std::unique_ptr<wb::WBCommand> decoded;
    try {
      decoded = wb::ReadCommand(command.bytes.data(), command.bytes.size());
    } catch (base::ByteStream::Exception* e) {
      ADD_FAILURE() << "the server sent what its own reader refuses: "
                    << e->ToString();
      delete e;
    }
    if (!decoded) {
      ADD_FAILURE() << "undecodable command to " << command.to;
      continue;
    }
    out.types.insert(decoded->type);
    reassembly.Take(command.to, *decoded, &out);
  }
  return out;
}

void ExpectRecodedTheSame(const std::vector<std::string>& lines) {
  std::string input;
  for (const std::string& line : lines)
    input += line + "\n";
  const std::vector<std::string> again =
      wb::test::RunWireScript("recode", input);
  // A different count ends the function here, before the loop would index past the shorter list.
  ASSERT_EQ(lines.size(), again.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // The script's answers are compared without the label: "item:0a1b" is expected back as "0a1b".
    const std::string expected = lines[i].substr(lines[i].find(':') + 1);
    EXPECT_EQ(expected, again[i]) << lines[i].substr(0, 80);
  }
}

}  // namespace testserver
