// The whiteboard module of one attendee against the loopback servers'
// whiteboard data server: its service runs on the test thread, as in the
// program, so the test runs that thread's loop until the module reports
// what it waits for. The server's store shows what reached the room.
#include "meeting/conference/client/whiteboard/whiteboard_module_impl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/time.h"
#include "meeting/conference/client/whiteboard/tests/support/whiteboard_probe.h"
#include "meeting/conference/client/whiteboard/tests/support/whiteboard_room_test.h"
#include "meeting/conference/client/whiteboard/whiteboard_messages.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "tests/server/test_server.h"
#include "tests/server/whiteboard_store.h"

namespace conf {
namespace {

class WhiteboardModuleRoomTest : public WhiteboardRoomTest {
 protected:
  size_t Events(testserver::ServerEvent::Type type, uint16_t command) {
    return server_->events().Count([&](const testserver::ServerEvent& e) {
      return e.type == type && e.role == kWhiteboardKind &&
             (command == 0 || e.command == command);
    });
  }

  // A blank document of `pages` pages, uploaded: the store has every
  // page's data.
  wb::IWBDoc* ShareBlankDocument(int32_t pages) {
    wb::WBID id;
    EXPECT_EQ(0, engine()->NewDocument("board", "board", 800, 600, pages, &id));
    EXPECT_TRUE(module_->RunUntil([&] {
      wb::IWBDoc* doc = engine()->FindDocument(id);
      return doc && doc->IsReady() &&
             module_->SentCount(wb::kPostPageData) ==
                 static_cast<size_t>(pages);
    }));
    return engine()->FindDocument(id);
  }
};

TEST_F(WhiteboardModuleRoomTest, ALoginStartsTheMeetingAsTheOwnAccount) {
  Join("ann");
  EXPECT_EQ(1, module_->logins);
  EXPECT_TRUE(module_->meeting()->started());
  EXPECT_EQ(module_->selected_server().reserved,
            module_->meeting()->user_slot());
  EXPECT_EQ("ann", module_->meeting()->user_id());
  EXPECT_FALSE(module_->over_udp());
  // The room answers the meeting's SyncWB: the engine is connected.
  ASSERT_TRUE(module_->RunUntil([&] { return engine()->IsConnected(); }));
  EXPECT_GE(module_->received, 1);
}

TEST_F(WhiteboardModuleRoomTest, TheRoomTakesTheModulesDataMessages) {
  Join("ann");
  ASSERT_TRUE(module_->RunUntil([&] { return engine()->IsConnected(); }));
  wb::IWBDoc* doc = ShareBlankDocument(2);
  ASSERT_TRUE(doc);
  ASSERT_EQ(0, doc->GetPage(1)->AddItem(
                   wb::test::MakeSampleItem(3, 1, false).release()));
  ASSERT_TRUE(
      module_->RunUntil([&] { return module_->SentCount(wb::kAddItem) == 1; }));
  // Every 1030 passed the server's checks of account, room and sender,
  // and the store holds the board as drawn.
  ASSERT_TRUE(server_->events().WaitFor(
      [](const testserver::ServerEvent& e) {
        return e.type == testserver::ServerEvent::kReceived &&
               e.role == kWhiteboardKind && e.command == kWhiteboardData;
      },
      module_->sent.size(), base::TimeDelta::FromSeconds(10)));
  std::vector<testserver::WhiteboardPageDigest> digests;
  for (int attempt = 0; attempt < 2 && digests.size() != 2; ++attempt)
    digests = StoreDigests();
  ASSERT_EQ(2u, digests.size());
  // Each page as the engine has it: its background, and the drawn item
  // on the second.
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(digests[i].complete);
    EXPECT_EQ(doc->GetPage(i)->GetId(), digests[i].page);
    EXPECT_EQ(static_cast<size_t>(doc->GetPage(i)->GetItemCount()),
              digests[i].items.size());
  }
  EXPECT_EQ(digests[0].items.size() + 1, digests[1].items.size());
  EXPECT_EQ(0u, Events(testserver::ServerEvent::kMalformed, 0));
}

TEST_F(WhiteboardModuleRoomTest, ABacklogOfFiveHoldsPageLevelCommandsBack) {
  Join("ann");
  ASSERT_TRUE(module_->RunUntil([&] { return engine()->IsConnected(); }));
  wb::IWBDoc* doc = ShareBlankDocument(1);
  ASSERT_TRUE(doc);
  // Let what is in flight settle, then queue two page-level commands whose
  // send tasks do not run before the reports below.
  ASSERT_TRUE(module_->RunUntil([&] { return module_->meeting()->ready(); }));
  module_->meeting()->OnSendReady();
  wb::MoveItemCommand move;
  move.doc = doc->GetId();
  move.page = doc->GetPage(0)->GetId();
  module_->meeting()->SendCommand(move, true);
  module_->meeting()->SendCommand(move, true);
  auto page_pending = [&] {
    for (const auto& entry : module_->meeting()->send_queue().docs()) {
      if (entry.id == doc->GetId())
        return entry.pages.front().commands.size();
    }
    return size_t{0};
  };
  ASSERT_EQ(2u, page_pending());
  struct Case {
    int32_t queued;
    size_t pending;
  } const kCases[] = {
      {5, 2}, {100, 2}, {-1, 2},  // -1 is a huge backlog, unsigned
      {4, 1}, {5, 1},   {0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.queued);
    module_->OnChannelSendCompleted(0, c.queued);
    EXPECT_EQ(c.pending, page_pending());
  }
}

TEST_F(WhiteboardModuleRoomTest, ACutChannelStopsTheMeetingAndEditsLeaveLater) {
  Join("ann");
  ASSERT_TRUE(module_->RunUntil([&] { return engine()->IsConnected(); }));
  wb::IWBDoc* doc = ShareBlankDocument(1);
  ASSERT_TRUE(doc);
  // The upload is at the server before the cut (a cut loses what is in
  // flight).
  ASSERT_TRUE(server_->events().WaitFor(
      [](const testserver::ServerEvent& e) {
        return e.type == testserver::ServerEvent::kReceived &&
               e.role == kWhiteboardKind && e.command == kWhiteboardData &&
               e.account == "ann";
      },
      module_->sent.size(), base::TimeDelta::FromSeconds(10)));
  int cut = 0;
  WithStores([&](testserver::WhiteboardStore* store) {
    cut += store->CutChannel("ann") ? 1 : 0;
  });
  ASSERT_EQ(1, cut);
  ASSERT_TRUE(module_->RunUntil([&] { return !module_->connected(); }));
  // Held off the server (before the next second's new selection) until the
  // test lets it log in again.
  module_->EnableConnectServer(false);
  EXPECT_FALSE(module_->meeting()->started());
  const uint32_t ticks = module_->meeting()->tick_count();
  module_->OnHandlerTimer(base::TimeDelta::FromSeconds(1), 1);
  EXPECT_EQ(ticks, module_->meeting()->tick_count());
  // Drawn while cut off: kept by the meeting, refused by the module.
  ASSERT_EQ(0, doc->GetPage(0)->AddItem(
                   wb::test::MakeSampleItem(3, 4, false).release()));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0u, module_->SentCount(wb::kAddItem));
  auto received = [&] {
    return server_->events().Count([](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kReceived &&
             e.role == kWhiteboardKind && e.command == kWhiteboardData &&
             e.account == "ann";
    });
  };
  const size_t sent_before = module_->sent.size();
  const size_t received_before = received();
  module_->EnableConnectServer(true);
  ASSERT_TRUE(module_->RunUntil([&] {
    return module_->logins == 2 && module_->SentCount(wb::kAddItem) == 1;
  }));
  EXPECT_TRUE(module_->meeting()->started());
  // Everything sent since the new login reached the server.
  ASSERT_TRUE(server_->events().WaitFor(
      [](const testserver::ServerEvent& e) {
        return e.type == testserver::ServerEvent::kReceived &&
               e.role == kWhiteboardKind && e.command == kWhiteboardData &&
               e.account == "ann";
      },
      received_before + (module_->sent.size() - sent_before),
      base::TimeDelta::FromSeconds(10)));
  std::vector<testserver::WhiteboardPageDigest> digests = StoreDigests();
  ASSERT_EQ(1u, digests.size());
  // The page's background and the item drawn while cut off.
  EXPECT_EQ(2u, digests[0].items.size());
  EXPECT_EQ(static_cast<size_t>(doc->GetPage(0)->GetItemCount()),
            digests[0].items.size());
}

TEST_F(WhiteboardModuleRoomTest, StoppingWorkSaysGoodbyeWith1028) {
  Join("ann");
  module_->OnStopwork();
  EXPECT_FALSE(module_->connected());
  EXPECT_FALSE(module_->meeting()->started());
  EXPECT_TRUE(server_->events().WaitFor(
      [](const testserver::ServerEvent& e) {
        return e.type == testserver::ServerEvent::kReceived &&
               e.role == kWhiteboardKind && e.command == kLeaveWhiteboard &&
               e.account == "ann";
      },
      1, base::TimeDelta::FromSeconds(10)));
  EXPECT_EQ(0u, Events(testserver::ServerEvent::kMalformed, 0));
}

TEST_F(WhiteboardModuleRoomTest, TheMonitorShowsTheChannelAndItsRates) {
  Join("ann");
  // Two ticks leave both seconds' counts at zero; then one command each
  // way.
  module_->OnBusinessTimer();
  module_->OnBusinessTimer();
  const uint32_t before = module_->sent_bytes;
  wb::ShowThumbViewCommand thumbs;
  wb::InitCommandHeader("ann", &thumbs);
  scoped_refptr<wb::WBCommandEntry> entry = wb::SerializeCommand(thumbs);
  ASSERT_EQ(0, module_->SendWBData(entry->data));
  // A body that does not decode still counts; what the meeting sends
  // after it counts as well.
  const std::vector<uint8_t> body(300, 0);
  module_->OnReceiveMessage(0, kWhiteboardData, body.data(), 300);
  const uint32_t sent = module_->sent_bytes - before;
  EXPECT_GE(sent, static_cast<uint32_t>(entry->data->size()));
  module_->OnBusinessTimer();
  EXPECT_EQ(sent, module_->sent_last_second());
  EXPECT_EQ(300u, module_->received_last_second());

  QConfRemoteMonitor monitor;
  monitor.Mutable()->set_total_send_rate(1.5);
  monitor.Mutable()->set_total_receive_rate(2.5);
  module_->FillRemoteMonitor(&monitor);
  const ConfRemoteMonitor& report = monitor.Get();
  std::string addresses;
  for (const ConfDataServerRunState& entry :
       answers_["ann"].access_state.data_servers()) {
    if (entry.server_attribute().type() == kWhiteboardKind)
      addresses +=
          (addresses.empty() ? "" : ";") + entry.server_state().address();
  }
  EXPECT_NE(std::string::npos, addresses.find(';'));
  EXPECT_EQ(addresses, report.whiteboard_server_address());
  EXPECT_EQ(module_->selected_server().address + ":" +
                std::to_string(module_->selected_server().port),
            report.cur_whiteboard_server_address());
  EXPECT_TRUE(report.whiteboard_channel().connected());
  EXPECT_EQ("TCP", report.whiteboard_channel().connect_type());
  EXPECT_DOUBLE_EQ(sent * 8.0 / 1024, report.whiteboard_send_rate());
  EXPECT_DOUBLE_EQ(300 * 8.0 / 1024, report.whiteboard_receive_rate());
  EXPECT_DOUBLE_EQ(1.5 + sent * 8.0 / 1024, report.total_send_rate());
  EXPECT_DOUBLE_EQ(2.5 + 300 * 8.0 / 1024, report.total_receive_rate());
  // A command of another account never leaves.
  wb::ShowThumbViewCommand forged;
  wb::InitCommandHeader("bob", &forged);
  EXPECT_EQ(0, module_->SendWBData(wb::SerializeCommand(forged)->data));
  module_->OnBusinessTimer();
  EXPECT_EQ(0u, module_->sent_last_second());
}

}  // namespace
}  // namespace conf
