#include "meeting/conference/ui/whiteboard_wrapper/wb_fill_sytle_menu.h"

#include <QButtonGroup>
#include <QVBoxLayout>
#include <QWidget>

#include "meeting/conference/ui/whiteboard_wrapper/wb_style_menu_parts.h"
#include "widgets/clicked_slider.h"

namespace {

constexpr int32_t kSolidBrush = 1;

}  // namespace

WBFillSytleMenu::WBFillSytleMenu(bool selected_items,
                                 const wb::WBItemDrawConfig& config,
                                 QWidget* parent)
    : CustomMenu(parent), selected_items_(selected_items), config_(config) {
  InitUI();
}

WBFillSytleMenu::~WBFillSytleMenu() = default;

void WBFillSytleMenu::InitUI() {
  QWidget* widget = nullptr;
  QVBoxLayout* column = wb_style::AddPanelColumn(this, &widget);
  wb_style::AddTitle(widget, column,
                     QT_TRANSLATE_NOOP("QObject", "Fill color"));
  QButtonGroup* colors = wb_style::AddColorGrid(
      widget, column, wb_style::ColorIds::kFillColor,
      static_cast<int>(static_cast<uint32_t>(config_.brushColor) | 0xFF000000u),
      true);
  connect(colors, &QButtonGroup::idClicked, this,
          [this](int id) { OnColorClicked(id); });
  ClickedSlider* slider = wb_style::AddTransparency(
      widget, column, wb_style::Alpha(config_.brushColor));
  connect(slider, &ClickedSlider::sig_ValueChanged, this,
          [this](int value) { OnTransparencyChanged(value); });
  wb_style::FinishPanel(this, widget);
}

void WBFillSytleMenu::OnColorClicked(int color) {
  const int alpha =
      wb_style::SliderAlpha(this, wb_style::Alpha(config_.brushColor));
  const int32_t brush =
      wb_style::WithAlpha(static_cast<uint32_t>(color), alpha);
  wb_style::Apply(selected_items_, wb::kDrawBrushColor | wb::kDrawBrushStyle,
                  &config_, [brush](wb::WBItemDrawConfig* config) {
                    config->brushColor = brush;
                    config->brushStyle = kSolidBrush;
                  });
}

void WBFillSytleMenu::OnTransparencyChanged(int alpha) {
  const int32_t brush =
      wb_style::WithAlpha(static_cast<uint32_t>(config_.brushColor), alpha);
  wb_style::Apply(selected_items_, wb::kDrawBrushColor | wb::kDrawBrushStyle,
                  &config_, [brush](wb::WBItemDrawConfig* config) {
                    config->brushColor = brush;
                    config->brushStyle = kSolidBrush;
                  });
}
