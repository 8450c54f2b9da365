// The screen's logical DPI, read once from the primary screen and cached for
// the life of the process.
#ifndef CORE_JBASE_QT_SUPPORTS_SCREEN_DPI_H_
#define CORE_JBASE_QT_SUPPORTS_SCREEN_DPI_H_

// Logical DPI when no screen can be asked (no Qt application yet).
constexpr float kDefaultScreenDpi = 96.0f;

// Both values. The first call that finds a screen reads and keeps them;
// before that kDefaultScreenDpi is answered and nothing is kept.
void GetScreenDpi(float* dpi_x, float* dpi_y);
float GetScreenDpiX();
float GetScreenDpiY();

#endif  // CORE_JBASE_QT_SUPPORTS_SCREEN_DPI_H_
