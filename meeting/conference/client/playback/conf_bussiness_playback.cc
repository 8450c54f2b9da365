#include "meeting/conference/client/playback/conf_bussiness_playback.h"

namespace conf {

BussinessPlayback::BussinessPlayback(BusinessHandler* business)
    : business_(business) {}

BussinessPlayback::~BussinessPlayback() = default;

int BussinessPlayback::OnSessionBegin(uint32_t session_id,
                                      int32_t kind,
                                      int32_t /*sub_flag*/,
                                      const std::string& /*first_name*/,
                                      const std::string& /*second_name*/) {
  NeedMoreData(session_id, kind);
  return 0;
}

void BussinessPlayback::OnSessionEnd(uint32_t /*session_id*/,
                                     int32_t /*kind*/,
                                     int32_t /*sub_flag*/) {}

void BussinessPlayback::ResetSession(int32_t /*session_id*/) {}

void BussinessPlayback::Reset() {}

void BussinessPlayback::OnSessionData(uint32_t session_id,
                                      int32_t kind,
                                      int32_t /*sub_flag*/,
                                      const uint8_t* /*data*/,
                                      uint32_t /*length*/,
                                      uint8_t /*key*/) {
  // Dropped; the next one is taken so that none waits in the controller.
  NeedMoreData(session_id, kind);
}

int BussinessPlayback::AddBusinessObserver(
    play::IBusinessObserver* /*observer*/) {
  return 0;
}

int BussinessPlayback::RemoveBusinessObserver(
    play::IBusinessObserver* /*observer*/) {
  return 0;
}

}  // namespace conf
