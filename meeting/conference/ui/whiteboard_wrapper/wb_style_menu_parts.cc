/*
 * Supplies the building blocks of the style panels and the one route by which their changes take
 * effect. A panel calls AddPanelColumn first, fills the column with titles, a colour grid and a
 * slider, and ends with FinishPanel, which puts the widget into the menu. The colour table
 * underlies both the grid and the conversions between colours and indexes. Apply then carries each
 * change to the selected item or to the defaults of the tools that share the setting.
 */
#include "meeting/conference/ui/whiteboard_wrapper/wb_style_menu_parts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWidgetAction>

#include <algorithm>
#include <iterator>
#include <vector>

#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/views/ui_base/wb_popup_menu_interface.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_menu.h"

namespace wb_style {
namespace {

struct ColorRow {
  const char* button;
  uint32_t color;
};

// The position is the colour's index and its place in the grid. kGreen and kWhite refer to it, so
// reordering the rows means adjusting both.
constexpr ColorRow kColors[kColorCount] = {
    {"red_button", 0xFFFF0000u},    {"orange_button", 0xFFFFA500u},
    {"yellow_button", 0xFFFFFF00u}, {"green_button", 0xFF00FF00u},
    {"cyan_button", 0xFF00FFFFu},   {"blue_button", 0xFF0000FFu},
    {"purple_button", 0xFF800080u}, {"gray_button", 0xFF808080u},
    {"pink_button", 0xFFFFC0CBu},   {"black_button", 0xFF000000u},
    {"white_button", 0xFFFFFFFFu},  {"brown_button", 0xFFA52A2Au},
};
constexpr int kGreen = 3;
constexpr int kWhite = 10;
constexpr int kGridColumns = 4;
// White's place in the line and fill panels.
constexpr uint32_t kDefaultPenColor = 0xFF41719Cu;
constexpr uint32_t kDefaultBrushColor = 0xFF5B9BD5u;
constexpr int kAlphaMax = 255;
constexpr int kAlphaPageStep = 10;

}  // namespace

// An index out of range gives green, the same fallback that ColorToIndex uses.
uint32_t IndexToColor(int index) {
  if (index < 0 || index >= kColorCount)
    return kColors[kGreen].color;
  return kColors[index].color;
}

// Ignores the alpha: 0x80FF0000 is compared as 0xFFFF0000 and gives index 0. A colour outside the
// table gives green's index 3, so converting to an index and back can change a colour.
int ColorToIndex(uint32_t color) {
  const uint32_t opaque = color | 0xFF000000u;
  for (int i = 0; i < kColorCount; ++i) {
    if (kColors[i].color == opaque)
      return i;
  }
  return kGreen;
}

const char* ColorButtonName(int index) {
  if (index < 0 || index >= kColorCount)
    return nullptr;
  return kColors[index].button;
}

// The index must lie within the table, as it is not checked here. In the two colour modes the id
// is the opaque colour as an int, which is negative.
int ColorButtonId(ColorIds ids, int index) {
  if (ids == ColorIds::kIndex)
    return index;
  uint32_t color = kColors[index].color;
  // White would be 0xFFFFFFFF, which is -1 as an int, and QButtonGroup takes an id of -1 as a
  // request to assign one itself. The default colour in its place keeps every colour id usable.
  if (index == kWhite) {
    color = ids == ColorIds::kLineColor ? kDefaultPenColor : kDefaultBrushColor;
  }
  return static_cast<int>(color);
}

// Returns the column to fill and hands out the panel widget through the second parameter. The
// widget is not shown as a menu entry until FinishPanel adds it.
QVBoxLayout* AddPanelColumn(CustomMenu* menu, QWidget** widget) {
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  const QString sheet = center->LoadStyleSheet("general.qss") +
                        center->LoadStyleSheet("whiteboard_view_menu.qss");
  if (!sheet.isEmpty())
    menu->setStyleSheet(sheet);
  *widget = new QWidget(menu);
  (*widget)->setObjectName("menu_widget");
  auto* column = new QVBoxLayout(*widget);
  column->setSpacing(10);
  column->setContentsMargins(15, 15, 15, 15);
  return column;
}

void AddTitle(QWidget* widget, QVBoxLayout* column, const char* text) {
  auto* title = new QLabel(WbTr(text), widget);
  title->setObjectName("sytle_label");
  column->addWidget(title, 0, Qt::AlignCenter);
}

QButtonGroup* AddColorGrid(QWidget* widget,
                           QVBoxLayout* column,
                           ColorIds ids,
                           int checked_id,
                           bool check_any) {
  auto* group = new QButtonGroup(widget);
  group->setExclusive(true);
  auto* grid = new QGridLayout();
  grid->setSpacing(10);
  grid->setContentsMargins(10, 0, 10, 0);
  for (int i = 0; i < kColorCount; ++i) {
    // Only the line and fill panels swap white for their default colour; a grid with index ids
    // keeps the white button.
    const bool default_place = ids != ColorIds::kIndex && i == kWhite;
    auto* button = new QPushButton(widget);
    button->setObjectName(default_place ? (ids == ColorIds::kLineColor
                                               ? "def_pen_color_button"
                                               : "def_brush_color_button")
                                        : kColors[i].button);
    button->setCheckable(true);
    const int id = ColorButtonId(ids, i);
    // With check_any false no button starts checked, whatever checked_id holds.
    if (check_any && id == checked_id)
      button->setChecked(true);
    group->addButton(button, id);
    // Fills the grid row by row: index 10 lands in row 2, column 2, both counted from 0.
    grid->addWidget(button, i / kGridColumns, i % kGridColumns,
                    Qt::AlignCenter);
  }
  column->addLayout(grid, 0);
  return group;
}

ClickedSlider* AddTransparency(QWidget* widget,
                               QVBoxLayout* column,
                               int alpha) {
  AddTitle(widget, column, QT_TRANSLATE_NOOP("QObject", "Transparency"));
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(0, 0, 0, 0);
  auto* low = new QLabel(QStringLiteral("0"), widget);
  low->setObjectName("sytle_label");
  row->addWidget(low, 0);
  auto* slider = new ClickedSlider(Qt::Horizontal, widget);
  // SliderAlpha finds the slider by this name, so the two must stay the same.
  slider->setObjectName("transparency_slider");
  slider->setRange(0, kAlphaMax);
  slider->setSingleStep(1);
  slider->setPageStep(kAlphaPageStep);
  slider->setTracking(true);
  slider->wheel_enabled = true;
  // Must follow setRange: a slider's default range ends at 99 and would cut an alpha of 255 down
  // to that. The labels read 0 and 100, but the values run from 0 to 255.
  slider->setValue(alpha);
  row->addWidget(slider, 0);
  auto* high = new QLabel(QStringLiteral("100"), widget);
  high->setObjectName("sytle_label");
  row->addWidget(high, 0);
  column->addLayout(row);
  return slider;
}

void FinishPanel(CustomMenu* menu, QWidget* widget) {
  auto* action = new QWidgetAction(menu);
  // The action takes ownership of the widget, and the menu owns the action, so the panel goes away
  // with the menu.
  action->setDefaultWidget(widget);
  action->setProperty("no_hide", true);
  menu->addAction(action);
}

int SliderAlpha(const QWidget* menu, int fallback) {
  // The search covers nested children too, which it must, as the slider sits inside the panel
  // widget. The fallback serves a menu without a slider.
  if (auto* slider = menu->findChild<ClickedSlider*>("transparency_slider"))
    return slider->value();
  return fallback;
}

namespace {

// The tools whose default records a palette change under `flags` sets,
// made with a `type` tool current.
std::vector<int32_t> KindsSharing(int32_t type, int32_t flags) {
  // Line, curve, rectangle, round rectangle, rhombus, ellipse.
  static constexpr int32_t kLined[] = {0, 1, 3, 4, 6, 7};
  static constexpr int32_t kFilled[] = {3, 4, 6, 7};
  const auto among = [type](const auto& kinds) {
    return std::find(std::begin(kinds), std::end(kinds), type) !=
           std::end(kinds);
  };
  // A change spreads only if it is purely fill or purely line and the current tool belongs to that
  // group. A brush colour set with the rectangle, type 3, reaches types 3, 4, 6 and 7; a pen width
  // set with the line, type 0, reaches all six lined types. The highlighter, type 2, is in neither
  // group and changes alone.
  const bool fill = (flags & (wb::kDrawBrushColor | wb::kDrawBrushStyle)) != 0;
  const bool line = (flags & (wb::kDrawPenColor | wb::kDrawPenWidth)) != 0;
  if (fill && !line && among(kFilled))
    return std::vector<int32_t>(std::begin(kFilled), std::end(kFilled));
  if (line && !fill && among(kLined))
    return std::vector<int32_t>(std::begin(kLined), std::end(kLined));
  return {type};
}

}  // namespace

// Runs `write` on the panel's own config and then, in tool mode, once on each affected tool's
// record. It must therefore set only the fields named by `flags` and give the same result however
// often it runs.
void Apply(bool selected_items,
           int32_t flags,
           wb::WBItemDrawConfig* config,
           const std::function<void(wb::WBItemDrawConfig*)>& write) {
  // Comes first because the selection receives *config below and must see the new value.
  write(config);
  WhiteboardWrapper* wrapper = WbWrapper();
  wb::IWBPopupMenu::Target* selection =
      wrapper ? wrapper->GetPopupMenuTarget() : nullptr;
  if (selected_items) {
    // Without a target only the panel's own copy has changed. Tool defaults are not touched from
    // here in this mode.
    if (selection)
      selection->OnItemDrawConfigChanged(flags, *config);
    return;
  }
  if (wb::IWBToolBar::Target* target = WbToolBarTarget()) {
    for (int32_t type : KindsSharing(target->GetItemType(), flags)) {
      // Each tool's record is read, changed and written back, not replaced by the panel's config,
      // so a new width for the rectangle leaves the ellipse's own colours as they were.
      wb::WBItemDrawConfig current = target->GetItemDrawConfig(type);
      write(&current);
      target->SetItemDrawConfig(type, current);
    }
  }
  // The palette restyles what is selected too; without a selection the
  // window changes nothing.
  if (selection)
    selection->OnItemDrawConfigChanged(flags, *config);
}

}  // namespace wb_style
