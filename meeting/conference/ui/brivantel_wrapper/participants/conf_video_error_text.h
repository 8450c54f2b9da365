// The texts of the control center's refusals to open a video, as the
// participant list shows them.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_VIDEO_ERROR_TEXT_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_VIDEO_ERROR_TEXT_H_

#include <QString>

namespace conf {

// Codes 1 to 4 of ConfControlCenter::OpenAccountVideo, translated; empty
// for any other code.
QString GetVideoErrorText(int code);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_VIDEO_ERROR_TEXT_H_
