/*
 * Converts camera records between the facade's types and the media engine's, field by field in
 * both directions. The info converters call the address and profile ones for their nested parts,
 * so a field added to a record needs a line in both directions or it is lost on the way.
 */
#include "meeting/conference/client/ipcamera/ip_camera_records.h"

namespace conf {

vv::IPCameraAddress ToVv(const IPCameraEntry& entry) {
  return vv::IPCameraAddress{entry.address, entry.port};
}

IPCameraEntry FromVv(const vv::IPCameraAddress& address) {
  return IPCameraEntry{address.host, address.port};
}

vv::IPCameraProfile ToVv(const IPCameraProfile& profile) {
  vv::IPCameraProfile out;
  out.index = profile.index;
  // The array has fixed positions: both sizes first, then both frame rates. Main 1920x1080 at 25
  // and sub 640x360 at 15 are {1920, 1080, 640, 360, 25, 15}. FromVv must use the same order.
  out.main_width = profile.values[0];
  out.main_height = profile.values[1];
  out.sub_width = profile.values[2];
  out.sub_height = profile.values[3];
  out.main_frame_rate = profile.values[4];
  out.sub_frame_rate = profile.values[5];
  out.main_stream_uri = profile.main_stream_url;
  out.sub_stream_uri = profile.sub_stream_url;
  return out;
}

IPCameraProfile FromVv(const vv::IPCameraProfile& profile) {
  IPCameraProfile out;
  out.index = profile.index;
  out.values[0] = profile.main_width;
  out.values[1] = profile.main_height;
  out.values[2] = profile.sub_width;
  out.values[3] = profile.sub_height;
  out.values[4] = profile.main_frame_rate;
  out.values[5] = profile.sub_frame_rate;
  out.main_stream_url = profile.main_stream_uri;
  out.sub_stream_url = profile.sub_stream_uri;
  return out;
}

vv::IPCameraInfo ToVv(const IPCameraInfo& info) {
  vv::IPCameraInfo out;
  out.name = info.name;
  out.ptz_supported = info.ptz_supported;
  out.address = ToVv(info.entry);
  out.auth = vv::IPCameraAuth{info.user_name, info.password};
  // Profiles keep their order, and each index is copied, not recounted.
  for (const IPCameraProfile& profile : info.profiles)
    out.profiles.push_back(ToVv(profile));
  return out;
}

IPCameraInfo FromVv(const vv::IPCameraInfo& info) {
  IPCameraInfo out;
  out.entry = FromVv(info.address);
  // The login travels back with the description, so the result holds the password in plain form.
  out.user_name = info.auth.user;
  out.password = info.auth.password;
  out.name = info.name;
  out.ptz_supported = info.ptz_supported;
  for (const vv::IPCameraProfile& profile : info.profiles)
    out.profiles.push_back(FromVv(profile));
  return out;
}

}  // namespace conf
