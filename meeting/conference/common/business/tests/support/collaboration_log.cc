#include "meeting/conference/common/business/tests/support/collaboration_log.h"

namespace conf {

namespace {

std::string LogText(int32_t value) {
  return std::to_string(value);
}
std::string LogText(uint32_t value) {
  return std::to_string(value);
}
std::string LogText(uint64_t value) {
  return std::to_string(value);
}
std::string LogText(bool value) {
  return value ? "1" : "0";
}
std::string LogText(const std::string& value) {
  return value;
}
std::string LogText(base::Time time) {
  return time.is_null() ? "t0" : "t";
}
// The vote's id, topic and how many chose each option.
std::string LogText(const ConfVote& vote) {
  std::vector<int> tally(static_cast<size_t>(vote.option_list_size()));
  for (const ConfVote::Result& cast : vote.result_list()) {
    // Options count from 1.
    for (uint32_t choice : cast.choice_list()) {
      if (choice >= 1 && choice <= tally.size())
        ++tally[choice - 1];
    }
  }
  std::string text =
      "vote" + std::to_string(vote.vote_id()) + "/" + vote.topic() + "/";
  for (int count : tally)
    text += std::to_string(count);
  return text;
}
std::string LogText(const FileStore& file) {
  return "file:" + file.filename() + "/" + file.sharer();
}
// The creator and each group with its members.
std::string LogText(const ConfGroup& group) {
  std::string text = "group:" + group.creater();
  for (const ConfGroup::Grouping& grouping : group.grouping_list()) {
    text += "/" + grouping.name() + "=";
    for (const ConfGroup::AttendeeInfo& info : grouping.attendee_list())
      text += info.account() + ";";
  }
  return text;
}
std::string LogText(const SigninInfo& info) {
  return info.account();
}
std::string LogText(const FileDownloadState& download) {
  return download.downloader();
}
template <typename T>
std::string LogText(const std::vector<T>& list) {
  std::string text = "[";
  for (const T& item : list)
    text += (text.size() > 1 ? "," : "") + LogText(item);
  return text + "]";
}

// A callback that logs `name` and its arguments.
template <typename... Args>
std::function<void(Args...)> Logger(std::vector<std::string>* log,
                                    const char* name) {
  return [log, name](Args... args) {
    std::string line = name;
    ((line += " " + LogText(args)), ...);
    log->push_back(line);
  };
}

}  // namespace

void LogCollaborationCallbacks(BusinessCallbacks* c,
                               std::vector<std::string>* log) {
  using S = const std::string&;
  c->on_sign_in_period = Logger<int32_t, bool, base::Time>(log, "signin-set");
  c->on_sign_in_period_push =
      Logger<S, bool, base::Time>(log, "signin-set-push");
  c->on_sign_in = Logger<int32_t>(log, "signin");
  c->on_signed_in = Logger<S, base::Time>(log, "signin-push");
  c->on_sign_in_records =
      Logger<int32_t, S, const std::vector<SigninInfo>&>(log, "signin-list");
  c->on_server_recording_started = Logger<int32_t, bool>(log, "rec-start");
  c->on_server_recording_started_push = Logger<S, bool>(log, "rec-start-push");
  c->on_server_recording_stopped = Logger<int32_t, bool>(log, "rec-stop");
  c->on_server_recording_stopped_push = Logger<S, bool>(log, "rec-stop-push");
  c->on_command705 = Logger<int32_t, bool, bool>(log, "705");
  c->on_command705_push = Logger<S, bool, bool>(log, "705-push");
  c->on_record_server_state = Logger<uint32_t, bool>(log, "rec-server");
  c->on_playback_started =
      Logger<int32_t, S, uint32_t, uint32_t>(log, "playback-start");
  c->on_playback_started_push =
      Logger<S, uint32_t, uint32_t>(log, "playback-start-push");
  c->on_playback_stopped =
      Logger<int32_t, uint32_t, uint32_t>(log, "playback-stop");
  c->on_playback_stopped_push =
      Logger<S, uint32_t, uint32_t>(log, "playback-stop-push");
  c->on_command699 = Logger<int32_t, bool, uint32_t, uint32_t>(log, "699");
  c->on_command699_push = Logger<S, bool, uint32_t, uint32_t>(log, "699-push");
  c->on_media_play_started =
      Logger<int32_t, S, int32_t, uint32_t, uint32_t>(log, "play-start");
  c->on_media_play_started_push =
      Logger<S, S, int32_t, uint32_t, uint32_t>(log, "play-start-push");
  c->on_media_play_stopped =
      Logger<int32_t, uint32_t, uint32_t>(log, "play-stop");
  c->on_media_play_stopped_push =
      Logger<S, uint32_t, uint32_t>(log, "play-stop-push");
  c->on_media_play_state =
      Logger<int32_t, bool, uint32_t, uint32_t>(log, "play-state");
  c->on_media_play_state_push =
      Logger<S, bool, uint32_t, uint32_t>(log, "play-state-push");

  using V = const ConfVote&;
  c->on_vote_created = Logger<int32_t, V>(log, "vote-create");
  c->on_vote_created_push = Logger<S, V>(log, "vote-create-push");
  c->on_vote_modified = Logger<int32_t, V>(log, "vote-modify");
  c->on_vote_modified_push = Logger<S, V>(log, "vote-modify-push");
  c->on_vote_deleted = Logger<int32_t, uint64_t>(log, "vote-delete");
  c->on_vote_deleted_push = Logger<S, uint64_t>(log, "vote-delete-push");
  c->on_vote_started = Logger<int32_t, uint64_t, base::Time>(log, "vote-start");
  c->on_vote_started_push =
      Logger<S, uint64_t, base::Time>(log, "vote-start-push");
  c->on_vote_stopped = Logger<int32_t, uint64_t, base::Time>(log, "vote-stop");
  c->on_vote_stopped_push =
      Logger<S, uint64_t, base::Time>(log, "vote-stop-push");
  c->on_vote_published = Logger<int32_t, uint64_t>(log, "vote-publish");
  c->on_vote_published_push = Logger<S, uint64_t>(log, "vote-publish-push");
  c->on_vote_submitted =
      Logger<int32_t, uint64_t, base::Time, const std::vector<int32_t>&>(
          log, "vote-submit");
  c->on_vote_submitted_push =
      Logger<S, uint64_t, base::Time>(log, "vote-submit-push");
  c->on_vote_list =
      Logger<int32_t, uint64_t, const std::vector<ConfVote>&>(log, "vote-list");

  using F = const FileStore&;
  using L = const std::vector<std::string>&;
  c->on_file_added = Logger<int32_t, F, L>(log, "file-add");
  c->on_file_added_push = Logger<F, L>(log, "file-add-push");
  c->on_file_removed = Logger<int32_t, F>(log, "file-remove");
  c->on_file_removed_push = Logger<S, F>(log, "file-remove-push");
  c->on_file_updated = Logger<int32_t, F>(log, "file-update");
  c->on_file_updated_push = Logger<F>(log, "file-update-push");
  c->on_file_list =
      Logger<int32_t, const std::vector<FileStore>&>(log, "file-list");
  c->on_file_receivers_modified = Logger<int32_t, F>(log, "file-receivers");
  c->on_file_receivers_modified_push =
      Logger<S, F, L>(log, "file-receivers-push");
  c->on_file_download = Logger<int32_t, F, S, S>(log, "file-download");
  c->on_file_download_push = Logger<F>(log, "file-download-push");
  c->on_file_download_completed = Logger<int32_t, F>(log, "file-complete");
  c->on_file_info =
      Logger<int32_t, F, bool, bool, const std::vector<FileDownloadState>&>(
          log, "file-info");

  using G = const ConfGroup&;
  c->on_group_started = Logger<int32_t, G>(log, "group-start");
  c->on_group_started_push = Logger<S, G>(log, "group-start-push");
  c->on_group_stopped = Logger<int32_t>(log, "group-stop");
  c->on_group_stopped_push = Logger<S>(log, "group-stop-push");
  c->on_group_query = Logger<int32_t, G>(log, "group-query");
  c->on_moved_to_group = Logger<S, uint32_t>(log, "group-move");
}

}  // namespace conf
