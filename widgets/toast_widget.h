// A short text in a small borderless window above the application that
// fades in, stays for its duration, fades out and deletes itself. A caller
// makes one toast per message: font, text, duration, then ShowAt() with the
// rectangle to place it in (normally the geometry of the main window's
// screen). "message_label" inside "centralWidget" holds the text; the
// process-wide toast style sheet addresses them. UI thread only.
#ifndef WIDGETS_TOAST_WIDGET_H_
#define WIDGETS_TOAST_WIDGET_H_

#include <QString>
#include <QWidget>

class QFont;
class QRect;
class QTimer;

class ToastWidget : public QWidget {
 public:
  static constexpr int kFadeInMs = 500;
  static constexpr int kFadeOutMs = 1000;

  explicit ToastWidget(QWidget* parent);
  ~ToastWidget() override;

  // Toasts that already exist keep their sheet.
  static void SetStyleSheet(const QString& sheet);

  void SetMessage(const QString& text);
  void SetMessageFont(const QFont& font);
  // (Re)starts the wait before the fade-out; counted from this call.
  void SetDuration(int milliseconds);
  int GetDuration() const;

  // Fits the toast to its text, centres it horizontally in `area` with its
  // top at three quarters of the free height, shows it and fades it in.
  void ShowAt(const QRect& area);

 private:
  // The narrowest a toast wraps to, its distance from its area's sides and
  // the radius of its corners.
  static constexpr int kMinWidth = 120;
  static constexpr int kAreaMargin = 10;
  static constexpr int kCornerRadius = 6;

  void FadeOut();

  QTimer* hide_timer_;
};

#endif  // WIDGETS_TOAST_WIDGET_H_
