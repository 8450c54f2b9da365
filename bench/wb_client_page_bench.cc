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
#include <cstdint>
#include <memory>
#include <vector>

#include "benchmark/benchmark.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_engine_context.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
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

void BM_ReceivedStrokes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto strokes = Strokes(n);
  for (auto _ : state) {
    state.PauseTiming();
    auto board = std::make_unique<Board>();
    state.ResumeTiming();
    for (const auto& bytes : strokes)
      board->doc->HandleItemCommand(*Decode(bytes.get()));
    state.PauseTiming();
    if (board->page->GetItemCount() != n)
      state.SkipWithError("strokes lost");
    board.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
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

}  // namespace
