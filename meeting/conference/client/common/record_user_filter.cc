#include "meeting/conference/client/common/record_user_filter.h"

#include <algorithm>

#include "meeting/conference/common/conf_shared_data.h"

namespace conf {

void RecordUserFilter::Set(int32_t mode,
                           const std::vector<std::string>& accounts) {
  mode_ = mode;
  accounts_.clear();
  if (mode == kRecordCustomSelection)
    accounts_ = accounts;
}

bool RecordUserFilter::ShouldRecord(const ConfSharedDataInterface* shared_data,
                                    const std::string& account) const {
  if (mode_ == kRecordAllUsers)
    return true;
  if (mode_ == kRecordCustomSelection) {
    return accounts_.empty() || std::find(accounts_.begin(), accounts_.end(),
                                          account) != accounts_.end();
  }
  if (!shared_data)
    return false;
  const std::optional<QConfAttendee> attendee =
      shared_data->FindAttendee(account);
  return attendee && (attendee->Get().flags() & kAttendeeSpeakingFlag) != 0;
}

}  // namespace conf
