#include "meeting/screenshare/views/qt/ss_viewer.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "meeting/screenshare/views/qt/ss_views_scroll_area.h"
#include "meeting/screenshare/views/qt/ss_views_window.h"

namespace ss {

SSViewer::SSViewer(const std::string& account)
    : account_(account), task_runner_(base::ThreadTaskRunnerHandle::Get()) {}

SSViewer::~SSViewer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  weak_factory_.InvalidateWeakPtrs();
  // The host owns every view made inside it; a caller's widget does not,
  // and the caller hides the viewer before deleting it.
  if (host_) {
    if (shown_ && layout_ && layout_->parentWidget() == host_.get()) {
      shown_ = false;
      layout_ = nullptr;
      scroll_area_ = nullptr;
      window_ = nullptr;
    }
    host_.reset();
  }
  // After the host, whose window is its child.
  foreign_.reset();
}

int SSViewer::GetObserverType() {
  return kPixels;
}

void SSViewer::OnDeskFrameDecodedARGBData(
    std::unique_ptr<base::CopyOnWriteBuffer> pixels,
    int width,
    int height) {
  // The decoder's thread: only the posted task crosses.
  task_runner_->PostTask(
      base::Location("OnDeskFrameDecodedARGBData", __FILE__, __LINE__),
      base::BindOnce(&SSViewer::OnFrame, weak_factory_.GetWeakPtr(),
                     std::move(pixels), width, height));
}

void SSViewer::OnDeskFrameDecodedVideoFrame(
    std::unique_ptr<vv::VideoFrame> /*frame*/) {
  // Only pixels are shown; the frame is freed here.
}

void SSViewer::OnFrame(std::unique_ptr<base::CopyOnWriteBuffer> pixels,
                       int width,
                       int height) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!shown_ || !window_)
    return;
  window_->SetFrame(pixels ? std::move(*pixels) : base::CopyOnWriteBuffer(),
                    width, height);
}

bool SSViewer::ShowInNativeWindow(uintptr_t handle,
                                  const ViewRect& rect,
                                  uint32_t background) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (QWidget* own = QWidget::find(static_cast<WId>(handle)))
    return ShowInWidget(own, background);
  host_.reset();
  foreign_.reset(QWindow::fromWinId(static_cast<WId>(handle)));
  host_ = std::make_unique<QWidget>();
  // Read by Qt's Windows platform only; kept for hosts that look for it.
  host_->setProperty("_q_embedded_native_parent_handle",
                     QVariant::fromValue(static_cast<uint32_t>(handle)));
  host_->winId();
  QWindow* host_window = host_->windowHandle();
  if (host_window && foreign_)
    host_window->setParent(foreign_.get());
  const bool shown = ShowInWidget(host_.get(), background);
  if (shown && rect.width != 0 && rect.height != 0)
    SetNativeWindowRect(rect);
  host_->show();
  return shown;
}

bool SSViewer::ShowInWidget(QWidget* parent, uint32_t background) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (shown_)
    return false;
  shown_ = true;
  background_ = QColor::fromRgba(background);

  scroll_area_ = new SSViewsScrollArea(this);
  scroll_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_area_->setAlignment(Qt::AlignCenter);
  QPalette palette = scroll_area_->viewport()->palette();
  palette.setBrush(QPalette::All, scroll_area_->viewport()->backgroundRole(),
                   QBrush(background_, Qt::SolidPattern));
  scroll_area_->viewport()->setPalette(palette);
  scroll_area_->viewport()->setAutoFillBackground(true);
  scroll_area_->setFrameShape(QFrame::NoFrame);

  window_ = new SSViewsWindow(this);
  window_->set_scroll_area(scroll_area_);
  scroll_area_->set_window(window_);
  // Only UpdateSize sizes the window.
  scroll_area_->setWidgetResizable(false);
  scroll_area_->setWidget(window_);
  window_->UpdateSize();

  layout_ = new QHBoxLayout();
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->addWidget(scroll_area_, 0);
  parent->setLayout(layout_);
  return true;
}

void SSViewer::SetNativeWindowRect(const ViewRect& rect) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (host_)
    host_->setGeometry(rect.x, rect.y, rect.width, rect.height);
}

void SSViewer::Hide() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!shown_)
    return;
  shown_ = false;
  delete scroll_area_;  // and the window
  scroll_area_ = nullptr;
  window_ = nullptr;
  delete layout_;
  layout_ = nullptr;
}

void SSViewer::SetDisplayMode(int mode) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (mode == display_mode_)
    return;
  display_mode_ = mode;
  if (shown_ && window_)
    window_->UpdateSize();
}

int SSViewer::GetDisplayMode() {
  return display_mode_;
}

}  // namespace ss
