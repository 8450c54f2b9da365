/*
 * Runs nested event loops that end on a condition or at a time limit, whichever comes first; the
 * result is then read from the condition itself, not from what ended the loop.
 */
#include "widgets/tests/support/wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace widgets_testing {

bool RunUntil(const std::function<bool()>& done, int limit_ms) {
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  // Checked each time the loop has handled what was pending and is about to
  // wait for more.
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  const QMetaObject::Connection check = QObject::connect(
      dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (done())
          loop.quit();
      });
  // A condition that already holds returns without running the loop, so no pending event is
  // handled.
  if (!done()) {
    limit.start(limit_ms);
    loop.exec();
  }
  QObject::disconnect(check);
  return done();
}

bool WaitDestroyed(const QPointer<QObject>& object, int limit_ms) {
  if (!object)
    return true;
  QEventLoop loop;
  QObject::connect(object.data(), &QObject::destroyed, &loop,
                   &QEventLoop::quit);
  // The loop is the timer's context, so a timer still pending on return cannot fire into a
  // destroyed loop.
  QTimer::singleShot(limit_ms, &loop, &QEventLoop::quit);
  loop.exec();
  return object.isNull();
}

}  // namespace widgets_testing
