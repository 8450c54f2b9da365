/*
 * Brings test clients into a room and decodes the answer they get. EnterAccounts opens one
 * connection per account and passes it to EnterRoom, which sends 576, waits for 577 and hands the
 * body to ParseEntryAnswer. The body is read strictly in sequence, so the order of the reads is
 * the wire format and must not change. A failed send or a missing answer gives a default
 * EntryAnswer, whose result of 1 callers take as not entered.
 */
#include "tests/server/tests/support/entry_answer.h"

#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"
#include "meeting/conference/common/pb/conf_vote.pb.h"

namespace testserver {

EntryAnswer ParseEntryAnswer(const std::string& body) {
  EntryAnswer answer;
  BodyReader reader(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  try {
    answer.result = reader.I32();
    // A relocation carries one string after the code, and other non-zero results carry nothing
    // more; only 0 is followed by the room's records.
    if (answer.result == -2048) {
      answer.relocation = reader.Str();
      answer.complete = reader.empty();
      return answer;
    }
    if (answer.result != 0) {
      answer.complete = reader.empty();
      return answer;
    }
    reader.Record(&answer.own);
    // Lists are a count followed by that many records; a count of zero or less reads none.
    for (int32_t n = reader.I32(); n > 0; --n) {
      answer.attendees.emplace_back();
      reader.Record(&answer.attendees.back());
    }
    reader.Record(&answer.startup_options);
    reader.Record(&answer.attribute);
    reader.Record(&answer.run_state);
    reader.Record(&answer.sync_state);
    for (int32_t n = reader.I32(); n > 0; --n) {
      answer.speakers.emplace_back();
      reader.Record(&answer.speakers.back());
    }
    answer.showers = reader.I32();
    for (int32_t n = 0; n < answer.showers; ++n) {
      // Only the number of showers is kept, but each record must still be read to bring the reader
      // to the next field. The votes below are handled the same way.
      conf::ConfVideoShower shower;
      reader.Record(&shower);
    }
    answer.sharers = reader.I32();
    for (int32_t n = 0; n < answer.sharers; ++n) {
      answer.screen_sharers.emplace_back();
      reader.Record(&answer.screen_sharers.back());
    }
    reader.Record(&answer.access_state);
    answer.votes = reader.I32();
    for (int32_t n = 0; n < answer.votes; ++n) {
      conf::ConfVote vote;
      reader.Record(&vote);
    }
    answer.group = reader.Bool();
    if (answer.group)
      reader.Record(&answer.group_record);
    answer.complete = reader.empty();
  } catch (base::ByteStream::Exception* e) {
    // The stream throws its exceptions by pointer, so the catcher frees them. A body that ends
    // early keeps the fields read so far, and `complete` stays false.
    delete e;
  }
  return answer;
}

EntryAnswer EnterRoom(WireClient* client,
                      const RoomDescription& room,
                      const std::string& account,
                      uint32_t conference_id) {
  const conf::ConfAttendee attendee = MakeAttendee(
      account, conference_id != 0 ? conference_id : room.conference_id);
  if (!client->Send(576, EntryRequest(attendee, room.token,
                                      PasswordDigest(room.password)))) {
    return EntryAnswer();
  }
  auto message = client->Expect(577);
  return message ? ParseEntryAnswer(message->body) : EntryAnswer();
}

bool EnterAccounts(uint16_t port,
                   const RoomDescription& room,
                   const std::vector<std::string>& accounts,
                   std::vector<std::unique_ptr<WireClient>>* business,
                   std::map<std::string, conf::ConfAttendeeBase>* identities) {
  for (const std::string& account : accounts) {
    auto client = std::make_unique<WireClient>();
    if (!client->Connect(port))
      return false;
    const EntryAnswer answer = EnterRoom(client.get(), room, account);
    if (answer.result != 0)
      return false;
    (*identities)[account] = answer.own.base();
    // A connection is handed over only once its account is in. After a failure the accounts
    // entered earlier stay in both outputs.
    business->push_back(std::move(client));
  }
  return true;
}

}  // namespace testserver
