// The resources embedded in the program: Qt's own translations and each
// theme's built-in style sheets and images. A static library's resources
// are registered by this call, which every reader makes first; calling it
// again does nothing.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_RESOURCES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_RESOURCES_H_

namespace conf {

void InitConfResources();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_RESOURCES_H_
