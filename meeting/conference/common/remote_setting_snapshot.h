// The snapshot of this participant's settings that another participant
// reads before it changes any of them.
#ifndef MEETING_CONFERENCE_COMMON_REMOTE_SETTING_SNAPSHOT_H_
#define MEETING_CONFERENCE_COMMON_REMOTE_SETTING_SNAPSHOT_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "meeting/conference/common/pb/conf_remote_setting.pb.h"
#include "meeting/conference/common/remote_setting_control.h"

namespace conf {

// The device kind in bits 16 to 19 of a device identity.
uint32_t VideoDeviceKind(uint32_t device_id);

// Builds a fresh snapshot: `audio` always; `video` is null when the client
// is not in a conference, and the snapshot's video section is then present
// but empty. `serial_ports` are the machine's serial port names. The
// general section stays absent.
// Fill one part of a snapshot in place from the local state, field by
// field in the order the state lists them.
void FillRemoteAudioPart(const LocalAudioState& state,
                         ConfRemoteSetting::Audio* audio);
void FillRemoteVideoPart(const LocalVideoState& state,
                         const std::vector<std::string>& serial_ports,
                         ConfRemoteSetting::Video* video);

ConfRemoteSetting BuildRemoteSettingSnapshot(
    const LocalAudioState& audio,
    const LocalVideoState* video,
    const std::vector<std::string>& serial_ports);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_REMOTE_SETTING_SNAPSHOT_H_
