// The pieces the data center's file names are made of: the local date and
// time as they appear in folder and file names, and the next free name
// when one is taken.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_FILE_NAMES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_FILE_NAMES_H_

#include <string>

#include "base/file_path.h"
#include "base/time.h"

namespace conf {

// "2024-01-02", local time.
std::string LocalDateText(base::Time time);
// "2024-01-02 090507": the local date, a blank and the time's six digits
// (the colons of "09:05:07" left out).
std::string LocalDateTimeText(base::Time time);

// The first of "<stem> (1)<ext>" ... "<stem> (100)<ext>" where nothing is,
// the number going before the last dot of the last component (even in a
// folder's name); empty when all are taken.
base::FilePath NumberedFreePath(const base::FilePath& path);
// |path| itself when nothing is there, else NumberedFreePath.
base::FilePath FirstFreePath(const base::FilePath& path);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_FILE_NAMES_H_
