// The style sheets of the group discussion windows: "general.qss" followed
// by the window's own sheet (none: "general.qss" alone), applied only when
// the joined text is not empty.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_STYLE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_STYLE_H_

#include <QString>

class QWidget;

namespace conf {

void ApplyGroupStyleSheet(QWidget* widget, const QString& own = QString());

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_STYLE_H_
