// "Conference authority": the room-wide switches of a manager in one
// window, one row of checkable buttons per switch (management model,
// all mute, speaker authority, preview video, and, as the room's start-up
// options allow, text message, recording and live; then forced
// synchronisation). A click sends the room attribute at once; the buttons
// always show the run state the server last reported, read again after
// every attribute change and every refused request. The dialog checks no
// rights (the engine and the server refuse ordinary attendees).
//
// Modeless; it deletes itself when closed, closes when it loses
// activation and when the connection state changes. A business observer
// for its lifetime. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_ROOM_AUTHORITY_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_ROOM_AUTHORITY_DIALOG_H_

#include <cstdint>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"

class QButtonGroup;
class QGridLayout;

namespace conf {

class ConfRoomAuthorityDialog : public CustomDialog,
                                public ConfBusinessWrapper::Observer {
 public:
  // The rows, each one exclusive button group.
  enum Row {
    kSpeechModeRow = 0,
    kAllMuteRow,
    kSpeakerAuthorityRow,
    kPreviewVideoRow,
    kTextMessageRow,
    kRecordingRow,
    kLiveRow,
    kForceSyncRow,
    kRowCount,
  };

  explicit ConfRoomAuthorityDialog(QWidget* parent);
  ConfRoomAuthorityDialog(const ConfRoomAuthorityDialog&) = delete;
  ConfRoomAuthorityDialog& operator=(const ConfRoomAuthorityDialog&) = delete;
  ~ConfRoomAuthorityDialog() override;

  // Checks the button of every built row that the run state is in; nothing
  // without a run state.
  void UpdateAuthorityState();

  void OnSpeechModeClicked(int id);
  void OnAllMuteClicked(int id);
  void OnSpeakerAuthorityClicked(int id);
  void OnPreviewVideoClicked(int id);
  void OnTextMessageClicked(int id);
  void OnRecordingClicked(int id);
  void OnLiveClicked(int id);
  void OnForceSyncClicked(int id);

  // ConfBusinessWrapper::Observer.
  void OnConnectionStateChanged(int32_t result) override;
  void OnSetRoomAttributeResult(int32_t result,
                                int32_t kind,
                                int32_t value) override;
  void OnRoomAttributeChanged(const std::string& operator_account,
                              int32_t kind,
                              int32_t value) override;

  // The row's group; null for a row left out.
  QButtonGroup* group(Row row) const { return groups_[row]; }

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  using Handler = void (ConfRoomAuthorityDialog::*)(int);
  // Adds a row of two buttons (ids `first_id` and `first_id` + 1) at grid
  // row `grid_row`, with a label unless `label` is null; a new group for
  // `row` unless it has one.
  void AddRow(QGridLayout* grid,
              int grid_row,
              Row row,
              const char* label,
              const char* first,
              const char* second,
              int first_id,
              Handler handler);
  // Sends a room attribute unless the run state already holds `current`
  // == `value`; failures go to the control center's prompt.
  void SendAttribute(int32_t kind, int32_t value, bool has_state, bool already);

  QButtonGroup* groups_[kRowCount] = {};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_ROOM_AUTHORITY_DIALOG_H_
