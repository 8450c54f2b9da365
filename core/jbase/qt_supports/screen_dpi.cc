#include "core/jbase/qt_supports/screen_dpi.h"

#include <QGuiApplication>
#include <QScreen>

#include <mutex>

namespace {

std::mutex g_lock;
bool g_unread = true;
float g_dpi_x = kDefaultScreenDpi;
float g_dpi_y = kDefaultScreenDpi;

}  // namespace

void GetScreenDpi(float* dpi_x, float* dpi_y) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_unread &&
      qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      g_unread = false;
      g_dpi_x = static_cast<float>(screen->logicalDotsPerInchX());
      g_dpi_y = static_cast<float>(screen->logicalDotsPerInchY());
    }
  }
  if (dpi_x)
    *dpi_x = g_dpi_x;
  if (dpi_y)
    *dpi_y = g_dpi_y;
}

float GetScreenDpiX() {
  float x = 0;
  GetScreenDpi(&x, nullptr);
  return x;
}

float GetScreenDpiY() {
  float y = 0;
  GetScreenDpi(nullptr, &y);
  return y;
}
