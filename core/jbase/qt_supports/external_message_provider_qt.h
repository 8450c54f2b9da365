// The Qt side of the UI pump bridge: one posted Qt event of a registered
// custom type wakes the UI thread for immediate work, one Qt timer for
// delayed work. Created on the main thread; Qt delivers both there, inside
// nested event loops (modal dialogs, message boxes) too.
#ifndef CORE_JBASE_QT_SUPPORTS_EXTERNAL_MESSAGE_PROVIDER_QT_H_
#define CORE_JBASE_QT_SUPPORTS_EXTERNAL_MESSAGE_PROVIDER_QT_H_

#include <QObject>

#include <atomic>
#include <memory>

#include "base/message_pump.h"
#include "core/jbase/external_message_pump_for_ui.h"

class QEvent;
class QTimer;

namespace qt_supports {

class ExternalMessageProviderQt
    : public QObject,
      public base::ExternalMessagePumpForUI::Provider {
  Q_OBJECT

 public:
  // Timers are never shorter than this.
  static constexpr int kMinimumDelayMs = 10;

  ExternalMessageProviderQt();
  ~ExternalMessageProviderQt() override;

  // The custom event type of wake-ups (1100 unless Qt had it taken).
  static int WakeUpEventType();

  // base::ExternalMessagePumpForUI::Provider:
  void SetHandler(base::ExternalMessageHandler* handler) override;
  int AdjustDelay(int milliseconds) override;
  // False, posting nothing, while no Qt application object exists; that
  // wake-up is then posted when the application object is created.
  bool ScheduleWork() override;
  bool ScheduleDelayedWork(int milliseconds) override;
  void CancelDelayedWork() override;

  const QTimer* timer() const { return timer_; }

  // Posts the wake-up that ScheduleWork could not post for lack of an
  // application object, if any. Called as the application object is made.
  void PostMissedWakeUp();

 protected:
  bool event(QEvent* event) override;

 private:
  class EventWatcher;

  void OnTimeout();
  void PostWakeUp();

  base::ExternalMessageHandler* handler_ = nullptr;
  std::atomic<bool> missed_wake_up_{false};
  QTimer* timer_;
  EventWatcher* watcher_;
};

// A UI pump factory for base::MessageLoop::InitMessagePumpForUIFactory: the
// bridge pump over a new ExternalMessageProviderQt.
std::unique_ptr<base::MessagePump> CreateMessagePumpForQt();

}  // namespace qt_supports

#endif  // CORE_JBASE_QT_SUPPORTS_EXTERNAL_MESSAGE_PROVIDER_QT_H_
