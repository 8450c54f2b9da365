/*
 * Lays out the width buttons, the colour grid and the transparency slider, and turns each of their
 * signals into a small change to a draw config. The three handlers differ only in the field they
 * write and the flag they name; wb_style::Apply carries the change to the selected item or the
 * tool defaults. It also updates config_, so each later handler starts from the values set last.
 * Colour and transparency share penColor, so each of those two handlers must preserve the other's
 * part.
 */
#include "meeting/conference/ui/whiteboard_wrapper/wb_line_sytle_menu.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "meeting/conference/ui/whiteboard_wrapper/wb_style_menu_parts.h"
#include "widgets/clicked_slider.h"

namespace {

struct WidthRow {
  const char* button;
  int width;
};

constexpr WidthRow kWidths[] = {
    {"line_1_width_button", 1},
    {"line_2_width_button", 3},
    {"line_3_width_button", 5},
    {"line_4_width_button", 7},
};

}  // namespace

WBLineSytleMenu::WBLineSytleMenu(bool selected_items,
                                 const wb::WBItemDrawConfig& config,
                                 QWidget* parent)
    : CustomMenu(parent), selected_items_(selected_items), config_(config) {
  InitUI();
}

WBLineSytleMenu::~WBLineSytleMenu() = default;

void WBLineSytleMenu::InitUI() {
  QWidget* widget = nullptr;
  QVBoxLayout* column = wb_style::AddPanelColumn(this, &widget);

  wb_style::AddTitle(widget, column,
                     QT_TRANSLATE_NOOP("QObject", "Line width"));
  auto* widths = new QButtonGroup(widget);
  widths->setExclusive(true);
  connect(widths, &QButtonGroup::idClicked, this,
          [this](int id) { OnWidthClicked(id); });
  auto* width_widget = new QWidget(widget);
  width_widget->setObjectName("line_width_widget");
  auto* width_row = new QHBoxLayout(width_widget);
  width_row->setSpacing(10);
  width_row->setContentsMargins(10, 4, 10, 4);
  for (const WidthRow& row : kWidths) {
    auto* button = new QPushButton(width_widget);
    button->setObjectName(row.button);
    button->setCheckable(true);
    // Compares exactly, so a pen width of 3 checks the second button, while a width outside the
    // table, such as 4, leaves all four unchecked.
    button->setChecked(config_.penWidth == static_cast<float>(row.width));
    // The width serves as the button id, so idClicked delivers it without a lookup.
    widths->addButton(button, row.width);
    width_row->addWidget(button, 0, Qt::AlignCenter);
  }
  column->addWidget(width_widget, 0);

  wb_style::AddTitle(widget, column,
                     QT_TRANSLATE_NOOP("QObject", "Line color"));
  // The grid's ids are opaque colours. Forcing the alpha to 0xFF lets a half-transparent red,
  // 0x80FF0000, match the red button's 0xFFFF0000.
  QButtonGroup* colors = wb_style::AddColorGrid(
      widget, column, wb_style::ColorIds::kLineColor,
      static_cast<int>(static_cast<uint32_t>(config_.penColor) | 0xFF000000u),
      true);
  connect(colors, &QButtonGroup::idClicked, this,
          [this](int id) { OnColorClicked(id); });

  ClickedSlider* slider = wb_style::AddTransparency(
      widget, column, wb_style::Alpha(config_.penColor));
  // Connected only after AddTransparency has set the starting value, so opening the panel does not
  // apply a change.
  connect(slider, &ClickedSlider::sig_ValueChanged, this,
          [this](int value) { OnTransparencyChanged(value); });
  wb_style::FinishPanel(this, widget);
}

void WBLineSytleMenu::OnWidthClicked(int width) {
  // Apply may run the lambda on the records of several tools, so it writes the width alone and
  // leaves their other fields untouched.
  wb_style::Apply(selected_items_, wb::kDrawPenWidth, &config_,
                  [width](wb::WBItemDrawConfig* config) {
                    config->penWidth = static_cast<float>(width);
                  });
}

void WBLineSytleMenu::OnColorClicked(int color) {
  // The clicked id is an opaque colour; without the slider's alpha each colour click would reset
  // the transparency.
  const int alpha =
      wb_style::SliderAlpha(this, wb_style::Alpha(config_.penColor));
  const int32_t pen = wb_style::WithAlpha(static_cast<uint32_t>(color), alpha);
  wb_style::Apply(
      selected_items_, wb::kDrawPenColor, &config_,
      [pen](wb::WBItemDrawConfig* config) { config->penColor = pen; });
}

void WBLineSytleMenu::OnTransparencyChanged(int alpha) {
  const int32_t pen =
      wb_style::WithAlpha(static_cast<uint32_t>(config_.penColor), alpha);
  wb_style::Apply(
      selected_items_, wb::kDrawPenColor, &config_,
      [pen](wb::WBItemDrawConfig* config) { config->penColor = pen; });
}
