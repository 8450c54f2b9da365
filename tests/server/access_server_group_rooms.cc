// The access server's group discussion: the plan's start, stop and query,
// moves between groups, the rooms of the groups and the automatic end.
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/time.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/common/error_codes.h"
#include "tests/server/access_server.h"

namespace testserver {

namespace {

// The most minutes a discussion may run for before it ends on its own.
constexpr uint32_t kMaxAutoEndMinutes = 999;

}  // namespace

void AccessServer::OnGroupDiscussion(Connection* connection,
                                     RoomAttendee* sender,
                                     BodyReader& reader) {
  const std::string& account = sender->record.base().account();
  std::optional<conf::ConfGroup>& group = collaboration_.group;
  int32_t result = common::OK;
  BodyWriter answer;
  BodyWriter push;
  push.Str(account);
  if (command_ == kStartGroupRequest) {
    conf::ConfGroup received;
    reader.Record(&received);
    if (group) {
      result = common::HAS_EXIST_GROUP;
    } else if (!Room::IsPrivileged(sender->record)) {
      result = common::ADMIN_PRIVILEGE;
    } else {
      received.set_creater(account);
      received.set_creater_name(sender->record.name());
      // Nobody has entered a group's room yet.
      for (auto& grouping : *received.mutable_grouping_list()) {
        for (auto& info : *grouping.mutable_attendee_list())
          info.set_joined(false);
      }
      group = received;
      const uint32_t minutes = received.auto_end_minutes();
      group_end_ms_ = minutes == 0 || minutes > kMaxAutoEndMinutes
                          ? 0
                          : ClockMs() + int64_t{minutes} * 60 * 1000;
    }
    answer.I32(result).Record(group ? *group : received);
    push.Record(group ? *group : received);
  } else if (command_ == kStopGroupRequest) {
    if (!group)
      result = common::NO_EXIST_GROUP;
    else if (!Room::IsPrivileged(sender->record))
      result = common::ADMIN_PRIVILEGE;
    answer.I32(result);
    if (result == common::OK) {
      SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result,
                 answer);
      group.reset();
      group_end_ms_ = 0;
      BroadcastAll(static_cast<uint16_t>(command_ + 2), push, connection);
      return;
    }
  } else {
    result = group ? common::OK : common::NO_EXIST_GROUP;
    answer.I32(result);
    if (group)
      answer.Record(*group);
    SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
    return;
  }
  SendAnswer(connection, static_cast<uint16_t>(command_ + 1), result, answer);
  if (result == common::OK)
    BroadcastAll(static_cast<uint16_t>(command_ + 2), push, connection);
}

bool AccessServer::MayMove(const RoomAttendee* sender,
                           const std::string& account,
                           uint32_t group_id) const {
  if (Room::IsPrivileged(sender->record))
    return true;
  if (account != sender->record.base().account())
    return false;
  if (group_id == room_->description.conference_id)
    return collaboration_.group->allow_return();
  return collaboration_.group->allow_self_select();
}

void AccessServer::OnMoveToGroup(Connection* connection,
                                 RoomAttendee* sender,
                                 BodyReader& reader) {
  const int32_t count = reader.I32();
  // Each pair takes at least its string's length byte and the group id.
  if (count < 0 || static_cast<size_t>(count) * 5 > reader.remaining())
    throw new base::ByteStream::Exception("OnMoveToGroup", "%d pairs", count);
  std::vector<std::pair<std::string, uint32_t>> moves;
  for (int32_t i = 0; i < count; ++i) {
    std::string account = reader.Str();
    moves.emplace_back(std::move(account), reader.U32());
  }
  std::optional<conf::ConfGroup>& group = collaboration_.group;
  if (!group)
    return;
  const uint32_t venue = room_->description.conference_id;
  for (const auto& [account, group_id] : moves) {
    if (!MayMove(sender, account, group_id)) {
      LOG(INFO) << "access server: \"" << sender->record.base().account()
                << "\" may not move \"" << account << "\"";
      continue;
    }
    RoomAttendee* moved = room_->Find(account);
    conf::ConfGroup::Grouping* to = nullptr;
    for (conf::ConfGroup::Grouping& grouping :
         *group->mutable_grouping_list()) {
      if (grouping.group_id() == group_id && !to)
        to = &grouping;
    }
    // The main venue needs no grouping of its own.
    if (!moved || (!to && group_id != venue))
      continue;
    // Out of every other group, into this one.
    for (conf::ConfGroup::Grouping& grouping :
         *group->mutable_grouping_list()) {
      auto* list = grouping.mutable_attendee_list();
      for (int i = list->size() - 1; i >= 0; --i) {
        if (list->Get(i).account() == account)
          list->DeleteSubrange(i, 1);
      }
    }
    if (to) {
      conf::ConfGroup::AttendeeInfo* info = to->add_attendee_list();
      info->set_account(account);
      info->set_name(moved->record.name());
      // Joined only while it already sits in that room.
      info->set_joined(group_id != venue &&
                       room_->RoomIdOf(account) == group_id);
    }
    BodyWriter answer;
    answer.Str(account).U32(group_id);
    // The requester and the moved attendee both learn the new group.
    SendAnswer(connection, static_cast<uint16_t>(command_ + 1), common::OK,
               answer);
    if (moved->connection && moved->connection != connection)
      host_->Send(moved->connection, static_cast<uint16_t>(command_ + 1),
                  answer);
  }
}

void AccessServer::MarkJoined(const std::string& account, uint32_t room_id) {
  if (!collaboration_.group)
    return;
  bool changed = false;
  for (auto& grouping : *collaboration_.group->mutable_grouping_list()) {
    const bool in_room = grouping.group_id() == room_id &&
                         room_id != room_->description.conference_id;
    for (auto& info : *grouping.mutable_attendee_list()) {
      if (info.account() == account && info.joined() != in_room) {
        info.set_joined(in_room);
        changed = true;
      }
    }
  }
  if (changed)
    PushGroupRecord();
}

void AccessServer::PushGroupRecord() {
  BodyWriter answer;
  answer.I32(common::OK).Record(*collaboration_.group);
  BroadcastAll(static_cast<uint16_t>(kQueryGroupRequest + 1), answer, nullptr);
}

int64_t AccessServer::ClockMs() const {
  return (base::TimeTicks::Now() - base::TimeTicks()).InMilliseconds() +
         room_->clock_offset_ms;
}

void AccessServer::AdvanceClock(int64_t ms) {
  room_->clock_offset_ms += ms;
  CheckGroupEnd();
}

void AccessServer::CheckGroupEnd() {
  if (collaboration_.group && group_end_ms_ != 0 &&
      ClockMs() >= group_end_ms_) {
    // A copy: ending the discussion drops the record.
    const std::string creator = collaboration_.group->creater();
    EndGroupDiscussion(creator);
  }
}

void AccessServer::EndGroupDiscussion(const std::string& account) {
  collaboration_.group.reset();
  group_end_ms_ = 0;
  BodyWriter push;
  push.Str(account);
  BroadcastAll(static_cast<uint16_t>(kStopGroupRequest + 2), push, nullptr);
}

}  // namespace testserver
