// The whiteboard of a room on the loopback servers, all in this process: a
// raw wire client (the host) builds a one-page board, then a whiteboard
// module joins and is timed from its channel's login until every page is
// loaded.
//
// BM_LateJoin/K/history: the board is built from K commands (half stroke
// adds, 40 % moves, 10 % deletes); with history 0 only the live strokes
// are added, where the moves left them. Goals: "ratio", the 1030 bytes the
// joiner receives over the page data of the live items plus the NewDoc,
// within 1.05 whatever K; the join of the K = 100,000 board within 1.2x
// that of the same live items without history. Both ratios are reported:
// "ratio" counts everything the joiner receives, "ratio_without_syncwb"
// leaves out the room's SyncWB answer ("syncwb_bytes"). That answer's page
// summary lists the key of every live item, which the clients' protocol
// requires: the key list is a fixed cost per live item, independent of the
// history (the same bytes for a board built with or without it), and it is
// what keeps "ratio" above 1.05 while "ratio_without_syncwb" stays below.
// BM_LoadTenMegabyteBoard: a page whose data is 10 MB; goal: loaded in
// under 1 s.
// BM_PictureUploadPacing: the module uploads a 2 MB picture onto a page as
// an item; "rate_kbps" is the rate its AddItem chunks left at, and
// "max_backlog" the largest backlog the channel reported (page-level
// commands leave only at 4 or less).
// BM_OpenedFileUploadPacing: a whiteboard file whose one page holds the 2 MB
// picture, saved in a temporary folder, is opened by the module in the
// room; timed from the open until the server's store has the page's data
// complete (a second attendee's raw channel gets the chunks the store
// relays: the last one comes once the store has taken it). Goals:
// "rate_kbps", the upload's rate from its first chunk to the store's last,
// at least 90 % of the channel's send limit of 4000 kbit/s, and
// "max_in_flight" 1: a page-data chunk is in flight from the moment the
// engine makes it until its local dispatch (after the channel took it),
// and the engine makes the next only on that dispatch.
// Rates count kbit as 1000 bits, as the channel's limit does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file_path.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/task_runner_util.h"
#include "base/thread.h"
#include "base/time.h"
#include "benchmark/benchmark.h"
#include "core/aio/service_factory.h"
#include "core/aio/shared_data.h"
#include "meeting/conference/client/whiteboard/tests/support/whiteboard_probe.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/whiteboard/common/send_queue.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "meeting/whiteboard/common/wb_client_observer.h"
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

// Reads `wire` until the last chunk of a page of `doc` comes; false when
// the channel falls silent first.
bool ReadUntilLastChunk(testserver::WhiteboardWire* wire, const wb::WBID& doc) {
  for (;;) {
    std::unique_ptr<wb::WBCommand> next =
        wire->Next(base::TimeDelta::FromSeconds(120));
    if (!next)
      return false;
    if (next->type != wb::kPostPageData)
      continue;
    const wb::WBPageData& chunk =
        static_cast<const wb::PostPageDataCommand&>(*next).chunk;
    if (chunk.doc == doc && chunk.endOffset == chunk.total)
      return true;
  }
}

// Waits until the server has handled everything the host sent: the page
// data it answers comes after it.
bool Settle(testserver::WhiteboardWire* host) {
  wb::GetPageDataCommand get;
  get.doc = kDoc;
  get.pages = {kPage};
  return host->Send(get) && ReadUntilLastChunk(host, kDoc);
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

// The commands of `type` waiting in the meeting's send queue, of every
// type for wb::kInvalidCommandType.
size_t Pending(const wb::SendQueue& queue, uint16_t type) {
  size_t count = 0;
  const auto add = [&](const wb::SendQueue::EntryList& commands) {
    for (const auto& entry : commands)
      count += type == wb::kInvalidCommandType || entry->type == type ? 1 : 0;
  };
  add(queue.whiteboard_commands());
  for (const wb::SendQueue::DocEntry& doc : queue.docs()) {
    add(doc.commands);
    for (const wb::SendQueue::PageEntry& page : doc.pages)
      add(page.commands);
  }
  return count;
}

// The rate in kbit/s, counting 1000 bits a kbit as the channel's limit
// does.
double Kbps(double bytes, base::TimeDelta took) {
  return bytes * 8 / 1000 / took.InSecondsF();
}

// The picture: noise compresses badly, some 2 MB of JPEG.
constexpr int32_t kPictureWidth = 2048;
constexpr int32_t kPictureHeight = 1536;

std::vector<uint8_t> NoisePixels() {
  std::vector<uint8_t> pixels(static_cast<size_t>(kPictureWidth) *
                              kPictureHeight * 4);
  std::mt19937 random(5);
  for (uint8_t& byte : pixels)
    byte = static_cast<uint8_t>(random());
  return pixels;
}

// A room whose host's module shares a one-page document of the picture's
// size; the loop comes first, as everything of the room runs on it.
struct PictureRoom {
  // Starts the room and shares the document; false with the benchmark
  // skipped.
  bool Share(benchmark::State& state) {
    if (!StartRoom(state, &room))
      return false;
    host = room.Join("host");
    if (!host || !host->RunUntil([&] {
          return host->connected() && host->GetEngine()->IsConnected();
        })) {
      state.SkipWithError("the host did not log in");
      return false;
    }
    wb::IWBClientEngine* engine = host->GetEngine();
    wb::WBID doc_id;
    if (engine->NewDocument("picture", "picture", kPictureWidth, kPictureHeight,
                            1, &doc_id) != 0 ||
        !host->RunUntil([&] {
          wb::IWBDoc* shared = engine->FindDocument(doc_id);
          return shared && shared->IsReady() &&
                 host->SentCount(wb::kPostPageData) >= 1 &&
                 host->meeting()->ready();
        })) {
      state.SkipWithError("the document was not shared");
      return false;
    }
    doc = engine->FindDocument(doc_id);
    return true;
  }

  base::MessageLoop loop;
  WhiteboardRoom room;
  conf::WhiteboardProbe* host = nullptr;
  wb::IWBDoc* doc = nullptr;
};

// Adds the picture of `pixels` onto `page` and runs until the meeting has
// nothing left to send; the time from the add, negative (the benchmark
// skipped) when the picture did not leave.
base::TimeDelta SendPicture(benchmark::State& state,
                            conf::WhiteboardProbe* host,
                            wb::IWBPage* page,
                            const std::vector<uint8_t>& pixels) {
  wb::IWBClientEngine* engine = host->GetEngine();
  const base::TimeDelta failed = base::TimeDelta::FromSeconds(-1);
  wb::IWBItem* picture = engine->CreateImageItem(
      pixels.data(), kPictureWidth, kPictureHeight, kPictureWidth * 4);
  if (!picture) {
    state.SkipWithError("no picture");
    return failed;
  }
  const size_t adds = host->SentCount(wb::kAddItem);
  const base::TimeTicks start = base::TimeTicks::Now();
  if (page->AddItem(picture) != 0) {
    engine->DestroyItem(&picture);
    state.SkipWithError("the picture was refused");
    return failed;
  }
  const bool sent = host->RunUntil(
      [&] {
        return host->SentCount(wb::kAddItem) > adds &&
               Pending(host->meeting()->send_queue(),
                       wb::kInvalidCommandType) == 0;
      },
      base::TimeDelta::FromSeconds(60));
  if (!sent) {
    state.SkipWithError("the picture did not leave");
    return failed;
  }
  return base::TimeTicks::Now() - start;
}

void BM_PictureUploadPacing(benchmark::State& state) {
  PictureRoom picture;
  if (!picture.Share(state))
    return;
  conf::WhiteboardProbe* host = picture.host;
  wb::IWBPage* page = picture.doc->GetPage(0);
  const std::vector<uint8_t> pixels = NoisePixels();
  for (auto _ : state) {
    const size_t adds = host->SentCount(wb::kAddItem);
    const uint32_t bytes_before = host->sent_bytes;
    host->max_queued = 0;
    const base::TimeDelta took = SendPicture(state, host, page, pixels);
    if (took < base::TimeDelta())
      break;
    state.SetIterationTime(took.InSecondsF());
    const double bytes = static_cast<double>(host->sent_bytes - bytes_before);
    state.counters["bytes"] = bytes;
    state.counters["chunks"] =
        static_cast<double>(host->SentCount(wb::kAddItem) - adds);
    state.counters["rate_kbps"] = Kbps(bytes, took);
    state.counters["max_backlog"] = host->max_queued;
  }
}

// What the host's engine reports past the module: a save's progress and
// the local dispatch of its own page data (the engine applies each chunk
// it sent to its own copy of the page). Each wakes the probe's run.
class EngineEvents : public wb::IWBClientObserver {
 public:
  explicit EngineEvents(conf::WhiteboardProbe* probe) : probe_(probe) {
    probe_->GetEngine()->AddObserver(this);
  }
  ~EngineEvents() override { probe_->GetEngine()->RemoveObserver(this); }

  void OnDocSaveProgress(wb::IWBDoc* /*doc*/, int saved, int count) override {
    saved_ = saved;
    save_count_ = count;
    probe_->Wake();
  }
  void OnPageDataProgress(wb::IWBDoc* doc,
                          wb::IWBPage* /*page*/,
                          int32_t /*received*/,
                          int32_t /*size*/,
                          bool /*downloading*/) override {
    ++dispatched_[doc->GetId()];
    if (on_chunk_)
      on_chunk_();
    probe_->Wake();
  }

  // The save ended, whole or failed (save_failed tells which).
  bool save_ended() const {
    return saved_ < 0 || (save_count_ > 0 && saved_ == save_count_);
  }
  bool save_failed() const { return saved_ < 0; }
  size_t dispatched(const wb::WBID& doc) const {
    auto found = dispatched_.find(doc);
    return found == dispatched_.end() ? 0 : found->second;
  }
  // Called on every page-data chunk of the engine's, after it is counted.
  void set_on_chunk(std::function<void()> on_chunk) {
    on_chunk_ = std::move(on_chunk);
  }

 private:
  conf::WhiteboardProbe* const probe_;
  int saved_ = 0;
  int save_count_ = 0;
  std::map<wb::WBID, size_t> dispatched_;
  std::function<void()> on_chunk_;
};

// Saves the host's document `doc` as a whiteboard file at `path`; false
// (the benchmark skipped) when the save does not end whole.
bool SaveDocument(benchmark::State& state,
                  conf::WhiteboardProbe* host,
                  const EngineEvents& events,
                  wb::IWBDoc* doc,
                  const std::string& path) {
  if (doc->Save(path) != 0 ||
      !host->RunUntil([&] { return events.save_ended(); },
                      base::TimeDelta::FromSeconds(60)) ||
      events.save_failed()) {
    state.SkipWithError("the whiteboard file was not saved");
    return false;
  }
  return true;
}

// When the store relayed the last chunk of `doc`'s page to `watcher`,
// which was in the room when the transfer began; a null time when it does
// not come. Blocks: runs on a thread of its own.
base::TimeTicks TimeStoredPage(testserver::WhiteboardWire* watcher,
                               wb::WBID doc) {
  return ReadUntilLastChunk(watcher, doc) ? base::TimeTicks::Now()
                                          : base::TimeTicks();
}

void BM_OpenedFileUploadPacing(benchmark::State& state) {
  PictureRoom picture;
  if (!picture.Share(state))
    return;
  conf::WhiteboardProbe* host = picture.host;
  EngineEvents events(host);
  if (SendPicture(state, host, picture.doc->GetPage(0), NoisePixels()) <
      base::TimeDelta())
    return;
  base::ScopedTempDir folder;
  if (!folder.CreateUniqueTempDir()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = folder.GetPath().AppendASCII("picture.ewb").value();
  wb::IWBClientEngine* engine = host->GetEngine();
  if (!SaveDocument(state, host, events, picture.doc, path))
    return;
  // In the room before each transfer begins, so the store relays all of it.
  std::unique_ptr<testserver::WhiteboardWire> watcher =
      picture.room.Wire("joiner");
  base::Thread reader("upload watcher");
  if (!watcher || !reader.Start()) {
    state.SkipWithError("the watching channel did not log in");
    return;
  }
  for (auto _ : state) {
    const size_t sent_before = host->SentCount(wb::kPostPageData);
    const uint32_t bytes_before = host->sent_bytes;
    wb::WBID opened;
    // Made by the engine and not yet dispatched locally: waiting in the
    // send queue, or taken by the channel just now.
    size_t max_in_flight = 0;
    const auto sample = [&] {
      const size_t made =
          Pending(host->meeting()->send_queue(), wb::kPostPageData) +
          host->SentCount(wb::kPostPageData) - sent_before;
      const size_t dispatched = events.dispatched(opened);
      if (made > dispatched)
        max_in_flight = std::max(max_in_flight, made - dispatched);
    };
    events.set_on_chunk(sample);
    base::TimeTicks first_chunk;
    uint32_t bytes_at_first = 0;
    std::optional<base::TimeTicks> stored;
    bool virtual_printer = false;
    const base::TimeTicks start = base::TimeTicks::Now();
    if (engine->OpenDocument(path, std::string(), &virtual_printer, 0,
                             &opened) != 0) {
      state.SkipWithError("the whiteboard file was not opened");
      break;
    }
    base::PostTaskAndReplyWithResult(
        reader.task_runner().get(), FROM_HERE,
        base::BindOnce(&TimeStoredPage, watcher.get(), opened),
        base::BindOnce(
            [](std::optional<base::TimeTicks>* out,
               conf::WhiteboardProbe* probe, base::TimeTicks at) {
              *out = at;
              probe->Wake();
            },
            &stored, host));
    const bool ended = host->RunUntil(
        [&] {
          sample();
          if (first_chunk.is_null() &&
              host->SentCount(wb::kPostPageData) > sent_before) {
            first_chunk = base::TimeTicks::Now();
            bytes_at_first = host->sent_bytes;
          }
          return stored.has_value();
        },
        base::TimeDelta::FromSeconds(180));
    events.set_on_chunk(nullptr);
    if (!ended || stored->is_null() || first_chunk.is_null()) {
      state.SkipWithError("the store did not get the page's data");
      break;
    }
    state.SetIterationTime((*stored - start).InSecondsF());
    const double bytes = static_cast<double>(host->sent_bytes - bytes_before);
    state.counters["bytes"] = bytes;
    state.counters["chunks"] =
        static_cast<double>(host->SentCount(wb::kPostPageData) - sent_before);
    state.counters["rate_kbps"] =
        Kbps(static_cast<double>(host->sent_bytes - bytes_at_first),
             *stored - first_chunk);
    state.counters["max_in_flight"] = static_cast<double>(max_in_flight);
    state.counters["upload_s"] = (*stored - first_chunk).InSecondsF();
    engine->CloseDocument(opened, nullptr);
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
BENCHMARK(BM_OpenedFileUploadPacing)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
