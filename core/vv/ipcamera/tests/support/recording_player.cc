#include "core/vv/ipcamera/tests/support/recording_player.h"

namespace vv::test {

int32_t RecordingPlayer::OpenUri(const std::string& address,
                                 const std::string& user,
                                 const std::string& password,
                                 Observer* observer,
                                 base::TimeDelta buffering,
                                 base::TimeDelta position_interval,
                                 base::TimeDelta open_timeout) {
  opens.push_back({address, user, password, observer, buffering,
                   position_interval, open_timeout});
  return open_result;
}

}  // namespace vv::test
