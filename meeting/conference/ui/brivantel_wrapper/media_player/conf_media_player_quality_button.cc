/*
 * Fills the button's menu with two independent sets of choices and passes a pick on to the
 * settings and the control center. Each action carries the value to store, so a handler needs only
 * the action it is given. The check marks are set from the settings once, while the menu is built;
 * after that the exclusive groups move them on each click, and a setting changed elsewhere does
 * not alter them.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_quality_button.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "widgets/custom_menu.h"

namespace conf {

namespace {

// `data` is what gets stored and announced, so the tables can be reordered without changing the
// meaning of saved settings.
struct Entry {
  const char* text;
  int data;
};

constexpr Entry kResolutions[] = {
    {QT_TRANSLATE_NOOP("QObject", "Ordinary picture quality"),
     MEDIA_PLAYBACK_RESOLUTION_ORDINARY},
    {QT_TRANSLATE_NOOP("QObject", "Clear picture quality"),
     MEDIA_PLAYBACK_RESOLUTION_CLEAR},
    {QT_TRANSLATE_NOOP("QObject", "Original picture quality"),
     MEDIA_PLAYBACK_RESOLUTION_ORIGINAL},
};
constexpr Entry kQualities[] = {
    {QT_TRANSLATE_NOOP("QObject", "Network speed priority"),
     MEDIA_PLAYBACK_QUALITY_NETWORK_SPEED},
    {QT_TRANSLATE_NOOP("QObject", "Image quality priority"),
     MEDIA_PLAYBACK_QUALITY_IMAGE},
};

// Stores and saves `value` when it differs from `*setting`.
void Store(int32_t* setting, int32_t value) {
  // `setting` must point into the object MediaSettings() returns, because that is the one saved.
  // An unchanged value costs no save.
  if (*setting == value)
    return;
  *setting = value;
  if (ConfSettingData* settings = MediaSettings())
    settings->Save();
}

}  // namespace

ConfMediaPlayerQualityButton::ConfMediaPlayerQualityButton(QWidget* parent)
    : CustomPushMenuButton(parent) {
  InitUI();
}

ConfMediaPlayerQualityButton::~ConfMediaPlayerQualityButton() = default;

void ConfMediaPlayerQualityButton::InitUI() {
  ApplyMediaStyleSheet(popup_menu, {"general.qss"});
  ConfSettingData* settings = MediaSettings();
  const int resolution =
      settings ? settings->media_player.remote_resolution : -1;
  const int quality = settings ? settings->media_player.remote_quality : -1;
  // The member pointer lets one lambda serve both sets. The inner lambda captures `handler` by
  // value, as it runs long after add_group has returned.
  auto add_group =
      [this](const Entry* entries, size_t count, int checked,
             void (ConfMediaPlayerQualityButton::*handler)(QAction*)) {
        // A group of its own for each set: in one shared group, choosing a quality would uncheck
        // the resolution.
        auto* group = new QActionGroup(this);
        group->setExclusive(true);
        connect(group, &QActionGroup::triggered, this,
                [this, handler](QAction* action) { (this->*handler)(action); });
        for (size_t i = 0; i < count; ++i) {
          QAction* action = popup_menu->addAction(
              QCoreApplication::translate("QObject", entries[i].text));
          action->setCheckable(true);
          action->setData(entries[i].data);
          // A stored value that matches no entry leaves the set without a check mark. Setting the
          // mark here does not emit triggered(), so building the menu stores and announces
          // nothing.
          action->setChecked(entries[i].data == checked);
          group->addAction(action);
        }
      };
  add_group(kResolutions, std::size(kResolutions), resolution,
            &ConfMediaPlayerQualityButton::OnResolutionTriggered);
  popup_menu->addSeparator();
  add_group(kQualities, std::size(kQualities), quality,
            &ConfMediaPlayerQualityButton::OnQualityTriggered);
}

// The value is stored before it is announced, so a slot that reads the settings finds the new one.
// If the settings or the control center are missing, nothing is stored or sent, although the
// menu's check mark has already moved.
void ConfMediaPlayerQualityButton::OnResolutionTriggered(QAction* action) {
  ConfSettingData* settings = MediaSettings();
  ConfControlCenter* control = MediaControl();
  if (!action || !settings || !control)
    return;
  const int value = action->data().toInt();
  Store(&settings->media_player.remote_resolution, value);
  emit control->sig_ChangeMediaPlayRemoteResolution(
      static_cast<MediaPlaybackResolution>(value));
}

// Works like OnResolutionTriggered on the other setting; neither handler touches the other's
// value.
void ConfMediaPlayerQualityButton::OnQualityTriggered(QAction* action) {
  ConfSettingData* settings = MediaSettings();
  ConfControlCenter* control = MediaControl();
  if (!action || !settings || !control)
    return;
  const int value = action->data().toInt();
  Store(&settings->media_player.remote_quality, value);
  emit control->sig_ChangeMediaPlayRemoteQuality(
      static_cast<MediaPlaybackQuality>(value));
}

}  // namespace conf
