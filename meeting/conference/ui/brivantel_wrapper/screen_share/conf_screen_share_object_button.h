// ConfScreenShareObjectButton: one checkable source of the screen-share
// selection dialog, a screen or an application window, with its live
// thumbnail above its title (the button's text). A double click asks to share
// it at once. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_OBJECT_BUTTON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_OBJECT_BUTTON_H_

#include <QPushButton>

class QAbstractButton;
class QLabel;
class QMouseEvent;
class QPixmap;

namespace conf {

class ConfScreenShareObjectButton : public QPushButton {
  Q_OBJECT

 public:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;
  static constexpr int kThumbnailWidth = 140;
  static constexpr int kThumbnailHeight = 80;

  // `type` 0 a screen, 1 an application window; `id` the capturer's source
  // id (the screen's index or the window's id).
  ConfScreenShareObjectButton(int type, int id, QWidget* parent = nullptr);
  ~ConfScreenShareObjectButton() override;

  int type() const { return type_; }
  int id() const { return id_; }
  QLabel* thumbnail() const { return thumbnail_; }

  // Shown as it is when it fits the thumbnail, else scaled down to it with
  // the aspect ratio kept.
  void SetThumbnail(const QPixmap& pixmap);
  // The text cut at the right to the button's width less 20 pixels.
  void SetTitle(const QString& title);
  // Where the title is drawn: under the thumbnail, inside the button.
  QRect CaptionRect() const;

  // Always the button's own size, whatever a style sheet asks of push
  // buttons: the thumbnail and its caption need the whole of it.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // A style sheet's push-button heights and widths, which polishing sets
  // as the button's limits, give way to that size again.
  bool event(QEvent* event) override;

 signals:
  void sig_Select(QAbstractButton* button);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The styled button without its label, and the title in the caption
  // rectangle: a push button would centre the title behind the thumbnail.
  void paintEvent(QPaintEvent* event) override;

 private:
  const int type_;
  const int id_;
  QLabel* thumbnail_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_OBJECT_BUTTON_H_
