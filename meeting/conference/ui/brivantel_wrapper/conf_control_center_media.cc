// The control center's media play, file share and chat operations: who may
// play media into the room, the playlist the player windows show, the
// player's remembered settings, the room's file-share limits and sending
// text messages.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include <QCoreApplication>

#include "meeting/common/error_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/session/chat_session.h"

namespace conf {

namespace {

constexpr uint64_t kMebibyte = 1024 * 1024;
// The upload state of a completed shared file.
constexpr int32_t kUploadCompleted = 4;

// Stores `value` in `*setting` and saves the settings when it differs.
void StoreSetting(int32_t* setting, int32_t value) {
  if (*setting == value)
    return;
  *setting = value;
  DataCenter()->settings()->Save();
}

// Whether nobody else plays media into the room now.
bool NoOtherPlayer() {
  const std::optional<QConfRunState> run_state = RoomRunState();
  if (!run_state)
    return false;
  if (!run_state->IsMediaPlaying())
    return true;
  // Only the participant who plays may go on.
  return DataCenter()->IsSelfAccount(run_state->Get().mediaplay_oper());
}

}  // namespace

bool ConfControlCenter::CheckMediaPlayPermission() {
  return CheckDataOperation() && NoOtherPlayer();
}

void ConfControlCenter::ChangeMediaPlayState(MediaPlayState state) {
  DataCenter()->set_media_play_state(state);
  emit sig_ChangeMediaPlayState(state);
}

int ConfControlCenter::AddMediaPlaylistInfo(const QStringList& paths,
                                            uint8_t type) {
  ConfDataCenter* center = DataCenter();
  std::vector<tag_MediaPlaylistInfo>& playlist =
      center->settings()->media_playlist;
  const bool was_empty = playlist.empty();
  // The listed paths of this kind, looked up once each: a dropped folder of
  // thousands of files must not compare every new path with every entry.
  std::unordered_set<std::string> listed;
  for (const tag_MediaPlaylistInfo& entry : playlist) {
    if (entry.type == type)
      listed.insert(entry.path);
  }
  int added = 0;
  bool duplicate = false;
  for (const QString& path : paths) {
    const std::string utf8 = path.toStdString();
    if (utf8.empty())
      continue;
    if (!listed.insert(utf8).second) {
      duplicate = true;
      continue;
    }
    tag_MediaPlaylistInfo entry;
    entry.id = center->TakePlaylistId();
    entry.type = type;
    entry.path = utf8;
    playlist.push_back(entry);
    ++added;
    emit sig_AddMediaPlaylistInfo(entry);
  }
  if (added > 0 && was_empty)
    emit sig_MediaStartPlay();
  else if (added > 0 || duplicate)
    emit sig_PopupMediaPlaylist(true);
  return added;
}

void ConfControlCenter::RemovePlaylistItem(int id) {
  std::vector<tag_MediaPlaylistInfo>& playlist =
      DataCenter()->settings()->media_playlist;
  auto it = std::find_if(
      playlist.begin(), playlist.end(),
      [id](const tag_MediaPlaylistInfo& entry) { return entry.id == id; });
  if (it != playlist.end())
    playlist.erase(it);
}

void ConfControlCenter::MediaStop() {
  const int32_t state = DataCenter()->media_play_state();
  // States 1 and 2: nothing plays any more, so the whole list goes.
  const bool stop = state == 1 || state == 2;
  if (stop)
    emit sig_MediaStop();
  emit sig_CleanUpMediaPlaylist(stop);
}

void ConfControlCenter::ChangeMediaPlayRemoteResolution(
    MediaPlaybackResolution resolution) {
  StoreSetting(&DataCenter()->settings()->media_player.remote_resolution,
               resolution);
  emit sig_ChangeMediaPlayRemoteResolution(resolution);
}

void ConfControlCenter::ChangeMediaPlayRemoteQuality(
    MediaPlaybackQuality quality) {
  StoreSetting(&DataCenter()->settings()->media_player.remote_quality, quality);
  emit sig_ChangeMediaPlayRemoteQuality(quality);
}

void ConfControlCenter::ChangeMediaPlaybackMode(int mode) {
  StoreSetting(&DataCenter()->settings()->media_player.play.mode, mode);
  emit sig_ChangeMediaPlaybackMode(mode);
}

int ConfControlCenter::SetMediaPlayerVolume(int volume) {
  const int clamped = std::clamp(volume, 0, 100);
  MediaPlayer* player = EngineMediaPlayer();
  const int result =
      player ? player->SetVolume(clamped / 100.0) : common::FAILED;
  StoreSetting(&DataCenter()->settings()->media_player.play.volume, clamped);
  return result;
}

void ConfControlCenter::ApplyMediaPlay(int index) {
  // Refused silently: the windows asked CheckMediaPlayPermission before
  // they offered to play.
  if (MayOperateData() && NoOtherPlayer())
    emit sig_ApplyMediaPlay(index);
}

bool ConfControlCenter::CheckFileShareCount(uint32_t count) {
  const std::optional<QConfStartupOptions> options = RoomStartupOptions();
  if (options) {
    const uint32_t limit = options->Get().file_share_max_files();
    if (limit == 0 || count < limit)
      return true;
  }
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                  QCoreApplication::translate(
                      "QObject",
                      "Exceeded the maximum number of files that can be "
                      "uploaded to a file share."));
  return false;
}

bool ConfControlCenter::CheckFileShareSize(uint64_t size) {
  const std::optional<QConfStartupOptions> options = RoomStartupOptions();
  if (options) {
    const uint64_t limit_mb = options->Get().file_share_max_file_mb();
    if (limit_mb == 0 || size < limit_mb * kMebibyte)
      return true;
  }
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Error"),
                  QCoreApplication::translate(
                      "QObject",
                      "Exceeded the maximum file size that a file share can "
                      "upload."));
  return false;
}

void ConfControlCenter::RemoveFileShare(const conf::QFileStore& file,
                                        bool send_request) {
  if (send_request) {
    if (Business* business = EngineBusiness())
      business->RemoveFileShare(file);
    // Answers on the file that the room sent before it removes it are
    // stale from now on.
    if (ConfFileShareTasks* tasks = DataCenter()->file_share_tasks())
      tasks->NoteWithdrawnFile(file);
  }
  if (DataCenter()->IsSelfAccount(file.Get().sharer()) &&
      file.Get().upload_state() == kUploadCompleted) {
    if (FileShare* file_share = EngineFileShare()) {
      const FileShare::TaskId task = file_share->FindUploadTask(file);
      if (task != -1)
        file_share->RemoveUploadTask(task);
    }
  }
  emit sig_RemoveFileShare(file);
}

int ConfControlCenter::SendTextMessage(const QConfTextMessage& message) {
  Business* business = EngineBusiness();
  return business ? ChatSession::Deliver(business, message) : common::FAILED;
}

}  // namespace conf
