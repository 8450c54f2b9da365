// The notices every control-center operation shows and the helpers kept
// with it: the toast, the timed message prompt, the file-size text and the
// edge of the screen that the taskbar (the window manager's panels) takes.
//
// UI thread only, under the QApplication.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CONTROL_CENTER_COMMON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CONTROL_CENTER_COMMON_H_

#include <cstdint>

#include <QRect>
#include <QString>

class QWidget;

namespace conf {

// How long the control center's prompts stay before they close.
inline constexpr int kPromptMilliseconds = 5000;

// The primary main frame (screen key 0), or null while there is none.
// Tests may register a window of their own in its place; without one it is
// the data center's primary frame. Toasts without a parent go to the
// primary screen while there is no frame.
using PrimaryFrameLookup = QWidget* (*)();
void SetPrimaryFrameLookup(PrimaryFrameLookup lookup);
// The registered window, else the data center's primary frame's window, or
// null.
QWidget* PrimaryFrame();

// The object names of a main frame's own title bar (its minimise, maximise
// and close buttons) and of the tool bar below it.
inline constexpr char kMainframeTitleBarName[] = "mainframe_title_bar";
inline constexpr char kMainframeToolBarName[] = "mainframe_tool_bar";
// Where the primary frame's title and tool bars are on the screen, as one
// rectangle of those shown; empty without a shown frame or while both are
// hidden (full screen).
QRect PrimaryFrameBarsRect();

// Shows one of the room's windows (a dialog that the main frame's menus
// and prompts open) in front of the primary frame: a window made without
// a parent gets the frame as its parent, so that the window manager keeps
// it above the frame (transient for it) however the frame is raised, and a
// window already open comes to the front again, restored if minimised, and
// takes the activation. Without a shown frame it is only shown, raised and
// activated.
void ShowOverPrimaryFrame(QWidget* window);

// Whether the own user plans, starts and stops discussion groups: the
// group role (4), or a host of the room (an attendee without the
// restricted roles' limits, as the servers ask of a group's start).
bool IsSelfGroupManager();

// Shows `text` for `duration_ms` in a toast on the screen of `parent`.
// Without a parent the toast goes to the primary frame's screen (parented
// to the frame, or to the desktop while the frame is hidden) and, without
// a primary frame, to the primary screen with no parent.
void ShowToast(const QString& text, QWidget* parent, int duration_ms);

// A prompt without buttons titled `title` (translated here), closed after
// kPromptMilliseconds.
void ShowTimedPrompt(const char* title, const QString& text);
// "%1(Error code %2)"-style texts: `format` (translated here) filled with
// the error text of `code` and the code.
QString ErrorCodeText(const char* format, int32_t code);

// "1 KB" up to 1024 bytes (and for negative sizes), else the size in KB,
// MB or GB with two decimals, padded on the left to eight characters.
QString FormatFileSize(int64_t bytes);

// Which edge of the primary screen its available area leaves out: 1 the
// bottom, 2 the top, 3 the left, 4 the right, 5 none.
int GetTaskbarEdge();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CONTROL_CENTER_COMMON_H_
