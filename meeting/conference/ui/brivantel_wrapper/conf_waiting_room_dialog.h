// The waiting room: shown when the room answered the entry request by
// holding the user until an administrator decides. It counts the waiting
// time, lists the administrators' messages to the waiting room (as plain
// text: they come from other people), offers the audio and video test, and
// ends accepted when the user is admitted, rejected when the user leaves,
// is removed, or the connection fails. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WAITING_ROOM_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WAITING_ROOM_DIALOG_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_entry_dialog.h"

class QLabel;
class QTextEdit;

namespace conf {

class ConfTimer;

class ConfWaitingRoomDialog : public ConfEntryDialog {
 public:
  // The view keeps the newest messages, each cut to kMaxShownTextLength
  // (conf_peer_text.h): some 400,000 characters however long the wait.
  static constexpr int kMaxKeptMessages = 100;

  ConfWaitingRoomDialog();
  ~ConfWaitingRoomDialog() override;

  // One second more of waiting, shown in the time label.
  void UpdateWaitingTime();

  // ConfBusinessWrapper::Observer.
  void OnEnterConference(int32_t result) override;
  void OnWaitingRoomMessage(const std::string& text) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  ConfTimer* timer_ = nullptr;
  QLabel* time_label_ = nullptr;
  QTextEdit* message_view_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_WAITING_ROOM_DIALOG_H_
