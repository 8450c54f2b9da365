// What the whiteboard data server relays in a real session, read by the
// independent Python reader of the formats: a whiteboard module draws,
// edits, restyles, restacks, deletes, renames and closes on a shared
// document, loses its channel and comes back; two wire clients beside it
// send their own edits and join late. Every command the server sent to
// anybody must parse and re-encode to the same bytes, and so must every
// page's data and every item record those commands carried whole.
// The accounts are the server fuzzer's, so what this session sends serves
// as the fuzzer's seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/string16.h"
#include "meeting/conference/client/whiteboard/tests/support/whiteboard_room_test.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"
#include "meeting/whiteboard/common/wb_text_edit.h"
#include "tests/server/tests/support/whiteboard_recoding.h"
#include "tests/server/tests/support/whiteboard_wire.h"
#include "tests/server/whiteboard_store.h"

namespace conf {
namespace {

class WhiteboardWireConformanceTest : public WhiteboardRoomTest {
 protected:
  void SetUp() override {
    WhiteboardRoomTest::SetUp();
    ASSERT_TRUE(EnterAccounts(*server_, room_, {"a0", "a1", "a2"}, &business_,
                              &answers_));
    SetRecording(true);
  }

  void SetRecording(bool on) {
    WithStores(
        [on](testserver::WhiteboardStore* store) { store->set_recording(on); });
  }

  // A whiteboard channel of `account` on the module's server.
  std::unique_ptr<testserver::WhiteboardWire> Wire(const std::string& account) {
    const size_t index =
        IndexOf(kWhiteboardKind, module_->selected_server().id());
    auto wire =
        testserver::LogInWhiteboard(server_->data_port_at(index), room_, index,
                                    answers_[account].own.base());
    EXPECT_TRUE(wire);
    return wire;
  }

  // Reads `wire` until a command of `type` comes; false on a time-out.
  static bool ReadUntil(testserver::WhiteboardWire* wire, uint16_t type) {
    for (;;) {
      std::unique_ptr<wb::WBCommand> next = wire->Next();
      if (!next)
        return false;
      if (next->type == type)
        return true;
    }
  }

  static wb::IWBItem* FindItem(wb::IWBPage* page, const wb::WBID& id) {
    for (wb::IWBItem* item : page->GetItems()) {
      if (item->GetKey().id == id)
        return item;
    }
    return nullptr;
  }

  // A text edit of `item`'s text with the neighbour units it was made on.
  static wb::WBTextEdit Edit(wb::IWBItem* item,
                             int32_t op,
                             int32_t position,
                             int32_t end,
                             const base::string16& text) {
    const base::string16& now = item->GetText();
    const int32_t size = static_cast<int32_t>(now.size());
    wb::WBTextEdit edit;
    edit.op = op;
    edit.position = position;
    edit.end = op == wb::kTextInsert ? position : end;
    edit.newText = text;
    edit.charBefore = position > 0 ? now[position - 1] : 0;
    edit.charAfter = edit.end < size ? now[edit.end] : 0;
    edit.newLength =
        size - (edit.end - position) + static_cast<int32_t>(text.size());
    return edit;
  }
};

TEST_F(WhiteboardWireConformanceTest, EveryRelayedCommandReadsBackTheSame) {
  Join("a0");
  ASSERT_TRUE(module_->RunUntil([&] { return engine()->IsConnected(); }));
  auto a1 = Wire("a1");
  wb::SyncWBCommand hello;
  ASSERT_TRUE(a1->Send(hello));
  ASSERT_TRUE(ReadUntil(a1.get(), wb::kSyncWB));

  // A three-page document, uploaded.
  wb::WBID doc_id;
  ASSERT_EQ(0, engine()->NewDocument("board", "board", 800, 600, 3, &doc_id));
  wb::IWBDoc* doc = nullptr;
  ASSERT_TRUE(module_->RunUntil([&] {
    doc = engine()->FindDocument(doc_id);
    return doc && doc->IsReady() && module_->SentCount(wb::kPostPageData) >= 3;
  }));
  wb::IWBPage* first = doc->GetPage(0);
  wb::IWBPage* second = doc->GetPage(1);

  // Every drawn type, and a picture large enough for several chunks.
  for (uint32_t type = 0; type <= 8; ++type) {
    SCOPED_TRACE(type);
    ASSERT_EQ(0,
              first->AddItem(
                  wb::test::MakeSampleItem(type, 20 + type, false).release()));
  }
  std::vector<uint8_t> pixels(160 * 120 * 4);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
  wb::IWBItem* picture =
      engine()->CreateImageItem(pixels.data(), 160, 120, 160 * 4);
  ASSERT_TRUE(picture);
  ASSERT_EQ(0, second->AddItem(picture));

  // Edits of what was drawn: a move, a restyle, a restack, three text
  // edits and a delete.
  std::vector<wb::IWBItem*> drawn;
  wb::IWBItem* text = nullptr;
  wb::IWBItem* rectangle = nullptr;
  for (wb::IWBItem* item : first->GetItems()) {
    if (item->IsContent())
      continue;
    drawn.push_back(item);
    if (item->GetType() == 8)
      text = item;
    if (item->GetType() == 3)
      rectangle = item;
  }
  ASSERT_EQ(9u, drawn.size());
  ASSERT_TRUE(text && rectangle);
  ASSERT_EQ(0, first->MoveItems({drawn[0], drawn[1]}, 15, -5));
  wb::WBItemDrawConfig style;
  style.penColor = static_cast<int32_t>(0xFF00A0F0u);
  style.brushColor = static_cast<int32_t>(0x8000FF00u);
  ASSERT_EQ(0,
            first->UpdateItems({rectangle},
                               wb::kDrawPenColor | wb::kDrawBrushColor, style));
  // The text went on last: it goes to the bottom.
  ASSERT_EQ(0, first->OrderItem(text, wb::kOrderBottom));
  ASSERT_EQ(0,
            first->EditText(text, Edit(text, wb::kTextInsert, 0, 0, u"Hi ")));
  ASSERT_EQ(0, first->EditText(text, Edit(text, wb::kTextDelete, 1, 2, u"")));
  ASSERT_EQ(0,
            first->EditText(text, Edit(text, wb::kTextReplace, 0, 1, u"Oh")));
  ASSERT_EQ(0, first->DeleteItems({drawn[2]}));
  // View commands, which leave in sync mode, and a rename.
  module_->SetSyncMode(1);
  ASSERT_EQ(0, doc->SwitchPage(1, true));
  ASSERT_EQ(0, engine()->ShowThumbView(true));
  ASSERT_EQ(0, doc->SetDocName("renamed board"));
  ASSERT_TRUE(module_->RunUntil([&] {
    return module_->SentCount(wb::kDeleteItem) == 1 &&
           module_->SentCount(wb::kEditText) == 3 &&
           module_->SentCount(wb::kUpdateDocName) == 1 &&
           module_->SentCount(wb::kShowThumbView) == 1;
  }));

  // A wire client's own edits reach the module's page.
  auto line = testserver::MakeLine(1, "a1", 100, 100);
  wb::AddItemCommand add =
      testserver::MakeAddItem(doc_id, first->GetId(), *line);
  ASSERT_TRUE(a1->Send(add));
  ASSERT_TRUE(module_->RunUntil(
      [&] { return FindItem(first, line->GetKey().id) != nullptr; }));
  wb::MoveItemCommand move =
      testserver::MakeMove(doc_id, first->GetId(), *line, "a1", 2, 60);
  ASSERT_TRUE(a1->Send(move));
  ASSERT_TRUE(module_->RunUntil([&] {
    wb::IWBItem* item = FindItem(first, line->GetKey().id);
    return item && item->GetKey().version == 2;
  }));
  wb::UserSyncCommand sync;
  sync.syncMode = 1;
  sync.userId = "a1";
  ASSERT_TRUE(a1->Send(sync));
  // The echo: it changed the room's sync user.
  ASSERT_TRUE(ReadUntil(a1.get(), wb::kUserSync));

  // A late joiner asks the room for the board and every page.
  auto a2 = Wire("a2");
  ASSERT_TRUE(a2->Send(hello));
  ASSERT_TRUE(ReadUntil(a2.get(), wb::kSyncWB));
  wb::GetPageDataCommand get;
  get.doc = doc_id;
  for (wb::IWBPage* page : doc->GetPages())
    get.pages.push_back(page->GetId());
  ASSERT_TRUE(a2->Send(get));
  size_t complete = 0;
  while (complete < get.pages.size()) {
    std::unique_ptr<wb::WBCommand> next = a2->Next();
    ASSERT_TRUE(next);
    if (next->type != wb::kPostPageData)
      continue;
    const wb::WBPageData& chunk =
        static_cast<const wb::PostPageDataCommand&>(*next).chunk;
    complete += chunk.endOffset == chunk.total ? 1 : 0;
  }

  // The module's channel is cut; it draws meanwhile, a1 draws too, and on
  // its return the room catches it up and takes its edits.
  int cut = 0;
  WithStores([&](testserver::WhiteboardStore* store) {
    cut += store->CutChannel("a0") ? 1 : 0;
  });
  ASSERT_EQ(1, cut);
  ASSERT_TRUE(module_->RunUntil([&] { return !module_->connected(); }));
  module_->EnableConnectServer(false);
  const size_t adds_before = module_->SentCount(wb::kAddItem);
  ASSERT_EQ(0, doc->GetPage(2)->AddItem(
                   wb::test::MakeSampleItem(5, 40, false).release()));
  auto second_line = testserver::MakeLine(2, "a1", 200, 200);
  wb::AddItemCommand add_again =
      testserver::MakeAddItem(doc_id, first->GetId(), *second_line);
  ASSERT_TRUE(a1->Send(add_again));
  module_->EnableConnectServer(true);
  ASSERT_TRUE(module_->RunUntil([&] {
    return module_->logins == 2 &&
           module_->SentCount(wb::kAddItem) > adds_before &&
           FindItem(first, second_line->GetKey().id) != nullptr;
  }));

  // A second document, opened and closed.
  wb::WBID other_id;
  ASSERT_EQ(0, engine()->NewDocument("other", "other", 640, 480, 1, &other_id));
  ASSERT_TRUE(module_->RunUntil([&] {
    wb::IWBDoc* other = engine()->FindDocument(other_id);
    return other && other->IsReady();
  }));
  ASSERT_EQ(0, engine()->CloseDocument(other_id, doc));
  ASSERT_TRUE(module_->RunUntil(
      [&] { return module_->SentCount(wb::kCloseDoc) == 1; }));
  // Once a1 has the close, the server has handled everything before it.
  ASSERT_TRUE(ReadUntil(a1.get(), wb::kCloseDoc));

  std::vector<testserver::WhiteboardSentCommand> sent;
  WithStores([&](testserver::WhiteboardStore* store) {
    std::vector<testserver::WhiteboardSentCommand> taken =
        store->TakeRecorded();
    sent.insert(sent.end(), taken.begin(), taken.end());
  });
  SetRecording(false);

  // Every command, and what the commands carried whole.
  const testserver::RecodingLines recoded = testserver::RecodingLinesOf(sent);
  EXPECT_EQ((std::set<std::string>{"a0", "a1", "a2"}), recoded.receivers);
  for (uint16_t type :
       {wb::kNewDoc, wb::kCloseDoc, wb::kSwitchPage, wb::kAddItem,
        wb::kMoveItem, wb::kDeleteItem, wb::kUpdateItem, wb::kEditText,
        wb::kShowThumbView, wb::kUpdateDocName, wb::kOrderItem, wb::kSyncWB,
        wb::kPostPageData, wb::kUserSync}) {
    EXPECT_EQ(1u, recoded.types.count(type)) << wb::GetCommandTypeName(type);
  }
  // a1's and a2's copies of the three pages and of the second document's
  // page, and the picture's record in several chunks among the items.
  EXPECT_GE(recoded.pages, 7u);
  EXPECT_GE(recoded.items, 10u);
  testserver::ExpectRecodedTheSame(recoded.lines);
}

}  // namespace
}  // namespace conf
