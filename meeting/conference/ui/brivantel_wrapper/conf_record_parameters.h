// The user's recording and live settings as the record module's start
// parameters: file kinds and extensions by format, the split of long
// recordings, the mixed picture's and the screen's sources and the live
// push address, as the recording session's starts take them.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_RECORD_PARAMETERS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_RECORD_PARAMETERS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/session/recording_session.h"

namespace conf {

// Pictures a second of a screen recording and of both live streams.
inline constexpr int32_t kScreenRecordFrameRate = 20;
inline constexpr int32_t kLiveFrameRate = 13;
// The screen outputs' sound: the conference's (bit 0) and the computer's
// (bit 1).
inline constexpr int32_t kScreenAudioSources = 0x3;

// The extension of a recording in `*format` (0 MP4, 1 FLV, 2 MKV); a
// format the program does not know is set back to 0 and gives "mp4".
std::string TakeRecordExtension(int32_t* format);
// The record module's file kind of a format.
int32_t RecordFileKind(int32_t format);
// Bytes (by size) or minutes (by time) after which a recording goes on in
// a new file; -1 when splitting is off.
int64_t RecordSplitLimit(const ConfSettingData& settings);

RecordParameters MixRecordParameters(const ConfSettingData& settings,
                                     const std::vector<std::string>& accounts);
RecordParameters ScreenRecordParameters(const ConfSettingData& settings);
RecordParameters SinglePointRecordParameters(
    const ConfSettingData& settings,
    const std::vector<std::string>& accounts);
RecordParameters MixLiveParameters(const ConfSettingData& settings,
                                   const std::vector<std::string>& accounts);
RecordParameters ScreenLiveParameters(const ConfSettingData& settings);

// Where a live stream is pushed: the address, with the push code (when
// there is one) as its last path component.
std::string LiveTarget(const std::string& address, const std::string& code);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_RECORD_PARAMETERS_H_
