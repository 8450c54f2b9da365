#include "widgets/screen_saver.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QString>

#include <cstdlib>
#include <optional>

#include "core/kit/base/logging.h"
#include "core/kit/base/platform_thread.h"

namespace {

constexpr char kService[] = "org.freedesktop.ScreenSaver";
constexpr char kPath[] = "/org/freedesktop/ScreenSaver";
constexpr char kInterface[] = "org.freedesktop.ScreenSaver";
// A screen-saver service answers at once; a stuck one must not hold up the
// conference's start for Qt's default 25 s.
constexpr int kCallTimeoutMs = 2000;

int g_saved_timeout = -1;
std::optional<uint> g_inhibit_cookie;

QDBusMessage ScreenSaverCall(const char* method) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  // Only a screen saver that already runs is asked; none is started for it.
  call.setAutoStartService(false);
  return call;
}

// Resets the X server's screen saver and switches its timeout off, keeping
// the interval and the blanking and exposure choices. False without a
// display.
bool StopXScreenSaver() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  xcb_force_screen_saver(connection, XCB_SCREEN_SAVER_RESET);
  xcb_get_screen_saver_reply_t* saver = xcb_get_screen_saver_reply(
      connection, xcb_get_screen_saver(connection), nullptr);
  if (saver != nullptr) {
    g_saved_timeout = saver->timeout;
    xcb_void_cookie_t set = xcb_set_screen_saver_checked(
        connection, 0, static_cast<int16_t>(saver->interval),
        saver->prefer_blanking, saver->allow_exposures);
    if (xcb_generic_error_t* error = xcb_request_check(connection, set)) {
      LOG(ERROR) << "brivantel_ SetScreenSaver failed: "
                 << static_cast<int>(error->error_code);
      free(error);
    }
    free(saver);
  }
  xcb_disconnect(connection);
  return true;
}

// Tells a desktop screen saver of user activity. False when no such service
// answered.
bool StopBusScreenSaver() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected())
    return false;
  const QDBusMessage reply = bus.call(ScreenSaverCall("SimulateActivity"),
                                      QDBus::Block, kCallTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

void StopScreenSaver(base::TimeDelta wait) {
  const bool x_server = StopXScreenSaver();
  const bool desktop = StopBusScreenSaver();
  if (!x_server && !desktop)
    return;
  if (wait > base::TimeDelta())
    base::PlatformThread::Sleep(wait);
}

void KeepDisplayOn(bool on) {
  if (on == g_inhibit_cookie.has_value())
    return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!on) {
    QDBusMessage call = ScreenSaverCall("UnInhibit");
    call << *g_inhibit_cookie;
    // A service (or bus) that went away has dropped the hold with it; either
    // way this cookie is spent.
    g_inhibit_cookie.reset();
    if (bus.isConnected())
      bus.call(call, QDBus::Block, kCallTimeoutMs);
    return;
  }
  if (!bus.isConnected())
    return;
  QString application = QCoreApplication::applicationName();
  if (application.isEmpty())
    application = QStringLiteral("brivantel");
  QDBusMessage call = ScreenSaverCall("Inhibit");
  call << application << QStringLiteral("A conference is running");
  const QDBusReply<uint> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
  if (reply.isValid())
    g_inhibit_cookie = reply.value();
}

int SavedScreenSaverTimeout() {
  return g_saved_timeout;
}
