#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

#include "base/logging.h"
#include "base/message_loop.h"
#include "core/jbase/qt_supports/external_message_provider_qt.h"

namespace conf {

void EnsureUiThread() {
  static bool made = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CHECK(base::MessageLoop::InitMessagePumpForUIFactory(
        &qt_supports::CreateMessagePumpForQt));
    auto* loop = new base::MessageLoopForUI();
    base::MessageLoop::ClearMessagePumpForUIFactory();
    CHECK(loop->Attach());
    static int argc = 1;
    static char name[] = "conf_ui_wrapper_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
  }();
  CHECK(made);
}

bool PumpUntil(const std::function<bool()>& done, base::TimeDelta timeout) {
  EnsureUiThread();
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  // Wakes the wait below now and then, so that the deadline is seen.
  QTimer tick;
  tick.start(20);
  while (!done()) {
    if (base::TimeTicks::Now() >= deadline)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace conf
