/*
 * Counts down on a progress bar and then leaves the conference, unless the user has left sooner.
 * Start runs a repeating timer whose ticks move the bar through OnTick; once the count has run
 * out, OnTick calls LeaveNow. The button and Escape end in LeaveNow too, and its left_ flag lets
 * only one of them exit the conference.
 */
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_leave_wait_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

// Shared by the whole process and read only when Start sets the timer going, so a new value leaves
// a running count-down at its old pace.
int g_tick_ms = ConfLeaveWaitDialog::kTickMs;

}  // namespace

ConfLeaveWaitDialog::ConfLeaveWaitDialog(QWidget* parent)
    : CustomDialog(parent) {
  InitUI();
}

ConfLeaveWaitDialog::~ConfLeaveWaitDialog() = default;

void ConfLeaveWaitDialog::SetTickIntervalForTesting(int ms) {
  g_tick_ms = ms > 0 ? ms : kTickMs;
}

void ConfLeaveWaitDialog::SetupContent(QWidget* workspace) {
  const QString title =
      QObject::tr("The system will automatically exit in 10 seconds.");
  SetTitle(title);
  setWindowTitle(title);
  setMinimumWidth(500);
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("leave_wait_dialog.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* layout = new QVBoxLayout(workspace);
  layout->setSpacing(10);
  layout->setContentsMargins(20, 20, 20, 20);
  auto* message = new QLabel(workspace);
  message->setObjectName(QStringLiteral("message_label"));
  layout->addWidget(message);
  bar_ = new QProgressBar(workspace);
  bar_->setObjectName(QStringLiteral("leave_wait_bar"));
  bar_->setRange(0, kCountdownStart);
  bar_->setInvertedAppearance(true);
  bar_->setValue(kCountdownStart);
  bar_->setFormat(QObject::tr("%v second"));
  layout->addWidget(bar_);
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->setContentsMargins(5, 0, 5, 0);
  row->addStretch();
  auto* leave = new QPushButton(QObject::tr("Immediately leave"), workspace);
  leave->setObjectName(QStringLiteral("save_btn"));
  leave->setDefault(true);
  QObject::connect(leave, &QPushButton::clicked, this, [this] { LeaveNow(); });
  row->addWidget(leave);
  layout->addLayout(row);
}

// Finds the label by the object name given in SetupContent, so the two names must stay equal; with
// no such label the text is dropped.
void ConfLeaveWaitDialog::SetMessage(const QString& text) {
  if (auto* label = findChild<QLabel*>(QStringLiteral("message_label")))
    label->setText(text);
}

void ConfLeaveWaitDialog::Start() {
  if (!timer_) {
    timer_ = new QTimer(this);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { OnTick(); });
  }
  if (!timer_->isActive())
    timer_->start(g_tick_ms);
}

// The bar is set before the count drops: the first tick shows 10, the eleventh 0, and the twelfth
// finds -1 and leaves.
void ConfLeaveWaitDialog::OnTick() {
  if (countdown_ < 0) {
    LeaveNow();
    return;
  }
  bar_->setValue(countdown_);
  --countdown_;
}

void ConfLeaveWaitDialog::LeaveNow() {
  if (timer_)
    timer_->stop();
  if (left_)
    return;
  // Set before the exit is asked for, so a call that comes back here meanwhile returns above
  // instead of leaving twice.
  left_ = true;
  if (ConfControlCenter* control =
          ConfDataCenter::GetInstance(true)->control_center())
    control->ExitConference(true);
  accept();
}

bool ConfLeaveWaitDialog::AllowEscapeClose() {
  LeaveNow();
  return true;
}

}  // namespace conf
