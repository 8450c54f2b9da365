// Where the own screen share is on the screen: the whole shared screen, or
// the shared X window, which is first brought up through the window
// manager so that it is what the screen shows there. The notes window
// lies over that area and its pictures are taken from it.
//
// UI thread only, under Qt's xcb platform (elsewhere there is no target).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SCREEN_SHARE_TARGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SCREEN_SHARE_TARGET_H_

#include <QAbstractNativeEventFilter>
#include <QPixmap>
#include <QRect>

#include <cstdint>
#include <functional>

struct xcb_connection_t;

namespace conf {

// The area of the own share in global coordinates: the geometry of the
// shared screen, or the rectangle of the shared window after it was
// mapped, un-minimised and raised. Empty when the screen or the window
// cannot be found (a display removed, a window closed).
QRect RaiseShareTarget();
// The same area as it is now, without bringing anything up.
QRect ShareTargetRect();

// The same two for the X window `window` over `connection`, whose server's
// replies they read as they come, in device pixels: the window brought up
// and its rectangle, and its rectangle as it is.
QRect RaiseShareWindowOn(xcb_connection_t* connection, uint32_t window);
QRect ShareWindowRectOn(xcb_connection_t* connection, uint32_t window);

// A picture of the screen's pixels over the share target, taken after the
// target was brought up; null when there is no target.
QPixmap GrabShareTargetPixmap();

// While it lives, `changed` runs whenever the shared window is mapped,
// moved, resized or reparented (the window manager's answer to a raise
// comes that way, after the raise returned). Watches nothing over a whole
// screen.
class ShareTargetWatch : public QAbstractNativeEventFilter {
 public:
  explicit ShareTargetWatch(std::function<void()> changed);
  ShareTargetWatch(const ShareTargetWatch&) = delete;
  ShareTargetWatch& operator=(const ShareTargetWatch&) = delete;
  ~ShareTargetWatch() override;

  bool nativeEventFilter(const QByteArray& type,
                         void* message,
                         long* result) override;

 private:
  const std::function<void()> changed_;
  uint32_t window_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SCREEN_SHARE_TARGET_H_
