#include "meeting/conference/ui/brivantel_wrapper/conference_instance.h"

#include <QApplication>
#include <QIcon>
#include <QObject>

#include <optional>
#include <utility>

#include "base/time.h"
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_availability.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_login_progress_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_startup_restrictions.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_waiting_room_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_widget_defaults.h"
#include "meeting/conference/ui/include/startup_parameters.h"
#include "widgets/custom_dialog.h"
#include "widgets/desktop_helpers.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/screen_saver.h"
#include "widgets/toast_widget.h"

namespace conf {

namespace {

ConferenceInstance* g_instance = nullptr;

// The primary frame as the user left it: normal, maximised or full screen.
void ShowPrimaryFrame(ConfMainframeHost* frame,
                      ConfControlCenter* control_center,
                      int32_t window_state) {
  if (window_state == 0) {
    frame->window()->show();
    return;
  }
  control_center->Maximization(0);
  if (window_state == 2)
    control_center->FullScreen(0, true);
}

int TearDown(int result) {
  DestroyConference();
  ReleaseConferenceInstance();
  return result;
}

}  // namespace

ConferenceInstance::ConferenceInstance(brivantel::Observer* callback)
    : SingleInstance(kConferenceInstanceName), callback_(callback) {
  // Queued, so that Quit may run inside a window's destructor: the teardown
  // waits until the current event is handled.
  connect(this, &ConferenceInstance::sig_Destroy, this,
          &ConferenceInstance::slot_Destroy, Qt::QueuedConnection);
}

ConferenceInstance::~ConferenceInstance() = default;

void ConferenceInstance::Start() {
  if (callback_)
    callback_->OnConferenceStarted();
  StopScreenSaver(base::TimeDelta::FromMilliseconds(500));
  KeepDisplayOn(true);
}

void ConferenceInstance::Quit() {
  quitting_ = true;
  emit sig_Destroy();
  KeepDisplayOn(false);
}

void ConferenceInstance::slot_Destroy() {
  DestroyConference();
  if (callback_)
    callback_->OnConferenceDestroyed();
  ReleaseConferenceInstance();
}

ConferenceInstance* GetConferenceInstance(brivantel::Observer* callback) {
  if (!g_instance)
    g_instance = new ConferenceInstance(callback);
  return g_instance;
}

ConferenceInstance* FindConferenceInstance() {
  return g_instance;
}

void ReleaseConferenceInstance() {
  delete std::exchange(g_instance, nullptr);
}

void DestroyConference() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (!data_center)
    return;
  // The primary frame takes the side windows with it; a start that failed
  // before the frame leaves them here.
  if (ConfDockableWindow* chat =
          data_center->GetDockableWindow(ConfDockableKind::kTextMessage))
    delete chat->window();
  if (ConfDockableWindow* participants =
          data_center->GetDockableWindow(ConfDockableKind::kParticipants))
    delete participants->window();
  if (ConfDockableWindow* device =
          data_center->GetDockableWindow(ConfDockableKind::kDevice))
    delete device->window();
  data_center->Uninit();
  ConfDataCenter::DestroyInstance();
}

int StartConference(common::ClientNetGateway* gateway,
                    brivantel::Observer* callback,
                    std::unique_ptr<StartupParameters> parameters) {
  if (ConferenceInstance* running = FindConferenceInstance()) {
    return running->IsQuitting() ? kConferenceQuitting
                                 : kConferenceAlreadyRunning;
  }
  ConferenceInstance* instance = GetConferenceInstance(callback);
  if (instance->IsRunning()) {
    // The owner got our connection and raises its main window. The
    // parameter file meant for this start is never read.
    if (!parameters)
      StartupParameters::DiscardParameterFile();
    return TearDown(kConferenceAlreadyRunning);
  }

  ConfDataCenter* data_center = ConfDataCenter::GetInstance(true);
  if (parameters) {
    data_center->SetParameters(std::move(parameters));
  } else if (!data_center->parameters()->LoadStartupParameters()) {
    return TearDown(kConferenceBadParameters);
  }
  if (!data_center->Init(gateway)) {
    BRIVANTEL_LOG(LOG_ERROR) << "init data center failure!";
    return TearDown(kConferenceInitFailed);
  }

  const ConfTheme theme = data_center->theme();
  SetWidgetKitDefaults(theme);
  if (!gateway) {
    QApplication::setWindowIcon(QIcon(QString::fromStdString(
        theme.GetSkinDir().AppendASCII("logo.png").AsUTF8Unsafe())));
  }

  // The entry: the login dialog, and the waiting room when the room holds
  // the user there. Each dialog leaves the business observers when it goes.
  bool waiting_room = false;
  {
    ConfCheckUpgradeDialog::Options upgrade_check;
    upgrade_check.launch_upgrader = [](const std::string& product_id,
                                       const std::string& build_version,
                                       const std::string& download_info) {
      ConfDataCenter* center = ConfDataCenter::GetInstance(false);
      return center && center->control_center() &&
             center->control_center()->LaunchUpgrader(product_id, build_version,
                                                      download_info);
    };
    ConfLoginProgressDialog login(std::move(upgrade_check));
    if (login.exec() != QDialog::Accepted)
      return TearDown(kConferenceCancelled);
    waiting_room = login.enter_waiting_room();
  }
  if (waiting_room) {
    ConfWaitingRoomDialog waiting;
    if (waiting.exec() != QDialog::Accepted)
      return TearDown(kConferenceCancelled);
  }

  // The side windows exist before any frame, which docks them: the
  // participants first, then the user's devices, then the text chat unless
  // the room switches text messages off.
  if (!data_center->CreateParticipantsWindow())
    BRIVANTEL_LOG(LOG_ERROR) << "create participants window failure!";
  if (!data_center->CreateDeviceWindow())
    BRIVANTEL_LOG(LOG_ERROR) << "create device window failure!";
  // The module panel's whiteboard, when this program has a whiteboard
  // window to show.
  data_center->CreateWhiteboardWindow();
  // The module panel's media player, when this program has one.
  data_center->CreateMediaPlayerWindow();
  // The module panel's file share, unless the room switches it off.
  data_center->CreateFileShareWindow();
  if (const std::optional<QConfStartupOptions> options =
          data_center->GetStartupOptions();
      options && !options->Get().disable_text_message()) {
    data_center->CreateTextMessageWindow();
  }

  // The room's start-up options reach the settings' restriction flags; an
  // option the room does not set adds none.
  if (Base* engine = data_center->GetEngine()) {
    const ConfStartupOptions& options = engine->GetStartupOptions().Get();
    data_center->settings()->startup_restrictions |=
        StartupRestrictionsFor(options);
    MarkUnavailableHotKeys(
        options, &data_center->settings()->hot_keys.mutable_current_set());
  }

  ConfMainframeHost* primary = data_center->CreateMainframe(0);
  ConfControlCenter* control_center = data_center->control_center();
  if (!primary || !control_center) {
    BRIVANTEL_LOG(LOG_ERROR) << "create main frame failure!";
    return TearDown(kConferenceInitFailed);
  }
  ShowPrimaryFrame(primary, control_center,
                   data_center->settings()->general.frame_window_state.value);

  // A participant whose discussion group meets elsewhere is asked whether
  // to join it; everyone else enters the main venue.
  ConfVoteGroupRecords& groups = data_center->vote_group_records();
  const uint32_t own_group = groups.GetOwnGroupId();
  bool may_return = false;
  const std::optional<QConfRunState> run_state = data_center->GetRunState();
  if (data_center->IsCurrentRoom() && run_state && own_group != 0 &&
      own_group != run_state->Get().value1() &&
      groups.GetCurrentGroupState(true, &may_return) && !may_return) {
    CenterWidget(primary->window(), nullptr);
    control_center->CheckNeedJoinGroupDiscussion(true, false);
  } else {
    control_center->EnterConference(true);
  }
  data_center->OpenRememberedExternalDevices();

  // A second start of the program brings this window forward.
  QObject::connect(instance, SIGNAL(sig_ActivateWindow()), primary->window(),
                   SLOT(slot_ActivateWindow()));
  instance->Start();
  return kConferenceStarted;
}

}  // namespace conf
