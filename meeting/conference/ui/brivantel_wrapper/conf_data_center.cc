/*
 * Builds, hands out and takes apart the one ConfDataCenter through which the windows reach the
 * engine. Init works upwards: folders, translations, configuration and settings, then the gateway,
 * the engine, the wrappers, the session and the control center. Uninit and a failed engine step
 * share TearDown, which takes the engine side apart again; the destructor runs the destroying step
 * once more and finds null pointers after an Uninit. Beside this stand two lookups: account
 * records, which ResetConferenceState drops, and video areas by frame index, which register and
 * unregister themselves.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

#include <QApplication>

#include <utility>

#include "core/jbase/json_document.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/engine/engine_start_options.h"
#include "meeting/conference/record/mix_background_image.h"
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_startup_proxy.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_whiteboard_window.h"
#include "meeting/conference/ui/brivantel_wrapper/emoji_manager.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"

namespace conf {

namespace {

// Nothing deletes this plain pointer at the process's end, so DestroyInstance has to be called.
ConfDataCenter*& Instance() {
  static ConfDataCenter* instance = nullptr;
  return instance;
}

std::optional<base::FilePath>& ProgramRootForTesting() {
  static std::optional<base::FilePath> root;
  return root;
}

}  // namespace

ConfDataCenter* ConfDataCenter::GetInstance(bool create) {
  ConfDataCenter*& instance = Instance();
  if (!instance && create)
    instance = new ConfDataCenter();
  return instance;
}

void ConfDataCenter::SetParameters(
    std::unique_ptr<StartupParameters> parameters) {
  // A null argument is ignored, which keeps parameters_, filled by the constructor, non-null;
  // Init, theme() and others read it unchecked.
  if (parameters)
    parameters_ = std::move(parameters);
}

void ConfDataCenter::SetProgramRootForTesting(
    std::optional<base::FilePath> root) {
  ProgramRootForTesting() = std::move(root);
}

void ConfDataCenter::DestroyInstance() {
  ConfDataCenter*& instance = Instance();
  // The pointer is cleared after the delete, so GetInstance still answers the object while its
  // destructor runs.
  delete instance;
  instance = nullptr;
}

ConfDataCenter::ConfDataCenter()
    : parameters_(std::make_unique<StartupParameters>()) {
  ResetConferenceState();
}

ConfDataCenter::~ConfDataCenter() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Whatever Uninit did not release goes now, wrappers before the engine.
  DestroyEngineAndWrappers();
}

bool ConfDataCenter::Init(common::ClientNetGateway* gateway) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (initialised_)
    return true;
  if (gateway) {
    // Stays false after Uninit, which forgets the gateway, so a later Init has to be given one
    // again.
    owns_gateway_ = false;
    gateway_ = gateway;
  }
  const base::FilePath root =
      ProgramRootForTesting().value_or(ConfFolders::RootOfExecutable());
  if (root.empty()) {
    BRIVANTEL_LOG(LOG_ERROR) << "get module path failure!";
    return false;
  }
  folders_ = std::make_unique<ConfFolders>(root);
  ReadDeveloperSwitch();
  translators_.Load(folders_->resources_dir(), parameters_->language);
  // LoadSettings takes the version from this configuration, so it is loaded before the settings.
  folders_->LoadConferenceConfig();
  LoadSettings();
  // Every mixed recording's cells lie on the program's mix background.
  SetMixBackgroundImage(theme().GetSkinDir().AppendASCII("mix_video_bk.png"));
  if (!CreateEngineAndWrappers()) {
    BRIVANTEL_LOG(LOG_ERROR) << "create client engine failure!";
    // The engine step may have stopped halfway; DestroyEngineAndWrappers copes with parts that
    // were never made, and initialised_ stays false, so Init may be tried again.
    TearDown();
    return false;
  }
  InitEmojiData();
  OpenRememberedVirtualCameras();
  initialised_ = true;
  return true;
}

void ConfDataCenter::Uninit() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!initialised_)
    return;
  emoji_manager_.reset();
  DestroyFileShareWindow();
  DestroyMediaPlayerWindow();
  DestroyWhiteboardWindow();
  TearDown();
  initialised_ = false;
}

void ConfDataCenter::TearDown() {
  // The cameras and streams go while their modules are there; the entries
  // go with the settings.
  CloseAllExternalDevices();
  DestroyEngineAndWrappers();
  translators_.Remove();
}

// The constructor runs this too, before there is a session or a file-share store, hence the two
// checks. Pointers that GetAccountInfo or FindAccountInfo gave out earlier are invalid afterwards.
void ConfDataCenter::ResetConferenceState() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  round_tour_queue_.Clear();
  round_tour_frame_index_ = -1;
  pending_camera_info_.clear();
  remote_control_account_.clear();
  remembered_preview_mode_ = 0;
  account_infos_.clear();
  // The engine forgets the room's attendees with the leave, untold.
  if (session_)
    session_->roster()->Clear();
  if (file_share_tasks_)
    file_share_tasks_->Clear();
  next_playlist_id_ = 0;
  media_play_state_ = MEDIA_PLAY_STATE_STOPPED;
  auxiliary_session_users_ = 0;
}

void ConfDataCenter::ReadDeveloperSwitch() {
  // Only a boolean counts; anything else keeps the switch as it is.
  developer_switch_ = base::JsonDocument::FromFile(folders_->developer_file())
                          .GetBoolAtPath({"switch"}, developer_switch_);
}

bool ConfDataCenter::LoadSettings() {
  folders_->CreateUserConfigDir(*parameters_);
  folders_->CreateUserDataDir(*parameters_);
  settings_ =
      std::make_unique<ConfSettingData>(folders_->config().version, this);
  // A failed load is only logged: Init goes on with the settings object as it then is, and this
  // method answers true either way.
  if (!settings_->Load(folders_->user_settings_file(),
                       folders_->default_settings_file(),
                       folders_->fixed_settings_file())) {
    BRIVANTEL_LOG(LOG_ERROR) << "load setting config path failure!";
  }
  screen_tables_.SetVideoLayouts(settings_->general.video_layout.value);
  // Setting the font needs a QApplication; under a plain QCoreApplication the cast gives null and
  // the font is left alone.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::setFont(settings_->fonts[0]);
  // The function looks the room's id up at each call instead of keeping it, and answers none while
  // the engine is in no room.
  file_share_tasks_ = std::make_unique<ConfFileShareTasks>(
      folders_->user_config_dir(), [this]() -> std::optional<uint32_t> {
        Base* engine = EngineInRoom();
        if (!engine)
          return std::nullopt;
        return engine->GetConfAttribute().Get().conf_id();
      });
  return true;
}

bool ConfDataCenter::CreateEngineAndWrappers() {
  if (owns_gateway_) {
    if (gateway_) {
      BRIVANTEL_LOG(LOG_ERROR) << "client net getway already exist!";
      return false;
    }
    owned_gateway_ = std::make_unique<common::ClientNetGateway>();
    if (parameters_->proxy_type != 0)
      owned_gateway_->SetProxyOptions(StartupProxyOptions(*parameters_));
    if (!owned_gateway_->Start()) {
      // Dropped here, while gateway_ is still null, so that the later teardown does not call Stop
      // on a gateway that never started.
      owned_gateway_.reset();
      BRIVANTEL_LOG(LOG_ERROR) << "init client net getway failure!";
      return false;
    }
    gateway_ = owned_gateway_.get();
  } else if (!gateway_) {
    BRIVANTEL_LOG(LOG_ERROR) << "client net getway not exist!";
    return false;
  }

  engine_holder_ = std::make_unique<ConfEngineHolder>();
  ApplyDeviceDefaults();

  EngineStartOptions options = MakeDefaultEngineStartOptions();
  options.auto_reconnect = 1;
  options.auto_use_new_microphone =
      settings_ && settings_->audio.auto_use_new_input_audio_device ? 1 : 0;
  options.auto_use_new_speaker =
      settings_ && settings_->audio.auto_use_new_output_audio_device ? 1 : 0;
  options.whiteboard_engine_mode = parameters_->box ? 7 : 0;
  if (!engine_holder_->base()->InitWithOptions(gateway_, options)) {
    BRIVANTEL_LOG(LOG_ERROR) << "init conf engine failure!";
    return false;
  }

  // The wrappers are built on the holder's modules, so the holder has to outlive them;
  // DestroyEngineAndWrappers keeps to this order.
  ConfEngineHolder* e = engine_holder_.get();
  business_wrapper_ =
      std::make_unique<ConfBusinessWrapper>(e->business(), this);
  audio_wrapper_ = std::make_unique<ConfAudioWrapper>(e->voice());
  video_wrapper_ = std::make_unique<ConfVideoWrapper>(e->video());
  whiteboard_wrapper_ =
      std::make_unique<ConfWhiteboardWrapper>(e->whiteboard(), this);
  media_player_wrapper_ =
      std::make_unique<ConfMediaPlayerWrapper>(e->media_player());
  file_share_wrapper_ = std::make_unique<ConfFileShareWrapper>(e->file_share());
  screen_share_provider_wrapper_ =
      std::make_unique<ConfScreenShareProviderWrapper>(e->ss_provider());
  screen_share_viewer_wrapper_ =
      std::make_unique<ConfScreenShareViewerWrapper>(e->ss_viewer());
  ptz_wrapper_ = std::make_unique<ConfPtzWrapper>(e->ptz());
  record_wrapper_ = std::make_unique<ConfRecordWrapper>(e->record());
  playback_wrapper_ = std::make_unique<ConfPlaybackWrapper>(e->playback());
  web_camera_wrapper_ = std::make_unique<ConfWebCameraWrapper>(e->ip_camera());
  network_streaming_wrapper_ =
      std::make_unique<ConfNetworkStreamingWrapper>(e->ip_stream());
  ApplySettingsToEngine();
  // Observing starts after the stored settings went in, so device changes reported during
  // ApplySettingsToEngine do not reach OnVideoDeviceChanged. RemoveObserver undoes it before the
  // wrapper goes.
  video_wrapper_->AddObserver(this);
  // The session is built on the modules and the business wrapper and asks this object about the
  // room, so it is made after them and destroyed before them. The name maker reads the clock at
  // each call, so each recording's name carries its own time.
  session_ = std::make_unique<ConferenceSession>(
      RecordingSession::Modules{e->record(), e->business(), e->playback()},
      [this](const std::string& kind, const std::string& ext) {
        return MakeRecordFileName(kind, ext, base::Time::Now());
      },
      ConferenceSession::VoteParts{e->business(), business_wrapper_.get(),
                                   this},
      ConferenceSession::ChatParts{e->business(), business_wrapper_.get(),
                                   this},
      RosterModel::Parts{business_wrapper_.get(), e->base()},
      LayoutSyncSession::Parts{e->business(), business_wrapper_.get(), this});
  // The room's refusal of the own layout shows in the log.
  QObject::connect(session_->layout_sync(), &LayoutSyncSession::sendRefused,
                   [](int32_t result) {
                     BRIVANTEL_LOG(LOG_WARNING)
                         << "synchronised layout refused: " << result;
                   });
  control_center_ = std::make_unique<ConfControlCenter>(
      audio_wrapper_.get(), session_->recording(), session_->roster());
  return true;
}

// Can run more than once and after a half-done start: reset() on an empty pointer does nothing and
// the other steps are behind null checks. TearDown and the destructor both call it.
void ConfDataCenter::DestroyEngineAndWrappers() {
  // The control center leaves the audio wrapper's observers, so it goes
  // before the wrappers.
  control_center_.reset();
  // The frames and the control center that used it are gone.
  session_.reset();
  settings_.reset();
  network_streaming_wrapper_.reset();
  web_camera_wrapper_.reset();
  playback_wrapper_.reset();
  record_wrapper_.reset();
  ptz_wrapper_.reset();
  screen_share_viewer_wrapper_.reset();
  screen_share_provider_wrapper_.reset();
  file_share_wrapper_.reset();
  media_player_wrapper_.reset();
  whiteboard_wrapper_.reset();
  if (video_wrapper_)
    video_wrapper_->RemoveObserver(this);
  video_wrapper_.reset();
  audio_wrapper_.reset();
  business_wrapper_.reset();
  // The engine shuts down only when no wrapper is left to use its modules, and an own gateway,
  // which the engine was started with, stops after it.
  if (engine_holder_) {
    engine_holder_->base()->Shutdown();
    engine_holder_.reset();
  }
  if (owned_gateway_) {
    owned_gateway_->Stop();
    owned_gateway_.reset();
  }
  // A gateway given to Init is only forgotten, not stopped. The null also lets a later Init that
  // makes its own gateway pass the check for an existing one.
  gateway_ = nullptr;
}

wb_launcher::WhiteboardSetting ConfDataCenter::GetWhiteboardSetting() {
  return settings_ ? settings_->GetWhiteboardSettings()
                   : wb_launcher::WhiteboardSetting();
}

void ConfDataCenter::SaveWhiteboardSetting(
    const wb_launcher::WhiteboardSetting& setting) {
  if (!settings_)
    return;
  settings_->SetWhiteboardSettings(setting);
  if (!settings_->Save())
    BRIVANTEL_LOG(LOG_ERROR) << "save the whiteboard settings failure!";
}

QString ConfDataCenter::GetProgramFolder() {
  return folders_ ? QString::fromStdString(folders_->root().value())
                  : QString();
}

QString ConfDataCenter::GetStartupLanguage() {
  return QString::fromStdString(parameters_->language);
}

QString ConfDataCenter::GetStartupTheme() {
  return QString::fromStdString(parameters_->theme);
}

ConfTheme ConfDataCenter::theme() const {
  return ConfTheme(folders_ ? folders_->resources_dir() : base::FilePath(),
                   parameters_->theme);
}

Base* ConfDataCenter::GetEngine() {
  return engine_holder_ ? engine_holder_->base() : nullptr;
}

Base* ConfDataCenter::EngineInRoom() {
  Base* engine = GetEngine();
  return engine && engine->GetBusinessState() != 0 ? engine : nullptr;
}

DataServerMonitor* ConfDataCenter::GetDataServerMonitor() {
  return engine_holder_ ? engine_holder_->data_server_monitor() : nullptr;
}

// The map's operator[] leaves an empty slot for a new account, which is filled at once, so the
// answer is not null. The record gets a function rather than the module itself, because it can
// outlive the engine: Uninit destroys the engine without clearing account_infos_, and the function
// then answers null.
ConfAccountInfo* ConfDataCenter::GetAccountInfo(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::unique_ptr<ConfAccountInfo>& info = account_infos_[account];
  if (!info) {
    info = std::make_unique<ConfAccountInfo>(account, [this]() -> Business* {
      return engine_holder_ ? engine_holder_->business() : nullptr;
    });
  }
  return info.get();
}

ConfAccountInfo* ConfDataCenter::FindAccountInfo(const std::string& account) {
  auto it = account_infos_.find(account);
  return it == account_infos_.end() ? nullptr : it->second.get();
}

// The map does not own the area. Its frame index must be the same again when it unregisters, or
// the entry stays behind and dangles.
void ConfDataCenter::RegisterVideoArea(ConfVideoArea* area) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  video_areas_[area->frame_index()] = area;
}

void ConfDataCenter::UnregisterVideoArea(ConfVideoArea* area) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = video_areas_.find(area->frame_index());
  // An area must not remove its successor: when the old area of frame 1 goes after a new one has
  // registered for frame 1, the map already holds the new pointer and the entry stays.
  if (it != video_areas_.end() && it->second == area)
    video_areas_.erase(it);
}

ConfVideoArea* ConfDataCenter::FindVideoArea(int frame_index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = video_areas_.find(frame_index);
  return it == video_areas_.end() ? nullptr : it->second;
}

}  // namespace conf
