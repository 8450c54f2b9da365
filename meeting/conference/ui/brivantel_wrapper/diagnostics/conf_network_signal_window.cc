/*
 * Shows delay and traffic in a small frameless tool window, kept in one shared pointer.
 * Construction acquires an auxiliary session and turns the engine's latency probe on; two timers
 * then read the engine and rewrite the labels. Leaving the window with the mouse starts a
 * countdown that closes and so deletes it, while entering it or calling ShowAt stops the
 * countdown. Destruction releases the session and turns the probe off if no user remains.
 */
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_network_signal_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include "core/aio/traffic_statistics.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

// Set by GetInstance and cleared by the destructor, so after a close the next creating call builds
// a new window.
ConfNetworkSignalWindow* g_instance = nullptr;

ConfDataCenter* SignalCenter() {
  return ConfDataCenter::GetInstance(true);
}

Base* SignalEngine() {
  return SignalCenter()->GetEngine();
}

// Negative values are shown as zero: the -1 that RefreshDelay passes without an engine reads "0
// ms".
QString DelayText(int32_t milliseconds) {
  return QObject::tr("%1 ms").arg(milliseconds < 0 ? 0 : milliseconds);
}

// The engine's rates are in megabits per second.
QString FlowText(double megabits) {
  // The factor is 1000, not 1024: 1.5 becomes "1500.00kbps".
  return QObject::tr("%1kbps").arg(megabits * 1000, 0, 'f', 2);
}

}  // namespace

// `parent` matters only when this call creates the window; an existing one keeps its parent. With
// `create` false the result may be null.
ConfNetworkSignalWindow* ConfNetworkSignalWindow::GetInstance(QWidget* parent,
                                                              bool create) {
  if (!g_instance && create)
    g_instance = new ConfNetworkSignalWindow(parent);
  return g_instance;
}

ConfNetworkSignalWindow::ConfNetworkSignalWindow(QWidget* parent)
    : QWidget(parent) {
  InitUI();
}

ConfNetworkSignalWindow::~ConfNetworkSignalWindow() {
  delay_timer_->stop();
  flow_timer_->stop();
  if (hide_timer_)
    hide_timer_->stop();
  if (g_instance == this)
    g_instance = nullptr;
  ConfDataCenter* center = SignalCenter();
  // Released before the user count is read below, so that this window's own use does not keep the
  // probe on.
  if (ConfControlCenter* control = center->control_center())
    control->ReleaseAuxiliarySession();
  // Other users of the auxiliary session may still need the probe, so it goes off only when none
  // is left.
  if (center->auxiliary_session_users() <= 0) {
    if (Base* engine = SignalEngine())
      engine->EnableLatencyProbe(false);
  }
}

void ConfNetworkSignalWindow::InitUI() {
  setObjectName(QStringLiteral("CustomDialog"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  // Closing is what ends the session and the probe, since both are undone in the destructor.
  setAttribute(Qt::WA_DeleteOnClose);

  ConfDataCenter* center = SignalCenter();
  // Paired with the release in the destructor; each is skipped when there is no control center.
  if (ConfControlCenter* control = center->control_center())
    control->AcquireAuxiliarySession();
  if (Base* engine = SignalEngine())
    engine->EnableLatencyProbe(true);

  const ConfTheme theme = center->theme();
  const QString style =
      theme.LoadStyleSheet(QStringLiteral("general.qss")) +
      theme.LoadStyleSheet(QStringLiteral("network_signal_window.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);

  auto* grid = new QGridLayout(this);
  grid->setSpacing(10);
  grid->setContentsMargins(10, 10, 10, 10);
  // Captures by reference, which is fine as it is only called within this function. It returns the
  // value label so that the refresh can rewrite it.
  const auto row = [&](int at, const QString& title, const QString& value,
                       const char* name) {
    grid->addWidget(new QLabel(title, this), at, 0);
    auto* label = new QLabel(value, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, at, 1);
    return label;
  };
  delay_label_ = row(0, QObject::tr("Delay:"), DelayText(0), "delay_label");
  upload_label_ =
      row(1, QObject::tr("Upload flow:"), FlowText(0), "upload_label");
  download_label_ =
      row(2, QObject::tr("Download flow:"), FlowText(0), "download_label");

  // The timers start after the labels exist, because both refresh slots use the labels without a
  // check.
  delay_timer_ = new QTimer(this);
  delay_timer_->setObjectName(QStringLiteral("delay_timer"));
  connect(delay_timer_, &QTimer::timeout, this,
          &ConfNetworkSignalWindow::RefreshDelay);
  delay_timer_->start(kRefreshMilliseconds);
  flow_timer_ = new QTimer(this);
  flow_timer_->setObjectName(QStringLiteral("flow_timer"));
  connect(flow_timer_, &QTimer::timeout, this,
          &ConfNetworkSignalWindow::RefreshFlow);
  flow_timer_->start(kRefreshMilliseconds);
}

void ConfNetworkSignalWindow::ShowAt(const QPoint& global_position) {
  // A countdown still running from an earlier leave would otherwise close the window just after it
  // is shown again.
  if (hide_timer_)
    hide_timer_->stop();
  adjustSize();
  move(global_position);
  show();
}

void ConfNetworkSignalWindow::StartHideTimer() {
  // Created at the first leave, which is why the other methods test the pointer. Starting a
  // running timer restarts its full period, so repeated leaves postpone the close.
  if (!hide_timer_) {
    hide_timer_ = new QTimer(this);
    hide_timer_->setObjectName(QStringLiteral("hide_timer"));
    hide_timer_->setSingleShot(true);
    connect(hide_timer_, &QTimer::timeout, this, &QWidget::close);
  }
  hide_timer_->start(kHideMilliseconds);
}

void ConfNetworkSignalWindow::RefreshDelay() {
  Base* engine = SignalEngine();
  delay_label_->setText(DelayText(engine ? engine->GetLatency() : -1));
}

void ConfNetworkSignalWindow::RefreshFlow() {
  Base* engine = SignalEngine();
  const aio::TrafficRates rates =
      engine ? engine->GetTrafficStatistics() : aio::TrafficRates();
  // The engine's totals over all sessions: a total query fills the total
  // fields only.
  upload_label_->setText(FlowText(rates.current_send_rate));
  download_label_->setText(FlowText(rates.current_recv_rate));
}

void ConfNetworkSignalWindow::enterEvent(QEvent* event) {
  // Coming back with the mouse keeps the window open until the next leave.
  if (hide_timer_)
    hide_timer_->stop();
  QWidget::enterEvent(event);
}

void ConfNetworkSignalWindow::leaveEvent(QEvent* event) {
  StartHideTimer();
  QWidget::leaveEvent(event);
}

}  // namespace conf
