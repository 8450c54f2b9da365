// The camera records of the engine facade (conf::) as the media engine's
// camera search and camera devices take them (vv::), and back. A profile's
// six numbers are, in order, the main stream's width and height, the sub
// stream's width and height, and the main and sub streams' frame rates.
#ifndef MEETING_CONFERENCE_CLIENT_IPCAMERA_IP_CAMERA_RECORDS_H_
#define MEETING_CONFERENCE_CLIENT_IPCAMERA_IP_CAMERA_RECORDS_H_

#include "core/vv/ipcamera/ip_camera_info.h"
#include "meeting/conference/common/engine/ip_source_settings.h"

namespace conf {

vv::IPCameraAddress ToVv(const IPCameraEntry& entry);
IPCameraEntry FromVv(const vv::IPCameraAddress& address);
vv::IPCameraProfile ToVv(const IPCameraProfile& profile);
IPCameraProfile FromVv(const vv::IPCameraProfile& profile);
vv::IPCameraInfo ToVv(const IPCameraInfo& info);
IPCameraInfo FromVv(const vv::IPCameraInfo& info);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_IPCAMERA_IP_CAMERA_RECORDS_H_
