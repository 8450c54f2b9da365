// What the whiteboard's three style panels (line, fill, text) share: the
// twelve menu colours, the panel's column with its titles, colour grid and
// transparency slider, and the way a change is applied, either to the
// selected item or as the current tool's default. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_STYLE_MENU_PARTS_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_STYLE_MENU_PARTS_H_

#include <cstdint>
#include <functional>

#include "meeting/whiteboard/common/wb_item_draw_config.h"

class ClickedSlider;
class QButtonGroup;
class QVBoxLayout;
class QWidget;
class CustomMenu;

namespace wb_style {

inline constexpr int kColorCount = 12;
// The colour of `index` (0 to 11) with an opaque alpha; opaque green for
// any other index.
uint32_t IndexToColor(int index);
// The index of `color`, its alpha ignored; 3 (green) for a colour outside
// the table.
int ColorToIndex(uint32_t color);
// The button name of `index`; null outside 0 to 11.
const char* ColorButtonName(int index);

// The line and fill panels' grid keeps white's place for a default colour
// of its own.
enum class ColorIds { kIndex, kLineColor, kFillColor };

// The panel's "menu_widget" under `menu` with its column.
QVBoxLayout* AddPanelColumn(CustomMenu* menu, QWidget** widget);
// A centred section title.
void AddTitle(QWidget* widget, QVBoxLayout* column, const char* text);
// The twelve colour buttons in a 3 x 4 grid, the one of `checked_id`
// checked; their group, with the ids `ids` says.
QButtonGroup* AddColorGrid(QWidget* widget,
                           QVBoxLayout* column,
                           ColorIds ids,
                           int checked_id,
                           bool check_any);
// The id a colour button carries for `color` under `ids`.
int ColorButtonId(ColorIds ids, int index);
// "Transparency" with its 0..255 slider at `alpha`.
ClickedSlider* AddTransparency(QWidget* widget, QVBoxLayout* column, int alpha);
// Hands "menu_widget" to the menu as a widget action that keeps it open.
void FinishPanel(CustomMenu* menu, QWidget* widget);
// The slider's value, else `fallback`.
int SliderAlpha(const QWidget* menu, int fallback);

inline int Alpha(int32_t color) {
  return static_cast<int>((static_cast<uint32_t>(color) >> 24) & 0xFF);
}
inline int32_t WithAlpha(uint32_t rgb, int alpha) {
  return static_cast<int32_t>((rgb & 0x00FFFFFFu) |
                              (static_cast<uint32_t>(alpha & 0xFF) << 24));
}

// Writes a change: with `selected_items` into `config` and to the selected
// item under `flags`; otherwise into `config`, into the default record of
// the current tool and of the tools that share the attribute with it (the
// pen and the shapes share line colour and width, the filled shapes their
// fill), and to the selected item when there is one.
void Apply(bool selected_items,
           int32_t flags,
           wb::WBItemDrawConfig* config,
           const std::function<void(wb::WBItemDrawConfig*)>& write);

}  // namespace wb_style

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_STYLE_MENU_PARTS_H_
