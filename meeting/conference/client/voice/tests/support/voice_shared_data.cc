/*
 * Builds the state of a participant who has already entered a room, so that a voice module can
 * read its attendees, conference id and token without a login. Everything is filled in by the
 * constructor, on the thread whose task runner is kept.
 */
#include "meeting/conference/client/voice/tests/support/voice_shared_data.h"

#include "base/thread_task_runner_handle.h"

namespace conf {

VoiceSharedData::VoiceSharedData(const std::string& own,
                                 const std::vector<std::string>& others,
                                 uint32_t conference_id,
                                 const std::string& token)
    : task_runner_(base::ThreadTaskRunnerHandle::Get()) {
  QConfAttendee self;
  self.Mutable()->mutable_base()->set_account(own);
  self.Mutable()->set_name(own + " shown");
  SetOwnAttendee(self);
  for (const std::string& account : others) {
    QConfAttendee other;
    other.Mutable()->mutable_base()->set_account(account);
    other.Mutable()->set_name(account + " shown");
    AddAttendee(other);
  }
  QConfAttribute attribute;
  attribute.Mutable()->set_conf_id(conference_id);
  attribute.Mutable()->set_token(token);
  SetAttribute(attribute);
  // Set last, when the attendees and the room's attributes are already in place.
  SetEntered(true);
}

VoiceSharedData::~VoiceSharedData() = default;

scoped_refptr<base::SingleThreadTaskRunner> VoiceSharedData::GetTaskRunner() {
  return task_runner_;
}

// Hands the host back as its own single address, with no name lookup.
std::vector<std::string> VoiceSharedData::ResolveHost(const std::string& host) {
  return {host};
}

// Makes the record that tests pass to a module as a speaker's voice stream.
QConfVoiceSpeaker MakeVoiceSpeaker(const std::string& account,
                                   uint32_t stream_id) {
  QConfVoiceSpeaker speaker;
  speaker.Mutable()->set_account(account);
  speaker.Mutable()->set_stream_id(stream_id);
  return speaker;
}

}  // namespace conf
