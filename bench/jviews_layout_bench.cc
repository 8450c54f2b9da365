// Layout passes per second of a 25-cell widget tree in each built-in layout
// type: a 1920 x 1080 root with 25 visible child widgets (each itself laying
// out three parts), 4 px between cells.
#include <memory>

#include "benchmark/benchmark.h"
#include "core/jviews/widget/widget.h"

namespace {

constexpr int kCells = 25;

std::unique_ptr<views::Widget> BuildTree(int layout_type) {
  auto root = std::make_unique<views::Widget>();
  root->SetLayoutType(layout_type);
  root->set_spacing(4);
  for (int i = 0; i < kCells; ++i) {
    auto* cell = new views::Widget;
    cell->SetID(i + 1);
    cell->SetOccupied(true);
    cell->SetLayoutType(0);
    for (int part = 0; part < 3; ++part)
      cell->AddChildWidget(new views::Widget);
    root->AddChildWidget(cell);
  }
  root->SetBounds(0, 0, 1920, 1080);
  return root;
}

void BM_LayoutPass(benchmark::State& state) {
  const int layout_type = static_cast<int>(state.range(0));
  std::unique_ptr<views::Widget> root = BuildTree(layout_type);
  for (auto _ : state) {
    // Surplus children a type drops are put back outside the timing, so that
    // every pass lays out the same 25 cells.
    state.PauseTiming();
    while (root->child_count() < kCells)
      root->AddChildWidget(new views::Widget);
    state.ResumeTiming();
    root->LayoutIfVisible();
    benchmark::DoNotOptimize(root->GetEmptyCellCount());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("layout type " + std::to_string(layout_type));
}
BENCHMARK(BM_LayoutPass)->DenseRange(0, 13);

}  // namespace
