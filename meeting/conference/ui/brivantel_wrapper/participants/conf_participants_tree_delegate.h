// Draws the participant rows of the participant trees and tells the tree
// which state icon lies under the mouse. A row is 48 pixels high: the head
// image by the attendee's kind, the name, and the state icons from the
// right edge leftwards (the more icon that opens the participant settings
// menu, video, keynote application, speech application, speaking with its
// voice level, screen share). A plain row (role 356 set)
// carries no attendee: 25 pixels, a light fill, no hit test.
//
// The images follow the theme (ConfTheme::GetThemeImagePath); the row
// colours follow the start-up theme and the name's font the settings,
// each chosen once.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_TREE_DELEGATE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_TREE_DELEGATE_H_

#include <array>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>

#include "widgets/custom_tree_delegate.h"

namespace conf {

class ConfParticipantsTreeItem;

class ConfParticipantsTreeDelegate : public CustomTreeDelegate {
 public:
  static constexpr int kPlainRowRole = Qt::UserRole + 100;  // 356
  static constexpr int kItemRole = Qt::UserRole + 102;      // 358
  static constexpr int kRowHeight = 48;
  static constexpr int kPlainRowHeight = 25;
  static constexpr int kIconCount = 16;
  // Areas the hit tests report.
  enum Area {
    kNoArea = -1,
    kSpeakerArea = 359,
    kApplySpeakArea = 360,
    kApplyKeynoteArea = 361,
    kShareArea = 362,
    kVideoArea = 363,
    kMoreArea = 364,
  };
  struct IconPlace {
    int area;
    int icon;
    QRect image;     // where the image is drawn
    QRect hit_rect;  // where a click or hover finds it
  };

  explicit ConfParticipantsTreeDelegate(QObject* parent);
  ~ConfParticipantsTreeDelegate() override;

  void paint(QPainter* painter,
             const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
  int MouseHitTest(const QPoint& pos,
                   QAbstractItemView* view,
                   const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;
  int HoverHitTest(const QPoint& pos,
                   QAbstractItemView* view,
                   const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;

  // The shown state icons of `item` in a row of `row_rect`, right to left.
  static std::vector<IconPlace> PlaceIcons(const ConfParticipantsTreeItem& item,
                                           const QRect& row_rect);
  // The head image's and the name's rectangles in a row of `row_rect`.
  static QRect HeadRect(const QRect& row_rect);
  static QRect NameRect(const QRect& row_rect);
  // The area of `item`'s row of `row_rect` under `pos`.
  static int HitTestIcons(const ConfParticipantsTreeItem& item,
                          const QRect& row_rect,
                          const QPoint& pos);

  const QColor& normal_color() const { return normal_color_; }
  const QPixmap& image(int icon) const { return images_[icon]; }

 protected:
  virtual void PaintPlainRow(QPainter* painter,
                             const QStyleOptionViewItem& option,
                             const QModelIndex& index) const;
  virtual void PaintAttendeeRow(QPainter* painter,
                                const QStyleOptionViewItem& option,
                                const QModelIndex& index) const;

 private:
  std::array<QPixmap, kIconCount> images_;
  QColor normal_color_;
  QColor hover_color_;
  QColor selected_color_;
  QColor name_color_;
  // The settings' font number 0, read once: painting never reaches the
  // data center, which may be gone before the last paint.
  QFont name_font_;
};

// The row state stored in an index's role 358, or null.
ConfParticipantsTreeItem* ParticipantsItemOf(const QModelIndex& index);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_TREE_DELEGATE_H_
