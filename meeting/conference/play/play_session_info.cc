#include "meeting/conference/play/play_session_info.h"

#include <algorithm>
#include <cstring>

namespace play {
namespace {

template <size_t N>
void CopyName(std::string_view name, char (&field)[N]) {
  const size_t length = std::min(name.size(), N - 1);
  std::memcpy(field, name.data(), length);
  field[length] = '\0';
}

}  // namespace

PlaySessionInfo MakePlaySessionInfo(int32_t session_id,
                                    int32_t kind,
                                    int32_t sub_flag,
                                    std::string_view first_name,
                                    std::string_view second_name) {
  PlaySessionInfo info;
  info.session_id = session_id;
  info.kind = kind;
  info.sub_flag = sub_flag;
  CopyName(first_name, info.first_name);
  CopyName(second_name, info.second_name);
  return info;
}

}  // namespace play
