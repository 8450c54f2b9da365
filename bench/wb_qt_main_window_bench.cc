// The whiteboard's Qt main drawing window (offscreen) over a page of 2,000
// strokes, shown 1600 x 1000 in a top-level window through the test
// controller: a full repaint from its cached page image beside a bare
// QWidget drawing the same QImage (goal: at most 1.3 times); and a live
// stroke of 500 mouse moves with the stroke tool, each repainting the band's
// area at once, beside a bare QWidget that appends each point to a
// QPainterPath and repaints the same area over the same picture (goal: at
// most 2 times).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_test_views.h"
#include "meeting/whiteboard/views/qt/wb_initializer.h"
#include "meeting/whiteboard/views/qt/wb_views_main_window.h"
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"

namespace {

// One page whose cell, with the window's band (5 on each side, 3 above, 7
// and the spacing of 4 below) and its 57 above, makes a 1600 x 1000 window
// at actual size.
constexpr int kPageWidth = 1590;
constexpr int kPageHeight = 929;
constexpr int kStrokes = 2000;
constexpr int kStrokePoints = 20;
constexpr int kMoves = 500;
// The stroke band's margin beyond the pen.
constexpr int kBandMargin = 5;

// The host's tool bar: it keeps the target only.
class ToolBar : public wb::IWBToolBar {
 public:
  void SetTarget(Target* target) override { target_ = target; }
  Target* GetTarget() const override { return target_; }
  void OnShownDocChanged(const wb::WBID&, const wb::WBID&) override {}
  void OnPageChanged(int32_t, int32_t) override {}
  void OnZoomChanged(const wb::WbZoomState&, const wb::WbZoomState&) override {}
  void OnScaleChanged(double, double) override {}
  void OnRunStateValues(int32_t, int32_t) override {}
  void OnSlideShowChanged(bool) override {}
  void OnThumbViewShown(bool) override {}
  void OnToolChanged(int32_t, int32_t) override {}
  void OnDrawingStarted() override {}
  void OnDrawingStopped() override {}
  void OnItemTypeChanged(int32_t, int32_t) override {}

 private:
  Target* target_ = nullptr;
};

void ShowExposed(QWidget& widget);

QApplication* MakeApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "wb_qt_main_window_bench";
  static char* argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}

// The window with its document, its page and the strokes, made once.
struct Board {
  Board() : app(MakeApplication()), initializer(false) {
    wb::InitWhiteboardRenderer(std::make_unique<wb::WbViewsRenderEngine>());
    alice = room.Join("alice");
    room.Pump();
    wb::WBID id;
    alice->engine.NewDocument("board", "board", kPageWidth, kPageHeight, 1,
                              &id);
    room.RunUntil([&] { return room.EveryoneLoaded(1); });
    doc = alice->engine.FindDocument(id);
    alice->engine.SetActiveDocument(doc);
    room.Pump();
    std::mt19937 random(2000);
    wb::WBItemDrawConfig config;
    config.penStyle = 1;
    for (int i = 0; i < kStrokes; ++i) {
      config.penColor = static_cast<int32_t>(0xFF000000u | random());
      config.penWidth = 1.0f + static_cast<float>(random() % 4);
      std::vector<wb::WBPoint> points;
      wb::WBPoint at{static_cast<int32_t>(random() % (kPageWidth - 100)) + 50,
                     static_cast<int32_t>(random() % (kPageHeight - 100)) + 50};
      for (int k = 0; k < kStrokePoints; ++k) {
        points.push_back(at);
        at.x += static_cast<int32_t>(random() % 9) - 4;
        at.y += static_cast<int32_t>(random() % 9) - 4;
      }
      wb::IWBItem* item = alice->engine.CreateItem(wb::kItemCurve);
      item->SetPoints(points);
      item->SetDrawConfig(0x1F, config);
      doc->GetPage(0)->AddItem(item);
    }
    room.Pump();
    top.resize(1700, 1100);
    views = std::make_unique<wb::qttest::QtTestViews>(&alice->engine);
    views->Initialize(&top, 0xFF525659u, &toolBar, nullptr, nullptr, nullptr,
                      false);
    alice->engine.SetZoom(doc, wb::WBZoom(0, 1000));
    ShowExposed(top);
    // Until the page's cell image is rendered with every stroke in it.
    for (;;) {
      room.Pump();
      base::RunLoop().RunUntilIdle();
      QCoreApplication::processEvents();
      const auto& pages =
          static_cast<wb::uibase::WbWindow*>(window())->layout().pages;
      if (!pages.empty() && pages[0]->image)
        break;
    }
    window()->repaint();
  }
  wb::WBViewsMainWindow* window() const { return views->main_window(); }

  base::MessageLoop loop;
  QApplication* app;
  wb::WbInitializer initializer;
  wb::test::Room room;
  wb::test::RoomClient* alice = nullptr;
  wb::IWBDoc* doc = nullptr;
  ToolBar toolBar;
  QWidget top;
  std::unique_ptr<wb::qttest::QtTestViews> views;
};

Board& GetBoard() {
  static Board* board = new Board();
  return *board;
}

// The window's own picture, in the page images' format.
const QImage& BoardPicture() {
  static const QImage* picture =
      new QImage(GetBoard().window()->grab().toImage().convertToFormat(
          QImage::Format_ARGB32));
  return *picture;
}

// A bare top-level widget drawing the picture, and a stroke path over it.
// Like the window's top-level window it has its background filled under
// what it paints.
class BareWidget : public QWidget {
 public:
  explicit BareWidget(const QImage& picture) : picture_(picture) {
    setFixedSize(picture.size());
  }
  QPainterPath path;
  float penWidth = 1.0f;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
    if (path.isEmpty())
      return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x41, 0x71, 0x9C), penWidth, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
  }

 private:
  const QImage& picture_;
};

// Repaints paint nothing until the platform has exposed the window.
void ShowExposed(QWidget& widget) {
  widget.show();
  while (!widget.windowHandle() || !widget.windowHandle()->isExposed())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

std::vector<QPoint> StrokeMoves() {
  std::vector<QPoint> moves;
  std::mt19937 walk(7);
  QPoint at(500, 400);
  for (int i = 0; i <= kMoves; ++i) {
    moves.push_back(at);
    at += QPoint(static_cast<int>(walk() % 7) - 3,
                 static_cast<int>(walk() % 7) - 3);
  }
  return moves;
}

void BM_MainWindowFullRepaint(benchmark::State& state) {
  Board& board = GetBoard();
  for (auto _ : state)
    board.window()->repaint();
  state.SetLabel(std::to_string(board.window()->width()) + " x " +
                 std::to_string(board.window()->height()));
}
BENCHMARK(BM_MainWindowFullRepaint)->Unit(benchmark::kMicrosecond);

void BM_BareWidgetFullRepaint(benchmark::State& state) {
  BareWidget bare(BoardPicture());
  ShowExposed(bare);
  for (auto _ : state)
    bare.repaint();
  state.SetLabel(std::to_string(bare.width()) + " x " +
                 std::to_string(bare.height()));
}
BENCHMARK(BM_BareWidgetFullRepaint)->Unit(benchmark::kMicrosecond);

QMouseEvent Mouse(QEvent::Type type,
                  const QPoint& at,
                  Qt::MouseButton button,
                  Qt::MouseButtons held) {
  return QMouseEvent(type, QPointF(at), QPointF(at), QPointF(at), button, held,
                     Qt::NoModifier);
}

// Per iteration 500 moves of one free-hand stroke: each moves the band and
// repaints its area at once. The press and the release, which adds the
// stroke to the page, are not timed.
void BM_MainWindowLiveStroke(benchmark::State& state) {
  Board& board = GetBoard();
  wb::IWBToolBar::Target* tools = board.views->tool_bar_target();
  tools->SetTool(wb::kToolSelect);
  tools->StartDrawing();
  tools->SetItemType(wb::kItemCurve);
  const std::vector<QPoint> moves = StrokeMoves();
  QWidget* window = board.window();
  for (auto _ : state) {
    state.PauseTiming();
    QMouseEvent press = Mouse(QEvent::MouseButtonPress, moves[0],
                              Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(window, &press);
    state.ResumeTiming();
    for (size_t i = 1; i < moves.size(); ++i) {
      QMouseEvent move =
          Mouse(QEvent::MouseMove, moves[i], Qt::NoButton, Qt::LeftButton);
      QApplication::sendEvent(window, &move);
    }
    state.PauseTiming();
    QMouseEvent release = Mouse(QEvent::MouseButtonRelease, moves.back(),
                                Qt::LeftButton, Qt::NoButton);
    QApplication::sendEvent(window, &release);
    board.room.Pump();
    base::RunLoop().RunUntilIdle();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  tools->StopDrawing();
  state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_MainWindowLiveStroke)->Unit(benchmark::kMicrosecond);

// The same moves: each appends the point to the path and repaints the
// area the band repaints (the segments so far, grown by pen and margin).
void BM_BareWidgetLiveStroke(benchmark::State& state) {
  Board& board = GetBoard();
  BareWidget bare(BoardPicture());
  bare.penWidth = board.views->tool_bar_target()
                      ->GetItemDrawConfig(wb::kItemCurve)
                      .penWidth;
  ShowExposed(bare);
  const std::vector<QPoint> moves = StrokeMoves();
  const int margin = kBandMargin + static_cast<int>(bare.penWidth);
  for (auto _ : state) {
    bare.path = QPainterPath(QPointF(moves[0]));
    QRect area;
    for (size_t i = 1; i < moves.size(); ++i) {
      area |= QRect(moves[i - 1], moves[i])
                  .normalized()
                  .adjusted(-margin, -margin, margin, margin);
      bare.path.lineTo(QPointF(moves[i]));
      bare.repaint(area);
    }
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_BareWidgetLiveStroke)->Unit(benchmark::kMicrosecond);

}  // namespace
