/*
 * Puts a volume slider into the button's popup menu and keeps the button's look in step with the
 * settings. A released value goes to the control center first; RefreshVolumeLook then reads the
 * stored volume again, so the button shows what the settings hold, not what the slider sent.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_volume_button.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QWidgetAction>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "widgets/custom_menu.h"

namespace conf {

namespace {

int StoredVolume() {
  ConfSettingData* settings = MediaSettings();
  // Without settings the volume reads as 0, which also gives the button its minimum look.
  return settings ? settings->media_player.play.volume : 0;
}

}  // namespace

ConfMediaPlayerVolumeButton::ConfMediaPlayerVolumeButton(QWidget* parent)
    : CustomPushMenuButton(parent) {
  InitUI();
}

ConfMediaPlayerVolumeButton::~ConfMediaPlayerVolumeButton() = default;

void ConfMediaPlayerVolumeButton::InitUI() {
  ApplyMediaStyleSheet(popup_menu, {"general.qss"});
  auto* holder = new QWidget(popup_menu);
  auto* layout = new QHBoxLayout(holder);
  layout->setSpacing(0);
  layout->setContentsMargins(5, 5, 5, 5);
  slider_ = new QSlider(Qt::Vertical, popup_menu);
  slider_->setObjectName(QStringLiteral("volume_slider"));
  slider_->setRange(0, 100);
  slider_->setSingleStep(1);
  slider_->setPageStep(10);
  // The value arrives when the handle is let go.
  slider_->setTracking(false);
  // Set before the connection below, so loading the stored volume does not send it back to the
  // player.
  slider_->setValue(StoredVolume());
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    if (ConfControlCenter* control = MediaControl())
      control->SetMediaPlayerVolume(value);
    RefreshVolumeLook();
  });
  layout->addWidget(slider_);
  auto* action = new QWidgetAction(popup_menu);
  action->setDefaultWidget(holder);
  popup_menu->addAction(action);
  RefreshVolumeLook();
}

void ConfMediaPlayerVolumeButton::RefreshVolumeLook() {
  const int volume = StoredVolume();
  // The two ends have their own sheets: 0 takes min, 100 takes max, while 1 and 99 both take
  // normal.
  const char* sheet = volume == 0     ? "media_volume_min.qss"
                      : volume == 100 ? "media_volume_max.qss"
                                      : "media_volume_normal.qss";
  ApplyMediaStyleSheet(this, {sheet});
  setToolTip(QString::number(volume));
}

}  // namespace conf
