#include "meeting/conference/ui/brivantel/brivantel_main.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>

#include <memory>

#include "base/at_exit.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/jbase/process/crash_dump.h"
#include "core/jbase/process/process_helper.h"
#include "core/jbase/qt_supports/external_message_provider_qt.h"
#include "meeting/conference/ui/brivantel_wrapper/brivantel_observer.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_resources.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/conference_instance.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_window.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_diagnostics_openers.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_window.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_remote_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_rollcall_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_window_set.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_follower.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_av_test_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_signin_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_window.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_dialog.h"
#include "meeting/conference/ui/include/installation_secrets.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"

namespace {

// Dump flags: data segments, handles, unloaded modules, private memory,
// memory and thread information.
constexpr uint32_t kMiniDumpType = 0x1A25;

class ConferenceCallback : public brivantel::Observer {
 public:
  void OnConferenceDestroyed() override { QCoreApplication::exit(0); }
};

// The text goes to the log (standard error) too, for whoever started the
// program without a screen to look at.
void ShowError(const QString& text) {
  LOG(ERROR) << "brivantel_ " << text.toStdString();
  QMessageBox box(QMessageBox::Critical, QObject::tr("Error"), text,
                  QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::NoButton);
  box.exec();
}

}  // namespace

int RunBrivantel(int argc, char* argv[]) {
  base::AtExitManager at_exit;
  base::CommandLine::Init(argc, argv);
  // Log lines go to standard error; the program's own tagged log files are
  // written apart from them.
  base::SetMiniDumpType(kMiniDumpType);
  base::InstallCrashHandler();
  // The installation's secrets come before anything reads the parameter
  // file (its key) or starts a media stream (the stream ciphers' vector).
  // Without them a plain parameter file still works, but no stream is sent.
  conf::LoadInstallationSecrets(conf::DefaultInstallationFilePath());

  // Only this loop gets the Qt-driven pump.
  CHECK(base::MessageLoop::InitMessagePumpForUIFactory(
      &qt_supports::CreateMessagePumpForQt));
  auto loop = std::make_unique<base::MessageLoopForUI>();
  base::MessageLoop::ClearMessagePumpForUIFactory();
  CHECK(loop->Attach());

  QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
  QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
  QApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  int exit_code = -1;
  {
    QApplication application(argc, argv);
    const base::CommandLine* command_line =
        base::CommandLine::ForCurrentProcess();
    if (base::RunElevatedIfNeeded(command_line->GetProgram().value(),
                                  command_line->GetArgumentsString())) {
      // The conference, not the window count, decides when the process
      // ends.
      QApplication::setQuitOnLastWindowClosed(false);
      conf::InitConfResources();
      // The program's main frames, each with its panel of video cells.
      conf::InstallMainframeFactory();
      conf::InstallPanelVideoArea();
      // The participants side window, which opens the videos by itself.
      conf::InstallParticipantsWindowMaker();
      // The "My device" side window with the tree of the user's devices.
      conf::InstallDeviceWindowMaker();
      // The "More video setting" dialogs, closed as the conference ends.
      conf::InstallMoreVideoSettingCloser();
      // The text chat's side window.
      conf::InstallTextMessageWindowMaker();
      // The group discussion dialog and the progress of the switch between
      // the main venue and a group's room.
      conf::InstallGroupDiscussionMakers();
      // The "System setting" dialog of the main menu and the device menus.
      conf::InstallSettingDialogMaker();
      // The vote, sign-in and roll call dialogs, which the control center
      // opens.
      conf::InstallVoteDialogMaker();
      conf::InstallSignInDialogMaker();
      conf::InstallRollCallDialogMaker();
      // The module panel's media player.
      conf::InstallMediaPlayerWindowMaker();
      // The module panel's file share: the room's files and the own
      // transfers.
      conf::InstallFileShareWindowMaker();
      // The sharer's notes over the shared screen or window, and the
      // share's windows that the control center arranges.
      conf::InstallScreenShareNotepads();
      conf::InstallScreenShareWindows();
      // The room's subtitle strip, which the control center shows, and the
      // dialog that composes it.
      conf::InstallSubtitleWindowMaker();
      conf::InstallSubtitleSettingDialogMaker();
      // The module panel's whiteboard, once the whiteboard library started.
      conf::ConfWindowRegistry::Set<conf::ConfWindow::kWhiteboard>(
          &MakeWhiteboardWindow);
      // The audio and video test of the device menus, the waiting room and
      // the first entry into a room.
      conf::InstallAVTestDialogMaker();
      // The monitoring and server switching windows of the main menu and
      // the participants' operations.
      conf::InstallDiagnosticsWindowOpeners();
      // Another participant's settings, from the participants' menus.
      conf::InstallRemoteSettingDialogOpener();
      ConferenceCallback callback;
      switch (conf::StartConference(nullptr, &callback, nullptr)) {
        case conf::kConferenceStarted:
          exit_code = QApplication::exec();
          break;
        case conf::kConferenceBadParameters:
          ShowError(QObject::tr("Error param!"));
          break;
        case conf::kConferenceInitFailed:
          ShowError(QObject::tr("Init data error!"));
          break;
        default:
          break;
      }
    }
  }
  // Tasks posted during the teardown still run.
  base::RunLoop().RunUntilIdle();
  base::UninstallCrashHandler();
  loop.reset();
  return exit_code;
}
