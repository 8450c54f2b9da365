/*
 * Draws the rows of a participant tree and turns a mouse position into the state icon under it.
 * Painting and hit testing both take their geometry from PlaceIcons, so an icon reacts where it is
 * drawn. The constructor loads the images, colours and font once, and paint then picks the plain
 * or the attendee layout by the index's role. The row's state comes from the model as a pointer
 * stored in role data, and a null one leaves just the background and no hit area.
 */
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_delegate.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QModelIndex>
#include <QPainter>
#include <QString>
#include <QStyleOptionViewItem>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"

namespace conf {
namespace {

// The position in this list is the icon number that the row items hand out, so entries cannot be
// reordered alone. The first five are the head images, a limit PaintAttendeeRow tests for.
constexpr const char* kImageNames[ConfParticipantsTreeDelegate::kIconCount] = {
    "participants/head.png",
    "participants/default_admin_head.png",
    "participants/admin_head.png",
    "participants/keynote_head.png",
    "participants/auditor_head.png",
    "participants/screen_share.png",
    "participants/speaker_volume_1.png",
    "participants/speaker_volume_2.png",
    "participants/speaker_volume_3.png",
    "participants/speaker_volume_4.png",
    "participants/apply_speak.png",
    "participants/apply_keynote.png",
    "participants/video_closed.png",
    "participants/video_open.png",
    "participants/more.png",
    "participants/microphone_muted.png",
};

// Taken off both sides of a row: a 48-pixel row keeps 44 pixels of content height.
constexpr int kMarginX = 10;
constexpr int kMarginY = 2;
constexpr int kIconGap = 6;
// The clickable band of every icon, inside the content box.
constexpr int kHitInset = 10;
// The 28-pixel head image plus a gap of 6.
constexpr int kNameLeft = 34;
constexpr int kNameWidth = 120;

QRect ContentRect(const QRect& row) {
  return row.adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
}

// Any number outside the image list, such as a negative one, means the icon is hidden. The test
// also guards the later index into images_.
bool Shown(int icon) {
  return icon >= 0 && icon < ConfParticipantsTreeDelegate::kIconCount;
}

}  // namespace

// The pointer travels through the model as a 64-bit integer. A role that was never set reads as 0
// and so comes back as null. The cast checks no type, so the role must hold nothing but the
// address of a living item.
ConfParticipantsTreeItem* ParticipantsItemOf(const QModelIndex& index) {
  if (!index.isValid())
    return nullptr;
  return reinterpret_cast<ConfParticipantsTreeItem*>(
      index.data(ConfParticipantsTreeDelegate::kItemRole).toLongLong());
}

ConfParticipantsTreeDelegate::ConfParticipantsTreeDelegate(QObject* parent)
    : CustomTreeDelegate(parent) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const ConfTheme theme = center->theme();
  // A file that fails to load leaves a null pixmap, which draws nothing, while the icon still
  // takes up its place in the row.
  for (int i = 0; i < kIconCount; ++i)
    images_[i] =
        QPixmap(theme.GetThemeImagePath(QLatin1String(kImageNames[i])));
  const bool dark = theme.IsDarkTheme();
  normal_color_ = QColor(dark ? "#303234" : "#fafafa");
  hover_color_ = QColor(dark ? "#464646" : "#f1f1f2");
  // A selected row therefore looks the same as a hovered one.
  selected_color_ = hover_color_;
  name_color_ = QColor(dark ? "#bbbbbb" : "#333333");
  // Without settings the name keeps the default-constructed QFont.
  if (const ConfSettingData* settings = center->settings())
    name_font_ = settings->fonts[0];
}

ConfParticipantsTreeDelegate::~ConfParticipantsTreeDelegate() = default;

// In a 48-pixel row the image starts 2 + 8 = 10 pixels down and ends 10 above the bottom, so it
// sits in the middle.
QRect ConfParticipantsTreeDelegate::HeadRect(const QRect& row_rect) {
  const QRect content = ContentRect(row_rect);
  return QRect(content.left(), content.top() + 8, 28, 28);
}

QRect ConfParticipantsTreeDelegate::NameRect(const QRect& row_rect) {
  const QRect content = ContentRect(row_rect);
  return QRect(content.left() + kNameLeft, content.top() + 12, kNameWidth, 22);
}

// Walks the slots from the right edge leftwards, adding up the used width, so a hidden icon leaves
// no hole. In a 300-pixel row starting at 0 the right edge is 290: the more icon starts at 276,
// video at 290 - (14 + 6 + 18) = 252. With the more icon hidden, video moves to 290 - 24 = 266.
std::vector<ConfParticipantsTreeDelegate::IconPlace>
ConfParticipantsTreeDelegate::PlaceIcons(const ConfParticipantsTreeItem& item,
                                         const QRect& row_rect) {
  struct Slot {
    int area;
    int icon;
    int width;
    int height;
    // Counted from the content's top. The offsets bring each image's middle to about 22, half of
    // the 44-pixel content height.
    int top_offset;
  };
  // The more icon starts right at the edge; every other icon keeps a gap
  // to its right-hand neighbour.
  const Slot kSlots[] = {
      {kMoreArea, item.more_icon(), 14, 3, 21},
      {kVideoArea, item.video_icon(), 18, 11, 17},
      {kApplyKeynoteArea, item.keynote_apply_icon(), 19, 18, 13},
      {kApplySpeakArea, item.apply_icon(), 17, 18, 13},
      {kSpeakerArea, item.speaker_icon(), 11, 18, 13},
      {kShareArea, item.share_icon(), 18, 16, 15},
  };
  const QRect content = ContentRect(row_rect);
  // The right edge as an exclusive coordinate.
  const int right = content.left() + content.width();
  std::vector<IconPlace> places;
  int used = 0;
  for (const Slot& slot : kSlots) {
    if (!Shown(slot.icon))
      continue;
    used += (slot.area == kMoreArea ? 0 : kIconGap) + slot.width;
    const int left = right - used;
    IconPlace place;
    place.area = slot.area;
    place.icon = slot.icon;
    place.image =
        QRect(left, content.top() + slot.top_offset, slot.width, slot.height);
    // QRect built from two points includes both corners, hence the - 1 on each far side. In a
    // 48-pixel row at 0 the band runs from 12 to 35, so even the 3-pixel-high more icon can be hit
    // over 24 pixels.
    place.hit_rect =
        QRect(QPoint(left, content.top() + kHitInset),
              QPoint(left + slot.width - 1,
                     content.top() + content.height() - 1 - kHitInset));
    places.push_back(place);
  }
  return places;
}

int ConfParticipantsTreeDelegate::HitTestIcons(
    const ConfParticipantsTreeItem& item,
    const QRect& row_rect,
    const QPoint& pos) {
  // The places never overlap, so the first match is the sole one. A point in the gap between two
  // icons belongs to none.
  for (const IconPlace& place : PlaceIcons(item, row_rect)) {
    if (place.hit_rect.contains(pos))
      return place.area;
  }
  return kNoArea;
}

void ConfParticipantsTreeDelegate::paint(QPainter* painter,
                                         const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  // Such an index has no role to read, so the stock Qt drawing takes over.
  if (index.row() < 0 || index.column() < 0 || !index.model()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  if (index.data(kPlainRowRole).toBool())
    PaintPlainRow(painter, option, index);
  else
    PaintAttendeeRow(painter, option, index);
}

QSize ConfParticipantsTreeDelegate::sizeHint(const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // The width stays Qt's own, but the height is fixed by the kind of row, because the offsets used
  // for drawing count on it and not on the font.
  size.setHeight(index.data(kPlainRowRole).toBool() ? kPlainRowHeight
                                                    : kRowHeight);
  return size;
}

int ConfParticipantsTreeDelegate::MouseHitTest(
    const QPoint& pos,
    QAbstractItemView* /*view*/,
    const QStyleOptionViewItem& option,
    const QModelIndex& index) const {
  const ConfParticipantsTreeItem* item = ParticipantsItemOf(index);
  if (!item || index.data(kPlainRowRole).toBool())
    return kNoArea;
  // The option's rectangle must be the one the row was painted in, or the areas shift against the
  // images.
  return HitTestIcons(*item, option.rect, pos);
}

int ConfParticipantsTreeDelegate::HoverHitTest(
    const QPoint& pos,
    QAbstractItemView* view,
    const QStyleOptionViewItem& option,
    const QModelIndex& index) const {
  return MouseHitTest(pos, view, option, index);
}

void ConfParticipantsTreeDelegate::PaintPlainRow(
    QPainter* painter,
    const QStyleOptionViewItem& option,
    const QModelIndex& index) const {
  const ItemState state = GetItemState(option, index);
  // Selection makes no difference to a plain row.
  painter->fillRect(option.rect, QColor(state.hovered ? "#f0f0f0" : "#ffffff"));
}

void ConfParticipantsTreeDelegate::PaintAttendeeRow(
    QPainter* painter,
    const QStyleOptionViewItem& option,
    const QModelIndex& index) const {
  const ItemState state = GetItemState(option, index);
  // Selection wins over hover. The fill comes before the item is looked up, so a row without one
  // still gets its background.
  painter->fillRect(option.rect, state.selected  ? selected_color_
                                 : state.hovered ? hover_color_
                                                 : normal_color_);
  const ConfParticipantsTreeItem* item = ParticipantsItemOf(index);
  if (!item)
    return;
  // Numbers from 5 up are state icons and must not land in the head's place.
  if (Shown(item->head_icon()) && item->head_icon() < 5)
    painter->drawPixmap(HeadRect(option.rect), images_[item->head_icon()]);
  const std::vector<IconPlace> places = PlaceIcons(*item, option.rect);
  int leftmost =
      ContentRect(option.rect).left() + ContentRect(option.rect).width();
  for (const IconPlace& place : places) {
    painter->drawPixmap(place.image, images_[place.icon]);
    // Places come right to left, so the last one leaves the left edge of the whole icon group
    // here.
    leftmost = place.image.left();
  }
  const QRect name = NameRect(option.rect);
  // The name is dropped once the icons come too close to its start. In a row at 0 it starts at 44,
  // so the leftmost icon must start beyond 50.
  if (name.left() < leftmost - kIconGap && !item->display_name().isEmpty()) {
    DrawElidedText(painter, item->display_name(),
                   Qt::AlignLeft | Qt::AlignVCenter, name_color_, name,
                   name_font_);
  }
}

}  // namespace conf
