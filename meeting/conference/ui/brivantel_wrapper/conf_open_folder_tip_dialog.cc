#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"

#include <map>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

constexpr int kSlideMilliseconds = 500;

std::map<int, ConfOpenFolderTipDialog*>& Tips() {
  static std::map<int, ConfOpenFolderTipDialog*> tips;
  return tips;
}

QString TipText(int kind) {
  switch (kind) {
    case ConfOpenFolderTipDialog::kScreenAnnotation:
      return QObject::tr("The screen annotation has been saved.");
    case ConfOpenFolderTipDialog::kMeetingRecording:
      return QObject::tr("The meeting recording has been saved.");
    case ConfOpenFolderTipDialog::kVideoScreenshot:
      return QObject::tr("The video screenshot has been saved.");
    default:
      return QString();
  }
}

}  // namespace

// Keeps the tip with the main window it was popped up over: while that
// window is hidden (a screen share hides it) or minimised the tip is
// hidden too, rather than floating over the desktop or the windows the
// user turned to; when the window comes back, so does the tip. A tip
// popped up while the window was already hidden stays until the window
// hides again after it came back.
class ConfOpenFolderTipDialog::OwnerFollower : public QObject {
 public:
  explicit OwnerFollower(QWidget* tip) : QObject(tip), tip_(tip) {}

  void Follow(QWidget* owner) {
    hidden_with_owner_ = false;
    if (owner == owner_)
      return;
    if (owner_)
      owner_->removeEventFilter(this);
    owner_ = owner;
    if (owner_)
      owner_->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != owner_)
      return false;
    const bool minimised = owner_->isMinimized();
    switch (event->type()) {
      case QEvent::Hide:
        Away();
        break;
      case QEvent::WindowStateChange:
        if (minimised)
          Away();
        else if (owner_->isVisible())
          Back();
        break;
      case QEvent::Show:
        if (!minimised)
          Back();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Away() {
    if (!tip_->isVisible())
      return;
    hidden_with_owner_ = true;
    tip_->hide();
  }
  void Back() {
    if (!hidden_with_owner_)
      return;
    hidden_with_owner_ = false;
    tip_->show();
  }

  QWidget* const tip_;
  QPointer<QWidget> owner_;
  bool hidden_with_owner_ = false;
};

// static
ConfOpenFolderTipDialog* ConfOpenFolderTipDialog::GetInstance(int kind) {
  if (ConfOpenFolderTipDialog* tip = Find(kind))
    return tip;
  auto* tip = new ConfOpenFolderTipDialog(kind);
  Tips()[kind] = tip;
  return tip;
}

// static
ConfOpenFolderTipDialog* ConfOpenFolderTipDialog::Find(int kind) {
  auto it = Tips().find(kind);
  return it == Tips().end() ? nullptr : it->second;
}

// static
int ConfOpenFolderTipDialog::TopOf(int kind, int h) {
  switch (kind) {
    case kScreenAnnotation:
      return 2 * h + 170;
    case kVideoScreenshot:
      return h + 160;
    case kMeetingRecording:
    default:
      return 150;
  }
}

ConfOpenFolderTipDialog::ConfOpenFolderTipDialog(int kind)
    : CustomDialog(nullptr), kind_(kind) {
  InitUI();
}

ConfOpenFolderTipDialog::~ConfOpenFolderTipDialog() {
  auto it = Tips().find(kind_);
  if (it != Tips().end() && it->second == this)
    Tips().erase(it);
}

void ConfOpenFolderTipDialog::SetupContent(QWidget* content) {
  // A window the window manager keeps above the others (a tool tip would
  // be stacked under a main frame raised after it), that does not take
  // the activation from the window the user works in.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumWidth(280);
  const QString style =
      ConfDataCenter::GetInstance(true)->theme().LoadStyleSheet("general.qss");
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* column = new QVBoxLayout(content);
  column->setSpacing(10);
  column->setContentsMargins(20, 20, 20, 20);
  column->addWidget(new QLabel(TipText(kind_), content));
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(5, 0, 5, 0);
  row->addStretch();
  auto* open = new QPushButton(QObject::tr("Open folder"), content);
  open->setObjectName(QStringLiteral("save_btn"));
  row->addWidget(open);
  column->addLayout(row);
  connect(open, &QPushButton::clicked, this,
          &ConfOpenFolderTipDialog::OnOpenFolderClicked);
}

void ConfOpenFolderTipDialog::PopUp() {
  if (isVisible())
    return;
  adjustSize();
  const int w = width();
  const int h = height();
  QScreen* primary = QGuiApplication::primaryScreen();
  const int area_width = primary ? primary->availableGeometry().width() : 0;
  const int y = TopOf(kind_, h);
  auto* slide = new QPropertyAnimation(this, "pos", this);
  slide->setDuration(kSlideMilliseconds);
  slide->setStartValue(QPoint(area_width, y));
  slide->setEndValue(QPoint(area_width - w, y));
  slide->start();
  if (!follower_)
    follower_ = new OwnerFollower(this);
  follower_->Follow(PrimaryFrame());
  show();
}

void ConfOpenFolderTipDialog::OnOpenFolderClicked() {
  QDesktopServices::openUrl(
      QUrl::fromLocalFile(QString::fromStdString(folder.value())));
  accept();
}

void ConfOpenFolderTipDialog::CloseWidget() {
  close();
}

}  // namespace conf
