// The conference's windows, dialogs, menus and pop-ups in each theme and
// language, on the private X server's screen of 1280 x 800 or 1920 x 1080, with
// the program's engine in a loopback room with two companions: each one opened
// as the program opens it (the module and device windows docked in the frame,
// Qt's font and file dialogs from the buttons that open them), checked
// (look_checks.h) and pictured for the gallery. One case per theme, language
// and screen size, a program run of its own.
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QWindow>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_path.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_emoji_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/text_message_setting_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_check_upgrade_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_login_progress_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_functions_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_waiting_room_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_widget_defaults.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_audio_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_video_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_window.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_external_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_local_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_video_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_change_video_device_name_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_change_video_name_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_network_streaming_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_virtual_file_camera_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_web_camera_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_monitor_window.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_switch_server_window.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_upload_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_window.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_account_item_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_account_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_item_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_setting_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_join_group_progress_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_control_bar_button.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_layout_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_leave_wait_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_main_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/mainframe_test_env.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_open_url_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_more_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_room_authority_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_remote_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_rollcall_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_select_controller_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_control_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_more_button.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_option_button.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_av_test_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_mix_video_source_setting_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_screen_video_source_setting_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_select_record_user_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_signin_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/subtitle/conf_subtitle_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_container_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_detail_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/look/look_catalogue.h"
#include "tests/look/look_checks.h"
#include "tests/look/look_run.h"
#include "widgets/custom_dialog.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/tests/support/file_dialog_choice.h"
#include "widgets/toast_widget.h"

namespace look {
namespace {

using conf::ConfDataCenter;
using conf::ConfDockableKind;

// Keeps the event loop running while it asks, so the windows under test go on painting, sliding
// and closing. The result is whether the condition came true; a caller that ignores it goes on
// with whatever state there is after ten seconds.
bool WaitFor(const std::function<bool()>& done) {
  return conf::PumpUntil(
      [&] {
        // A plain event pump can leave deleteLater objects waiting for an outer loop. Flushing
        // them before each question means a QPointer inside the condition reads null as soon as
        // its window has asked to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done();
      },
      base::TimeDelta::FromSeconds(10));
}

// The visible top-level window of that class (or, for the kit's pop-ups
// that are no QObject classes of their own, of that object name).
QWidget* TopLevelOf(const char* name) {
  // The list holds hidden windows as well, hence the visibility test. inherits() compares Qt's
  // full class name, so a class of a namespace has to be asked for with it, as in
  // "conf::ConfSettingDialog", and a derived class matches too.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if ((top->inherits(name) || top->objectName() == QLatin1String(name)) &&
        top->isVisible())
      return top;
  }
  // Null means not there yet as well as not there at all, so a caller whose window comes up late
  // asks again from within WaitFor.
  return nullptr;
}

// The visible top-level window that shows a Qt dialog of that class: the
// program's frame around it, or the dialog itself.
template <typename Dialog>
QWidget* WindowShowing() {
  // window() climbs from the dialog to the top-level widget that holds it: a dialog embedded in
  // the program's frame yields that frame, one that stands alone yields itself. The checks then
  // cover the frame's title bar and buttons too.
  Dialog* dialog = widgets_testing::VisibleQtDialog<Dialog>();
  return dialog ? dialog->window() : nullptr;
}

// A window made over the frame, as the frame's buttons make it; a dialog
// shown, a menu left for its pop-up.
template <typename Window>
QWidget* Made(QWidget* frame) {
  // The window becomes a child of the frame but stays hidden. The case's loop pops it up if it is
  // a menu and shows it otherwise, then deletes it, so the frame never has to clean it up.
  return new Window(frame);
}

// For classes whose constructor takes the parent alone. Anything that needs an account, a device
// or a singleton's instance has a lambda of its own in the table of openings.
template <typename Window>
QWidget* Shown(QWidget* frame) {
  QWidget* window = Made<Window>(frame);
  window->show();
  return window;
}

// An external device's dialog for a new device (entry -1).
template <typename Dialog>
QWidget* NewDevice(QWidget* frame) {
  // Returned hidden like a window of Made; the loop shows it before the checks.
  return new Dialog(-1, frame);
}

// Menus whose checkable entries are the system's devices.
const std::set<std::string> kDeviceMenus = {"ConfAudioDeviceMenu",
                                            "ConfVideoDeviceMenu"};

// Windows that are only a picture or a text: no button of their own.
const std::set<std::string> kWithoutButtons = {
    "ToastWidget", "ConfJoinGroupProgressDialog", "ConfMonitorWindow",
    "ConfGroupSelectDialog"};

// Windows that must wear the program's own dialog frame, as their sibling
// dialogs do, though they are no dialog a user answers.
const std::set<std::string> kOwnFramed = {"ConfPopupVideoContainerWindow",
                                          "ConfPopupVideoWindow",
                                          "ConfMonitorWindow",
                                          "ConfSwitchServerWindow",
                                          "CustomFontDialog",
                                          "CustomFileDialog",
                                          "CustomColorDialog"};

// A window the case opens: made (and shown, unless a menu, which pops up
// over the frame) by `open`; closed and deleted after its checks.
struct Opening {
  // Serves as more than a label: it is the key into the sets above, the gallery's name for the
  // picture and the entry compared with the catalogue at the end, so it must be spelled as the
  // catalogue spells it.
  const char* class_name;
  std::function<QWidget*(QWidget* frame)> open;
};

// Holds no state; the parameter carries the theme, the language and the screen size of one case.
class ConferenceLook : public testing::TestWithParam<Look> {};

// Starts a room, makes the frame and its module windows, then looks at them in turn: the frame
// itself, side windows popped out, modules docked, each entry of the table of openings, and last
// Qt's modal dialogs. The names seen gather in `opened`, which must equal the catalogue's
// conference entries. An ASSERT is kept for what the later steps stand on; a single window that
// fails is an EXPECT, so the others are still looked at.
TEST_P(ConferenceLook, EveryWindowReads) {
  const Look look = GetParam();
  // Asked before the room is started, so a skipped case does no work and leaves nothing to take
  // down.
  if (!ScreenFits(look))
    GTEST_SKIP()
        << "a case of the other screen size runs as a process of its own";
  ASSERT_TRUE(DisplayReady()) << "openbox did not start";
  Options options = OptionsFor(look);
  // A control bar button folded for want of room shows its picture only.
  options.shows_caption = [](const QAbstractButton* button) {
    // The cast gives null for a button of any other class, which then counts as showing its
    // caption. For a folded bar button the answer is false: CheckButtons then wants a tool tip and
    // a picture with at least 12 pixels off its ground, and measures no caption.
    const auto* bar = qobject_cast<const conf::ConfControlBarButton*>(button);
    return !bar || !bar->folded();
  };
  // Two companions join the chair, which makes the accounts chair, bob and carl that the openers
  // name. Several openers capture the room by reference, so it has to outlive the table of
  // openings.
  conf::VideoAreaRoom room(2);
  room.set_look(look.theme, look.language, base::FilePath(BRV_RESOURCES_DIR));
  std::string error;
  ASSERT_TRUE(room.Start(&error)) << error;
  ConfDataCenter* center = room.center();
  conf::ConfControlCenter* control = center->control_center();
  // Needs the theme of the centre, so it can only come after the room has started, and it comes
  // before the first window is made.
  conf::SetWidgetKitDefaults(center->theme());
  // The makers are switched on before the Create calls that follow and switched off again once
  // those windows are gone. A maker added here needs its counterpart with false at the end of the
  // case.
  conf::InstallMainframeFactory(true);
  conf::InstallPanelVideoArea(true);
  conf::InstallParticipantsWindowMaker(true);
  conf::InstallVoteDialogMaker(true);
  conf::InstallSettingDialogMaker(true);
  conf::InstallAVTestDialogMaker(true);
  conf::InstallDeviceWindowMaker(true);
  conf::InstallTextMessageWindowMaker(true);
  conf::InstallMediaPlayerWindowMaker(true);
  conf::InstallFileShareWindowMaker(true);
  // The side and module windows before the frame, as the program makes
  // them; the whiteboard's page is a stand-in (its own suite looks at it).
  ASSERT_TRUE(center->CreateParticipantsWindow());
  // The room's attendees as the entry's snapshot brings them to the window
  // the program made before it entered.
  {
    std::vector<conf::QConfAttendee> attendees;
    for (const char* account : {"chair", "bob", "carl"}) {
      // An account the centre does not know gives an empty optional and is left out; the count
      // below then stops the case instead of an empty value being read.
      if (std::optional<conf::QConfAttendee> attendee =
              center->FindAttendee(account))
        attendees.push_back(*attendee);
    }
    ASSERT_EQ(attendees.size(), 3u);
    // The instance is used without a null check, which rests on the assertion that
    // CreateParticipantsWindow succeeded.
    conf::ConfParticipantsWindow::GetInstance(false)->OnAttendeesAdded(
        attendees);
  }
  // Asserted one by one because the docked windows and the file dialog's opener below fetch these
  // windows from the centre and call into them.
  ASSERT_TRUE(center->CreateDeviceWindow());
  ASSERT_TRUE(center->CreateMediaPlayerWindow());
  ASSERT_TRUE(center->CreateFileShareWindow());
  ASSERT_TRUE(center->CreateTextMessageWindow());
  // Owned by the case and not by the centre: it is taken out of the centre and deleted at the end.
  // Should something else delete it first, the QPointer is null and that delete does nothing.
  QPointer<conf::TestDockableWindow> whiteboard = new conf::TestDockableWindow;
  center->SetDockableWindow(ConfDockableKind::kWhiteboard, whiteboard.data());
  // The cast is unchecked and relies on the factory installed above making the frame. A null
  // result passes through the cast unchanged, so the assertion after it still catches a failure.
  auto* frame = static_cast<conf::ConfMainframe*>(center->CreateMainframe(0));
  ASSERT_NE(frame, nullptr);

  // Run in this order, one window at a time. An opener returns its window, shown or still hidden,
  // or null if it could not be opened, which the loop reports under the class name. The captured
  // pointers and the room live until the end of the case.
  const std::vector<Opening> kOpenings = {
      {"ConfLayoutDialog",
       [](QWidget* frame) -> QWidget* {
         conf::ConfLayoutDialog* layouts =
             conf::ConfLayoutDialog::GetInstance(frame, true);
         layouts->show();
         layouts->activateWindow();
         // The wait pumps events, and a dialog that closes itself may be deleted in the middle of
         // it. Returning the QPointer's value then gives null, reported as not opened, where the
         // plain pointer would dangle.
         QPointer<conf::ConfLayoutDialog> watch = layouts;
         // It closes when it loses the activation.
         WaitFor([&] { return watch && watch->isActiveWindow(); });
         return watch.data();
       }},
      {"ConfMoreFunctionsDialog",
       [](QWidget* frame) -> QWidget* {
         auto* more = new conf::ConfMoreFunctionsDialog(frame);
         more->show();
         more->activateWindow();
         QPointer<QWidget> watch = more;
         // The result is not looked at: a dialog that is there but never became active is still
         // returned, and CheckWindow judges it.
         WaitFor([&] { return watch && watch->isActiveWindow(); });
         return watch.data();
       }},
      {"ConfVoteDialog",
       [control](QWidget*) -> QWidget* {
         control->ShowVoteDialog();
         // The button is pressed before the checks, so they see the dialog with its form open.
         // Without a dialog both steps fall away and null is returned.
         conf::ConfVoteDialog* vote = conf::ConfVoteDialog::instance();
         if (QPushButton* form =
                 vote ? vote->button(conf::ConfVoteDialog::kNewButton)
                      : nullptr)
           form->click();
         return vote;
       }},
      {"ConfSettingDialog",
       [control](QWidget*) -> QWidget* {
         control->ShowSettingDialog(conf::ConfSettingDialog::kGeneral);
         // The centre's call hands back no window, so it is found by its class name, with the
         // namespace that Qt's class name carries.
         return TopLevelOf("conf::ConfSettingDialog");
       }},
      {"ConfMainMenu", Made<conf::ConfMainMenu>},
      {"ConfAudioDeviceMenu", Made<conf::ConfAudioDeviceMenu>},
      {"ConfVideoDeviceMenu", Made<conf::ConfVideoDeviceMenu>},
      {"ConfPopupVideoWindow",
       [&room](QWidget* frame) -> QWidget* {
         conf::ConfVideoContainerPanel* panel = nullptr;
         for (QWidget* child : frame->findChildren<QWidget*>()) {
           // dynamic_cast asks for the C++ type, so the search does not depend on the panel having
           // Qt class information. The loop runs to its end, so the last panel found would be the
           // one used.
           if (auto* found =
                   dynamic_cast<conf::ConfVideoContainerPanel*>(child))
             panel = found;
         }
         if (!panel)
           return nullptr;
         // Looked up once and used for both the popping out and the search after it, so the two
         // name the same picture by account and camera.
         const uint32_t camera = room.CameraOf("bob");
         panel->PopupVideo("bob", camera, false);
         return panel->FindPopupVideoWindow("bob", camera);
       }},
      {"ConfLoginProgressDialog",
       [center](QWidget*) -> QWidget* {
         // These are the centre's own parameters, not a copy, and they are not put back: every
         // opening after this one runs with the values set here.
         conf::StartupParameters* parameters = center->parameters();
         parameters->room_password.clear();
         parameters->check_nickname = true;
         parameters->upgrade_server.clear();
         auto* login = new conf::ConfLoginProgressDialog();
         login->show();
         QPointer<QWidget> watch = login;
         // The dialog first goes through its progress, so it is handed over only when the button
         // named save_btn shows. If the dialog goes away meanwhile, the button counts as missing,
         // the wait runs out and null is returned.
         WaitFor([&] {
           auto* enter =
               watch ? watch->findChild<QPushButton*>("save_btn") : nullptr;
           return enter && enter->isVisible();
         });
         return watch.data();
       }},
      {"ConfWaitingRoomDialog",
       [](QWidget*) -> QWidget* {
         auto* waiting = new conf::ConfWaitingRoomDialog();
         waiting->show();
         return waiting;
       }},
      {"MessagePromptWidget",
       [](QWidget*) -> QWidget* {
         MessagePromptWidget::Prompt(
             QObject::tr("Prompt"),
             QObject::tr("The current meeting has ended."), 0, QString(),
             QString(), nullptr);
         // Prompt() gives no window back, so each round of the wait searches anew. Taken while
         // still sliding in, its frame would reach past the available area and CheckWindow would
         // fail it for that.
         QWidget* prompt = nullptr;
         // Once it has slid up into its place.
         WaitFor([&] {
           prompt = TopLevelOf("MessagePromptWidget");
           return prompt && prompt->screen()->availableGeometry().contains(
                                prompt->frameGeometry());
         });
         return prompt;
       }},
      {"MessageBoxWidget",
       [](QWidget* frame) -> QWidget* {
         auto* box = new MessageBoxWidget(MessageBoxWidget::kQuestion, frame);
         box->SetText(
             QObject::tr("Are you sure you want to exit the conference room?"));
         box->Show(false, false);
         return box;
       }},
      {"ToastWidget",
       [](QWidget* frame) -> QWidget* {
         auto* toast = new ToastWidget(frame);
         toast->SetMessage(QObject::tr("The current meeting has ended."));
         // Has to outlast the fade-in wait below and CheckWindow's own settling time of 200 ms, or
         // the toast would vanish before the screen is grabbed.
         toast->SetDuration(20000);
         toast->ShowAt(frame->geometry());
         // A half-faded text blends into what is behind it and could fall below the 4.5 contrast,
         // so the picture waits for the fade to finish, with 200 ms to spare.
         QTest::qWait(ToastWidget::kFadeInMs + 200);
         return toast;
       }},
      {"CustomInputDialog",
       [](QWidget* frame) -> QWidget* {
         // As the local device menu asks for a stereo mixer's name.
         auto* input =
             new CustomInputDialog(QObject::tr("Stereo mixer"), false, frame);
         input->SetTitle(QObject::tr("Add stereo mixer"));
         input->SetInputLabel(QObject::tr("You can rename the device."));
         input->SetButtonTexts(QObject::tr("Add"), QObject::tr("Cancel"));
         input->show();
         return input;
       }},
      {"ConfLeaveWaitDialog", Shown<conf::ConfLeaveWaitDialog>},
      {"ConfRoomAuthorityDialog", Shown<conf::ConfRoomAuthorityDialog>},
      {"ConfSubtitleSettingDialog", Shown<conf::ConfSubtitleSettingDialog>},
      {"ConfScreenShareSelectDialog", Shown<conf::ConfScreenShareSelectDialog>},
      {"ConfJoinGroupProgressDialog", Shown<conf::ConfJoinGroupProgressDialog>},
      {"ConfMediaPlayerOpenUrlDialog",
       Shown<conf::ConfMediaPlayerOpenUrlDialog>},
      {"ConfSigninDialog", Shown<conf::ConfSigninDialog>},
      {"ConfRollcallDialog", Shown<conf::ConfRollcallDialog>},
      {"ConfGroupDiscussionDialog",
       [](QWidget* frame) -> QWidget* {
         auto* dialog = conf::ConfGroupDiscussionDialog::GetInstance(frame);
         dialog->show();
         return dialog;
       }},
      {"ConfVideoRoundTourSettingDialog",
       [](QWidget*) -> QWidget* {
         auto* dialog = new conf::ConfVideoRoundTourSettingDialog();
         dialog->show();
         return dialog;
       }},
      {"ConfSpeakSeatsSelectDialog",
       [](QWidget*) -> QWidget* {
         auto* dialog = conf::ConfSpeakSeatsSelectDialog::GetInstance(true);
         dialog->show();
         return dialog;
       }},
      {"ConfEmojiMenu", Made<conf::ConfEmojiMenu>},
      {"TextMessageSettingMenu", Made<conf::TextMessageSettingMenu>},
      {"ConfSpeakSeatsMenu", Made<conf::ConfSpeakSeatsMenu>},
      {"ConfGroupSettingMenu", Made<conf::ConfGroupSettingMenu>},
      {"SSControlMenu", Made<conf::SSControlMenu>},
      {"ConfParticipantsMoreSettingDialog",
       [](QWidget*) -> QWidget* {
         return new conf::ConfParticipantsMoreSettingDialog("bob");
       }},
      {"ConfAccountItemMenu",
       [](QWidget* frame) -> QWidget* {
         return new conf::ConfAccountItemMenu("bob", frame);
       }},
      {"SSMoreButton",
       [](QWidget* frame) -> QWidget* {
         return new conf::SSMoreButton("bob", frame);
       }},
      {"SSOptionButton",
       [](QWidget* frame) -> QWidget* {
         return new conf::SSOptionButton("bob", frame);
       }},
      {"ConfMixVideoSourceSettingWidget",
       Made<conf::ConfMixVideoSourceSettingWidget>},
      {"ConfScreenVideoSourceSettingWidget",
       Made<conf::ConfScreenVideoSourceSettingWidget>},
      {"ConfLocalDeviceMenu", Made<conf::ConfLocalDeviceMenu>},
      {"ConfRecordSettingDialog", Shown<conf::ConfRecordSettingDialog>},
      {"ConfLiveSettingDialog", Shown<conf::ConfLiveSettingDialog>},
      {"ConfMonitorWindow",
       [](QWidget*) -> QWidget* {
         return conf::ConfMonitorWindow::GetInstance("bob");
       }},
      {"ConfRemoteSettingDialog",
       [](QWidget*) -> QWidget* {
         return conf::ConfRemoteSettingDialog::GetInstance("bob");
       }},
      {"ConfSwitchServerWindow",
       [](QWidget*) -> QWidget* {
         return conf::ConfSwitchServerWindow::GetInstance();
       }},
      {"ConfOpenFolderTipDialog",
       [](QWidget*) -> QWidget* {
         return conf::ConfOpenFolderTipDialog::GetInstance(
             conf::ConfOpenFolderTipDialog::kMeetingRecording);
       }},
      {"ConfMediaPlayerPlaylistWidget",
       [](QWidget*) -> QWidget* {
         return conf::ConfMediaPlayerPlaylistWidget::GetInstance();
       }},
      {"ConfExternalDeviceMenu", Made<conf::ConfExternalDeviceMenu>},
      {"ConfAVTestDialog",
       [control](QWidget*) -> QWidget* {
         control->ShowAVTestDialog(0);
         return conf::VisibleTopLevel<conf::ConfAVTestDialog>();
       }},
      {"ConfCheckUpgradeDialog",
       [](QWidget* frame) -> QWidget* {
         // As the login shows it while it asks the cloud platform.
         return new conf::ConfCheckUpgradeDialog(
             frame, conf::ConfCheckUpgradeDialog::Options());
       }},
      // The device window's rows and what their menus open.
      {"ConfDeviceTreeVideoMenu",
       [&room](QWidget* frame) -> QWidget* {
         conf::ConfDeviceWindow* devices =
             conf::ConfDeviceWindow::GetInstance(false);
         // The row is found by the chair's camera id. Without the device window or the row the
         // opener gives null, as the menu is made for a row and has nothing to stand on without
         // one.
         QTreeWidgetItem* row =
             devices
                 ? devices->tree()->FindVideoDeviceRow(room.CameraOf("chair"))
                 : nullptr;
         return row ? new conf::ConfDeviceTreeVideoMenu(row, frame) : nullptr;
       }},
      {"ConfDeviceTreeAudioMenu",
       [](QWidget* frame) -> QWidget* {
         conf::ConfDeviceWindow* devices =
             conf::ConfDeviceWindow::GetInstance(false);
         QTreeWidgetItem* outputs =
             devices
                 ? devices->tree()->FindCategoryItem(
                       conf::kLocalDeviceItem, conf::kAudioOutputCategoryItem)
                 : nullptr;
         // The menu is for a single output device, so the category must have at least one; its
         // first child is taken. On a machine that lists no output the case fails here with "did
         // not open".
         return outputs && outputs->childCount() > 0
                    ? new conf::ConfDeviceTreeAudioMenu(outputs->child(0),
                                                        frame)
                    : nullptr;
       }},
      {"ConfVideoSettingDialog",
       [&room](QWidget* frame) -> QWidget* {
         return new conf::ConfVideoSettingDialog(
             vv::DeviceIdentity{room.CameraOf("chair")}, frame);
       }},
      {"ConfChangeVideoDeviceNameDialog",
       [&room](QWidget* frame) -> QWidget* {
         auto* dialog = new conf::ConfChangeVideoDeviceNameDialog(
             vv::DeviceIdentity{room.CameraOf("chair")}, false, frame);
         dialog->SetDefaultName(QStringLiteral("Pattern camera"));
         return dialog;
       }},
      {"ConfChangeVideoNameDialog",
       [&room](QWidget* frame) -> QWidget* {
         auto* dialog = new conf::ConfChangeVideoNameDialog(
             vv::DeviceIdentity{room.CameraOf("chair")}, false, frame);
         dialog->SetDefaultName(QStringLiteral("chair"));
         return dialog;
       }},
      // A new external device, as the external device menu adds one.
      {"ConfModifyWebCameraDialog", NewDevice<conf::ConfModifyWebCameraDialog>},
      {"ConfModifyNetworkStreamingDialog",
       NewDevice<conf::ConfModifyNetworkStreamingDialog>},
      {"ConfModifyVirtualFileCameraDialog",
       NewDevice<conf::ConfModifyVirtualFileCameraDialog>},
      {"ConfMoreVideoSettingDialog",
       [&room](QWidget* frame) -> QWidget* {
         return new conf::ConfMoreVideoSettingDialog(
             0, "chair", vv::DeviceIdentity{room.CameraOf("chair")},
             vv::kVideoRotation_0, vv::kMirrorNone, frame);
       }},
      {"ConfPopupVideoContainerWindow",
       [control](QWidget*) -> QWidget* {
         control->PopupVideoContainer(0, true);
         // The popping out may take some turns of the event loop. Whatever instance there is
         // afterwards is returned: null is reported as not opened, a window still hidden is shown
         // by the loop.
         WaitFor([] {
           auto* popped =
               conf::ConfPopupVideoContainerWindow::GetInstance(false);
           return popped && popped->isVisible();
         });
         return conf::ConfPopupVideoContainerWindow::GetInstance(false);
       }},
      {"ConfScreenShareSelectControllerDialog",
       [](QWidget*) -> QWidget* {
         // As the share's control menu asks whom to give the control.
         return new conf::ConfScreenShareSelectControllerDialog();
       }},
      {"ConfSelectRecordUserDialog",
       [](QWidget* frame) -> QWidget* {
         // As the mixed recording asks whose pictures it mixes.
         return new conf::ConfSelectRecordUserDialog(true, false, false, frame);
       }},
      {"ConfFileShareUploadSettingDialog",
       [](QWidget* frame) -> QWidget* {
         conf::FileStore record;
         record.set_filename("notes.txt");
         record.set_file_size(4096);
         record.set_sharer("chair");
         return new conf::ConfFileShareUploadSettingDialog(
             conf::QFileStore(record), frame);
       }},
      // A discussion group's menu and the pickers its list page opens.
      {"ConfGroupItemMenu",
       [](QWidget* frame) -> QWidget* {
         return new conf::ConfGroupItemMenu(false, 1, frame);
       }},
      {"ConfGroupAccountSelectDialog",
       [](QWidget* frame) -> QWidget* {
         auto* dialog = new conf::ConfGroupAccountSelectDialog(1, frame);
         // Fixed before the rows go in, so the list is checked at a known 300 by 420, the same
         // size the group picker below gets.
         dialog->setFixedSize(300, 420);
         std::vector<conf::QConfGroupAttendeeInfo> accounts;
         for (const char* account : {"bob", "carl"}) {
           conf::ConfGroup_AttendeeInfo info;
           info.set_account(account);
           info.set_name(account);
           accounts.emplace_back(info);
         }
         dialog->AddAccounts(accounts);
         return dialog;
       }},
      {"ConfGroupSelectDialog",
       [](QWidget* frame) -> QWidget* {
         auto* dialog = new conf::ConfGroupSelectDialog("bob", frame);
         dialog->setFixedSize(300, 420);
         // Groups named by digits hold no letters, so the Chinese run finds no English word in the
         // rows.
         dialog->AddGroupItem(1, QStringLiteral("1"), 1);
         dialog->AddGroupItem(2, QStringLiteral("2"), 0);
         return dialog;
       }},
      {"ConfVoteOptionDetailDialog",
       [center](QWidget* frame) -> QWidget* {
         // A finished vote's option, below the vote dialog's height.
         conf::ConfVote vote;
         vote.set_vote_id(1);
         vote.set_state(3);
         vote.set_creator("chair");
         // Topic and options are times of day for the same reason as the digits above: without
         // letters they pass the English check in both languages.
         vote.set_topic("9:00?");
         vote.add_option_list("9:00");
         vote.add_option_list("10:00");
         for (const char* account : {"bob", "carl"}) {
           // Both ballots hold choice 1, so the option has two voters to list. Their time works
           // out as 13384224000 s less the 11644473600 s between 1601 and 1970, which is Unix time
           // 1739750400, midnight UTC. The product with 1000000 is about 1.3e16 and needs the 64
           // bits of the ull suffix.
           conf::ConfVote::Result* ballot = vote.add_result_list();
           ballot->add_choice_list(1);
           ballot->set_account(account);
           ballot->set_name(account);
           // Microseconds since 1601: 17 February 2025.
           ballot->set_vote_time(13384224000ull * 1000000ull);
         }
         // Must be in the records before the dialog is made: the dialog is handed numbers only,
         // not the vote.
         center->vote_group_records().AddOrUpdateVote(conf::QConfVote(vote));
         // The parent page is never shown and is not what the opener returns, so the loop deletes
         // the dialog alone and the page goes with the frame.
         auto* vote_page = new QWidget(frame);
         vote_page->setFixedSize(560, 520);
         return new conf::ConfVoteOptionDetailDialog(1, 1, vote_page);
       }},
  };

  // These three are looked at before the loops that add names: the frame first, then the
  // participants and chat windows popped out. Any other window must be added when it is really
  // seen.
  std::set<std::string> opened = {"ConfMainframe", "ConfParticipantsWindow",
                                  "ConfTextMessageWindow"};
  QScreen* const screen = QGuiApplication::primaryScreen();
  const std::string size = SizeName(screen).toStdString();
  {
    // The frame gets all the room this screen has, so which bar buttons fold depends on the screen
    // size of the case.
    frame->setGeometry(screen->availableGeometry());
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame, 10000)) << size;
    SaveForGallery(look, screen, "mainframe",
                   CheckWindow(frame, "main frame at " + size, options));
    // The side windows popped out of the function panel, and docked again.
    const struct {
      ConfDockableKind kind;
      const char* what;
      // True takes the window out of the frame, false docks it again.
      std::function<void(bool)> pop;
    } kPopped[] = {
        {ConfDockableKind::kParticipants, "participants",
         [&](bool out) { control->PopupParticipants(0, out); }},
        {ConfDockableKind::kTextMessage, "chat",
         [&](bool out) { control->PopupTextMessage(0, out); }},
    };
    for (const auto& panel : kPopped) {
      conf::ConfDockableWindow* dockable =
          center->GetDockableWindow(panel.kind);
      ASSERT_NE(dockable, nullptr) << panel.what;
      panel.pop(true);
      // This window() belongs to the dockable and gives the module's own widget, not the top-level
      // window around it. The same widget is used in and out of the frame; only its isWindow()
      // changes, which is what the waits watch.
      QWidget* window = dockable->window();
      ASSERT_TRUE(WaitFor([&] { return window->isWindow(); })) << panel.what;
      SaveForGallery(
          look, screen, panel.what,
          CheckWindow(window, std::string(panel.what) + " at " + size,
                      options));
      // Docked again before the next panel is popped out, so each one is looked at alone and the
      // frame is whole for the modules that follow.
      panel.pop(false);
      ASSERT_TRUE(WaitFor([&] { return !window->isWindow(); })) << panel.what;
    }
    // The module windows and the device window, docked in the frame as
    // its buttons show them.
    const auto click = [frame](const char* name) {
      // A name that finds no button does nothing here; the caller notices because its module never
      // shows.
      if (auto* button = frame->findChild<QAbstractButton*>(name))
        button->click();
    };
    const struct {
      const char* class_name;
      ConfDockableKind kind;
      std::function<void()> show;
    } kDocked[] = {
        {"ConfMediaPlayerWindow", ConfDockableKind::kMediaPlayer,
         [&] { click("media_player_button"); }},
        {"ConfFileShareWindow", ConfDockableKind::kFileShare,
         [&] { click("file_share_button"); }},
        {"ConfDeviceWindow", ConfDockableKind::kDevice,
         [&] {
           control->SwitchFunctionPanelModule(0,
                                              conf::FUNCTION_PANEL_MY_DEVICE);
         }},
    };
    for (const auto& docked : kDocked) {
      conf::ConfDockableWindow* dockable =
          center->GetDockableWindow(docked.kind);
      ASSERT_NE(dockable, nullptr) << docked.class_name;
      docked.show();
      QWidget* window = dockable->window();
      // Visible alone is not enough: QWidget::window() must be the main frame, or a module
      // floating on its own would pass as docked.
      const bool shown = WaitFor(
          [&] { return window->isVisible() && window->window() == frame; });
      EXPECT_TRUE(shown) << docked.class_name << " does not show in the frame";
      if (!shown)
        continue;
      // Added only after the module was seen in the frame. One that did not show is missing from
      // the set as well, so the comparison at the end names it again.
      opened.insert(docked.class_name);
      // The whole frame is checked, not the module: CheckWindow looks at widgets whose top-level
      // window is the one it is given, and a docked module is not a top-level window.
      SaveForGallery(look, screen, docked.class_name,
                     CheckWindow(frame,
                                 std::string(docked.class_name) +
                                     " in the frame at " + size,
                                 options));
    }
    // The last module shown was the device window. The frame goes back to its video screen and the
    // participants panel so that the openings start from there.
    click("video_screen_button");
    control->SwitchFunctionPanelModule(0, conf::FUNCTION_PANEL_PARTICIPANTS);

    for (const Opening& opening : kOpenings) {
      const std::string what = std::string(opening.class_name) + " at " + size;
      // Held weakly because the checks run the event loop, in which a window may close and delete
      // itself; each use after the checks asks the pointer first.
      QPointer<QWidget> window = opening.open(frame);
      if (!window) {
        ADD_FAILURE() << what << " did not open";
        continue;
      }
      opened.insert(opening.class_name);
      QImage picture;
      // The type decides, not the class name. A menu stays hidden up to here because CheckMenu
      // pops it up itself, at the centre of the frame.
      if (auto* menu = qobject_cast<QMenu*>(window.data())) {
        Options own = options;
        // For these two menus CheckMenu leaves the checkable entries out of its tests for keys and
        // for English words, since the system names the devices.
        own.devices = kDeviceMenus.count(opening.class_name) > 0;
        picture = CheckMenu(menu, frame->geometry().center(), what, own);
      } else {
        // A window its maker leaves hidden shows as its opener shows it.
        if (!window->isVisible())
          window->show();
        Options own = options;
        // Only the demand for at least one button is dropped; buttons such a window does show are
        // still checked.
        own.with_buttons = !kWithoutButtons.count(opening.class_name);
        picture = CheckWindow(window, what, own);
        // The program's own dialog frame on every window that wears it;
        // the popped-out video area wears it as its sibling dialogs do.
        if (dynamic_cast<CustomDialog*>(window.data()))
          CheckOwnFrame(window, what);
        else
          EXPECT_FALSE(kOwnFramed.count(opening.class_name))
              << what << " does not wear the program's dialog frame";
      }
      SaveForGallery(look, screen, opening.class_name, picture);
      // The popped-out video area goes back into its frame.
      if (window && window->inherits("conf::ConfPopupVideoContainerWindow")) {
        control->PopupVideoContainer(0, false);
        // Skips the close and delete below: this window carries the frame's own video area, which
        // control has just been asked to dock again.
        continue;
      }
      // A pop-up may have closed during its checks, so it is asked for again before the close.
      if (window)
        window->close();
      // A message box or prompt the window raised (a request the room
      // refused) goes with it, so that the next window is looked at alone.
      MessageBoxWidget::CloseAll();
      MessagePromptWidget::CloseAll();
      // A window that deletes itself on closing is gone after this and the pointer reads null; one
      // that only hides, such as a singleton, is still there and is deleted next. Either way none
      // is left to cover the next window.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (window)
        delete window.data();
    }
  }
  // Qt's font, file and colour dialogs in the program's frame, as the
  // chat's font button, the file share's button and the subtitle settings'
  // text colour button open them: modal, so looked at from inside their
  // loop.
  const struct {
    // Despite its name this holds the catalogue's name of the program's frame, such as
    // CustomFontDialog. Qt's own class is chosen by `find`.
    const char* qt_class;
    // The top-level window showing it.
    std::function<QWidget*()> find;
    // Blocks while the dialog is up, because the button's click runs the dialog's own event loop,
    // and returns at once if there is no button to press.
    std::function<void()> open;
  } kQtDialogs[] = {
      {"CustomFontDialog", [] { return WindowShowing<QFontDialog>(); },
       [] {
         if (QPushButton* font =
                 conf::ConfTextMessageWindow::GetInstance(false)->button(
                     conf::ConfTextMessageWindow::kFontButton))
           font->click();
       }},
      {"CustomFileDialog", [] { return WindowShowing<QFileDialog>(); },
       [] {
         auto* files = static_cast<conf::ConfFileShareWindow*>(
             ConfDataCenter::GetInstance(false)
                 ->GetDockableWindow(ConfDockableKind::kFileShare)
                 ->window());
         if (QAbstractButton* share =
                 files->button(conf::ConfFileShareWindow::kShareButton))
           share->click();
       }},
      {"CustomColorDialog", [] { return WindowShowing<QColorDialog>(); },
       [frame] {
         // The click below returns only when the colour dialog has closed, and events run all that
         // time, so the settings dialog is held weakly until its delete.
         QPointer<QWidget> settings =
             new conf::ConfSubtitleSettingDialog(frame);
         settings->show();
         for (QPushButton* button : settings->findChildren<QPushButton*>()) {
           // The button is found by its caption in the language of the run, as both sides go
           // through the same translation. The loop stops at the first match, or a second colour
           // dialog would open with nobody to close it.
           if (button->text() == QObject::tr("Text")) {
             button->click();
             break;
           }
         }
         delete settings.data();
       }},
  };
  for (const auto& dialog : kQtDialogs) {
    bool looked = false;
    bool fired = false;
    // Queued before the dialog opens and run by the dialog's own event loop, since the code after
    // open() is not reached until the dialog has closed.
    QTimer::singleShot(0, [&] {
      QWidget* window = nullptr;
      // The timer can fire before the dialog is visible, so the search is repeated. Finding none
      // within ten seconds leaves `looked` false.
      WaitFor([&] {
        window = dialog.find();
        return window != nullptr;
      });
      if (window) {
        const std::string what = std::string(dialog.qt_class) + " at " + size;
        opened.insert(dialog.qt_class);
        SaveForGallery(look, screen, dialog.qt_class,
                       CheckWindow(window, what, options));
        if (dynamic_cast<CustomDialog*>(window))
          CheckOwnFrame(window, what);
        else
          EXPECT_FALSE(kOwnFramed.count(dialog.qt_class))
              << what << " does not wear the program's dialog frame";
        looked = true;
        // Ends the dialog's modal loop, which lets open() return. It comes after the checks and
        // the picture, which need the dialog on the screen.
        static_cast<QDialog*>(window)->reject();
      }
      fired = true;
    });
    dialog.open();
    // If open() returned at once, the callback has not run yet and runs inside this wait. It
    // writes to locals of this round by reference, so the round must not end before it has.
    WaitFor([&] { return fired; });
    EXPECT_TRUE(looked) << dialog.qt_class << " did not open";
  }
  RenewGallery();
  // Equality works both ways: a conference window the catalogue lists but nobody opened fails, and
  // so does one opened here that the catalogue does not give to this suite.
  EXPECT_EQ(opened, OpenedBy(Opener::kConference));
  // Every window looked at found the style sheets it asked for.
  EXPECT_EQ(conf::ConfTheme::MissingStyleSheetLoads(), 0);

  // The flag stays set over the frame's close and over the deletions that the close leaves
  // pending, and is taken back only after they have run.
  center->SetLeavingConference(true);
  frame->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  center->SetLeavingConference(false);
  // Taken out of the centre before it is deleted, so the centre holds no pointer to a dead window.
  center->SetDockableWindow(ConfDockableKind::kWhiteboard, nullptr);
  delete whiteboard.data();
  center->DestroyFileShareWindow();
  center->DestroyMediaPlayerWindow();
  // Deleting a null pointer does nothing, so a window that is already gone needs no check here.
  // All of them go before their makers are switched off.
  delete conf::ConfDeviceWindow::GetInstance(false);
  delete conf::ConfTextMessageWindow::GetInstance(false);
  delete conf::ConfParticipantsWindow::GetInstance(false);
  conf::InstallFileShareWindowMaker(false);
  conf::InstallMediaPlayerWindowMaker(false);
  conf::InstallDeviceWindowMaker(false);
  conf::InstallTextMessageWindowMaker(false);
  conf::InstallAVTestDialogMaker(false);
  conf::InstallSettingDialogMaker(false);
  conf::InstallVoteDialogMaker(false);
  conf::InstallParticipantsWindowMaker(false);
  conf::InstallPanelVideoArea(false);
  conf::InstallMainframeFactory(false);
}

// Makes one case for each look and names it by LookName. Those meant for the other screen size
// skip themselves at the start of the case.
INSTANTIATE_TEST_SUITE_P(Themes, ConferenceLook, EveryLook(), LookName);

}  // namespace
}  // namespace look
