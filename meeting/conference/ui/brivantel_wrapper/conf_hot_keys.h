// The fourteen hot-key actions of the conference and their key sets, part
// of the user settings: a switch that turns all hot keys on or off, the
// default set a reset returns to, and the current set in force.
//
// Both sets start with the built-in keys. When the settings load, the
// default file's list changes only the default set; the user file's list
// and then the fixed file's list change the current set. Keys travel as Qt's
// portable text ("Alt+S"). Lives on the UI thread with the settings.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_HOT_KEYS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_HOT_KEYS_H_

#include <QKeySequence>
#include <array>
#include <cstdint>

namespace base {
class Value;
}

namespace conf {

// The action; also the entry's position in each set and in the file.
enum HotkeyType : int {
  HOTKEY_APPLY_SPEAK = 0,
  HOTKEY_APPLY_KEYNOTE = 1,
  HOTKEY_LOCAL_MUTE = 2,
  HOTKEY_SHARE_VIDEO = 3,
  HOTKEY_SCREEN_SHARE = 4,
  HOTKEY_RECORD = 5,
  HOTKEY_VIDEO_TOUR = 6,
  HOTKEY_SWITCH_VIDEO_SCREEN = 7,
  HOTKEY_SWITCH_WHITEBOARD = 8,
  HOTKEY_SWITCH_MEDIA_PLAYER = 9,
  HOTKEY_SWITCH_FILE_SHARE = 10,
  HOTKEY_SWITCH_VIDEO_LAYOUT = 11,
  HOTKEY_SWITCH_FULLSCREEN = 12,
  HOTKEY_SWITCH_MAIN_VIDEO = 13,
};
inline constexpr int kHotkeyCount = 14;

enum HotkeyState : int32_t {
  HOTKEY_STATE_NOT_USED = 0,
  HOTKEY_STATE_PROGRAM = 1,
  // Registered with the desktop.
  HOTKEY_STATE_GLOBAL = 2,
};

struct HotKeyEntry {
  // A HotkeyState as read; files may hold other numbers, kept unchanged.
  int32_t state = HOTKEY_STATE_PROGRAM;
  QKeySequence key;
  // Set while the process runs for an action the room's start-up options
  // (or a missing part of the program) leave out; never read or saved.
  bool unavailable = false;

  // The stored part: state and key.
  bool operator==(const HotKeyEntry& other) const {
    return state == other.state && key == other.key;
  }
};

using HotKeySet = std::array<HotKeyEntry, kHotkeyCount>;

// The setting page's label of an action ("Apply/Cancel speak:"); empty
// outside 0..13.
const char* HotkeyLabel(int type);

// Every action in state 1 with its built-in key.
HotKeySet BuiltInHotKeys();

// Reads "hotkey" → "key_list" of a settings file's root into `set`: element
// i describes type i; only the first fourteen count; an element that is not
// an object with an integer "state" and a string "key" leaves its entry
// alone. A missing or non-array list changes nothing.
void ReadHotKeyList(const base::Value& settings_root, HotKeySet* set);

// The hot-key part of the user settings.
class ConfHotKeys {
 public:
  // Both sets hold the built-in keys; hot keys are on.
  ConfHotKeys();

  // Both sets back to the built-in keys.
  void SetDefaultHotKeys();

  // The lists of the three settings files, in their load order.
  void ApplyDefaultFile(const base::Value& root);
  void ApplyUserFile(const base::Value& root);
  void ApplyFixedFile(const base::Value& root);

  // Writes "hotkey" → "open" and "key_list" (the current set in type order)
  // into a settings root (a dictionary).
  void Write(base::Value* root) const;

  bool open() const { return open_; }
  void set_open(bool open) { open_ = open; }
  const HotKeySet& default_set() const { return default_set_; }
  const HotKeySet& current_set() const { return current_set_; }
  HotKeySet& mutable_current_set() { return current_set_; }

 private:
  bool open_ = true;
  HotKeySet default_set_;
  HotKeySet current_set_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_HOT_KEYS_H_
