// Which accounts' streams a recording takes: every stream (mode 0), the
// listed accounts (mode 2; an empty list means every stream) or, in any
// other mode, the attendees whose speaking flag is set (an attendee the
// shared data does not know is not recorded). Not thread-safe: its owner
// guards it.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_RECORD_USER_FILTER_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_RECORD_USER_FILTER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace conf {

class ConfSharedDataInterface;

// The attendee flag of one who speaks now.
inline constexpr uint32_t kAttendeeSpeakingFlag = 1u << 1;

enum RecordUserMode : int32_t {
  kRecordAllUsers = 0,
  kRecordAllSpeakers = 1,
  kRecordCustomSelection = 2,
};

class RecordUserFilter {
 public:
  // The list is kept only in mode 2.
  void Set(int32_t mode, const std::vector<std::string>& accounts);
  bool ShouldRecord(const ConfSharedDataInterface* shared_data,
                    const std::string& account) const;

 private:
  int32_t mode_ = kRecordAllUsers;
  std::vector<std::string> accounts_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_RECORD_USER_FILTER_H_
