/*
 * Builds a frameless window whose layout gives the panel the whole area, then answers questions
 * about the panel's cells; since layout may finish after show(), WaitLaidOut comes before any use
 * of cell positions.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"

#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {

PanelWindow::PanelWindow(int frame_index, int width, int height)
    : width_(width), height_(height) {
  window_.setWindowFlags(Qt::FramelessWindowHint);
  auto* layout = new QVBoxLayout(&window_);
  layout->setContentsMargins(0, 0, 0, 0);
  // The window owns the panel as its Qt parent, so `panel_` needs no delete and dies with
  // `window_`.
  panel_ = new ConfVideoContainerPanel(frame_index, &window_);
  panel_->setObjectName("video_container");
  layout->addWidget(panel_);
  window_.setGeometry(0, 0, width, height);
  window_.show();
}

PanelWindow::~PanelWindow() = default;

bool PanelWindow::WaitLaidOut() {
  return PumpUntil([this] {
    return panel_->root()->width() == width_ &&
           panel_->root()->height() == height_;
  });
}

bool PanelWindow::FillCell(const std::string& account, uint32_t device) {
  ConfVideoWindowContainer* cell = panel_->AcquireVideoWindow();
  if (!cell)
    return false;
  // Sets the account and device only; no camera is opened here.
  cell->set_account(account);
  cell->set_device(device);
  return true;
}

std::vector<QRect> PanelWindow::CellRects() const {
  std::vector<QRect> rects;
  for (ConfVideoWindowContainer* cell : panel_->VisibleCells()) {
    const gfx::Rect b = cell->GetBounds();
    rects.emplace_back(b.x(), b.y(), b.width(), b.height());
  }
  return rects;
}

int PanelWindow::NonEmptyCells() const {
  int count = 0;
  // IsFlagged marks an empty cell: four visible cells with one flagged give 3.
  for (ConfVideoWindowContainer* cell : panel_->VisibleCells())
    count += cell->IsFlagged() ? 0 : 1;
  return count;
}

}  // namespace conf
