// What the video area's windows reach of the conference: the data center's
// control center and settings while they exist. Internal to the folder.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_AREA_SERVICES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_AREA_SERVICES_H_

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

// Null without a data center or outside its Init..Uninit.
inline ConfControlCenter* VideoAreaControlCenter() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  return data_center ? data_center->control_center() : nullptr;
}

// Null without a data center or before its settings were loaded.
inline const ConfSettingData* VideoAreaSettings() {
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  return data_center ? data_center->settings() : nullptr;
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_CONF_VIDEO_AREA_SERVICES_H_
