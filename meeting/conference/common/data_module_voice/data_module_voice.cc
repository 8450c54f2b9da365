#include "meeting/conference/common/data_module_voice/data_module_voice.h"

#include <memory>

#include "base/logging.h"
#include "meeting/conference/common/data_module/data_server_commands.h"

namespace conf {

DataModuleVoice::DataModuleVoice(ConfSharedDataInterface* shared_data)
    : DataModule(shared_data) {}

DataModuleVoice::~DataModuleVoice() = default;

bool DataModuleVoice::SendRegSpeakerRequest(const QConfVoiceSpeaker& speaker) {
  LOG(INFO) << "SendRegSpeakerRequest.";
  return SendCommand(0, kRegSpeakerRequest, [&](base::ByteStream& stream) {
    WriteSpeakerCommand(stream, ConferenceIdForCommands(), speaker.Get());
  });
}

bool DataModuleVoice::SendUnregSpeakerRequest(
    const QConfVoiceSpeaker& speaker) {
  LOG(INFO) << "SendUnregSpeakerRequest.";
  return SendCommand(0, kUnregSpeakerRequest, [&](base::ByteStream& stream) {
    WriteSpeakerCommand(stream, ConferenceIdForCommands(), speaker.Get());
  });
}

bool DataModuleVoice::SendVoiceCommand906(int32_t value) {
  const std::unique_ptr<ConfAttendeeBase> identity = OwnIdentityForCommands();
  return SendCommand(0, kVoiceValueCommand, [&](base::ByteStream& stream) {
    WriteVoiceValueCommand(stream, ConferenceIdForCommands(), identity.get(),
                           value);
  });
}

bool DataModuleVoice::SendVoiceCommand907(int32_t value) {
  const std::unique_ptr<ConfAttendeeBase> identity = OwnIdentityForCommands();
  return SendCommand(0, kVoiceStateCommand, [&](base::ByteStream& stream) {
    WriteVoiceValueCommand(stream, ConferenceIdForCommands(), identity.get(),
                           value);
  });
}

}  // namespace conf
