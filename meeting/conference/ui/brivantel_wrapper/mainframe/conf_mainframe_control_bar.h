// ConfMainframeControlBar: the button strip along the primary frame's
// bottom edge: the main menu (left); apply for speech with the audio
// device menu, the keynote role, share the own video with the video
// device menu, the data-module views, screen share and recording (centre);
// exit (right). Every action goes to the control center; the buttons
// follow the answers through the business and record observer interfaces
// and the control center's signals, and the server's answers are
// prompted. When the bar is too narrow for every caption, the captioned
// buttons fold to their pictures (their tool tips still name them) until
// it is wide enough again. Only the bar of frame index 0 observes; the frame
// makes it with index 0. Views of data modules without windows are not made;
// the screen-share and record buttons are shown disabled until their windows
// come. The record and live requests run in
// conf_mainframe_control_bar_record.cc. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_CONTROL_BAR_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_CONTROL_BAR_H_

#include <cstdint>
#include <string>

#include <QPointer>

#include "meeting/conference/common/engine/record_observer.h"
#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_bar_slider.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

class QButtonGroup;

namespace conf {

class RecordingSession;

class ConfMainframeControlBar : public BaseWidget,
                                public ConfBusinessWrapper::Observer,
                                public RecordObserver {
 public:
  // Button ids; 6 to 9 are in the exclusive group of views.
  enum Button {
    kMainMenu = 0,
    kApplySpeak = 1,
    kAudioDevice = 2,
    kApplyKeynote = 3,
    kShareVideo = 4,
    kVideoDevice = 5,
    kVideoScreen = 6,
    kWhiteboard = 7,
    kMediaPlayer = 8,
    kFileShare = 9,
    kScreenShare = 10,
    kRecord = 11,
    kExit = 12,
  };

  // The primary bar's record button follows `recording`, which may be null
  // outside a conference and outlives the bar.
  ConfMainframeControlBar(int frame_index,
                          RecordingSession* recording,
                          QWidget* parent);
  ConfMainframeControlBar(const ConfMainframeControlBar&) = delete;
  ConfMainframeControlBar& operator=(const ConfMainframeControlBar&) = delete;
  ~ConfMainframeControlBar() override;

  QButtonGroup* action_buttons() const { return action_buttons_; }
  QButtonGroup* module_buttons() const { return module_buttons_; }

  // The slides of the full-screen auto-hide: in to the parent's bottom
  // edge, out below it and then hidden.
  void ShowAnimation();
  void HideAnimation();
  void StopAnimations();

  void UpdateButtons();
  void UpdateApplySpeakButton(bool on);
  // The speak button shows the own microphone muted (its dynamic property
  // "microphone_muted", which the style sheets give the crossed icon).
  void UpdateMicrophoneMute(bool muted);
  void UpdateApplyKeynoteButton(bool on);
  void UpdateShareVideoButton(bool on);
  void UpdateRecordButton(bool on);

  void OnButtonClicked(int id);
  void OnModuleButtonClicked(int id);

  // ConfBusinessWrapper::Observer.
  void OnEnterConference(int32_t result) override;
  void OnApplyKeynoteSpeakerResult(int32_t result,
                                   const std::string& account,
                                   uint32_t old_flags,
                                   uint32_t new_flags,
                                   bool apply) override;
  void OnKeynoteSpeakerChanged(const std::string& account,
                               uint32_t old_flags,
                               uint32_t new_flags,
                               bool on) override;
  void OnApplySpeakResult(int32_t result,
                          const std::string& account,
                          uint32_t old_flags,
                          uint32_t new_flags,
                          bool apply) override;
  void OnSpeakStateChanged(const std::string& account,
                           uint32_t old_flags,
                           uint32_t new_flags,
                           bool on) override;
  void OnDataOperationChanged(const std::string& account,
                              uint32_t old_flags,
                              uint32_t new_flags,
                              bool on) override;
  void OnApplySyncHostResult(int32_t result,
                             const std::string& account,
                             uint32_t old_flags,
                             uint32_t new_flags,
                             bool apply) override;
  void OnSyncHostChanged(const std::string& account,
                         uint32_t old_flags,
                         uint32_t new_flags,
                         bool on) override;
  void OnShareVideoChanged(const std::string& account, bool shared) override;
  void OnRequestScreenShareResult(int32_t result) override;
  void OnStopScreenShareResult(int32_t result) override;
  void OnAuthorizeScreenShareResult(int32_t result,
                                    const std::string& account,
                                    bool grant) override;
  void OnScreenShareAuthorityChanged(const std::string& operator_account,
                                     const std::string& own_account,
                                     bool on) override;
  // Another participant's share is watched in its own window.
  void OnScreenShareStarted(const std::string& account) override;
  void OnScreenShareStopped(const std::string& account) override;

  // A failure the record module reports of an output: a toast naming the
  // output and the error kind, the output stopped, and the recording (or
  // the live state) switched off when nothing else of it runs.
  void PromptScreenRecordFailed(const RecordOutputResult& result);
  void PromptMixRecordFailed(const RecordOutputResult& result);
  void PromptScreenLiveFailed(const RecordOutputResult& result);
  void PromptMixLiveFailed(const RecordOutputResult& result);

  // RecordObserver: an output's file or stream that failed to open or
  // was closed by a failure is reported; a recording's file closed for
  // good offers its folder.
  void OnScreenRecordOpened(const RecordOutputResult& result) override;
  void OnScreenRecordClosed(const RecordOutputResult& result) override;
  void OnMixRecordOpened(const RecordOutputResult& result) override;
  void OnMixRecordClosed(const RecordOutputResult& result) override;
  void OnScreenLiveOpened(const RecordOutputResult& result) override;
  void OnScreenLiveClosed(const RecordOutputResult& result) override;
  void OnMixLiveOpened(const RecordOutputResult& result) override;
  void OnMixLiveClosed(const RecordOutputResult& result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void InitUI();
  // Folds the captions when the bar's width cannot hold them all, and
  // unfolds them when it can.
  void UpdateCaptionFolding();
  void OnChangeLayout(int frame_index, PvConferenceLayout layout);
  void OnCurrentModule(int frame_index, PvConferenceDataModule module);
  void CheckModuleButton(int module);
  void OnScreenShare();
  // Runs the source selection dialog modally (after the data-operation
  // check).
  void OpenScreenShare();
  void StopOwnScreenShare();
  // The own share's windows back, unless the control center ended it.
  void EndOwnScreenShareWindows();
  // The record request: the room's checks, the setting dialog, the
  // choice of participants and the start; the button follows.
  void OnConfRecord(bool start);
  // True when the recording started.
  bool RunRecordRequest();
  // The live request, the same way; nothing shows its state here.
  void OnConfLive(bool start);
  void SetButtonState(int id, bool on, const char* const texts[4]);
  bool IsPrimary() const { return frame_index_ == 0; }

  const int frame_index_;
  // Null outside a conference, and once the session has gone.
  const QPointer<RecordingSession> recording_;
  QButtonGroup* action_buttons_ = nullptr;
  QButtonGroup* module_buttons_ = nullptr;
  ConfBarSlider slider_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAINFRAME_CONTROL_BAR_H_
