#include "meeting/conference/ui/brivantel_wrapper/setting/conf_screen_video_source_setting_widget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_video_source_form.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"

namespace conf {

namespace {

QString ScreenText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

}  // namespace

ConfScreenVideoSourceSettingWidget::ConfScreenVideoSourceSettingWidget(
    QWidget* parent)
    : CustomMenu(parent) {
  InitUI();
}

ConfScreenVideoSourceSettingWidget::~ConfScreenVideoSourceSettingWidget() =
    default;

void ConfScreenVideoSourceSettingWidget::InitUI() {
  ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings();
  if (!settings)
    return;
  auto& screen = settings->video_source.screen;
  QGridLayout* grid = BuildVideoSourceForm(
      this, ScreenText(
                QT_TRANSLATE_NOOP("QObject", "Desktop video source settings")));
  AddVideoSourceCombo(
      grid, 0, ScreenText(QT_TRANSLATE_NOOP("QObject", "Video zoom:")),
      "screen_zoom_combo", false,
      [](CustomComboBox* combo) {
        for (int zoom : {100, 75, 50})
          combo->addItem(QStringLiteral("%1%").arg(zoom), zoom);
      },
      [&screen] { return screen.zoom; },
      [&screen](int32_t value) { screen.zoom = value; });
  ClickedSlider* quality = AddVideoSourceSlider(
      grid, 1, ScreenText(QT_TRANSLATE_NOOP("QObject", "Video quality:")),
      "screen_quality_slider", "screen_quality_label", 0, 100, 10, true,
      [&screen] { return screen.quality; },
      [&screen](int32_t value) { screen.quality = value; });
  // The value at opening; not followed while the menu is open.
  quality->setToolTip(QStringLiteral("%1").arg(screen.quality));
  AddVideoSourceCombo(
      grid, 2, ScreenText(QT_TRANSLATE_NOOP("QObject", "Audio sample rate:")),
      "screen_audio_sample_rate_combo", true,
      [](CustomComboBox* combo) { FillSampleRateCombo(combo, -1); },
      [&screen] { return screen.audio_format.sample_rate; },
      [&screen](int32_t value) { screen.audio_format.sample_rate = value; });
  AddVideoSourceCombo(
      grid, 3, ScreenText(QT_TRANSLATE_NOOP("QObject", "Audio channel:")),
      "screen_audio_channel_combo", true,
      [](CustomComboBox* combo) { FillChannelsCombo(combo, -1); },
      [&screen] { return screen.audio_format.channels; },
      [&screen](int32_t value) { screen.audio_format.channels = value; });
  auto* sound =
      new QCheckBox(ScreenText(QT_TRANSLATE_NOOP(
                        "QObject", "Capture computer sound at the same time")),
                    grid->parentWidget());
  sound->setObjectName(QStringLiteral("screen_share_audio_check"));
  sound->setChecked(screen.share_audio);
  grid->addWidget(sound, 4, 0, 1, 3);
  connect(sound, &QCheckBox::clicked, this, [&screen](bool checked) {
    if (checked == screen.share_audio)
      return;
    screen.share_audio = checked;
    if (ConfSettingData* stored = ConfDataCenter::GetInstance(true)->settings())
      stored->Save();
  });
}

}  // namespace conf
