// The access server's votes, shared files, sign-in,
// server recording, media play and playback. The sender gets the answer
// N + 1 and the others the push N + 2, in the forms the clients read.
#include <utility>

#include "base/time.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/common/error_codes.h"
#include "tests/server/access_server.h"

namespace testserver {

namespace {

uint64_t NowValue() {
  return static_cast<uint64_t>(base::Time::Now().ToInternalValue());
}

uint32_t WithBits(uint32_t word, uint32_t mask, bool on) {
  return on ? (word | mask) : (word & ~mask);
}

void SetRoomBits(conf::ConfRunState* run_state, uint32_t mask, bool on) {
  run_state->set_mode_flags(WithBits(run_state->mode_flags(), mask, on));
}

}  // namespace

int32_t AccessServer::TakeFailure() {
  auto failure = room_->fail_next.find(command_);
  if (failure == room_->fail_next.end())
    return common::OK;
  const int32_t code = failure->second;
  room_->fail_next.erase(failure);
  return code;
}

void AccessServer::SendAnswer(Connection* connection,
                              uint16_t command,
                              int32_t result,
                              const BodyWriter& answer) {
  host_->Send(connection, command, answer);
  Answered(connection, command, result);
}

void AccessServer::OnCreateVote(Connection* connection,
                                RoomAttendee* sender,
                                BodyReader& reader) {
  conf::ConfVote vote;
  reader.Record(&vote);
  int32_t result = TakeFailure();
  if (result != common::OK) {
    // Refused as asked: nothing is stored.
  } else if (command_ == kCreateVoteRequest) {
    vote.set_vote_id(collaboration_.next_vote_id++);
    vote.set_state(kVoteCreated);
    vote.set_creator(sender->record.base().account());
    vote.clear_result_list();
  } else {
    auto stored = collaboration_.votes.find(vote.vote_id());
    if (stored == collaboration_.votes.end()) {
      result = common::NO_EXIST_VOTE_TOPIC;
    } else if (stored->second.state() != kVoteCreated) {
      result = common::VOTE_TOPIC_RUN_STATUS;
    } else {
      vote.set_state(kVoteCreated);
      vote.set_creator(stored->second.creator());
      vote.clear_result_list();
    }
  }
  if (result == common::OK)
    collaboration_.votes[vote.vote_id()] = vote;
  BodyWriter answer;
  answer.I32(result).Record(vote);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).Record(vote);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

void AccessServer::OnVoteStep(Connection* connection,
                              RoomAttendee* sender,
                              BodyReader& reader) {
  const uint64_t id = reader.U64();
  auto vote = collaboration_.votes.find(id);
  int32_t result = TakeFailure();
  // The state each step needs and the state it leaves.
  uint32_t needed = kVoteCreated;
  uint32_t next = kVoteRunning;
  if (command_ == kStopVoteRequest) {
    needed = kVoteRunning;
    next = kVoteStopped;
  } else if (command_ == kPublishVoteRequest) {
    needed = kVoteStopped;
    next = kVotePublished;
  }
  // A refusal asked for by the test comes first.
  if (result == common::OK && vote == collaboration_.votes.end()) {
    result = common::NO_EXIST_VOTE_TOPIC;
  } else if (result == common::OK && command_ != kDeleteVoteRequest &&
             vote->second.state() != needed) {
    result = common::VOTE_TOPIC_RUN_STATUS;
  }
  const uint64_t time = NowValue();
  // Starting and stopping tell when.
  const bool timed =
      command_ == kStartVoteRequest || command_ == kStopVoteRequest;
  if (result == common::OK) {
    if (command_ == kDeleteVoteRequest) {
      collaboration_.votes.erase(vote);
    } else {
      vote->second.set_state(next);
      if (command_ == kStartVoteRequest)
        vote->second.set_start_time(time);
      if (command_ == kStopVoteRequest)
        vote->second.set_stop_time(time);
    }
  }
  BodyWriter answer;
  answer.I32(result).U64(id);
  if (timed)
    answer.U64(time);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).U64(id);
  if (timed)
    push.U64(time);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

void AccessServer::OnSubmitVote(Connection* connection,
                                RoomAttendee* sender,
                                BodyReader& reader) {
  const uint64_t id = reader.U64();
  const int32_t count = reader.I32();
  // Each choice takes four bytes.
  if (count < 0 || static_cast<size_t>(count) * 4 > reader.remaining()) {
    throw new base::ByteStream::Exception("OnSubmitVote", "%d choices", count);
  }
  std::vector<uint32_t> choices;
  for (int32_t i = 0; i < count; ++i)
    choices.push_back(static_cast<uint32_t>(reader.I32()));
  auto vote = collaboration_.votes.find(id);
  const std::string& account = sender->record.base().account();
  int32_t result = TakeFailure();
  if (result != common::OK) {
    // Refused as asked.
  } else if (vote == collaboration_.votes.end()) {
    result = common::NO_EXIST_VOTE_TOPIC;
  } else if (vote->second.state() != kVoteRunning) {
    result = common::VOTE_TOPIC_NO_START;
  } else {
    const conf::ConfVote& record = vote->second;
    const uint32_t most = record.max_choices() ? record.max_choices() : 1;
    bool valid = !choices.empty() && choices.size() <= most;
    // Options count from 1.
    for (uint32_t choice : choices) {
      if (choice < 1 ||
          choice > static_cast<uint32_t>(record.option_list_size()))
        valid = false;
    }
    for (const conf::ConfVote::Result& cast : record.result_list()) {
      if (cast.account() == account)
        valid = false;
    }
    if (!valid)
      result = common::VOTE_TOPIC_RUN_STATUS;
  }
  const uint64_t time = NowValue();
  if (result == common::OK) {
    conf::ConfVote::Result* cast = vote->second.add_result_list();
    cast->set_account(account);
    cast->set_name(sender->record.name());
    cast->set_vote_time(time);
    for (uint32_t choice : choices)
      cast->add_choice_list(choice);
  }
  BodyWriter answer;
  answer.I32(result).U64(id).U64(time);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).U64(id).U64(time);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

void AccessServer::OnVoteList(Connection* connection,
                              RoomAttendee*,
                              BodyReader& reader) {
  const uint64_t value = reader.U64();
  BodyWriter answer;
  answer.I32(common::OK)
      .U64(value)
      .I32(static_cast<int32_t>(collaboration_.votes.size()));
  for (const auto& [id, vote] : collaboration_.votes)
    answer.Record(vote);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), common::OK,
             answer);
}

void AccessServer::OnFileShare(Connection* connection,
                               RoomAttendee* sender,
                               BodyReader& reader) {
  conf::FileStore file;
  reader.Record(&file);
  const bool with_receivers = command_ == kAddFileShareRequest ||
                              command_ == kModifyFileReceiversRequest;
  std::vector<std::string> receivers;
  if (with_receivers)
    receivers = ReadStrList(reader);
  const std::string& account = sender->record.base().account();
  std::map<std::string, SharedFile>& files = FilesOf(account);
  auto stored = files.find(file.filename());
  // A receiver change may be refused as asked.
  int32_t result =
      command_ == kModifyFileReceiversRequest ? TakeFailure() : common::OK;
  if (result != common::OK) {
    // Refused: nothing changes.
  } else if (command_ == kAddFileShareRequest) {
    if (stored != files.end()) {
      result = common::HAS_EXIST_UPLOAD_TASK;
    } else {
      file.set_sharer(account);
      file.set_share_time(NowValue());
      files[file.filename()] = {file, receivers, {}};
    }
  } else if (stored == files.end()) {
    result = common::NO_EXIST_UPLOAD_TASK;
  } else if (command_ == kCompleteDownloadRequest) {
    conf::FileDownloadState download;
    download.set_downloader(account);
    download.set_flag1(true);
    download.set_value2(stored->second.file.file_size());
    stored->second.downloads.push_back(download);
    file = stored->second.file;
  } else if (stored->second.file.sharer() != account) {
    // Only the sharer changes or removes a file.
    result = common::UPLOAD_STATE;
  } else if (command_ == kRemoveFileShareRequest) {
    file = stored->second.file;
    files.erase(stored);
  } else if (command_ == kUpdateFileShareRequest) {
    stored->second.file.set_upload_state(file.upload_state());
    file = stored->second.file;
  } else {
    stored->second.receivers = receivers;
    file = stored->second.file;
  }
  BodyWriter answer;
  answer.I32(result).Record(file);
  if (command_ == kAddFileShareRequest && result == common::OK)
    answer.StrList(receivers);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK || command_ == kCompleteDownloadRequest)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).Record(file);
  if (with_receivers)
    push.StrList(receivers);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

bool AccessServer::PutSharedFile(const conf::FileStore& file,
                                 const std::vector<std::string>& receivers) {
  RoomAttendee* sharer = room_->Find(file.sharer());
  if (!sharer)
    return false;
  FilesOf(file.sharer())[file.filename()] = {file, receivers, {}};
  BodyWriter push;
  push.Record(sharer->record.base()).Record(file).StrList(receivers);
  // To the sharer's room only, as the sharer's own share would go.
  const uint32_t scope = scope_room_;
  scope_room_ = room_->RoomIdOf(file.sharer());
  Broadcast(static_cast<uint16_t>(kAddFileShareRequest + 2), push, nullptr);
  scope_room_ = scope;
  return true;
}

std::map<std::string, SharedFile>& AccessServer::FilesOf(
    const std::string& account) {
  return collaboration_.files[room_->RoomIdOf(account)];
}

const SharedFile* AccessServer::FindSharedFile(const std::string& filename,
                                               uint32_t room_id) const {
  auto room = collaboration_.files.find(
      room_id == 0 ? room_->description.conference_id : room_id);
  if (room == collaboration_.files.end())
    return nullptr;
  auto found = room->second.find(filename);
  return found == room->second.end() ? nullptr : &found->second;
}

void AccessServer::OnFileShareList(Connection* connection,
                                   RoomAttendee* sender,
                                   BodyReader&) {
  // The files of the asker's room: the venue's, or its group's.
  const std::map<std::string, SharedFile>& files =
      FilesOf(sender->record.base().account());
  BodyWriter answer;
  answer.I32(common::OK).I32(static_cast<int32_t>(files.size()));
  for (const auto& [name, shared] : files)
    answer.Record(shared.file);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), common::OK,
             answer);
}

void AccessServer::OnDownloadFileShare(Connection* connection,
                                       RoomAttendee* sender,
                                       BodyReader& reader) {
  conf::FileStore file;
  reader.Record(&file);
  const std::string first = reader.Str();
  const std::string second = reader.Str();
  std::map<std::string, SharedFile>& files =
      FilesOf(sender->record.base().account());
  auto stored = files.find(file.filename());
  // An application may be refused as asked.
  int32_t result = TakeFailure();
  if (result == common::OK && stored == files.end())
    result = common::NO_EXIST_UPLOAD_TASK;
  if (result == common::OK)
    file = stored->second.file;
  BodyWriter answer;
  answer.I32(result).Record(file).Str(first).Str(second);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).Record(file);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

void AccessServer::OnFileShareInfo(Connection* connection,
                                   RoomAttendee* sender,
                                   BodyReader& reader) {
  conf::FileStore file;
  reader.Record(&file);
  const bool flag = reader.Bool();
  const std::map<std::string, SharedFile>& files =
      FilesOf(sender->record.base().account());
  auto stored = files.find(file.filename());
  const int32_t result =
      stored == files.end() ? common::NO_EXIST_UPLOAD_TASK : common::OK;
  BodyWriter answer;
  if (result != common::OK) {
    answer.I32(result).Record(file).Bool(flag);
  } else {
    // Whether everybody receives the file (no receivers named), then one
    // state per named receiver: its account, and whether (and how much) it
    // has downloaded.
    const SharedFile& shared = stored->second;
    answer.I32(result).Record(shared.file).Bool(flag);
    answer.Bool(shared.receivers.empty())
        .I32(static_cast<int32_t>(shared.receivers.size()));
    for (const std::string& receiver : shared.receivers) {
      conf::FileDownloadState state;
      state.set_downloader(receiver);
      for (const conf::FileDownloadState& download : shared.downloads) {
        if (download.downloader() == receiver)
          state = download;
      }
      answer.Record(state);
    }
  }
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
}

void AccessServer::OnSetSignIn(Connection* connection,
                               RoomAttendee* sender,
                               BodyReader& reader) {
  const int32_t start = reader.I32();
  const std::string& account = sender->record.base().account();
  int32_t result = TakeFailure();
  if (result != common::OK) {
    // Refused as asked.
  } else if (!Room::IsPrivileged(sender->record)) {
    result = common::ADMIN_PRIVILEGE;
  } else if ((start != 0) == collaboration_.signing_in) {
    result = common::REOCRD_STATUS;
  }
  conf::ConfRunState& run_state = room_->run_state;
  if (result == common::OK) {
    collaboration_.signing_in = start != 0;
    if (start != 0) {
      // A new period has no end yet.
      run_state.set_start_time(NowValue());
      run_state.set_stop_time(0);
      run_state.set_signin_launcher(account);
      collaboration_.signins.clear();
    } else {
      run_state.set_stop_time(NowValue());
    }
  }
  BodyWriter answer;
  answer.I32(result).I32(start);
  if (result == common::OK)
    answer.Record(run_state);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Str(account).I32(start).Record(run_state);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

void AccessServer::OnSignIn(Connection* connection,
                            RoomAttendee* sender,
                            BodyReader&) {
  const std::string& account = sender->record.base().account();
  int32_t result = TakeFailure();
  if (result == common::OK && !collaboration_.signing_in)
    result = common::REOCRD_STATUS;
  for (const conf::SigninInfo& signin : collaboration_.signins) {
    if (result == common::OK && signin.account() == account)
      result = common::REOCRD_STATUS;
  }
  const uint64_t time = NowValue();
  if (result == common::OK) {
    conf::SigninInfo signin;
    signin.set_account(account);
    signin.set_name(sender->record.name());
    signin.set_signin_time(time);
    collaboration_.signins.push_back(signin);
  }
  BodyWriter answer;
  answer.I32(result);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Str(account).U64(time);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

void AccessServer::OnSignInList(Connection* connection,
                                RoomAttendee*,
                                BodyReader&) {
  BodyWriter answer;
  answer.I32(common::OK)
      .I32(static_cast<int32_t>(collaboration_.signins.size()));
  for (const conf::SigninInfo& signin : collaboration_.signins)
    answer.Record(signin);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), common::OK,
             answer);
}

void AccessServer::OnSetSubtitles(Connection* connection,
                                  RoomAttendee* sender,
                                  BodyReader& reader) {
  const std::string text = reader.Str();
  int32_t result = TakeFailure();
  if (result == common::OK && !Room::IsPrivileged(sender->record))
    result = common::ADMIN_PRIVILEGE;
  if (result == common::OK) {
    room_->run_state.set_subtitles(text);
    room_->run_state.set_fullscreen_subtitles_oper(
        sender->record.base().account());
  }
  BodyWriter answer;
  answer.I32(result).Str(text);
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).Str(text);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

void AccessServer::OnServerRecording(Connection* connection,
                                     RoomAttendee* sender,
                                     BodyReader& reader) {
  const bool room = reader.Bool();
  const bool start = reader.Bool();
  // 702 carries a text, 705 a value; both come back as they were.
  const bool with_text = command_ == kServerRecordingRequest;
  std::string text;
  int32_t value = 0;
  if (with_text)
    text = reader.Str();
  else
    value = reader.I32();
  const std::string& account = sender->record.base().account();
  conf::ConfRunState& run_state = room_->run_state;
  const bool recording = (run_state.mode_flags() & kRoomServerRecording) != 0;
  int32_t result = common::OK;
  if (room && with_text && start == recording)
    result = common::HAS_EXIST_RECORD_TASK;
  if (result == common::OK && room && with_text) {
    SetRoomBits(&run_state, kRoomServerRecording, start);
    run_state.set_server_record_oper(start ? account : std::string());
  }
  BodyWriter head;
  head.Bool(room).Bool(start);
  if (with_text)
    head.Str(text);
  else
    head.I32(value);
  BodyWriter tail;
  if (room)
    tail.Record(run_state);
  BodyWriter answer;
  answer.I32(result).Raw(head.body());
  if (result == common::OK) {
    if (!room)
      answer.Record(sender->record.base()).U32(sender->record.flags());
    answer.Raw(tail.body());
  }
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).Raw(head.body());
  if (!room)
    push.U32(sender->record.flags());
  push.Raw(tail.body());
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

void AccessServer::OnMediaPlay(Connection* connection,
                               RoomAttendee* sender,
                               BodyReader& reader) {
  const bool playback = command_ == kPlaybackRequest;
  const std::string path = reader.Str();
  const int32_t entry = playback ? 0 : reader.I32();
  const bool start = reader.Bool();
  const std::string& account = sender->record.base().account();
  conf::ConfRunState& run_state = room_->run_state;
  std::string* oper = playback ? run_state.mutable_playback_oper()
                               : run_state.mutable_mediaplay_oper();
  int32_t result = TakeFailure();
  // One play at a time; only its owner stops it.
  if (result != common::OK) {
    // A refusal the test asked for changes nothing.
  } else if (start && !oper->empty()) {
    result = common::HAS_EXIST_PLAY_TASK;
  } else if (!start && !oper->empty() && *oper != account) {
    result = common::PLAY_STATE;
  }
  if (result == common::OK) {
    *oper = start ? account : std::string();
    if (!playback) {
      sender->record.set_flags(
          WithBits(sender->record.flags(), kFlagMediaPlay, start));
      SetRoomBits(&run_state, kRoomMediaPlay, start);
      if (!start)
        SetRoomBits(&run_state, kRoomMediaPaused, false);
    }
  }
  BodyWriter answer;
  answer.I32(result).Str(path);
  if (!playback)
    answer.I32(entry);
  answer.Bool(start);
  if (result == common::OK) {
    answer.Record(sender->record.base())
        .U32(sender->record.flags())
        .Record(run_state);
  }
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Record(sender->record.base()).U32(sender->record.flags());
  if (!playback)
    push.Str(path).I32(entry);
  push.Bool(start).Record(run_state);
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

void AccessServer::OnMediaPlayState(Connection* connection,
                                    RoomAttendee* sender,
                                    BodyReader& reader) {
  const bool state = reader.Bool();
  reader.I32();
  conf::ConfRunState& run_state = room_->run_state;
  const int32_t result =
      run_state.mediaplay_oper() == sender->record.base().account()
          ? common::OK
          : common::PLAY_STATE;
  // The state says whether the play goes on: false pauses it.
  if (result == common::OK)
    SetRoomBits(&run_state, kRoomMediaPaused, !state);
  BodyWriter answer;
  answer.I32(result).Bool(state).I32(0);
  if (result == common::OK) {
    answer.Record(run_state)
        .Record(sender->record.base())
        .U32(sender->record.flags());
  }
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result != common::OK)
    return;
  BodyWriter push;
  push.Record(sender->record.base())
      .Bool(state)
      .I32(0)
      .Record(run_state)
      .U32(sender->record.flags());
  Broadcast(static_cast<uint16_t>(command_ + 2), push, connection);
}

}  // namespace testserver
