/*
 * Builds the text style panel from a copy of a draw config and turns clicks, size choices and
 * slider moves into writes through wb_style::Apply. Each handler gives Apply a small writer that
 * sets the changed attribute in whichever record it is handed, the panel's own config_ among them.
 * Because config_ is kept current this way, a change builds on the one before it: a new
 * transparency keeps the colour just picked.
 */
#include "meeting/conference/ui/whiteboard_wrapper/wb_text_sytle_menu.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWidget>

#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_style_menu_parts.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"

namespace {

constexpr int kFontSizes[] = {12, 16, 20, 26, 36, 48, 72};

enum FontStyle { kBold = 0, kItalic = 1, kUnderline = 2 };

struct StyleRow {
  const char* button;
  const char* tip;
  int id;
};

// Table order is the buttons' order in the row. QT_TRANSLATE_NOOP only marks the tips for
// translation; WbTr looks them up when the panel is built.
constexpr StyleRow kStyles[] = {
    {"bold_button", QT_TRANSLATE_NOOP("QObject", "Bold"), kBold},
    {"italic_button", QT_TRANSLATE_NOOP("QObject", "Italic"), kItalic},
    {"underline_button", QT_TRANSLATE_NOOP("QObject", "Underline"), kUnderline},
};

// Gives the address of the flag, so that one mapping serves both reading in InitUI and writing in
// OnFontStyleClicked. Null for an id outside FontStyle.
uint8_t* StyleFlag(wb::WBFontDesc* font, int id) {
  switch (id) {
    case kBold:
      return &font->bold;
    case kItalic:
      return &font->italic;
    case kUnderline:
      return &font->underline;
    default:
      return nullptr;
  }
}

}  // namespace

// The config is copied, so the panel's edits reach the caller's record only if the caller reads
// config() back.
WBTextSytleMenu::WBTextSytleMenu(bool selected_items,
                                 const wb::WBItemDrawConfig& config,
                                 QWidget* parent)
    : CustomMenu(parent), selected_items_(selected_items), config_(config) {
  InitUI();
}

WBTextSytleMenu::~WBTextSytleMenu() = default;

void WBTextSytleMenu::InitUI() {
  QWidget* widget = nullptr;
  QVBoxLayout* column = wb_style::AddPanelColumn(this, &widget);

  wb_style::AddTitle(widget, column,
                     QT_TRANSLATE_NOOP("QObject", "Text color"));
  QButtonGroup* colors = wb_style::AddColorGrid(
      widget, column, wb_style::ColorIds::kIndex,
      wb_style::ColorToIndex(static_cast<uint32_t>(config_.penColor)), true);
  connect(colors, &QButtonGroup::idClicked, this,
          [this](int id) { OnColorClicked(id); });

  wb_style::AddTitle(widget, column, QT_TRANSLATE_NOOP("QObject", "Font"));
  font_group_ = new QButtonGroup(widget);
  // Bold, italic and underline combine freely; an exclusive group would clear one when another is
  // checked.
  font_group_->setExclusive(false);
  connect(font_group_, &QButtonGroup::idClicked, this,
          [this](int id) { OnFontStyleClicked(id); });
  auto* font_widget = new QWidget(widget);
  font_widget->setObjectName("font_widget");
  auto* font_row = new QHBoxLayout(font_widget);
  font_row->setSpacing(10);
  font_row->setContentsMargins(10, 4, 10, 4);
  for (const StyleRow& row : kStyles) {
    auto* button = new QPushButton(font_widget);
    button->setObjectName(row.button);
    button->setToolTip(WbTr(row.tip));
    button->setCheckable(true);
    button->setChecked(*StyleFlag(&config_.font, row.id) != 0);
    font_group_->addButton(button, row.id);
    font_row->addWidget(button, 0, Qt::AlignCenter);
  }
  auto* sizes = new CustomComboBox(font_widget);
  sizes->setObjectName("font_size_combo");
  sizes->setItemDelegate(new QStyledItemDelegate(sizes));
  FillFontSizes(sizes);
  connect(sizes, &QComboBox::textActivated, this,
          [this](const QString& text) { OnFontSizeActivated(text); });
  font_row->addWidget(sizes, 0, Qt::AlignCenter);
  column->addWidget(font_widget, 0);

  ClickedSlider* slider = wb_style::AddTransparency(
      widget, column, wb_style::Alpha(config_.penColor));
  connect(slider, &ClickedSlider::sig_ValueChanged, this,
          [this](int value) { OnTransparencyChanged(value); });
  wb_style::FinishPanel(this, widget);
}

void WBTextSytleMenu::FillFontSizes(QComboBox* combo) {
  for (int size : kFontSizes)
    combo->addItem(QString::number(size), size);
  // A size outside the list leaves the first one shown.
  const int index = combo->findText(
      QString::number(static_cast<double>(config_.font.pixelSize), 'g', 6));
  // The 'g' format drops the zero fraction, so 26.0 becomes "26" and is found. A size of 18 is
  // not, so the combo shows 12 while config_ keeps 18 until a size is picked.
  combo->setCurrentIndex(index >= 0 ? index : 0);
}

// The table colour is opaque, so its alpha is replaced by the slider's, or by the current pen's
// when there is no slider value. With the slider at 128, 0xFF112233 would be stored as 0x80112233.
void WBTextSytleMenu::OnColorClicked(int index) {
  const int alpha =
      wb_style::SliderAlpha(this, wb_style::Alpha(config_.penColor));
  const int32_t pen = wb_style::WithAlpha(wb_style::IndexToColor(index), alpha);
  wb_style::Apply(
      selected_items_, wb::kDrawPenColor, &config_,
      [pen](wb::WBItemDrawConfig* config) { config->penColor = pen; });
}

void WBTextSytleMenu::OnFontStyleClicked(int id) {
  QAbstractButton* button = font_group_ ? font_group_->button(id) : nullptr;
  // The writer below dereferences StyleFlag's result unchecked, so an unknown id has to stop here.
  if (!button || !StyleFlag(&config_.font, id))
    return;
  const uint8_t on = button->isChecked() ? 1 : 0;
  // The whole font record goes with the change.
  wb_style::Apply(selected_items_, wb::kDrawFont, &config_,
                  [this, id, on](wb::WBItemDrawConfig* config) {
                    // Another record first takes the panel's whole font, then the clicked flag.
                    // Setting the flag after the copy gives the same result whether config_ is
                    // written before or after that record.
                    if (config != &config_)
                      config->font = config_.font;
                    *StyleFlag(&config->font, id) = on;
                  });
}

void WBTextSytleMenu::OnFontSizeActivated(const QString& text) {
  // The list holds whole decimal numbers; toUInt would yield 0 for other text.
  const float size = static_cast<float>(text.toUInt(nullptr, 10));
  wb_style::Apply(selected_items_, wb::kDrawFont, &config_,
                  [this, size](wb::WBItemDrawConfig* config) {
                    if (config != &config_)
                      config->font = config_.font;
                    config->font.pixelSize = size;
                  });
}

// Keeps the colour bits of config_ and replaces only the top byte: 0xFF112233 at 64 becomes
// 0x40112233.
void WBTextSytleMenu::OnTransparencyChanged(int alpha) {
  const int32_t pen =
      wb_style::WithAlpha(static_cast<uint32_t>(config_.penColor), alpha);
  wb_style::Apply(
      selected_items_, wb::kDrawPenColor, &config_,
      [pen](wb::WBItemDrawConfig* config) { config->penColor = pen; });
}
