// What is known of one IP camera: where it is, the login it was asked with
// and the stream profiles it offers. Filled by the camera search, read when
// a camera is opened as a video source.
#ifndef CORE_VV_IPCAMERA_IP_CAMERA_INFO_H_
#define CORE_VV_IPCAMERA_IP_CAMERA_INFO_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vv {

struct IPCameraAddress {
  std::string host;
  int32_t port = 0;

  // "host:port", the port in decimal.
  std::string ToString() const;
};

struct IPCameraAuth {
  std::string user;
  std::string password;
};

struct IPCameraProfile {
  // The profile's position in the camera's own list, from 0.
  int32_t index = 0;
  int32_t main_width = 0;
  int32_t main_height = 0;
  int32_t sub_width = 0;
  int32_t sub_height = 0;
  int32_t main_frame_rate = 0;
  int32_t sub_frame_rate = 0;
  // Either may be empty.
  std::string main_stream_uri;
  std::string sub_stream_uri;
};

struct IPCameraInfo {
  std::string name;
  bool ptz_supported = false;
  IPCameraAddress address;
  IPCameraAuth auth;
  // In the camera's order, at most four.
  std::vector<IPCameraProfile> profiles;
};

}  // namespace vv

#endif  // CORE_VV_IPCAMERA_IP_CAMERA_INFO_H_
