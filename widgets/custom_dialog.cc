#include "widgets/custom_dialog.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QRect>
#include <QVBoxLayout>
#include <QWidget>
#include <QX11Info>

#include <algorithm>

#include "widgets/desktop_helpers.h"

namespace {

QString& CloseToolTip() {
  static QString tooltip;
  return tooltip;
}

QIcon& CloseIcon() {
  static QIcon icon;
  return icon;
}

constexpr char kDefaultDialogStyle[] =
    "QDialog#CustomDialog{background:#FFFFFF;border:1px solid gray;}"
    "QWidget#title_bar{background-color: #0486D3;}"
    "QLabel#title_label{color:white;padding:0px 0px 0px 5px;}"
    "QPushButton#close_btn{color: #F0F0F0;background-color:rgba(0,0,0,0);"
    "border-style:none;}"
    "QPushButton#close_btn:hover{background-color:qlineargradient(spread:pad, "
    "x1:0, y1:1, x2:0, y2:0, stop:0 rgba(238, 0, 0, 128), stop:1 rgba(238, "
    "44, 44, 255));}";

QPoint GlobalPoint(const QMouseEvent* event) {
  return event->screenPos().toPoint();
}

}  // namespace

CustomDialog::CustomDialog(QWidget* parent) : QDialog(parent) {}

CustomDialog::~CustomDialog() = default;

void CustomDialog::InitUI() {
  setObjectName("CustomDialog");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // The shadow falls on a translucent margin, which only a compositing
  // manager blends with what lies behind; without one that margin shows
  // black, so the dialog is drawn opaque, its theme's frame in a margin of
  // one pixel.
  const bool composited =
      !QX11Info::isPlatformX11() || QX11Info::isCompositingManagerRunning();
  setAttribute(Qt::WA_TranslucentBackground, composited);

  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  const int margin = composited ? kOuterMargin : 1;
  outer->setContentsMargins(margin, margin, margin, margin);

  auto* central = new QWidget(this);
  central->setObjectName("centralWidget");
  outer->addWidget(central, 0);
  auto* central_layout = new QVBoxLayout(central);
  central_layout->setSpacing(0);
  central_layout->setContentsMargins(0, 0, 0, 0);

  title_bar_ = new QWidget(central);
  title_bar_->setObjectName("title_bar");
  title_bar_->setFixedHeight(kTitleBarHeight);
  central_layout->addWidget(title_bar_, 0);
  auto* title_layout = new QHBoxLayout(title_bar_);
  title_layout->setSpacing(0);
  title_layout->setContentsMargins(1, 1, 1, 1);

  auto* icon_box = new QHBoxLayout();
  icon_box->setSpacing(0);
  icon_box->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QLabel(title_bar_);
  icon->setObjectName("title_icon");
  icon_box->addWidget(icon, 0);
  icon_box->addStretch();
  title_layout->addLayout(icon_box, 1);

  auto* label_box = new QHBoxLayout();
  label_box->setSpacing(0);
  label_box->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(title_bar_);
  title->setObjectName("title_label");
  // Titles name other participants ("Remote setting (%1)"): never markup.
  title->setTextFormat(Qt::PlainText);
  label_box->addWidget(title, 1, Qt::AlignHCenter | Qt::AlignVCenter);
  title_layout->addLayout(label_box, 0);

  // Equal stretch on both sides keeps the title centred over the bar.
  auto* close_box = new QHBoxLayout();
  close_box->setSpacing(0);
  close_box->setContentsMargins(0, 0, 0, 0);
  close_box->addStretch();
  auto* close = new QPushButton(title_bar_);
  close->setObjectName("close_btn");
  // The close button is for the mouse, as a window manager's is: it never
  // takes the keyboard focus, so Return answers the dialog's own default
  // button instead of closing it.
  close->setFocusPolicy(Qt::NoFocus);
  close->setAutoDefault(false);
  close->setToolTip(CloseToolTip());
  if (!CloseIcon().isNull())
    close->setIcon(CloseIcon());
  close_box->addWidget(close, 0);
  title_layout->addLayout(close_box, 1);
  connect(close, &QPushButton::clicked, this, [this] { OnCloseClicked(); });

  auto* workspace = new QWidget(central);
  workspace->setObjectName("workspace");
  SetupContent(workspace);
  central_layout->addWidget(workspace, 0);

  if (composited) {
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(5.0);
    shadow->setOffset(0, 0);
    central->setGraphicsEffect(shadow);
  }

  if (close_on_deactivate_)
    installEventFilter(this);
}

void CustomDialog::SetTitle(const QString& title) {
  if (auto* label = findChild<QLabel*>("title_label"))
    label->setText(title);
}

void CustomDialog::SetTitleBarVisible(bool visible) {
  if (title_bar_)
    title_bar_->setVisible(visible);
}

void CustomDialog::SetCloseButtonEnabled(bool enabled) {
  if (auto* button = findChild<QPushButton*>("close_btn"))
    button->setEnabled(enabled);
}

void CustomDialog::ApplyDefaultStyle() {
  setStyleSheet(kDefaultDialogStyle);
}

void CustomDialog::SetCloseToolTip(const QString& tooltip) {
  CloseToolTip() = tooltip;
}

void CustomDialog::SetCloseIcon(const QString& file) {
  CloseIcon().addFile(file, QSize(), QIcon::Normal, QIcon::Off);
}

bool CustomDialog::AllowEscapeClose() {
  return true;
}

void CustomDialog::OnCloseClicked() {
  if (AllowEscapeClose())
    reject();
}

bool CustomDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && event->type() == QEvent::WindowDeactivate &&
      close_on_deactivate_) {
    reject();
    return true;
  }
  return false;
}

void CustomDialog::setVisible(bool visible) {
  // Qt's own placement of a dialog (QDialog::showEvent) does not count as
  // a move, so Qt makes the window with its size only and leaves its place
  // to the window manager; for a frameless window Qt then takes the place
  // the manager reports for its frame's, and holds the dialog elsewhere
  // than the X server shows it until it first moves: its title bar drags
  // nothing. Placed here, the window is made where it shows.
  const bool place =
      visible && isWindow() && !isVisible() && !testAttribute(Qt::WA_Moved);
  if (place)
    PlaceBeforeShow();
  QDialog::setVisible(visible);
  // As with Qt's placement, a dialog shown again is centred again unless it
  // was moved (dragged) meanwhile.
  if (place) {
    setAttribute(Qt::WA_Moved, false);
    placed_at_ = pos();
  }
  if (!visible)
    placed_at_.reset();
}

void CustomDialog::moveEvent(QMoveEvent* event) {
  // A window mapped again is taken in by the window manager anew, and Qt
  // may take the place the manager reports relative to its frame for the
  // one on the screen: the dialog is put back where it shows, which Qt
  // then believes, once. A move of the program's own ends the watch.
  if (placed_at_ && !event->spontaneous()) {
    placed_at_.reset();
  } else if (placed_at_ && isVisible() && event->pos() != *placed_at_) {
    const QPoint at = *placed_at_;
    placed_at_.reset();
    move(at);
    return;
  }
  QDialog::moveEvent(event);
}

void CustomDialog::PlaceBeforeShow() {
  // Its size as showing would give it, so that it is centred by it.
  if (!testAttribute(Qt::WA_Resized)) {
    adjustSize();
    setAttribute(Qt::WA_Resized, false);
  }
  CenterOver(this, parentWidget());
  const QRect area = QApplication::desktop()->availableGeometry(this);
  // Inside the area where it fits; at its left or top edge where it does
  // not.
  const int left = std::max(
      area.left(), std::min(x(), area.left() + area.width() - width()));
  const int top = std::max(
      area.top(), std::min(y(), area.top() + area.height() - height()));
  move(left, top);
}

void CustomDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && !AllowEscapeClose())
    return;
  QDialog::keyPressEvent(event);
}

void CustomDialog::mousePressEvent(QMouseEvent* event) {
  if (draggable_ && event->button() == Qt::LeftButton) {
    placed_at_.reset();
    const QPoint global = GlobalPoint(event);
    // The band is the dialog's own top strip. Qt's frame geometry is no
    // measure of it: while the window manager is still taking a new window
    // in, Qt may have worked out its frame margins from a frame not sized
    // yet, and keeps them (a frame geometry of negative size) until the
    // window next moves.
    const QRect band(mapToGlobal(QPoint(0, 0)),
                     QSize(width(), kDragBandHeight));
    const bool title_hidden = title_bar_ && title_bar_->isHidden();
    if (title_hidden || band.contains(global)) {
      // Relative to pos(), the point move() places.
      drag_offset_ = global - pos();
      return;
    }
  }
  QWidget::mousePressEvent(event);
}

void CustomDialog::mouseMoveEvent(QMouseEvent* event) {
  if (!drag_offset_.isNull()) {
    move(GlobalPoint(event) - drag_offset_);
    event->accept();
  }
  QWidget::mouseMoveEvent(event);
}

void CustomDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    drag_offset_ = QPoint();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}
