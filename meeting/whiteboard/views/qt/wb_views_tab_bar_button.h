// One tab of the whiteboard's document tab bar: drawn from the three skin
// pieces of the picture bundle (left, stretched centre, right; the active
// or the inactive set), with an optional document icon, the document's
// title elided to the room between them and, for every kind but the home
// tab, a close icon. Presses become `onActive` (an inactive tab pressed
// outside its close icon) and `onClose` (the close icon); the tab bar
// decides what they do. The title comes from the room: it is drawn as
// text and shown in the tool tip as plain text, never as markup.
// UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_TAB_BAR_BUTTON_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_TAB_BAR_BUTTON_H_

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include "meeting/whiteboard/views/ui_base/wb_views_records.h"

namespace wb {

class WBViewsTabBarButton : public QWidget {
  Q_OBJECT

 public:
  // `kind` 0 (the home tab) has no close icon; every other kind has one.
  // A null `icon` draws none.
  WBViewsTabBarButton(int32_t kind,
                      const QPixmap& icon,
                      const QString& title,
                      QWidget* parent = nullptr);
  ~WBViewsTabBarButton() override;

  int32_t kind() const { return kind_; }
  const QString& title() const { return title_; }
  // Null when the tab has none.
  const QPixmap& icon() const { return icon_; }
  bool IsActive() const { return active_; }
  // Repaints at once when the value changes, otherwise does nothing.
  void SetActive(bool active);

  // The record of the tab the tab bar keeps with it; empty with id number
  // -1 until set.
  const WbTabInfo& tab_info() const { return tabInfo_; }
  void SetTabInfo(const WbTabInfo& info) { tabInfo_ = info; }

  // Where the close icon is drawn and pressed; empty without one.
  QRect CloseRect() const;
  // The columns the title is elided to and centred in.
  QRect TextRect() const;

  // The tool tip over the title: the title as plain text, whatever
  // markup it looks like.
  static QString TitleToolTip(const QString& title);

 signals:
  void onActive(WBViewsTabBarButton* button);
  void onClose(WBViewsTabBarButton* button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The skin piece of the current state: "left", "center" or "right".
  QImage SkinPiece(const char* part) const;

  WbTabInfo tabInfo_;
  const int32_t kind_;
  const QPixmap icon_;
  QPixmap closeIcon_;
  const QString title_;
  bool active_ = false;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_TAB_BAR_BUTTON_H_
