#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_tool_window.h"

#include <algorithm>
#include <list>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

std::list<ConfVideoToolWindow*>& Strips() {
  static std::list<ConfVideoToolWindow*> strips;
  return strips;
}

}  // namespace

// static
ConfVideoToolWindow* ConfVideoToolWindow::FindOrCreate(
    int win_id,
    int kind,
    const std::string& account,
    uint32_t device,
    bool create) {
  for (ConfVideoToolWindow* strip : Strips()) {
    if (strip->win_id_ == win_id && strip->kind_ == kind &&
        strip->account_ == account && strip->device_ == device) {
      return strip;
    }
  }
  return create ? new ConfVideoToolWindow(win_id, kind, account, device)
                : nullptr;
}

// static
int ConfVideoToolWindow::Count() {
  return static_cast<int>(Strips().size());
}

ConfVideoToolWindow::ConfVideoToolWindow(int win_id,
                                         int kind,
                                         const std::string& account,
                                         uint32_t device)
    : QWidget(nullptr),
      win_id_(win_id),
      kind_(kind),
      account_(account),
      device_(device) {
  Strips().push_back(this);
  InitUI();
}

ConfVideoToolWindow::~ConfVideoToolWindow() {
  std::list<ConfVideoToolWindow*>& strips = Strips();
  strips.erase(std::find(strips.begin(), strips.end(), this));
}

void ConfVideoToolWindow::InitUI() {
  setObjectName(QStringLiteral("CustomDialog"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setWindowOpacity(0.8);
  setAttribute(Qt::WA_DeleteOnClose);
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  const QString style = theme.LoadStyleSheet("general.qss") +
                        theme.LoadStyleSheet("video_toolbar.qss");
  if (!style.isEmpty())
    setStyleSheet(style);

  buttons_ = new QButtonGroup(this);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &ConfVideoToolWindow::slot_ToolButton);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(5);
  row->setContentsMargins(0, 0, 5, 0);
  row->addStretch(0);
  auto* close = new QPushButton(this);
  close->setObjectName(QStringLiteral("close_video_button"));
  close->setToolTip(QObject::tr("Close"));
  buttons_->addButton(close, kCloseButton);
  row->addWidget(close, 0, Qt::AlignCenter);
  if (kind_ == 0) {
    auto* more = new QPushButton(this);
    more->setObjectName(QStringLiteral("more_button"));
    // The more video settings open in a window of their own, which this
    // version may not have yet.
    const bool available = IsWindowAvailable(ConfWindow::kVideoCellSetting);
    more->setEnabled(available);
    more->setToolTip(available ? QObject::tr("More video setting")
                               : UnavailableWindowToolTip());
    buttons_->addButton(more, kMoreButton);
    row->addWidget(more, 0, Qt::AlignCenter);
  }

  close_timer_ = new QTimer(this);
  close_timer_->setSingleShot(true);
  connect(close_timer_, &QTimer::timeout, this,
          &ConfVideoToolWindow::slot_OnTimer);
}

void ConfVideoToolWindow::slot_ToolButton(int index) {
  const vv::DeviceIdentity device{device_};
  switch (index) {
    case kCloseButton:
      emit sig_CloseVideo(win_id_, account_, device);
      close();
      break;
    case kMoreButton:
      emit sig_More(win_id_, account_, device);
      break;
    default:
      break;
  }
}

void ConfVideoToolWindow::slot_OnTimer() {
  close();
}

void ConfVideoToolWindow::CloseWidget() {
  close();
}

}  // namespace conf
