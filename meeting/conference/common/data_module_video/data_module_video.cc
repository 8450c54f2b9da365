/*
 * Sends both stream value commands through one helper, SendStreamValue. They share a body layout
 * and differ only in the command id passed to it.
 */
#include "meeting/conference/common/data_module_video/data_module_video.h"

#include "meeting/conference/common/data_module/data_server_commands.h"

namespace conf {

DataModuleVideo::DataModuleVideo(ConfSharedDataInterface* shared_data)
    : DataModule(shared_data) {}

DataModuleVideo::~DataModuleVideo() = default;

bool DataModuleVideo::SendVideoCommand973(const QConfVideoShower& shower,
                                          int32_t value,
                                          int32_t channel_index) {
  return SendStreamValue(kLocalStreamValueCommand, shower, value,
                         channel_index);
}

bool DataModuleVideo::SendVideoCommand974(const QConfVideoShower& shower,
                                          int32_t value,
                                          int32_t channel_index) {
  return SendStreamValue(kRemoteStreamValueCommand, shower, value,
                         channel_index);
}

// `channel_index` both picks the channel and goes into the body, so the two agree. A true result
// does not prove that the channel exists: on a module logged in on its four channels, index 4
// still returns true, and the drop is reported afterwards through OnSendDropped.
bool DataModuleVideo::SendStreamValue(uint16_t id,
                                      const QConfVideoShower& shower,
                                      int32_t value,
                                      int32_t channel_index) {
  return SendCommand(channel_index, id, [&](base::ByteStream& stream) {
    WriteStreamValueCommand(stream, ConferenceIdForCommands(), channel_index,
                            shower.Get(), value);
  });
}

}  // namespace conf
