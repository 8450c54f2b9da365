// A desktop screen saver of the tests' own on a session bus: it owns the
// name org.freedesktop.ScreenSaver, answers Inhibit, UnInhibit and
// SimulateActivity on /org/freedesktop/ScreenSaver, and records every call.
// It answers on a thread of its own, so the code under test may call it
// blocking from the UI thread.
#ifndef WIDGETS_TESTS_SUPPORT_FAKE_SCREEN_SAVER_H_
#define WIDGETS_TESTS_SUPPORT_FAKE_SCREEN_SAVER_H_

#include <QObject>
#include <QString>
#include <QThread>

#include <mutex>
#include <string>
#include <vector>

namespace widgets_testing {

class FakeScreenSaverObject;

class FakeScreenSaver {
 public:
  struct Calls {
    // (application, reason) of each Inhibit, in order.
    std::vector<std::pair<QString, QString>> inhibits;
    // The cookies Inhibit answered, in order.
    std::vector<uint> cookies;
    // The cookie of each UnInhibit, in order.
    std::vector<uint> uninhibits;
    int activities = 0;
  };

  // Connects to the bus at `address` and takes the service name.
  explicit FakeScreenSaver(const std::string& address);
  ~FakeScreenSaver();

  // True once the name is owned and the object registered.
  bool ok() const { return ok_; }
  Calls calls() const;

 private:
  friend class FakeScreenSaverObject;

  mutable std::mutex mutex_;
  Calls calls_;
  QThread thread_;
  FakeScreenSaverObject* object_ = nullptr;
  QString connection_name_;
  bool ok_ = false;
};

class FakeScreenSaverObject : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  explicit FakeScreenSaverObject(FakeScreenSaver* owner) : owner_(owner) {}

 public Q_SLOTS:
  uint Inhibit(const QString& application, const QString& reason);
  void UnInhibit(uint cookie);
  void SimulateActivity();

 private:
  FakeScreenSaver* owner_;
  uint next_cookie_ = 7001;
};

}  // namespace widgets_testing

#endif  // WIDGETS_TESTS_SUPPORT_FAKE_SCREEN_SAVER_H_
