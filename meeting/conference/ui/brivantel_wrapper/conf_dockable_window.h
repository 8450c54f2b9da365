// The process-wide windows that main frames dock into their panels: the
// three data-module windows (whiteboard, media player, file share) in the
// module panel, the three side windows (participants, text message, my
// device) in the function panel. Each keeps the index of the frame that
// holds it (-1 when none), which the synchronised layout reports. Their
// makers register them with the data center (ConfDataCenter::
// SetDockableWindow); a kind with no window registered is not offered.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DOCKABLE_WINDOW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DOCKABLE_WINDOW_H_

class QWidget;

namespace conf {

enum class ConfDockableKind {
  kWhiteboard,
  kMediaPlayer,
  kFileShare,
  kParticipants,
  kTextMessage,
  kDevice,
};
inline constexpr int kDockableKindCount = 6;

class ConfDockableWindow {
 public:
  virtual QWidget* window() = 0;
  virtual int frame_index() const = 0;
  virtual void SetFrameIndex(int frame_index) = 0;
  // The participants and text-message windows become windows of their own
  // (true) or dockable again (false); the others never pop out.
  virtual void SetPopup(bool /*popup*/) {}
  // The text-message window's unread count, cleared when its tab is
  // chosen (it then retitles itself and announces the count).
  virtual int unread_count() const { return 0; }
  virtual void ClearUnreadCount() {}

 protected:
  virtual ~ConfDockableWindow() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DOCKABLE_WINDOW_H_
