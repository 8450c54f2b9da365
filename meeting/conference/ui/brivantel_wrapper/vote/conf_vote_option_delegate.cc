#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_delegate.h"

#include <algorithm>
#include <climits>

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionProgressBar>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"

namespace conf {
namespace {

constexpr int kButtonMargin = 10;
// Room between a bar's count and the fill's edge or the bar's ends.
constexpr int kBarTextPadding = 6;

QStyle* StyleOf(const QWidget* widget) {
  return widget ? widget->style() : QApplication::style();
}

// A bar holds int: counts beyond it cannot come from one room.
int BarValue(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX));
}

// A hidden radio button or check box of the view's, made once: the style
// draws an indicator by the style sheets' rules for that class
// (QRadioButton::indicator), not by the view's, only for such a widget.
QWidget* IndicatorProbe(const QWidget* view, bool exclusive) {
  const QString name = exclusive ? QStringLiteral("option_radio_probe")
                                 : QStringLiteral("option_check_probe");
  auto* owner = const_cast<QWidget*>(view);
  QWidget* probe = owner->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  if (probe == nullptr) {
    probe = exclusive ? static_cast<QWidget*>(new QRadioButton(owner))
                      : new QCheckBox(owner);
    probe->setObjectName(name);
    probe->hide();
  }
  probe->ensurePolished();
  return probe;
}

}  // namespace

ConfVoteOptionDelegate::ConfVoteOptionDelegate(QObject* parent)
    : QStyledItemDelegate(parent) {}

ConfVoteOptionDelegate::~ConfVoteOptionDelegate() = default;

int ConfVoteOptionDelegate::ButtonColumnWidth(const QWidget* view) {
  QStyle* style = StyleOf(view);
  const int indicator = std::max(
      style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view),
      style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, view));
  return indicator + 2 * kButtonMargin;
}

int ConfVoteOptionDelegate::BarColumnWidth(const QWidget* view,
                                           const QString& widest_text) {
  const int text = view->fontMetrics().horizontalAdvance(widest_text);
  // Either side of any fill's edge is at least half the bar, which holds
  // the count.
  QProgressBar probe;
  return std::max(probe.sizeHint().width(), 2 * (text + 2 * kBarTextPadding));
}

void ConfVoteOptionDelegate::paint(QPainter* painter,
                                   const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  const int column = index.column();
  if (column != kOptionButtonColumn && column != kOptionBarColumn) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QWidget* widget = option.widget;
  QStyle* style = StyleOf(widget);
  // The row's background and selection, without a text of the item.
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  cell.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

  if (column == kOptionButtonColumn) {
    const QWidget* probe =
        widget ? IndicatorProbe(widget, look_.exclusive) : nullptr;
    QStyle* indicator_style = StyleOf(probe);
    const QStyle::PixelMetric width_metric =
        look_.exclusive ? QStyle::PM_ExclusiveIndicatorWidth
                        : QStyle::PM_IndicatorWidth;
    const QStyle::PixelMetric height_metric =
        look_.exclusive ? QStyle::PM_ExclusiveIndicatorHeight
                        : QStyle::PM_IndicatorHeight;
    QStyleOptionButton button;
    button.palette = option.palette;
    button.direction = option.direction;
    button.fontMetrics = option.fontMetrics;
    const QSize size(
        indicator_style->pixelMetric(width_metric, nullptr, probe),
        indicator_style->pixelMetric(height_metric, nullptr, probe));
    button.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size,
                                      option.rect);
    button.state = index.data(kCheckedRole).toBool() ? QStyle::State_On
                                                     : QStyle::State_Off;
    if (look_.enabled)
      button.state |= QStyle::State_Enabled;
    indicator_style->drawPrimitive(look_.exclusive
                                       ? QStyle::PE_IndicatorRadioButton
                                       : QStyle::PE_IndicatorCheckBox,
                                   &button, painter, probe);
    return;
  }

  QStyleOptionProgressBar bar;
  bar.palette = option.palette;
  bar.direction = option.direction;
  bar.fontMetrics = option.fontMetrics;
  bar.rect = option.rect;
  bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
  bar.minimum = 0;
  // Filled count/votes of its length from the right end, as the inverted
  // bar of one option was.
  bar.maximum = look_.votes == 0 ? 1 : BarValue(look_.votes);
  bar.progress =
      look_.votes == 0 ? 0 : BarValue(index.data(kCountRole).toLongLong());
  bar.invertedAppearance = true;
  // The groove and the fill as the style draws them; the count is drawn
  // here. Styles draw an inverted bar's text in the fill's colour where the
  // bar is empty, which hides a small count.
  bar.textVisible = false;
  if (bar.progress > 0) {
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
  } else {
    // The groove alone: the style draws an empty inverted bar's fill as a
    // sliver at its right end.
    style->drawControl(QStyle::CE_ProgressBarGroove, &bar, painter, widget);
  }
  const QString text = index.data(Qt::DisplayRole).toString();
  const QRect area = option.rect;
  const int filled = static_cast<int>(static_cast<int64_t>(area.width()) *
                                      bar.progress / bar.maximum);
  // The count stands whole on one side of the fill's edge, centred in the
  // empty part while it fits there and in the fill otherwise: a text split
  // by the edge loses the letters under the style's border of the fill,
  // which lies a few pixels off the proportion. The column is wide enough
  // for one side to hold it.
  const QRect empty(area.left(), area.top(), area.width() - filled,
                    area.height());
  const QRect fill(empty.right() + 1, area.top(), filled, area.height());
  const int need =
      option.fontMetrics.horizontalAdvance(text) + 2 * kBarTextPadding;
  const bool in_empty = filled == 0 || empty.width() >= need;
  painter->save();
  painter->setPen(option.palette.color(in_empty ? QPalette::Text
                                                : QPalette::HighlightedText));
  painter->drawText(in_empty ? empty : fill, Qt::AlignCenter, text);
  painter->restore();
}

}  // namespace conf
