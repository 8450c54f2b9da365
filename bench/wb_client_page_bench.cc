// A page of the whiteboard client taking commands from the room.
//
// BM_ReceivedStrokes: n received AddItem commands of a 32-point curve (a
// record of about 320 bytes, one chunk each) applied to one loaded page;
// BM_DecodeStrokes reads the same commands' bytes alone. Goal (Release, one
// core): 100,000 in under 1 s, the time per command at 100,000 items within
// 2x of the time at 1,000, and applying within 3x of decoding.
// BM_MovesOnLargePage: 10,000 received MoveItems on a page of n items; goal:
// per move at 100,000 items within 2x of 1,000. Items are looked up by id in
// constant time (the page's index), not by a walk of the list.
// BM_HandlerStrokes and BM_HandlerMoves do the same through the command
// handler and the engine, as the room's commands arrive.
#include <cstdint>
#include <memory>
#include <vector>

#include "benchmark/benchmark.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_client_engine.h"
#include "meeting/whiteboard/client/wb_engine_context.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_handler.h"
#include "meeting/whiteboard/common/wb_item_shapes.h"

namespace {

// The serialised AddItem of stroke `i`.
scoped_refptr<base::WrappedMemory> StrokeBytes(int32_t i,
                                               const wb::WBID& doc,
                                               const wb::WBID& page) {
  wb::WBItemCurve curve(0);
  std::vector<wb::WBPoint> points;
  for (int p = 0; p < 32; ++p)
    points.push_back({i + p, i - p});
  curve.SetPoints(std::move(points));
  wb::WBItemKey key;
  key.id = wb::WBID(i, "peer");
  key.modifier = "peer";
  curve.SetKey(key);
  wb::WBItemRecordChain chain = curve.Serialize();
  wb::AddItemCommand command;
  command.sender = "peer";
  command.item.item = key;
  command.item.doc = doc;
  command.item.page = page;
  command.total = static_cast<int32_t>(chain.TotalSize());
  command.endOffset = command.total;
  int kind;
  command.data = chain.CopyRange(0, command.total, &kind);
  return wb::SerializeCommand(command)->data;
}

// A document of one loaded, empty page.
struct Board {
  Board() {
    context.set_user_id("bench");
    wb::NewDocCommand new_doc;
    new_doc.info.doc = wb::WBID(1, "peer");
    wb::WBPageInfo info;
    info.page = wb::WBID(2, "peer");
    new_doc.pages.push_back(info);
    doc = std::make_unique<wb::WBClientDoc>(&context, new_doc.info);
    doc->Load(new_doc, true, true);
    page = static_cast<wb::WBClientPage*>(doc->GetPage(0));
    page->set_state(wb::kPageLoaded);
  }
  wb::WBEngineContext context;
  std::unique_ptr<wb::WBClientDoc> doc;
  wb::WBClientPage* page = nullptr;
};

std::vector<scoped_refptr<base::WrappedMemory>> Strokes(int n) {
  std::vector<scoped_refptr<base::WrappedMemory>> strokes;
  strokes.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    strokes.push_back(StrokeBytes(i, wb::WBID(1, "peer"), wb::WBID(2, "peer")));
  return strokes;
}

std::unique_ptr<wb::WBCommand> Decode(base::WrappedMemory* bytes) {
  base::ReleasableMemory data = bytes->data();
  return wb::ReadCommand(data.data(), static_cast<size_t>(bytes->size()));
}

// Times `apply` taking n strokes into a fresh `Fixture` (made and destroyed
// outside the timing), which must end up holding all of them.
template <typename Fixture, typename Apply>
void ApplyStrokes(benchmark::State& state, Apply apply) {
  const int n = static_cast<int>(state.range(0));
  const auto strokes = Strokes(n);
  for (auto _ : state) {
    state.PauseTiming();
    auto fixture = std::make_unique<Fixture>();
    state.ResumeTiming();
    for (const auto& bytes : strokes)
      apply(fixture.get(), bytes.get());
    state.PauseTiming();
    if (fixture->page->GetItemCount() != n)
      state.SkipWithError("strokes lost");
    fixture.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ReceivedStrokes(benchmark::State& state) {
  ApplyStrokes<Board>(state, [](Board* board, base::WrappedMemory* bytes) {
    board->doc->HandleItemCommand(*Decode(bytes));
  });
}
BENCHMARK(BM_ReceivedStrokes)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_DecodeStrokes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto strokes = Strokes(n);
  for (auto _ : state) {
    for (const auto& bytes : strokes)
      benchmark::DoNotOptimize(Decode(bytes.get()));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DecodeStrokes)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_MovesOnLargePage(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Board board;
  for (const auto& bytes : Strokes(n))
    board.doc->HandleItemCommand(*Decode(bytes.get()));
  constexpr int kMoves = 10000;
  int32_t version = 1;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<wb::MoveItemCommand> moves(kMoves);
    ++version;
    for (int m = 0; m < kMoves; ++m) {
      wb::WBItemKey key;
      // 1,000 items spread evenly over the page (the last ones included),
      // each moved ten times: the lookups reach the whole list while the
      // items touched stay as many as on the small page.
      const int32_t stride = n / 1000;
      key.id = wb::WBID((m % 1000) * stride + (stride - 1), "peer");
      key.modifier = "other";
      key.version = version;
      moves[static_cast<size_t>(m)].page = wb::WBID(2, "peer");
      moves[static_cast<size_t>(m)].moves.push_back({key, m, m, m + 5, m + 5});
    }
    state.ResumeTiming();
    for (const auto& move : moves)
      board.doc->HandleItemCommand(move);
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_MovesOnLargePage)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A handler whose hooks do nothing, as the record player's.
class QuietHandler : public wb::WBHandler {
 protected:
  void OnNewDoc(const wb::NewDocCommand&) override {}
  void OnCloseDoc(const wb::CloseDocCommand&) override {}
  void OnInsertPage(const wb::InsertPageCommand&) override {}
  void OnDeletePage(const wb::DeletePageCommand&) override {}
  void OnDeleteItem(const wb::DeleteItemCommand&) override {}
  void OnNewDocHandled(const wb::NewDocCommand&) override {}
  void OnGetPageData(const wb::GetPageDataCommand&) override {}
  void OnStopDownload(const wb::StopDownloadCommand&) override {}
  void OnRejectUserSync(const wb::RejectUserSyncCommand&) override {}
  void OnUserSync(const wb::UserSyncCommand&) override {}
  void OnSyncWB(const wb::SyncWBCommand&) override {}
  void OnDocReady(const wb::DocReadyCommand&) override {}
  void OnCommandHandled(const wb::WBCommand&) override {}
};

// An engine holding a document of one loaded, empty page, behind a handler.
struct Room {
  Room() {
    engine.SetUserId("bench");
    wb::NewDocCommand new_doc;
    new_doc.info.doc = wb::WBID(1, "peer");
    new_doc.flags = 1;
    wb::WBPageInfo info;
    info.page = wb::WBID(2, "peer");
    new_doc.pages.push_back(info);
    engine.HandleCommand(new_doc);
    wb::PostPageDataCommand empty;
    empty.sender = "peer";
    empty.chunk.doc = new_doc.info.doc;
    empty.chunk.page = info.page;
    empty.chunk.total = 4;
    empty.chunk.endOffset = 4;
    empty.chunk.data = wb::MakeBlock({0, 0, 0, 0});
    engine.HandleCommand(empty);
    page = engine.FindClientDoc(new_doc.info.doc)->GetPage(0);
    handler.set_engine(&engine);
  }
  void Receive(base::WrappedMemory* bytes) {
    base::ReleasableMemory data = bytes->data();
    handler.OnReceiveData(data.data(), static_cast<size_t>(bytes->size()));
  }
  wb::WBClientEngine engine{0, -1};
  QuietHandler handler;
  wb::IWBPage* page = nullptr;
};

void BM_HandlerStrokes(benchmark::State& state) {
  ApplyStrokes<Room>(state, [](Room* room, base::WrappedMemory* bytes) {
    room->Receive(bytes);
  });
}
BENCHMARK(BM_HandlerStrokes)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_HandlerMoves(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Room room;
  for (const auto& bytes : Strokes(n))
    room.Receive(bytes.get());
  constexpr int kMoves = 10000;
  int32_t version = 1;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<scoped_refptr<base::WrappedMemory>> moves;
    ++version;
    const int32_t stride = n / 1000;
    for (int m = 0; m < kMoves; ++m) {
      wb::MoveItemCommand move;
      wb::WBItemKey key;
      key.id = wb::WBID((m % 1000) * stride + (stride - 1), "peer");
      key.modifier = "other";
      key.version = version;
      move.doc = wb::WBID(1, "peer");
      move.page = wb::WBID(2, "peer");
      move.moves.push_back({key, m, m, m + 5, m + 5});
      moves.push_back(wb::SerializeCommand(move)->data);
    }
    state.ResumeTiming();
    for (const auto& bytes : moves)
      room.Receive(bytes.get());
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_HandlerMoves)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
