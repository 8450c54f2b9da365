// What the file-share tables show of a shared file's record: the file
// name is the sharer's own path, of which only the last component (after
// either separator) is shown, and times are the record's microseconds since
// 1601 in local time.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_SHARED_FILE_TEXTS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_SHARED_FILE_TEXTS_H_

#include <QString>

#include <cstdint>
#include <string>

#include "base/time.h"

namespace conf {

// The text after the last "/" or "\"; the whole text when that is empty.
QString LastNameComponent(const std::string& path);
// "2024-01-02 09:05:07", local time.
QString LocalTimeText(base::Time time);
QString ShareTimeText(uint64_t share_time);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_SHARED_FILE_TEXTS_H_
