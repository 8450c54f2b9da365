#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QX11Info>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/screen_share_target.h"

namespace conf {
namespace {

NotepadsWindow* g_instance = nullptr;

// The veil that makes the window catch the pointer everywhere: white at
// alpha 10 of 255, just short of fully transparent.
constexpr QRgb kVeil = qRgba(255, 255, 255, 10);
constexpr QRgb kInk = qRgb(0, 255, 0);
constexpr int kInkWidth = 3;
// Where the pen picture draws: the tip at its lower left.
constexpr QPoint kPenTip(3, 17);

}  // namespace

NotepadsWindow* NotepadsWindow::GetInstance() {
  if (!g_instance)
    g_instance = new NotepadsWindow();
  return g_instance;
}

NotepadsWindow* NotepadsWindow::Find() {
  return g_instance;
}

NotepadsWindow::NotepadsWindow() : QWidget(nullptr) {
  setObjectName(QStringLiteral("notepads_window"));
  InitUI();
}

NotepadsWindow::~NotepadsWindow() {
  if (g_instance == this)
    g_instance = nullptr;
}

void NotepadsWindow::InitUI() {
  // Over a single window the notes must stay above it; over a whole screen
  // they may go under the windows the sharer brings up.
  SSProvider* provider = EngineSSProvider();
  Qt::WindowFlags flags =
      Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
  if (!provider || !provider->IsShareScreen())
    flags |= Qt::WindowStaysOnTopHint;
  setWindowFlags(flags);
  setMouseTracking(true);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_TranslucentBackground);
  const QPixmap pen_picture(DataCenter()->theme().GetThemeImagePath(
      QStringLiteral("screenshare/notes_pen.png")));
  if (!pen_picture.isNull())
    setCursor(QCursor(pen_picture, kPenTip.x(), kPenTip.y()));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* view = new QGraphicsView(this);
  view->setObjectName(QStringLiteral("notepads_view"));
  view->setAttribute(Qt::WA_TransparentForMouseEvents);
  view->setStyleSheet(QStringLiteral("background:transparent;"));
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scene goes with the window.
  scene_ = new QGraphicsScene(this);
  view->setScene(scene_);
  layout->addWidget(view);

  pen_.setStyle(Qt::SolidLine);
  pen_.setColor(QColor(kInk));
  pen_.setCapStyle(Qt::RoundCap);
  pen_.setJoinStyle(Qt::RoundJoin);
  pen_.setWidth(kInkWidth);
}

bool NotepadsWindow::UpdateGeometry() {
  const QRect target = RaiseShareTarget();
  if (target.isEmpty())
    return false;
  PlaceOver(target);
  // Taken before the notes cover the target; X keeps no picture of what a
  // window hides.
  if (!isVisible() && QX11Info::isPlatformX11() &&
      !QX11Info::isCompositingManagerRunning()) {
    background_ = GrabShareTargetPixmap();
  }
  show();
  // The raise is answered later: the window may still be restored, moved
  // or resized.
  if (!watch_) {
    watch_ = std::make_unique<ShareTargetWatch>([this] {
      const QRect now = ShareTargetRect();
      if (!now.isEmpty() && now != geometry())
        PlaceOver(now);
    });
  }
  return true;
}

void NotepadsWindow::PlaceOver(const QRect& target) {
  setGeometry(target);
  // The view shows the scene from its origin, one scene unit a pixel.
  scene_->setSceneRect(0, 0, target.width(), target.height());
}

void NotepadsWindow::CloseNotepads() {
  closing_ = true;
  close();
}

void NotepadsWindow::CloseWidget() {
  CloseNotepads();
}

void NotepadsWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    drawing_ = true;
    last_point_ = event->pos();
  } else if (event->button() == Qt::RightButton) {
    EndByUser();
  }
}

void NotepadsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    EndByUser();
    return;
  }
  QWidget::keyPressEvent(event);
}

void NotepadsWindow::EndByUser() {
  CloseNotepads();
  // The tool bar's Notes button follows.
  if (ConfControlCenter* control = DataCenter()->control_center())
    emit control->sig_ScreenShareNotepads(false);
}

void NotepadsWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!drawing_)
    return;
  const QPoint point = event->pos();
  scene_->addLine(QLineF(last_point_, point), pen_);
  last_point_ = point;
}

void NotepadsWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (drawing_ && event->button() == Qt::LeftButton)
    drawing_ = false;
}

void NotepadsWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (!background_.isNull()) {
    painter.drawPixmap(rect(), background_);
    return;
  }
  painter.fillRect(rect(), QColor::fromRgba(kVeil));
}

void NotepadsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  grabKeyboard();
}

void NotepadsWindow::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    event->ignore();
    return;
  }
  // Forgotten at once: a new opening before the deferred deletion gets a
  // new, empty window.
  if (g_instance == this)
    g_instance = nullptr;
  releaseKeyboard();
  event->accept();
}

}  // namespace conf
