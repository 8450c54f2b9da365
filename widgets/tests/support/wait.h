// Waiting on events with an upper bound, for the folder's tests.
#ifndef WIDGETS_TESTS_SUPPORT_WAIT_H_
#define WIDGETS_TESTS_SUPPORT_WAIT_H_

#include <QObject>
#include <QPointer>

#include <functional>

namespace widgets_testing {

// Runs the event loop until `done()` holds (checked whenever the loop has
// handled what was pending) or `limit_ms` passes. True when `done()` held.
bool RunUntil(const std::function<bool()>& done, int limit_ms);

// Runs the event loop until `object` is destroyed or `limit_ms` passes.
bool WaitDestroyed(const QPointer<QObject>& object, int limit_ms);

}  // namespace widgets_testing

#endif  // WIDGETS_TESTS_SUPPORT_WAIT_H_
