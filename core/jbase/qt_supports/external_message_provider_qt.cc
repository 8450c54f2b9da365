#include "core/jbase/qt_supports/external_message_provider_qt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <mutex>
#include <set>

#include "base/dynamic_annotations.h"

namespace qt_supports {
namespace {

constexpr int kPreferredEventType = 1100;

// Registered once, during static initialisation.
const int g_wake_up_event_type = QEvent::registerEventType(kPreferredEventType);

// Providers alive, for delivering the wake-ups they missed before the Qt
// application object existed.
std::mutex& ProvidersLock() {
  static std::mutex* const lock = new std::mutex();
  return *lock;
}

std::set<ExternalMessageProviderQt*>& Providers() {
  static auto* const providers = new std::set<ExternalMessageProviderQt*>();
  return *providers;
}

// Runs inside the QCoreApplication constructor, on its thread.
void PostMissedWakeUps() {
  std::lock_guard<std::mutex> hold(ProvidersLock());
  for (ExternalMessageProviderQt* provider : Providers())
    provider->PostMissedWakeUp();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(PostMissedWakeUps)

// Watches the provider's events without ever consuming one.
class ExternalMessageProviderQt::EventWatcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt's event queue orders a post from another thread before its
    // delivery here, with locks the thread checker cannot see.
    ANNOTATE_HAPPENS_AFTER(event);
    if (event->type() == g_wake_up_event_type)
      return false;
    return QObject::eventFilter(watched, event);
  }
};

ExternalMessageProviderQt::ExternalMessageProviderQt()
    : QObject(nullptr), timer_(new QTimer(this)), watcher_(new EventWatcher()) {
  timer_->setSingleShot(false);
  connect(timer_, &QTimer::timeout, this,
          &ExternalMessageProviderQt::OnTimeout);
  installEventFilter(watcher_);
  std::lock_guard<std::mutex> hold(ProvidersLock());
  Providers().insert(this);
}

ExternalMessageProviderQt::~ExternalMessageProviderQt() {
  {
    std::lock_guard<std::mutex> hold(ProvidersLock());
    Providers().erase(this);
  }
  removeEventFilter(watcher_);
  delete watcher_;
  delete timer_;
}

// static
int ExternalMessageProviderQt::WakeUpEventType() {
  return g_wake_up_event_type;
}

void ExternalMessageProviderQt::SetHandler(
    base::ExternalMessageHandler* handler) {
  handler_ = handler;
}

int ExternalMessageProviderQt::AdjustDelay(int milliseconds) {
  return milliseconds < kMinimumDelayMs ? kMinimumDelayMs : milliseconds;
}

bool ExternalMessageProviderQt::ScheduleWork() {
  if (!QCoreApplication::instance()) {
    // The loop asks for a wake-up only when its queue turns non-empty, so a
    // lost one would leave every later task waiting: deliver it as soon as
    // the application exists.
    missed_wake_up_ = true;
    return false;
  }
  PostWakeUp();
  return true;
}

void ExternalMessageProviderQt::PostMissedWakeUp() {
  if (missed_wake_up_.exchange(false))
    PostWakeUp();
}

void ExternalMessageProviderQt::PostWakeUp() {
  auto* event = new QEvent(static_cast<QEvent::Type>(g_wake_up_event_type));
  ANNOTATE_HAPPENS_BEFORE(event);
  QCoreApplication::postEvent(this, event, Qt::NormalEventPriority);
}

bool ExternalMessageProviderQt::ScheduleDelayedWork(int milliseconds) {
  timer_->start(milliseconds);
  return true;
}

void ExternalMessageProviderQt::CancelDelayedWork() {
  timer_->stop();
}

bool ExternalMessageProviderQt::event(QEvent* event) {
  if (event->type() == g_wake_up_event_type) {
    if (handler_)
      handler_->HandleWork();
    event->accept();
    return true;
  }
  return QObject::event(event);
}

void ExternalMessageProviderQt::OnTimeout() {
  if (handler_)
    handler_->HandleDelayedWork();
}

std::unique_ptr<base::MessagePump> CreateMessagePumpForQt() {
  return base::CreateExternalMessagePumpForUI(
      std::make_unique<ExternalMessageProviderQt>());
}

}  // namespace qt_supports
