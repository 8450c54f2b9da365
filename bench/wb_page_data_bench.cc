// Cutting a whiteboard page's data into chunks and rebuilding the items on
// a second page from them, for pages of 5,000 and 50,000 mixed items
// (32-point strokes, shapes, texts and one 2 MB picture). Goal: 5,000 items
// in under 50 ms on one core (Release) and linear growth (50,000 within 12x
// of that). The counter "copied" is the bytes cut chunks copied: only a
// chunk that spans blocks is copied, and only once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/common/basic_wb_page.h"
#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/thread_read_data_memory_storage.h"
#include "meeting/whiteboard/common/wb_item_payload.h"
#include "meeting/whiteboard/common/wb_item_shapes.h"
#include "meeting/whiteboard/common/wb_item_text.h"

namespace {

class BenchPage : public wb::BasicWBPage {
 public:
  explicit BenchPage(const wb::WBItemFactoryClient& factory)
      : BasicWBPage(
            factory,
            wb::CreateThreadReadStorage(0, wb::kDocumentStorageReserve)) {}
  std::string GetUserId() const override { return "bench"; }
  wb::WBID GetDocId() const override { return wb::WBID(1, "bench"); }
};

std::unique_ptr<wb::WBItemImpl> MakeItem(int i) {
  std::unique_ptr<wb::WBItemImpl> item;
  switch (i % 3) {
    case 0: {
      auto curve = std::make_unique<wb::WBItemCurve>(0);
      std::vector<wb::WBPoint> points;
      for (int p = 0; p < 32; ++p)
        points.push_back({i + p, i - p});
      curve->SetPoints(std::move(points));
      item = std::move(curve);
      break;
    }
    case 1:
      item = std::make_unique<wb::WBItemShape>(3 + i % 5);
      break;
    default: {
      auto text = std::make_unique<wb::WBItemText>();
      wb::WBTextEdit edit;
      edit.op = wb::kTextSet;
      edit.newText = u"note " + std::u16string(1, u'a' + i % 26);
      text->ApplyTextEdit(edit);
      item = std::move(text);
    }
  }
  wb::WBItemKey key;
  key.id = wb::WBID(i, "owner");
  key.modifier = "owner";
  item->SetKey(key);
  return item;
}

void BM_CutAndRebuild(benchmark::State& state) {
  wb::WBItemFactoryClient factory;
  BenchPage source(factory);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    if (i == count / 2) {
      auto picture = std::make_unique<wb::WBItemImage>(true);
      wb::AnalysedPage page;
      std::vector<unsigned char> bytes(2 << 20, 0x5A);
      page.primaryData =
          base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&bytes));
      picture->SetPayload(page, false);
      source.mutable_items().push_back(std::move(picture));
    }
    source.mutable_items().push_back(MakeItem(i));
  }
  int64_t copied = 0;
  for (auto _ : state) {
    wb::WBPageDataBuilder builder(source.SerializeItems());
    builder.PrependCount();
    std::vector<wb::WBPageData> chunks =
        builder.CutAll(wb::WBID(1, "bench"), wb::WBID(2, "bench"));
    copied = builder.bytes_copied();
    BenchPage copy(factory);
    for (wb::WBPageData& chunk : chunks) {
      wb::PostPageDataCommand command;
      command.chunk = std::move(chunk);
      copy.ApplyPageData(command);
    }
    if (copy.items().size() != source.items().size())
      state.SkipWithError("the rebuilt page differs");
  }
  state.counters["copied"] = static_cast<double>(copied);
}
BENCHMARK(BM_CutAndRebuild)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
