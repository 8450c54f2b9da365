/*
 * Builds the mode menu from a fixed table and keeps the button's sheet, tooltip and checked entry
 * in line with the mode in the settings. A mode's value is its place in that table, and the action
 * made for it carries the same number. A click thus leads from the action to the setting, out
 * through the control center's signal, and back to RefreshModeLook. The button keeps no mode of
 * its own, so a change made elsewhere shows only once RefreshModeLook runs.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_mode_button.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "widgets/custom_menu.h"

namespace conf {

namespace {

// `text` is the untranslated source string; it is looked up each time it is shown.
struct Mode {
  const char* text;
  const char* icon;
  const char* sheet;
};

// In the order of the modes' values.
constexpr Mode kModes[] = {
    {QT_TRANSLATE_NOOP("QObject", "Single play"), "mediaplayer/single_play.png",
     "media_single_play.qss"},
    {QT_TRANSLATE_NOOP("QObject", "Single cycle"),
     "mediaplayer/single_cycle.png", "media_single_cycle.qss"},
    {QT_TRANSLATE_NOOP("QObject", "Order play"), "mediaplayer/order_play.png",
     "media_order_play.qss"},
    {QT_TRANSLATE_NOOP("QObject", "List loop"), "mediaplayer/list_loop.png",
     "media_list_loop.qss"},
    {QT_TRANSLATE_NOOP("QObject", "Random play"), "mediaplayer/random_play.png",
     "media_random_play.qss"},
};

}  // namespace

ConfMediaPlayerPlaybackModeButton::ConfMediaPlayerPlaybackModeButton(
    QWidget* parent)
    : CustomPushMenuButton(parent) {
  InitUI();
}

ConfMediaPlayerPlaybackModeButton::~ConfMediaPlayerPlaybackModeButton() =
    default;

void ConfMediaPlayerPlaybackModeButton::InitUI() {
  ApplyMediaStyleSheet(popup_menu, {"general.qss"});
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  connect(group, &QActionGroup::triggered, this,
          [this](QAction* action) { OnModeTriggered(action); });
  // A menu entry with an icon shows it in place of a check mark: the
  // current mode's entry shows the tick as its checked icon.
  const QString tick = MediaImagePath("public/menu_checked.png");
  // The loop index becomes the action's data and so the stored mode: "List loop" is entry 3 and is
  // saved as 3. Reordering the table would change what saved settings mean.
  for (int mode = 0; mode < static_cast<int>(std::size(kModes)); ++mode) {
    QIcon icon(MediaImagePath(kModes[mode].icon));
    icon.addFile(tick, QSize(), QIcon::Normal, QIcon::On);
    QAction* action = popup_menu->addAction(
        icon, QCoreApplication::translate("QObject", kModes[mode].text));
    action->setData(mode);
    action->setCheckable(true);
    group->addAction(action);
  }
  RefreshModeLook();
}

// The mode is stored before the signal goes out, so a slot that reads the settings sees the new
// value. Picking random play again still emits, which gives the playlist a new shuffle.
void ConfMediaPlayerPlaybackModeButton::OnModeTriggered(QAction* action) {
  ConfSettingData* settings = MediaSettings();
  ConfControlCenter* control = MediaControl();
  if (!action || !settings || !control)
    return;
  const int mode = action->data().toInt();
  if (settings->media_player.play.mode != mode) {
    settings->media_player.play.mode = mode;
    settings->Save();
  }
  emit control->sig_ChangeMediaPlaybackMode(mode);
  RefreshModeLook();
}

// Without settings, or with a mode outside 0 to 4, the old look stays. setChecked() does not emit
// the group's triggered(), so this cannot lead back into OnModeTriggered.
void ConfMediaPlayerPlaybackModeButton::RefreshModeLook() {
  ConfSettingData* settings = MediaSettings();
  const int mode = settings ? settings->media_player.play.mode : -1;
  if (mode < 0 || mode >= static_cast<int>(std::size(kModes)))
    return;
  ApplyMediaStyleSheet(this, {kModes[mode].sheet});
  setToolTip(QCoreApplication::translate("QObject", kModes[mode].text));
  for (QAction* action : popup_menu->actions())
    action->setChecked(action->data().toInt() == mode);
}

}  // namespace conf
