// One played session as the play centre lists it: its id, kind, subflag
// and the two names of its begin object, cut to fit.
#ifndef MEETING_CONFERENCE_PLAY_PLAY_SESSION_INFO_H_
#define MEETING_CONFERENCE_PLAY_PLAY_SESSION_INFO_H_

#include <cstdint>
#include <string_view>

namespace play {

struct PlaySessionInfo {
  int32_t session_id = 0;
  int32_t kind = 0;
  int32_t sub_flag = 0;
  // At most 63 bytes of the name, always zero-terminated.
  char first_name[64] = {};
  char second_name[64] = {};
};

PlaySessionInfo MakePlaySessionInfo(int32_t session_id,
                                    int32_t kind,
                                    int32_t sub_flag,
                                    std::string_view first_name,
                                    std::string_view second_name);

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAY_SESSION_INFO_H_
