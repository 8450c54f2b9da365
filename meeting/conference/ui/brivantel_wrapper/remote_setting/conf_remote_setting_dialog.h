// "Remote setting": another participant's audio and video settings, read
// from that participant's client and changed there. The dialog asks the
// participant's client once for a snapshot of its settings and hands each
// snapshot that arrives for its account to its audio and video pages; the
// pages send the user's changes themselves. One dialog per participant
// account, modeless, deleted when closed; it closes when the participant
// leaves the room. Until the snapshot comes its pages are disabled under
// "waiting"; without an answer within kAnswerTimeoutMilliseconds the line
// says that the participant's client did not answer.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_REMOTE_SETTING_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_REMOTE_SETTING_DIALOG_H_

#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "widgets/custom_dialog.h"
#include "widgets/widget_manager.h"

class QCloseEvent;
class QLabel;
class QTimer;
class QListWidgetItem;

namespace conf {

class ConfAudioRemoteSettingPage;
class ConfVideoRemoteSettingPage;

class ConfRemoteSettingDialog : public CustomDialog,
                                public WidgetManager,
                                public ConfBusinessWrapper::Observer {
  Q_OBJECT

 public:
  enum PageIndex { kGeneralPage = 0, kAudioPage = 1, kVideoPage = 2 };
  static constexpr int kAnswerTimeoutMilliseconds = 10000;

  // The account's dialog: the open one unchanged, or a new one (not shown)
  // whose snapshot request has gone out. A request that cannot be sent
  // shows its error, and the dialog closes.
  static ConfRemoteSettingDialog* GetInstance(const std::string& account);
  // The open dialog of the account, or null.
  static ConfRemoteSettingDialog* Find(const std::string& account);

  ~ConfRemoteSettingDialog() override;

  const std::string& account() const { return account_; }
  ConfAudioRemoteSettingPage* audio_page() const { return audio_page_; }
  ConfVideoRemoteSettingPage* video_page() const { return video_page_; }

  // WidgetManager.
  void CloseWidget() override;

  // ConfBusinessWrapper::Observer.
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;
  void OnGetRemoteSettingRespond(const std::string& sender,
                                 const ConfRemoteSetting& setting) override;

 protected:
  void SetupContent(QWidget* workspace) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private slots:
  void slot_ItemClicked(QListWidgetItem* item);

 private:
  explicit ConfRemoteSettingDialog(const std::string& account);

  void SetTitleName(const QString& name);
  // Leaves the registry: from now on the account gets a new dialog.
  void Unregister();
  // Sends the snapshot request and starts the wait for its answer; its
  // send result.
  int RequestSnapshot();
  void OnAnswerTimeout();

  const std::string account_;
  QLabel* state_label_ = nullptr;
  QTimer* answer_timer_ = nullptr;
  ConfAudioRemoteSettingPage* audio_page_ = nullptr;
  ConfVideoRemoteSettingPage* video_page_ = nullptr;
};

// Registers in the window registry the opener of this dialog for the
// participants' menus; false takes it away again
// (conf_remote_setting_factory.cc).
void InstallRemoteSettingDialogOpener(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_REMOTE_SETTING_CONF_REMOTE_SETTING_DIALOG_H_
