// The video cells and their windows on the offscreen platform: the strips
// of a cell by its size and band, the empty flag, the engine objects a cell
// holds, the sound band's pixels, the display window's pictures, and the
// windows' geometry rules.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/vv/video/tests/support/recording_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// A window that only remembers what its node asked of it.
class RecordingWindow : public NativeWindow {
 public:
  // Stored and returned by GetEventTarget(), but never called, so these windows send no events
  // back to the node.
  void SetEventTarget(EventTarget* target) override { target_ = target; }
  EventTarget* GetEventTarget() const override { return target_; }
  void SetBounds(const gfx::Rect& bounds) override {
    bounds_ = bounds;
    // The count lets a test tell a window that was left alone from one that was placed again at
    // the same rectangle.
    ++bounds_calls_;
  }
  void SetVisible(bool visible) override { visible_ = visible; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void Update() override { ++updates_; }

  gfx::Rect bounds_;
  int bounds_calls_ = 0;
  // Both flags start as true, so a false seen in a test proves that the cell really made the call.
  bool visible_ = true;
  bool enabled_ = true;
  int updates_ = 0;

 private:
  EventTarget* target_ = nullptr;
};

// Kept outside the fakes, because the deletion counts are read after the fakes are gone. A log
// must therefore be declared before the cell that owns them.
struct FakeEngineLog {
  int renderer_deleted = 0;
  int source_deleted = 0;
  vv::VideoRenderInterface* attached = nullptr;
  int attach_calls = 0;
  int fill_mode_calls = 0;
  int last_fill_mode = -1;
  vv::MirrorState mirror = vv::kMirrorNone;
  vv::VideoRotation rotation = vv::kVideoRotation_0;
};

// Counts its deletion in the log.
class FakeRenderer : public vv::pipeline_testing::RecordingRenderer {
 public:
  // The 5 comes back from the cell's TakePhoto in the ownership test, where it tells a renderer's
  // answer from the -1 of a cell without one.
  explicit FakeRenderer(FakeEngineLog* log)
      : RecordingRenderer(&log->renderer_deleted, 5), log_(log) {}
  int SetFillMode(int index, int fill_mode, const vv::RectF& region) override {
    ++log_->fill_mode_calls;
    log_->last_fill_mode = fill_mode;
    // The cell is expected to ask for the whole picture; the left and bottom edges, 0 and 1, stand
    // for that here.
    EXPECT_EQ(0.0f, region.left);
    EXPECT_EQ(1.0f, region.bottom);
    return RecordingRenderer::SetFillMode(index, fill_mode, region);
  }

 private:
  FakeEngineLog* const log_;
};

class FakeSource : public VideoRenderSubscription {
 public:
  explicit FakeSource(FakeEngineLog* log) : log_(log) {}
  ~FakeSource() override { ++log_->source_deleted; }
  // Remembers the pointer without owning it; a null is recorded as well, which is how the tests
  // see a renderer being detached.
  void SetRenderer(vv::VideoRenderInterface* renderer) override {
    log_->attached = renderer;
    ++log_->attach_calls;
  }
  void SetMirror(vv::MirrorState mirror) override { log_->mirror = mirror; }
  vv::MirrorState GetMirror() const override { return log_->mirror; }
  void SetRotation(vv::VideoRotation rotation) override {
    log_->rotation = rotation;
  }
  vv::VideoRotation GetRotation() const override { return log_->rotation; }

 private:
  FakeEngineLog* const log_;
};

// A cell over recording windows.
struct RecordedCell {
  // The pointers keep their concrete type here, so that a test can read what the cell asked of
  // each window.
  RecordedCell()
      : cell_window(new RecordingWindow),
        band_window(new RecordingWindow),
        video_window(new RecordingWindow),
        cell(cell_window, band_window, video_window, nullptr) {}
  RecordingWindow* cell_window;
  RecordingWindow* band_window;
  RecordingWindow* video_window;
  // Must stay the last member: members are initialised in the order of their declaration, and the
  // cell's initialiser reads the three pointers above.
  ConfVideoWindowContainer cell;
};

class VideoCellTest : public testing::Test {
 protected:
  void SetUp() override { EnsureUiThread(); }
};

// The strips are given relative to the cell, so they start at 0,0 although the cell sits at 10,20.
// A shown band takes the top 2 rows and the video the rest: 180 - 2 = 178 rows, or 3 - 2 = 1 for
// the lowest cell.
TEST_F(VideoCellTest, StripsFollowTheCellAndItsBand) {
  struct Case {
    const char* what;
    int width, height;
    bool band;
    gfx::Rect band_rect, video_rect;
  } kCases[] = {
      {"band shown", 320, 180, true, {0, 0, 320, 2}, {0, 2, 320, 178}},
      {"band hidden", 320, 180, false, {}, {0, 0, 320, 180}},
      {"one pixel high", 50, 3, true, {0, 0, 50, 2}, {0, 2, 50, 1}},
  };
  for (const Case& c : kCases) {
    RecordedCell recorded;
    ConfVideoWindowContainer& cell = recorded.cell;
    // Set before the bounds, so that the first layout at the case's size already knows whether
    // there is a band.
    cell.SetSoundbandVisible(c.band);
    cell.SetBounds(10, 20, c.width, c.height);
    EXPECT_EQ(gfx::Rect(10, 20, c.width, c.height),
              recorded.cell_window->bounds_)
        << c.what;
    EXPECT_EQ(c.video_rect, recorded.video_window->bounds_) << c.what;
    // A hidden band's rectangle is not looked at, only its visibility, so the empty rectangle in
    // that table row is never compared.
    if (c.band)
      EXPECT_EQ(c.band_rect, recorded.band_window->bounds_) << c.what;
    else
      EXPECT_FALSE(recorded.band_window->visible_) << c.what;
  }
  // A cell without width or height leaves its strips where they were.
  RecordedCell recorded;
  // Nothing switches the band on here, yet the video is expected at 0,2 with 60 - 2 = 58 rows: a
  // new cell shows its band.
  recorded.cell.SetBounds(0, 0, 100, 60);
  // The call count is compared as well as the rectangle, so placing the strip again at its old
  // bounds would fail too.
  const int video_calls = recorded.video_window->bounds_calls_;
  for (const gfx::Size& size : {gfx::Size(0, 60), gfx::Size(100, 0)}) {
    recorded.cell.SetSize(size);
    EXPECT_EQ(video_calls, recorded.video_window->bounds_calls_);
    EXPECT_EQ(gfx::Rect(0, 2, 100, 58), recorded.video_window->bounds_);
  }
}

TEST_F(VideoCellTest, TheEmptyFlagHidesTheBandAndEnablesTheDisplay) {
  RecordedCell recorded;
  ConfVideoWindowContainer& cell = recorded.cell;
  cell.SetBounds(0, 0, 200, 100);
  const int updates =
      recorded.band_window->updates_ + recorded.video_window->updates_;
  // A new cell is unflagged, so this call changes nothing.
  cell.SetFlag(false);
  EXPECT_EQ(updates,
            recorded.band_window->updates_ + recorded.video_window->updates_)
      << "an unchanged flag repaints nothing";

  cell.SetFlag(true);
  EXPECT_TRUE(cell.IsFlagged());
  EXPECT_FALSE(recorded.band_window->visible_);
  EXPECT_TRUE(recorded.video_window->enabled_);
  // With the band hidden the video takes its 2 rows as well, the full 200 by 100.
  EXPECT_EQ(gfx::Rect(0, 0, 200, 100), recorded.video_window->bounds_);
  EXPECT_GT(recorded.video_window->updates_, 0);
  // The band's wish is kept for the next video.
  cell.SetSoundbandVisible(true);
  EXPECT_FALSE(recorded.band_window->visible_);
  // Clearing the flag lays the strips out again without a new SetBounds: the band returns and the
  // video shrinks to 100 - 2 = 98 rows.
  cell.SetFlag(false);
  EXPECT_TRUE(recorded.band_window->visible_);
  EXPECT_FALSE(recorded.video_window->enabled_);
  EXPECT_EQ(gfx::Rect(0, 2, 200, 98), recorded.video_window->bounds_);

  cell.SetVisible(false);
  EXPECT_TRUE(cell.IsVisible()) << "a cell is not hidden this way";
  EXPECT_TRUE(recorded.cell_window->visible_);
}

TEST_F(VideoCellTest, TheCellOwnsItsRendererAndSource) {
  FakeEngineLog log;
  {
    RecordedCell recorded;
    ConfVideoWindowContainer& cell = recorded.cell;
    EXPECT_EQ(-1, cell.TakePhoto(base::FilePath("a.jpg"), {}));
    cell.SetVideoSource(new FakeSource(&log));
    // The source comes before there is a renderer, so the cell has to join the two when the
    // renderer arrives.
    EXPECT_EQ(nullptr, log.attached);
    // The pointer is kept for the comparison below only; the cell deletes the object.
    auto* renderer = new FakeRenderer(&log);
    cell.AttachRenderer(renderer);
    EXPECT_EQ(renderer, log.attached);
    // No mode was set on the cell, so 2 is the one it starts with, passed to the renderer on
    // attaching.
    EXPECT_EQ(2, log.last_fill_mode);
    EXPECT_EQ(5, cell.TakePhoto(base::FilePath("a.jpg"), {}));

    // The fill mode reaches the renderer once per change.
    const int fills = log.fill_mode_calls;
    cell.SetFillMode(2);
    EXPECT_EQ(fills, log.fill_mode_calls);
    cell.SetFillMode(1);
    EXPECT_EQ(fills + 1, log.fill_mode_calls);
    EXPECT_EQ(1, log.last_fill_mode);
    cell.SetMirror(vv::kMirrorVertical);
    cell.SetRotation(vv::kVideoRotation_270);
    EXPECT_EQ(vv::kMirrorVertical, log.mirror);
    EXPECT_EQ(vv::kVideoRotation_270, log.rotation);

    // None detaches and deletes the renderer; the source stays.
    cell.AttachRenderer(nullptr);
    EXPECT_EQ(nullptr, log.attached);
    EXPECT_EQ(1, log.renderer_deleted);
    EXPECT_EQ(0, log.source_deleted);
    EXPECT_EQ(-1, cell.TakePhoto(base::FilePath("a.jpg"), {}));

    // A new source takes the renderer and the cell's turn and mirror.
    cell.AttachRenderer(new FakeRenderer(&log));
    // Wiped so that the vertical mirror expected below can only come from the cell passing its own
    // setting to the new source.
    log.mirror = vv::kMirrorNone;
    cell.SetVideoSource(new FakeSource(&log));
    EXPECT_EQ(1, log.source_deleted);
    EXPECT_NE(nullptr, log.attached);
    EXPECT_EQ(vv::kMirrorVertical, log.mirror);
    // Taking the source detaches the renderer and hands the source to the caller. It goes back by
    // release() below, so that its deletion is again left to the cell.
    std::unique_ptr<VideoRenderSubscription> taken = cell.TakeVideoSource();
    EXPECT_EQ(nullptr, log.attached);
    cell.SetVideoSource(taken.release());
  }
  // The cell's end takes its renderer and its source with it.
  EXPECT_EQ(2, log.renderer_deleted);
  // One source was deleted when it was replaced and one with the cell. The renderers count the
  // same way: one at the null attach, one at the end.
  EXPECT_EQ(2, log.source_deleted);
  // The fake source's destructor does not touch this pointer, so the null comes from a
  // SetRenderer(nullptr) call.
  EXPECT_EQ(nullptr, log.attached);
}

// The band's window under a band strip, grabbed: g = level * width / 9
// green pixels from the left, the rest black.
TEST_F(VideoCellTest, TheSoundBandPaintsItsLevel) {
  QWidget host;
  host.resize(120, 10);
  auto* window = new ConfSoundbandWindow(&host);
  SoundbandWidget band(window);
  // Places the window through its node; it becomes 90 wide inside the wider host, and the bar is
  // measured against those 90.
  band.SetBounds(0, 0, 90, 2);
  struct Case {
    int level;
    int green;
  } kCases[] = {{0, 0}, {4, 40}, {9, 90}, {12, 90}};
  // Level 4 gives 4 * 90 / 9 = 40 green pixels. Level 12 would give 120, which the window's edge
  // cuts to 90.
  for (const Case& c : kCases) {
    band.SetLevel(c.level);
    // grab() paints the widget into a pixmap even if it was never shown, so the host need not be.
    const QImage image = window->grab().toImage();
    ASSERT_EQ(90, image.width());
    int green = 0;
    for (int x = 0; x < image.width(); ++x) {
      // Row 1 is the lower of the band's two rows.
      const QColor colour = image.pixelColor(x, 1);
      if (colour == SoundbandWidget::GetLevelColor())
        ++green;
      else
        EXPECT_EQ(SoundbandWidget::GetBackgroundColor(), colour) << x;
    }
    EXPECT_EQ(c.green, green) << "level " << c.level;
  }
  // The function itself does not clip: 12 * 100 / 9 is 133 in whole numbers, more than the width
  // of 100.
  EXPECT_EQ(133, ConfSoundbandWindow::BarWidth(12, 100));
  EXPECT_EQ(0, ConfSoundbandWindow::BarWidth(0, 100));
}

TEST_F(VideoCellTest, TheDisplayWindowShowsTheBackgroundAndIcon) {
  QWidget host;
  host.resize(200, 100);
  auto* window = new ConfVideoDisplayWindow(&host);
  window->setGeometry(0, 0, 200, 100);
  window->setStyleSheet("background-color: rgb(10, 20, 30);");
  // Qt paints a style sheet background on a plain QWidget subclass only with this attribute set.
  window->setAttribute(Qt::WA_StyledBackground);
  // The pictures are shared by the whole process, so they are cleared here and again at the end to
  // keep tests independent of their order.
  ConfVideoDisplayWindow::SetBackgroundImages(QImage(), QImage());
  QImage plain = window->grab().toImage();
  EXPECT_EQ(QColor(10, 20, 30), plain.pixelColor(100, 50))
      << "without pictures the window's own background shows";

  QImage background(8, 8, QImage::Format_RGB32);
  background.fill(QColor(200, 0, 0));
  QImage icon(20, 10, QImage::Format_RGB32);
  icon.fill(QColor(0, 0, 200));
  ConfVideoDisplayWindow::SetBackgroundImages(background, icon);
  const QImage drawn = window->grab().toImage();
  EXPECT_EQ(QColor(200, 0, 0), drawn.pixelColor(5, 5));
  // The picture is only 8 by 8, so red in the far corner shows that it is spread over the whole
  // window.
  EXPECT_EQ(QColor(200, 0, 0), drawn.pixelColor(195, 95));
  // The icon sits in the middle at its own size.
  EXPECT_EQ(QColor(0, 0, 200), drawn.pixelColor(90, 45));
  // The 20 by 10 icon starts at (200 - 20) / 2 = 90 and (100 - 10) / 2 = 45, so its last pixel is
  // 109,54. The columns just outside, 89 and 110, must be background.
  EXPECT_EQ(QColor(0, 0, 200), drawn.pixelColor(109, 54));
  EXPECT_EQ(QColor(200, 0, 0), drawn.pixelColor(89, 45));
  EXPECT_EQ(QColor(200, 0, 0), drawn.pixelColor(110, 54));
  ConfVideoDisplayWindow::SetBackgroundImages(QImage(), QImage());
}

TEST_F(VideoCellTest, FixedWindowsReportTheirSizeAndOthersArePlaced) {
  QWidget host;
  host.resize(400, 300);
  // A child counts as visible in Qt only while its parents are shown, and isVisible() is checked
  // below.
  host.show();
  // With true the window's size is set from the Qt side and reported to the node; with false,
  // further down, the node places the window.
  auto* fixed = new BaseNativeWindow(&host, true);
  ConfVideoRootContainer root(fixed);
  // Qt sends a hidden window's resize when it is shown.
  fixed->show();
  fixed->resize(321, 123);
  EXPECT_EQ(gfx::Size(321, 123), root.size()) << "Qt's size reaches the node";
  root.SetBounds(5, 5, 50, 50);
  EXPECT_EQ(QSize(321, 123), fixed->size()) << "a fixed window is not placed";

  auto* placed = new BaseNativeWindow(&host, false);
  VideoWidget node(placed);
  node.SetBounds(10, 10, 60, 40);
  EXPECT_EQ(QRect(10, 10, 60, 40), placed->geometry());
  // A child made after its parent was shown starts hidden, so it was placing it that showed it.
  EXPECT_TRUE(placed->isVisible());
  placed->resize(99, 99);
  EXPECT_EQ(gfx::Size(60, 40), node.size()) << "it reports nothing";
  // The same rectangle again neither moves nor shows the window.
  placed->setGeometry(10, 10, 60, 40);
  // The node still holds 60 by 40, since the resize to 99 by 99 never reached it. The SetBounds
  // below is thus a repeat and must not undo this hide.
  placed->hide();
  node.SetBounds(10, 10, 60, 40);
  EXPECT_FALSE(placed->isVisible());
  // Availability does not follow the Qt window's own visibility, which is off at this point.
  EXPECT_TRUE(node.IsAvailable());
  node.SetEnabled(false);
  EXPECT_FALSE(node.IsAvailable());
  EXPECT_FALSE(placed->isEnabled());
}

// A move swaps the child with whatever sits at the index. Of two moves naming the same child or
// the same index only the first counts, and an index past the end is dropped. In the last case, 1
// to 0 gives 1,0,2,3 and then 3 to 1 gives 1,3,2,0.
TEST_F(VideoCellTest, MovedChildrenTakeTheirPlacesOnce) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> moves;  // (child, index)
    std::vector<int> order;
  } kCases[] = {
      {"one move swaps", {{3, 0}}, {3, 1, 2, 0}},
      {"an index past the end", {{0, 4}}, {0, 1, 2, 3}},
      {"a child listed twice", {{3, 0}, {3, 2}}, {3, 1, 2, 0}},
      {"an index listed twice", {{3, 0}, {2, 0}}, {3, 1, 2, 0}},
      {"two moves in order", {{1, 0}, {3, 1}}, {1, 3, 2, 0}},
  };
  for (const Case& c : kCases) {
    ConfVideoRootContainer root(nullptr);
    std::vector<views::Widget*> children;
    for (int i = 0; i < 4; ++i) {
      // The nodes have no windows; only their order in the root matters here.
      children.push_back(new VideoWidget(nullptr));
      children.back()->SetID(i);
      root.AddChildWidget(children.back());
    }
    std::vector<std::pair<views::Widget*, int>> moves;
    // The numbers are turned into pointers before anything moves, so a later move means the same
    // child wherever an earlier one has put it.
    for (const auto& [child, index] : c.moves)
      moves.emplace_back(children[child], index);
    root.MoveChildren(moves);
    std::vector<int> order;
    for (int i = 0; i < root.child_count(); ++i)
      order.push_back(root.child_at(i)->GetID());
    EXPECT_EQ(c.order, order) << c.what;
  }
}

}  // namespace
}  // namespace conf
