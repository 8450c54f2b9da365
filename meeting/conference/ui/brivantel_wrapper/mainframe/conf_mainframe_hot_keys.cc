// The primary frame's registration of the fourteen hot keys: program
// shortcuts (while a window of the program is active) and global hot keys
// (grabbed from the X display), opened at each entry and when the user
// switches them on, and changed one at a time from the settings.
#include <QKeySequence>
#include <QShortcut>
#include <QString>
#include <QVariant>

#include "hotkey/qhotkey.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"

namespace conf {
namespace {

ConfHotKeyRegistry& Registry() {
  return ConfDataCenter::GetInstance(true)->hot_keys();
}

// The action's name: its settings label without the colon.
QString ActionName(int type) {
  QString label = QObject::tr(HotkeyLabel(type));
  if (label.endsWith(QLatin1Char(':')))
    label.chop(1);
  return label;
}

// A key that stays unregistered is told, so that the user can pick
// another.
void WarnNotRegistered(int type, const QKeySequence& key) {
  ShowTimedPrompt(
      QT_TRANSLATE_NOOP("QObject", "Warning"),
      QObject::tr("The hot key %1 for %2 could not be registered.")
          .arg(key.toString(QKeySequence::NativeText), ActionName(type)));
}

}  // namespace

void ConfMainframe::ConnectHotKeys() {
  ConfControlCenter* cc = ConfDataCenter::GetInstance(true)->control_center();
  if (!cc || !is_primary())
    return;
  connect(cc, &ConfControlCenter::sig_OpenHotKey, this,
          &ConfMainframe::slot_OpenHotKey);
  connect(cc, &ConfControlCenter::sig_SetHotKey, this,
          &ConfMainframe::slot_SetHotKey);
}

bool ConfMainframe::RegisterHotKey(int type,
                                   int state,
                                   const QKeySequence& key,
                                   bool warn_conflict) {
  if (Registry().IsHeldByAnotherAction(type, key)) {
    if (warn_conflict)
      WarnNotRegistered(type, key);
    return false;
  }
  const bool registered = state == HOTKEY_STATE_GLOBAL
                              ? RegisterGlobalHotKey(type, key)
                              : RegisterProgramHotKey(type, key);
  if (!registered)
    WarnNotRegistered(type, key);
  return registered;
}

bool ConfMainframe::RegisterProgramHotKey(int type, const QKeySequence& key) {
  QShortcut* shortcut = Registry().GetShortcut(type);
  if (!shortcut) {
    shortcut = Registry().CreateShortcut(type, this);
    connect(shortcut, &QShortcut::activated, this,
            &ConfMainframe::slot_ProgramHotKey);
    // The share tool bar holds the same keys while it is shown: Qt gives
    // each press to one of the two, told as ambiguous, and either runs the
    // action once.
    connect(shortcut, &QShortcut::activatedAmbiguously, this,
            &ConfMainframe::slot_ProgramHotKey);
  }
  shortcut->setKey(key);
  return true;
}

void ConfMainframe::UnregisterProgramHotKey(int type) {
  Registry().RemoveShortcut(type);
}

bool ConfMainframe::RegisterGlobalHotKey(int type, const QKeySequence& key) {
  QHotkey* hot_key = Registry().GetHotKey(type);
  if (!hot_key) {
    hot_key = Registry().CreateHotKey(type);
    connect(hot_key, &QHotkey::activated, this,
            &ConfMainframe::slot_GlobalHotKey);
  }
  if (hot_key->setShortcut(key, true))
    return true;
  // No entry stays for a refused key, so that the next opening or change
  // asks the display again.
  Registry().RemoveHotKey(type);
  return false;
}

void ConfMainframe::UnregisterGlobalHotKey(int type) {
  Registry().RemoveHotKey(type);
}

void ConfMainframe::slot_OpenHotKey(bool open) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  ConfSettingData* settings = center->settings();
  if (!is_primary() || !settings)
    return;
  const HotKeySet& set = settings->hot_keys.current_set();
  if (!open) {
    for (int type = 0; type < kHotkeyCount; ++type) {
      if (set[type].unavailable)
        continue;
      if (set[type].state == HOTKEY_STATE_PROGRAM)
        UnregisterProgramHotKey(type);
      else if (set[type].state == HOTKEY_STATE_GLOBAL)
        UnregisterGlobalHotKey(type);
    }
    return;
  }
  // Listeners and silent attendees have no actions to run.
  if (center->IsSelfRoleType1() || center->IsSelfRoleType6())
    return;
  for (int type = 0; type < kHotkeyCount; ++type) {
    const HotKeyEntry& entry = set[type];
    if (entry.unavailable || entry.key.isEmpty() ||
        (entry.state != HOTKEY_STATE_PROGRAM &&
         entry.state != HOTKEY_STATE_GLOBAL)) {
      continue;
    }
    RegisterHotKey(type, entry.state, entry.key, true);
  }
}

void ConfMainframe::slot_SetHotKey(HotkeyType type,
                                   HotkeyState state,
                                   QKeySequence key) {
  ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings();
  if (!is_primary() || !settings || type < 0 || type >= kHotkeyCount)
    return;
  UnregisterProgramHotKey(type);
  UnregisterGlobalHotKey(type);
  if (state != HOTKEY_STATE_NOT_USED && !key.isEmpty())
    RegisterHotKey(type, state, key, true);
  HotKeyEntry& entry = settings->hot_keys.mutable_current_set()[type];
  if (entry.state != state || entry.key != key) {
    entry.state = state;
    entry.key = key;
    settings->Save();
  }
  if (state != HOTKEY_STATE_NOT_USED)
    return;
  // The key switched off may have been what held another action back.
  ConfHotKeyRegistry& registry = Registry();
  const HotKeySet& set = settings->hot_keys.current_set();
  for (int other = 0; other < kHotkeyCount; ++other) {
    const HotKeyEntry& candidate = set[other];
    if (other == type || candidate.key.isEmpty())
      continue;
    const bool missing =
        (candidate.state == HOTKEY_STATE_PROGRAM &&
         !registry.GetShortcut(other)) ||
        (candidate.state == HOTKEY_STATE_GLOBAL && !registry.GetHotKey(other));
    if (missing)
      RegisterHotKey(other, candidate.state, candidate.key, false);
  }
}

void ConfMainframe::slot_ProgramHotKey() {
  RunHotKeyOf(sender());
}

void ConfMainframe::slot_GlobalHotKey() {
  RunHotKeyOf(sender());
}

void ConfMainframe::RunHotKeyOf(QObject* source) {
  ConfControlCenter* cc = ConfDataCenter::GetInstance(true)->control_center();
  if (!source || !cc)
    return;
  cc->ExecuteHotKey(
      static_cast<HotkeyType>(source->property(kHotKeyTypeProperty).toInt()));
}

}  // namespace conf
