// What a screen-layout switch of the video area costs: a panel whose 25
// cells each show a video (a window renderer made by the engine over the
// cell, and a source that this benchmark feeds with 640 x 360 pictures at
// 30 a second from a thread of its own, as the video module's sources are
// fed from the media threads) switched between the 5 x 5 layout (code 19)
// and the layout of one large cell ringed by the others (code 5) and back,
// beside the same switches of a panel whose 25 cells show no video (no
// renderer, no source): what the renderers and the sources add. The two
// layouts place every cell differently (checked before timing; the free
// layout would lay 25 cells out as 5 x 5 again and move nothing), so one
// switch is the layout call and the Qt events it leaves behind: every cell
// moved and resized, and the window painted.
//
// Argument: 1 with videos, 0 without. Reported as "median_ms" and "p95_ms"
// of the switches, and "paints" per switch (widget paint events). The goal:
// a median under 50 ms on the Release tree, and the videos at most double
// it.
#include <stdlib.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QRect>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "bench/support/latency_samples.h"
#include "benchmark/benchmark.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"
#include "core/vv/video/video_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace {

constexpr int kCells = 25;
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 360;
constexpr int kPicturesPerSecond = 30;

// A cell's source: the pictures the feeder hands it go to the renderer
// attached last.
class FedSource : public conf::VideoRenderSubscription {
 public:
  void SetRenderer(vv::VideoRenderInterface* renderer) override {
    std::lock_guard<std::mutex> lock(lock_);
    renderer_ = renderer;
  }
  void SetMirror(vv::MirrorState) override {}
  vv::MirrorState GetMirror() const override { return vv::kMirrorNone; }
  void SetRotation(vv::VideoRotation) override {}
  vv::VideoRotation GetRotation() const override {
    return vv::kVideoRotation_0;
  }
  void Feed(const vv::VideoFrame& frame) {
    std::lock_guard<std::mutex> lock(lock_);
    if (renderer_)
      renderer_->OnFrame(frame);
  }

 private:
  std::mutex lock_;
  vv::VideoRenderInterface* renderer_ = nullptr;
};

// Feeds every source a grey picture 30 times a second until stopped.
class Feeder {
 public:
  explicit Feeder(std::vector<FedSource*> sources)
      : sources_(std::move(sources)), thread_([this] { Run(); }) {}
  ~Feeder() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run() {
    scoped_refptr<vv::I420Buffer> buffer =
        vv::I420Buffer::Create(kPictureWidth, kPictureHeight);
    vv::I420Buffer::SetBlack(buffer.get());
    base::TimeTicks next = base::TimeTicks::Now();
    while (!stop_) {
      const vv::VideoFrame frame(buffer, vv::kVideoRotation_0,
                                 base::TimeTicks::Now().ToInternalValue());
      for (FedSource* source : sources_)
        source->Feed(frame);
      next += base::TimeDelta::FromMicroseconds(1000000 / kPicturesPerSecond);
      // The pace of a camera; a benchmark thread, not a test.
      std::this_thread::sleep_until(
          std::chrono::steady_clock::now() +
          std::chrono::microseconds(std::max<int64_t>(
              0, (next - base::TimeTicks::Now()).InMicroseconds())));
    }
  }

  const std::vector<FedSource*> sources_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Counts the paint events of every widget of the program.
class PaintCounter : public QObject {
 public:
  PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~PaintCounter() override {
    QCoreApplication::instance()->removeEventFilter(this);
  }
  int64_t paints() const { return paints_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints_;
    return false;
  }

 private:
  int64_t paints_ = 0;
};

constexpr int kGridLayout = 19;
constexpr int kRingLayout = 5;

// The data center with a started engine (its renderers), made once.
conf::ConfDataCenter* StartedDataCenter() {
  static conf::ConfDataCenter* center = [] {
    conf::EnsureUiThread();
    static base::ScopedTempDir dir;
    CHECK(dir.CreateUniqueTempDir());
    const base::FilePath root = dir.GetPath().AppendASCII("program");
    base::CreateDirectory(root.AppendASCII("conf"));
    setenv("XDG_CONFIG_HOME", dir.GetPath().AppendASCII("xdg").value().c_str(),
           1);
    setenv("XDG_DATA_HOME", dir.GetPath().AppendASCII("data").value().c_str(),
           1);
    base::WriteFile(
        root.AppendASCII("conf").AppendASCII("conference_config.json"),
        R"({"version":"7.1","user_path":{"config_type":0,"data_type":0}})");
    conf::ConfDataCenter::SetProgramRootForTesting(root);
    conf::ConfDataCenter* made = conf::ConfDataCenter::GetInstance(true);
    CHECK(made->Init(nullptr));
    return made;
  }();
  return center;
}

void BM_VideoAreaLayoutSwitch(benchmark::State& state) {
  const bool videos = state.range(0) != 0;
  StartedDataCenter();
  conf::PanelWindow window(0, 1280, 720);
  CHECK(window.WaitLaidOut());
  conf::ConfVideoContainerPanel* panel = window.panel();
  panel->SetScreenLayout(19);
  std::vector<FedSource*> sources;
  for (int i = 0; i < kCells; ++i) {
    conf::ConfVideoWindowContainer* cell = panel->AcquireVideoWindow();
    CHECK(cell);
    cell->set_account("peer" + std::to_string(i));
    cell->set_device(static_cast<uint32_t>(i));
    if (videos) {
      CHECK(cell->renderer());
      auto* source = new FedSource();
      cell->SetVideoSource(source);
      sources.push_back(source);
    } else {
      cell->AttachRenderer(nullptr);
    }
  }
  std::unique_ptr<Feeder> feeder;
  if (videos)
    feeder = std::make_unique<Feeder>(sources);
  QCoreApplication::processEvents();
  panel->SetScreenLayout(kRingLayout);
  QCoreApplication::processEvents();
  const std::vector<QRect> ring = window.CellRects();
  panel->SetScreenLayout(kGridLayout);
  QCoreApplication::processEvents();
  const std::vector<QRect> grid = window.CellRects();
  CHECK_EQ(ring.size(), grid.size());
  for (size_t i = 0; i < grid.size(); ++i)
    CHECK(ring[i] != grid[i]) << "cell " << i << " stays in place";
  CHECK_EQ(kCells, window.NonEmptyCells());

  PaintCounter counter;
  bench::LatencySamples samples;
  int code = kRingLayout;
  for (auto _ : state) {
    const base::TimeTicks start = base::TimeTicks::Now();
    panel->SetScreenLayout(code);
    QCoreApplication::processEvents();
    samples.Add(base::TimeTicks::Now() - start);
    code = code == kRingLayout ? kGridLayout : kRingLayout;
  }
  const int64_t paints = counter.paints();
  feeder.reset();
  samples.Report(state);
  state.counters["paints"] = benchmark::Counter(
      static_cast<double>(paints) /
      static_cast<double>(
          std::max<benchmark::IterationCount>(1, state.iterations())));
}
BENCHMARK(BM_VideoAreaLayoutSwitch)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
