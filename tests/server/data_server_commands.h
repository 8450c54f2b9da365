// The media command ids the test data servers and their relays handle.
#ifndef TESTS_SERVER_DATA_SERVER_COMMANDS_H_
#define TESTS_SERVER_DATA_SERVER_COMMANDS_H_

#include <cstdint>

namespace testserver {

enum MediaCommand : uint16_t {
  kRegisterSpeaker = 900,
  kUnregisterSpeaker = 902,
  kVoiceMedia = 904,
  kRegisterShower = 964,
  kUnregisterShower = 966,
  kRegisterPreviewer = 968,
  kUnregisterPreviewer = 970,
  kVideoStream = 972,
  kUpdateShower = 973,
  kUpdatePreviewer = 974,
  kUpdateShowerOther = 975,
  kWhiteboardData = 1030,
  kScreenStream = 1092,
  kRemoteInput = 1093,
  kRegisterSharer = 1094,
  kUnregisterSharer = 1096,
  kAddViewer = 1098,
  kRemoveViewer = 1100,
};

}  // namespace testserver

#endif  // TESTS_SERVER_DATA_SERVER_COMMANDS_H_
