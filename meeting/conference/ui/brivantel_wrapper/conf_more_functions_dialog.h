// "More functions": the conference's less frequent functions as a grid of
// buttons in up to three sections (operations, management, setting), as
// the own rights and the room's start-up options allow. The live, server
// recording and room-lock buttons follow the room while the dialog is
// open. Buttons whose windows this version does not have are shown
// disabled. The dialog closes, and deletes itself, when it loses
// activation. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_MORE_FUNCTIONS_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_MORE_FUNCTIONS_DIALOG_H_

#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_playback_wrapper.h"
#include "widgets/custom_dialog.h"

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;

namespace conf {

class ConfMoreFunctionsDialog : public CustomDialog,
                                public ConfBusinessWrapper::Observer,
                                public ConfPlaybackWrapper::Observer {
 public:
  // Button ids.
  enum Function {
    kVideoRounds = 0,
    kVote = 2,
    kGroupDiscussion = 3,
    kLive = 4,
    kServerRecord = 5,
    kRollCall = 6,
    kSignIn = 7,
    kLockRoom = 10,
    kClearance = 12,
    kEndMeeting = 13,
    kAuthority = 15,
    kSubtitles = 16,
  };

  // `parent` is the primary main frame.
  explicit ConfMoreFunctionsDialog(QWidget* parent);
  ~ConfMoreFunctionsDialog() override;

  // The button of `id`, or null when the dialog has none.
  QAbstractButton* button(int id) const;

  void OnButtonClicked(int id);
  void OnConfLive(bool start);
  void UpdateRoundTourButton(bool running);
  void UpdateLiveButton(bool live);
  void UpdateServerRecordButton(bool recording);
  void UpdateRoomAttributeButton(int kind, bool on);

  // ConfBusinessWrapper::Observer.
  void OnSetRoomAttributeResult(int32_t result,
                                int32_t kind,
                                int32_t value) override;
  void OnRoomAttributeChanged(const std::string& operator_account,
                              int32_t kind,
                              int32_t value) override;
  void OnStartServerRecordResult(int32_t result, bool room) override;
  void OnServerRecordStarted(const std::string& account, bool room) override;
  void OnStopServerRecordResult(int32_t result, bool room) override;
  void OnServerRecordStopped(const std::string& account, bool room) override;
  void OnRecordServerState(uint32_t value, bool valid) override;

 protected:
  void SetupContent(QWidget* content) override;

 private:
  // Makes the button of `id` in the content; a function whose window this
  // version lacks is disabled.
  QAbstractButton* AddButton(int id,
                             const QString& text,
                             const char* object_name,
                             bool checkable,
                             bool available);
  // Four buttons a row, the last row kept at the left.
  void LayOutSection(const std::vector<int>& ids);
  void SetServerRecordButton(bool enabled, bool checked);
  void ToggleServerRecording(bool start);
  void ToggleRoomLock();
  void AskAndOperateRoom(const QString& question,
                         int32_t operation,
                         const char* failure);

  QWidget* content_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  QButtonGroup* buttons_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_MORE_FUNCTIONS_DIALOG_H_
