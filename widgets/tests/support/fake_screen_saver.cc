#include "widgets/tests/support/fake_screen_saver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace widgets_testing {

FakeScreenSaver::FakeScreenSaver(const std::string& address)
    : connection_name_(QStringLiteral("fake_screen_saver")) {
  // Made and moved before its thread starts, so that the thread (and the
  // D-Bus calls it answers there) sees the object whole.
  object_ = new FakeScreenSaverObject(this);
  object_->moveToThread(&thread_);
  // The thread's last step takes the mutex, as the destructor does after
  // its wait: QThread::wait orders the thread's work before what follows
  // through Qt's own wait condition, which ThreadSanitizer does not see,
  // and the mutex shows it that order too.
  QObject::connect(
      &thread_, &QThread::finished, object_,
      [this] { std::lock_guard<std::mutex> lock(mutex_); },
      Qt::DirectConnection);
  thread_.start();
  QDBusConnection bus = QDBusConnection::connectToBus(
      QString::fromStdString(address), connection_name_);
  ok_ = bus.isConnected() &&
        bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                           object_, QDBusConnection::ExportAllSlots) &&
        bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

FakeScreenSaver::~FakeScreenSaver() {
  {
    QDBusConnection bus(connection_name_);
    bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
  }
  QDBusConnection::disconnectFromBus(connection_name_);
  thread_.quit();
  thread_.wait();
  { std::lock_guard<std::mutex> lock(mutex_); }
  delete object_;
}

FakeScreenSaver::Calls FakeScreenSaver::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

uint FakeScreenSaverObject::Inhibit(const QString& application,
                                    const QString& reason) {
  std::lock_guard<std::mutex> lock(owner_->mutex_);
  const uint cookie = next_cookie_++;
  owner_->calls_.inhibits.emplace_back(application, reason);
  owner_->calls_.cookies.push_back(cookie);
  return cookie;
}

void FakeScreenSaverObject::UnInhibit(uint cookie) {
  std::lock_guard<std::mutex> lock(owner_->mutex_);
  owner_->calls_.uninhibits.push_back(cookie);
}

void FakeScreenSaverObject::SimulateActivity() {
  std::lock_guard<std::mutex> lock(owner_->mutex_);
  ++owner_->calls_.activities;
}

}  // namespace widgets_testing
