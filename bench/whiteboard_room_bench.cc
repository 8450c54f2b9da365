// The whiteboard of a room on the loopback servers, all in this process: a
// raw wire client (the host) builds a one-page board, then a whiteboard
// module joins and is timed from its channel's login until every page is
// loaded.
//
// BM_LateJoin/K/history: the board is built from K commands (half stroke
// adds, 40 % moves, 10 % deletes); with history 0 only the live strokes
// are added, where the moves left them. Goals: "ratio", the 1030 bytes the
// joiner receives over the page data of the live items plus the NewDoc,
// within 1.05 whatever K ("ratio_without_syncwb" leaves out the room's
// SyncWB answer, whose page summary lists every live item's key); the join of
// the K = 100,000 board within 1.2x that of the same live items without
// history. BM_LoadTenMegabyteBoard: a page whose data is 10 MB; goal: loaded in
// under 1 s.
// BM_PictureUploadPacing: the module uploads a 2 MB picture onto a page;
// goal: "rate_kbps" at least 90 % of the channel's 4000 kbit/s, and no
// more than one page-level chunk in flight ("max_backlog" is the largest
// backlog the channel reported; page-level chunks leave only at 4 or
// less).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/message_loop.h"
#include "base/time.h"
#include "benchmark/benchmark.h"
#include "core/aio/service_factory.h"
#include "core/aio/shared_data.h"
#include "meeting/conference/client/whiteboard/tests/support/whiteboard_probe.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/whiteboard/common/send_queue.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_item_impl.h"
#include "meeting/whiteboard/common/wb_item_shapes.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/whiteboard_wire.h"
#include "tests/server/tests/support/wire_client.h"
#include "tests/server/whiteboard_store.h"

namespace {

constexpr uint8_t kModuleServiceId = 40;
// The chunks the host uploads page data in.
constexpr size_t kChunkBytes = 32 << 10;

// The room, its attendees entered, and the client engine the module runs
// on; the module's service on this thread, as in the program.
class WhiteboardRoom {
 public:
  ~WhiteboardRoom() {
    Leave();
    if (engine_)
      engine_->Uninitialize();
    engine_.reset();
    business_.clear();
    server_.reset();
  }

  bool Start(std::string* error) {
    room_.password = "pass";
    server_ = std::make_unique<testserver::TestServer>(room_);
    if (!server_->Start(testserver::ServerOptions(), error))
      return false;
    if (!conf::EnterAccounts(*server_, room_, {"host", "joiner"}, &business_,
                             &answers_)) {
      *error = "an attendee could not enter the room";
      return false;
    }
    engine_ = conf::StartClientEngine();
    if (!engine_) {
      *error = "the client network engine did not start";
      return false;
    }
    while (room_.data_servers[index_].kind != testserver::kWhiteboardServer)
      ++index_;
    return true;
  }

  // `account`'s raw whiteboard channel.
  std::unique_ptr<testserver::WhiteboardWire> Wire(const std::string& account) {
    return testserver::LogInWhiteboard(server_->data_port_at(index_), room_,
                                       index_, answers_[account].own.base());
  }

  // `account`'s whiteboard module, started; null when it does not register.
  conf::WhiteboardProbe* Join(const std::string& account) {
    services_ = std::make_unique<aio::ServiceFactory>(engine_.get());
    data_ = std::make_unique<conf::RoomSharedData>(answers_[account]);
    conf::QAccessServerRunState access;
    *access.Mutable() = answers_[account].access_state;
    data_->SetAccessServerRunState(access);
    module_ = std::make_unique<conf::WhiteboardProbe>(data_.get(), 0);
    if (!services_->RegisterHandler(module_.get(), kModuleServiceId, false,
                                    64)) {
      return nullptr;
    }
    module_->OnStartwork(conf::StartInfoFor(room_, answers_[account]));
    module_->OnRightsChanged(true);
    return module_.get();
  }

  void Leave() {
    if (services_)
      services_->DeRegisterAllModule();
    services_.reset();
    module_.reset();
    data_.reset();
  }

  // The page data the store would cut from its pages.
  int64_t StorePageBytes() {
    int64_t bytes = 0;
    server_->WithWhiteboardStore(index_, [&](testserver::WhiteboardStore* s) {
      for (const testserver::WhiteboardPageDigest& page : s->Digests())
        bytes += page.size;
    });
    return bytes;
  }

 private:
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::vector<std::unique_ptr<testserver::WireClient>> business_;
  std::map<std::string, testserver::EntryAnswer> answers_;
  std::unique_ptr<IoESharedData> engine_;
  size_t index_ = 0;
  std::unique_ptr<aio::ServiceFactory> services_;
  std::unique_ptr<conf::RoomSharedData> data_;
  std::unique_ptr<conf::WhiteboardProbe> module_;
};

const wb::WBID kDoc(1, "host");
const wb::WBID kPage(1, "host");

// A stroke of `points` points with key id `number` of the host.
std::unique_ptr<wb::WBItemCurve> MakeStroke(int32_t number, int32_t points) {
  auto stroke = std::make_unique<wb::WBItemCurve>(0);
  std::vector<wb::WBPoint> line;
  for (int32_t p = 0; p < points; ++p)
    line.push_back({number % 700 + p, number % 500 + (p * 7) % 40});
  stroke->SetPoints(std::move(line));
  wb::WBItemKey key;
  key.id = wb::WBID(number, "host");
  key.modifier = "host";
  stroke->SetKey(key);
  return stroke;
}

// The host's one-page document with `page_data` uploaded; false when the
// server does not take it.
bool ShareDocument(testserver::WhiteboardWire* host,
                   const std::string& page_data) {
  wb::NewDocCommand doc = testserver::MakeNewDoc(kDoc, 1);
  if (!host->Send(doc) || host->NextBytes().empty())
    return false;
  uint32_t index = 0;
  for (size_t start = 0; start < page_data.size(); ++index) {
    const size_t end = std::min(page_data.size(), start + kChunkBytes);
    wb::PostPageDataCommand chunk =
        testserver::MakeChunk(kDoc, kPage, page_data, index, start, end);
    if (!host->Send(chunk))
      return false;
    start = end;
  }
  return true;
}

// Waits until the server has handled everything the host sent: the page
// data it answers comes after it.
bool Settle(testserver::WhiteboardWire* host) {
  wb::GetPageDataCommand get;
  get.doc = kDoc;
  get.pages = {kPage};
  if (!host->Send(get))
    return false;
  for (;;) {
    std::unique_ptr<wb::WBCommand> next =
        host->Next(base::TimeDelta::FromSeconds(120));
    if (!next)
      return false;
    if (next->type != wb::kPostPageData)
      continue;
    const wb::WBPageData& chunk =
        static_cast<const wb::PostPageDataCommand&>(*next).chunk;
    if (chunk.endOffset == chunk.total)
      return true;
  }
}

// Builds the board of `commands` commands on an empty page: each ten are
// five stroke adds, four moves and a delete of live strokes picked at
// random. With `history` false the same strokes end up on the page, added
// once where the moves left them.
bool BuildBoard(testserver::WhiteboardWire* host,
                int64_t commands,
                bool history) {
  if (!ShareDocument(host, std::string(4, '\0')))
    return false;
  std::mt19937 random(11);
  std::vector<std::unique_ptr<wb::WBItemCurve>> live;
  int32_t next_id = 1;
  for (int64_t i = 0; i < commands; ++i) {
    const int64_t slot = i % 10;
    if (slot < 5 || live.empty()) {
      live.push_back(MakeStroke(next_id++, 16));
      if (history) {
        wb::AddItemCommand add =
            testserver::MakeAddItem(kDoc, kPage, *live.back());
        if (!host->Send(add))
          return false;
      }
      continue;
    }
    const size_t pick = random() % live.size();
    wb::WBItemCurve& stroke = *live[pick];
    if (slot < 9) {
      wb::WBItemKey key = stroke.GetKey();
      ++key.version;
      const int32_t corner = 20 + static_cast<int32_t>(i % 600);
      if (history) {
        wb::MoveItemCommand move = testserver::MakeMove(
            kDoc, kPage, stroke, "host", key.version, corner);
        if (!host->Send(move))
          return false;
      }
      stroke.SetCorners({0, 0}, {corner, corner});
      stroke.SetKey(key);
      continue;
    }
    if (history) {
      wb::DeleteItemCommand remove;
      remove.doc = kDoc;
      remove.page = kPage;
      remove.items.push_back(stroke.GetKey());
      if (!host->Send(remove))
        return false;
    }
    live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  if (!history) {
    for (const auto& stroke : live) {
      wb::AddItemCommand add = testserver::MakeAddItem(kDoc, kPage, *stroke);
      if (!host->Send(add))
        return false;
    }
  }
  return Settle(host);
}

// Joins `joiner`'s module and waits until every page of the host's
// document is loaded; the time from the login, or a negative time when it
// does not load.
base::TimeDelta TimeJoin(WhiteboardRoom* room, conf::WhiteboardProbe** out) {
  conf::WhiteboardProbe* joiner = room->Join("joiner");
  *out = joiner;
  if (!joiner)
    return base::TimeDelta::FromSeconds(-1);
  const bool loaded = joiner->RunUntil(
      [&] {
        wb::IWBDoc* doc = joiner->connected()
                              ? joiner->GetEngine()->FindDocument(kDoc)
                              : nullptr;
        if (!doc)
          return false;
        for (wb::IWBPage* page : doc->GetPages()) {
          if (!page->IsLoaded())
            return false;
        }
        return true;
      },
      base::TimeDelta::FromSeconds(120));
  if (!loaded)
    return base::TimeDelta::FromSeconds(-1);
  return base::TimeTicks::Now() - joiner->login_time;
}

void ReportJoin(benchmark::State& state,
                WhiteboardRoom* room,
                conf::WhiteboardProbe* joiner) {
  wb::NewDocCommand doc = testserver::MakeNewDoc(kDoc, 1);
  doc.sender = doc.origin = "host";
  const double live = static_cast<double>(room->StorePageBytes()) +
                      static_cast<double>(testserver::CommandBytes(doc).size());
  state.counters["bytes_received"] =
      static_cast<double>(joiner->received_bytes);
  state.counters["live_data"] = live;
  state.counters["ratio"] = static_cast<double>(joiner->received_bytes) / live;
  // The room's SyncWB answer lists every live item's key.
  const double sync =
      static_cast<double>(joiner->received_bytes_of[wb::kSyncWB]);
  state.counters["syncwb_bytes"] = sync;
  state.counters["ratio_without_syncwb"] =
      (static_cast<double>(joiner->received_bytes) - sync) / live;
}

// The joins of the benchmark's iterations into the board built, one
// after the other.
void TimeJoins(benchmark::State& state, WhiteboardRoom* room) {
  for (auto _ : state) {
    conf::WhiteboardProbe* joiner = nullptr;
    const base::TimeDelta took = TimeJoin(room, &joiner);
    if (took < base::TimeDelta()) {
      state.SkipWithError("the joiner's board did not load");
      break;
    }
    state.SetIterationTime(took.InSecondsF());
    ReportJoin(state, room, joiner);
    room->Leave();
  }
}

bool StartRoom(benchmark::State& state, WhiteboardRoom* room) {
  logging::SetMinLogLevel(logging::LOG_WARNING);
  std::string error;
  if (!room->Start(&error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

void BM_LateJoin(benchmark::State& state) {
  base::MessageLoop loop;
  WhiteboardRoom room;
  if (!StartRoom(state, &room))
    return;
  auto host = room.Wire("host");
  if (!host || !BuildBoard(host.get(), state.range(0), state.range(1) != 0)) {
    state.SkipWithError("the host's board was not built");
    return;
  }
  TimeJoins(state, &room);
}

void BM_LoadTenMegabyteBoard(benchmark::State& state) {
  base::MessageLoop loop;
  WhiteboardRoom room;
  if (!StartRoom(state, &room))
    return;
  // Strokes of 1,250 points, some 10 kB each.
  std::vector<std::unique_ptr<wb::WBItemCurve>> strokes;
  std::vector<const wb::WBItemImpl*> items;
  for (int32_t i = 1; i <= 1000; ++i) {
    strokes.push_back(MakeStroke(i, 1250));
    items.push_back(strokes.back().get());
  }
  const std::string data = testserver::PageDataOf(items);
  auto host = room.Wire("host");
  if (!host || !ShareDocument(host.get(), data) || !Settle(host.get())) {
    state.SkipWithError("the host's board was not built");
    return;
  }
  TimeJoins(state, &room);
  state.counters["page_data_mb"] = static_cast<double>(data.size()) / 1e6;
}

// Nothing waits in the meeting's send queue.
bool NothingPending(const wb::SendQueue& queue) {
  if (!queue.whiteboard_commands().empty())
    return false;
  for (const wb::SendQueue::DocEntry& doc : queue.docs()) {
    if (!doc.commands.empty())
      return false;
    for (const wb::SendQueue::PageEntry& page : doc.pages) {
      if (!page.commands.empty())
        return false;
    }
  }
  return true;
}

void BM_PictureUploadPacing(benchmark::State& state) {
  base::MessageLoop loop;
  WhiteboardRoom room;
  if (!StartRoom(state, &room))
    return;
  conf::WhiteboardProbe* host = room.Join("host");
  if (!host || !host->RunUntil([&] {
        return host->connected() && host->GetEngine()->IsConnected();
      })) {
    state.SkipWithError("the host did not log in");
    return;
  }
  wb::IWBClientEngine* engine = host->GetEngine();
  wb::WBID doc_id;
  if (engine->NewDocument("picture", "picture", 2048, 1536, 1, &doc_id) != 0 ||
      !host->RunUntil([&] {
        wb::IWBDoc* doc = engine->FindDocument(doc_id);
        return doc && doc->IsReady() &&
               host->SentCount(wb::kPostPageData) >= 1 &&
               host->meeting()->ready();
      })) {
    state.SkipWithError("the document was not shared");
    return;
  }
  wb::IWBPage* page = engine->FindDocument(doc_id)->GetPage(0);
  // Noise compresses badly: some 2 MB of JPEG.
  const int32_t width = 2048;
  const int32_t height = 1536;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  std::mt19937 random(5);
  for (uint8_t& byte : pixels)
    byte = static_cast<uint8_t>(random());
  for (auto _ : state) {
    wb::IWBItem* picture =
        engine->CreateImageItem(pixels.data(), width, height, width * 4);
    if (!picture) {
      state.SkipWithError("no picture");
      break;
    }
    const size_t adds = host->SentCount(wb::kAddItem);
    const uint32_t bytes_before = host->sent_bytes;
    host->max_queued = 0;
    const base::TimeTicks start = base::TimeTicks::Now();
    if (page->AddItem(picture) != 0) {
      state.SkipWithError("the picture was refused");
      break;
    }
    // Done when the meeting has nothing of the page left to send.
    const bool sent = host->RunUntil(
        [&] {
          return host->SentCount(wb::kAddItem) > adds &&
                 NothingPending(host->meeting()->send_queue());
        },
        base::TimeDelta::FromSeconds(60));
    const base::TimeDelta took = base::TimeTicks::Now() - start;
    if (!sent) {
      state.SkipWithError("the picture did not leave");
      break;
    }
    state.SetIterationTime(took.InSecondsF());
    const double bytes = static_cast<double>(host->sent_bytes - bytes_before);
    state.counters["bytes"] = bytes;
    state.counters["chunks"] =
        static_cast<double>(host->SentCount(wb::kAddItem) - adds);
    state.counters["rate_kbps"] = bytes * 8 / 1024 / took.InSecondsF();
    state.counters["max_backlog"] = host->max_queued;
  }
}

}  // namespace

BENCHMARK(BM_LateJoin)
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->ArgNames({"K", "history"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_LoadTenMegabyteBoard)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_PictureUploadPacing)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
