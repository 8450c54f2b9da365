// The makers and openers of the conference windows, one entry per
// ConfWindow. The windows live in libraries above this one; each of them
// registers its own entries from its factory file at the program's start
// (brivantel_main.cc calls every library's Install function), and the data
// center, the control center and the main frame reach a window only
// through its entry, never by linking its library.
//
// Each window's entry has the type its ConfWindowMakerOf row declares, so a
// maker of the wrong shape does not compile. The registry is one for the
// process, like the program's windows; a test that needs a maker of its own
// installs it with a ScopedConfWindowMaker, which puts the entry back as it
// found it. Any thread: entries are read and written under a lock, and a
// maker found is run by the caller, outside it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WINDOW_REGISTRY_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WINDOW_REGISTRY_H_

#include <cstdint>
#include <string>
#include <variant>

#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"

class QDialog;
class QPoint;
class QWidget;

namespace conf {

class QConfSubtitle;

// The maker types, one per shape of window.
// Opens (or raises) the window by itself.
using ConfWindowOpener = void (*)();
// Makes a side window of the main frame; whether it exists.
using ConfSideWindowMaker = bool (*)();
// Makes a window of the module panel, owned by the caller (null: none).
using ConfPanelWindowMaker = QWidget* (*)();
// Makes the whiteboard inside `host`.
using ConfHostedWindowMaker = QWidget* (*)(QWidget* host);
// Makes a dialog under `parent`, not shown; `choice` is the dialog's page
// or mode.
using ConfDialogMaker = QDialog* (*)(QWidget* parent, int choice);
// Shows a window over `parent`; whether it showed one.
using ConfWindowShower = bool (*)(QWidget* parent);
// Shows the progress of a switch into the room `room_id` over `parent`,
// which starts the switch; whether it showed it.
using ConfRoomSwitchShower = bool (*)(QWidget* parent, uint32_t room_id);
// Opens the window of one participant.
using ConfAccountWindowOpener = void (*)(const std::string& account);
// Pops up the menu of a participant at the screen point `global`.
using ConfAccountMenuOpener = void (*)(const std::string& account,
                                       const QPoint& global);
// Shows the room's subtitle, or updates the one shown.
using ConfSubtitleShower = void (*)(const QConfSubtitle& subtitle);

// The maker type of each window that has one; a window without a row here
// has no entry.
template <ConfWindow>
struct ConfWindowMakerOf;

#define CONF_WINDOW_MAKER(window, maker_type)    \
  template <>                                    \
  struct ConfWindowMakerOf<ConfWindow::window> { \
    using Type = maker_type;                     \
  }

// The "System setting" dialog on a page; the audio and video test, mode 0
// testing both and any other the sound alone.
CONF_WINDOW_MAKER(kSystemSetting, ConfDialogMaker);
CONF_WINDOW_MAKER(kAudioTest, ConfDialogMaker);
CONF_WINDOW_MAKER(kMoreVideoSettingClose, ConfWindowOpener);
CONF_WINDOW_MAKER(kRemoteParticipantSetting, ConfAccountWindowOpener);
CONF_WINDOW_MAKER(kServerSwitching, ConfWindowOpener);
CONF_WINDOW_MAKER(kMonitoring, ConfAccountWindowOpener);
CONF_WINDOW_MAKER(kParticipantsWindow, ConfSideWindowMaker);
// Opened over the primary main frame, shown without blocking.
CONF_WINDOW_MAKER(kRoomAuthority, ConfWindowOpener);
// Pops up only when the own rights give the menu entries.
CONF_WINDOW_MAKER(kParticipantMenu, ConfAccountMenuOpener);
CONF_WINDOW_MAKER(kGroupDiscussion, ConfWindowShower);
CONF_WINDOW_MAKER(kGroupJoinProgress, ConfRoomSwitchShower);
CONF_WINDOW_MAKER(kTextMessageWindow, ConfSideWindowMaker);
CONF_WINDOW_MAKER(kVote, ConfWindowOpener);
CONF_WINDOW_MAKER(kSignIn, ConfWindowOpener);
CONF_WINDOW_MAKER(kRollCall, ConfWindowOpener);
// The subtitle setting dialog.
CONF_WINDOW_MAKER(kSubtitles, ConfWindowOpener);
CONF_WINDOW_MAKER(kSubtitleWindow, ConfSubtitleShower);
CONF_WINDOW_MAKER(kSubtitleWindowClose, ConfWindowOpener);
CONF_WINDOW_MAKER(kFileShare, ConfPanelWindowMaker);
CONF_WINDOW_MAKER(kMediaPlayer, ConfPanelWindowMaker);
CONF_WINDOW_MAKER(kWhiteboard, ConfHostedWindowMaker);
CONF_WINDOW_MAKER(kDeviceWindow, ConfSideWindowMaker);

#undef CONF_WINDOW_MAKER

template <ConfWindow window>
using ConfWindowMaker = typename ConfWindowMakerOf<window>::Type;

template <ConfWindow window>
class ScopedConfWindowMaker;

class ConfWindowRegistry {
 public:
  ConfWindowRegistry() = delete;

  // Makes `maker` the window's entry; null removes the entry.
  template <ConfWindow window>
  static void Set(ConfWindowMaker<window> maker) {
    Exchange(window, ToEntry(maker));
  }

  // The window's maker; null when none is registered.
  template <ConfWindow window>
  static ConfWindowMaker<window> Get() {
    const Entry entry = Find(window);
    const auto* maker = std::get_if<ConfWindowMaker<window>>(&entry);
    return maker ? *maker : nullptr;
  }

  // Whether the window has an entry.
  static bool Has(ConfWindow window);

  // The window's opener, for callers that name the window at run time:
  // null when the window has no entry or its maker is not a plain opener.
  static ConfWindowOpener FindOpener(ConfWindow window);

  // Makes `opener` the entry of a window named at run time, only when the
  // window's maker is a plain opener (null removes the entry); whether it
  // was one.
  static bool SetOpener(ConfWindow window, ConfWindowOpener opener);

 private:
  template <ConfWindow>
  friend class ScopedConfWindowMaker;
  friend struct ConfWindowRegistryEntries;

  // No entry, or one maker of the types above.
  using Entry = std::variant<std::monostate,
                             ConfWindowOpener,
                             ConfSideWindowMaker,
                             ConfPanelWindowMaker,
                             ConfHostedWindowMaker,
                             ConfDialogMaker,
                             ConfWindowShower,
                             ConfRoomSwitchShower,
                             ConfAccountWindowOpener,
                             ConfAccountMenuOpener,
                             ConfSubtitleShower>;

  template <typename Maker>
  static Entry ToEntry(Maker maker) {
    return maker ? Entry(maker) : Entry();
  }

  static Entry Find(ConfWindow window);
  // Puts `entry` in the window's place; the entry it held before.
  static Entry Exchange(ConfWindow window, Entry entry);
};

// Installs a maker of its own for the window while it lives, and gives
// the window back the entry it had before (or none).
template <ConfWindow window>
class ScopedConfWindowMaker {
 public:
  explicit ScopedConfWindowMaker(ConfWindowMaker<window> maker)
      : previous_(
            ConfWindowRegistry::Exchange(window,
                                         ConfWindowRegistry::ToEntry(maker))) {}
  ScopedConfWindowMaker(const ScopedConfWindowMaker&) = delete;
  ScopedConfWindowMaker& operator=(const ScopedConfWindowMaker&) = delete;
  ~ScopedConfWindowMaker() { ConfWindowRegistry::Exchange(window, previous_); }

 private:
  const ConfWindowRegistry::Entry previous_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WINDOW_REGISTRY_H_
