// The access server's side of watching another attendee's video: opening
// it (595 -> 596, 597 to the watched attendee) and closing it (598 -> 599,
// 600 to the watched attendee).
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "tests/server/access_server.h"

namespace testserver {

void AccessServer::OnOpenVideo(Connection* connection,
                               RoomAttendee* /*sender*/,
                               BodyReader& reader) {
  conf::ConfAttendeeBase target_identity;
  RoomAttendee* target = ReadTarget(reader, &target_identity);
  const uint32_t device = reader.U32();
  const uint64_t value = reader.U64();
  const int32_t result = target ? common::OK : common::USER_NO_EXIST;
  conf::ConfVideoShower shower;
  shower.set_account(target_identity.account());
  shower.set_device(device);
  if (target) {
    auto [stream, made] = room_->video_streams.try_emplace(
        {target_identity.account(), device}, room_->next_stream_id);
    if (made)
      ++room_->next_stream_id;
    shower.set_stream_id(stream->second);
  }
  BodyWriter answer;
  answer.I32(result)
      .Record(target ? target->record.base() : target_identity)
      .Record(shower)
      .U64(value);
  host_->Send(connection, kOpenVideoAnswer, answer);
  Answered(connection, kOpenVideoAnswer, result);
  if (target && target->connection) {
    BodyWriter push;
    push.Record(shower);
    host_->Send(target->connection, kOpenVideoPush, push);
  }
}

void AccessServer::OnCloseVideo(Connection* connection,
                                RoomAttendee* /*sender*/,
                                BodyReader& reader) {
  const std::string account = reader.Str();
  const uint32_t device = reader.U32();
  const uint64_t value = reader.U64();
  RoomAttendee* target = room_->Find(account);
  const int32_t result = target ? common::OK : common::USER_NO_EXIST;
  BodyWriter answer;
  answer.I32(result).Str(account).U32(device).U64(value);
  host_->Send(connection, kCloseVideoAnswer, answer);
  Answered(connection, kCloseVideoAnswer, result);
  if (target && target->connection) {
    BodyWriter push;
    push.Str(account).U32(device);
    host_->Send(target->connection, kCloseVideoPush, push);
  }
}

}  // namespace testserver
