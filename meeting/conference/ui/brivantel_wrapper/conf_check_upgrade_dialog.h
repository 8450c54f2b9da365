// Asks the cloud platform's upgrade service, before the login, whether a
// newer build of the product exists. The dialog stays hidden while the
// check runs and shows itself only when an answer arrives: the current and
// the offered version, whether the upgrade is compulsory, and the release
// notes; "Upgrade now" hands off to the upgrader, "Cancel" goes on without.
//
// The end of the check is reported with sig_CheckUpgrade (start_upgrade:
// the upgrader runs; need_upgrade: the service requires the upgrade before
// login), except after a cancel from outside. Closing deletes the dialog.
// UI thread only; the upgrade client reports on that thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CHECK_UPGRADE_DIALOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CHECK_UPGRADE_DIALOG_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "meeting/cp_upgrade/upgrade.h"
#include "widgets/custom_dialog.h"

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

namespace conf {

class ConfCheckUpgradeDialog : public CustomDialog,
                               public cp_upgrade::Upgrade::Observer {
  Q_OBJECT

 public:
  // Starts the upgrader for (product id, build version, download info);
  // true when it runs.
  using UpgradeLauncher = std::function<
      bool(const std::string&, const std::string&, const std::string&)>;
  struct Options {
    // How long the connection and the answer may take.
    int check_time_ms = 10000;
    // Without one every "Upgrade now" fails.
    UpgradeLauncher launch_upgrader;
  };

  ConfCheckUpgradeDialog(QWidget* parent, Options options);
  ~ConfCheckUpgradeDialog() override;

  // 0 while the check runs; -10690 without a product id (nothing else
  // happens then).
  int StartCheck();
  bool need_upgrade() const { return need_upgrade_; }

  // cp_upgrade::Upgrade::Observer.
  void OnConnected(int32_t result) override;
  void OnDisconnected(int32_t error) override;
  void OnUpgradeInfo(int32_t result,
                     uint64_t org_id,
                     const std::string& product_id,
                     uint32_t type_1,
                     uint32_t type_2,
                     const std::string& build_version,
                     const std::string& display_version,
                     const std::string& info_build_version,
                     const std::string& min_build_version,
                     const std::string& description,
                     const std::string& download_info,
                     uint64_t id_1,
                     uint64_t id_2) override;

 signals:
  void sig_CheckUpgrade(bool start_upgrade, bool need_upgrade);

 private slots:
  void slot_Upgrade();
  void slot_Cancel();
  void slot_CancelCheckUpgrade();

 protected:
  void SetupContent(QWidget* workspace) override;
  bool AllowEscapeClose() override;

 private:
  void SetUpgradeEnabled(bool busy);
  // Stops the timer, enables "save_btn" and reports no upgrade.
  void EndCheckWithoutUpgrade();

  const Options options_;
  QTimer* check_timer_ = nullptr;
  bool need_upgrade_ = false;
  std::unique_ptr<cp_upgrade::Upgrade> upgrade_;
  std::string target_build_version_;
  std::string download_info_;
  QLabel* latest_label_ = nullptr;
  QLabel* tip_label_ = nullptr;
  QTextEdit* description_edit_ = nullptr;
  QPushButton* save_button_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CHECK_UPGRADE_DIALOG_H_
