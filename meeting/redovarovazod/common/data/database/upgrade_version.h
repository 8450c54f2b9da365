// Comparing the build versions carried by upgrade records ("3.2.10.1"), as
// numbers: field by field, a missing field counting as 0.
#ifndef MEETING_REDOVAROVAZOD_COMMON_DATA_DATABASE_UPGRADE_VERSION_H_
#define MEETING_REDOVAROVAZOD_COMMON_DATA_DATABASE_UPGRADE_VERSION_H_

#include <string>

namespace cp_db_data {

// Negative when `a` is the lower version, 0 when equal, positive when
// higher. Each field is its leading decimal digits (none counts as 0);
// fields are separated by '.'. Values beyond 2^63 - 1 saturate.
int CompareBuildVersions(const std::string& a, const std::string& b);

}  // namespace cp_db_data

#endif  // MEETING_REDOVAROVAZOD_COMMON_DATA_DATABASE_UPGRADE_VERSION_H_
