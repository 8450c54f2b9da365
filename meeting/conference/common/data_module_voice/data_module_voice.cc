/*
 * Builds the voice module's commands and its media packets. Commands go through SendCommand on
 * channel 0, carrying either a speaker record or the own identity after the conference id. Media
 * skips that path: SendVoiceMedia assembles the packet itself so that the encoded unit can be
 * attached as a chunk.
 */
#include "meeting/conference/common/data_module_voice/data_module_voice.h"

#include <memory>

#include "base/logging.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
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

// Has the same body as the register request; only the command id tells them apart.
bool DataModuleVoice::SendUnregSpeakerRequest(
    const QConfVoiceSpeaker& speaker) {
  LOG(INFO) << "SendUnregSpeakerRequest.";
  return SendCommand(0, kUnregSpeakerRequest, [&](base::ByteStream& stream) {
    WriteSpeakerCommand(stream, ConferenceIdForCommands(), speaker.Get());
  });
}

bool DataModuleVoice::SendVoiceCommand906(int32_t value) {
  // Kept in a local so that the raw pointer handed to the writer stays valid throughout the
  // SendCommand call.
  const std::unique_ptr<ConfAttendeeBase> identity = OwnIdentityForCommands();
  return SendCommand(0, kVoiceValueCommand, [&](base::ByteStream& stream) {
    WriteVoiceValueCommand(stream, ConferenceIdForCommands(), identity.get(),
                           value);
  });
}

// Uses the same body writer as 906, so the receiver can tell them apart by the command id alone.
bool DataModuleVoice::SendVoiceCommand907(int32_t value) {
  const std::unique_ptr<ConfAttendeeBase> identity = OwnIdentityForCommands();
  return SendCommand(0, kVoiceStateCommand, [&](base::ByteStream& stream) {
    WriteVoiceValueCommand(stream, ConferenceIdForCommands(), identity.get(),
                           value);
  });
}

bool DataModuleVoice::SendReceiveQualityReport(bool good) {
  const std::unique_ptr<ConfAttendeeBase> identity = OwnIdentityForCommands();
  return SendCommand(0, kVoiceQualityReport, [&](base::ByteStream& stream) {
    WriteQualityReportCommand(stream, ConferenceIdForCommands(), identity.get(),
                              good);
  });
}

uint32_t DataModuleVoice::VoiceMediaMessageSize(uint32_t unit_size) {
  return kVoiceMediaHeaderSize + unit_size;
}

bool DataModuleVoice::SendVoiceMedia(uint32_t stream_id,
                                     scoped_refptr<base::RefCountedMemory> unit,
                                     bool datagram) {
  // A null unit is refused before anything is counted as sent. A unit of size zero is not null and
  // goes out as a header alone.
  if (!unit)
    return false;
  scoped_refptr<aio::PacketBuffer> packet =
      aio::AdoptPacketBuffer(aio::CreatePacketBuffer(kVoiceMediaHeaderSize));
  base::ByteStream* stream = packet->GetStream();
  // The skipped header and the two ids take 8 + 4 + 4 = 16 bytes of the buffer.
  stream->Skip(kDataPacketHeaderSize);
  stream->WriteUInt32(ConferenceIdForCommands());
  stream->WriteUInt32(stream_id);
  // The size must be read before the next statement moves `unit` away, which leaves it null.
  const auto unit_size = static_cast<uint32_t>(unit->size());
  packet->AppendChunk(base::WrapRefCountedMemory(std::move(unit)));
  AddSentBytes(VoiceMediaMessageSize(unit_size));
  // The datagram path takes neither a channel nor a command id; the other sends on channel 0.
  return datagram ? SendDataTo(std::move(packet))
                  : SendData(0, kVoiceMediaCommand, std::move(packet));
}

}  // namespace conf
