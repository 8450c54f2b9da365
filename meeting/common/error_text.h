// The user text of an error code, for failure prompts and message boxes.
#ifndef MEETING_COMMON_ERROR_TEXT_H_
#define MEETING_COMMON_ERROR_TEXT_H_

#include <stdint.h>

#include <QString>

namespace conf {

// The translated text of a code that has one (context "QObject"); for the
// other network codes "net::" and the library's short name; for the other
// own codes (0 included) common::GetQualifiedErrorName(). Only the table's
// texts are translated. Any thread.
QString GetErrorText(int32_t code);

}  // namespace conf

#endif  // MEETING_COMMON_ERROR_TEXT_H_
