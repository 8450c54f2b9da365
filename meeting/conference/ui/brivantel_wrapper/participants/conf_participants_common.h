// What the participant trees and window share: the frame their videos go
// to and short ways to the data center's pieces. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_COMMON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_COMMON_H_

#include <cstdint>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_queue.h"

namespace conf {

// The participant list shows and opens videos in the data center's current
// frame, which is always the primary one.
inline constexpr int kParticipantsFrameIndex = 0;
inline constexpr int kParticipantsPromptMs = 5000;

// Attendee flag bits.
inline constexpr uint32_t kAttendeeApplyingBit = 1u << 0;
inline constexpr uint32_t kAttendeeSpeakingBit = 1u << 1;
inline constexpr uint32_t kAttendeeDataOperationBit = 1u << 3;
inline constexpr uint32_t kAttendeeMicrophoneMutedBit = 1u << 17;
inline constexpr uint32_t kAttendeeLoudspeakerMutedBit = 1u << 18;
inline constexpr uint32_t kAttendeeKeynoteBit = 1u << 20;
// Run-state flag bits.
inline constexpr uint32_t kRunFreeSpeechBit = 1u << 0;
inline constexpr uint32_t kRunTextProhibitedBit = 1u << 2;
inline constexpr uint32_t kRunRecordProhibitedBit = 1u << 3;
inline constexpr uint32_t kRunSpeechProhibitedBit = 1u << 5;
inline constexpr uint32_t kRunAllMutedBit = 1u << 6;
inline constexpr uint32_t kRunKeynoteModeBit = 1u << 14;
inline constexpr uint32_t kRunLiveProhibitedBit = 1u << 15;
inline constexpr uint32_t kRunScreenShareBit = 1u << 16;
inline constexpr uint32_t kRunForcedSyncBit = 1u << 17;

inline ConfDataCenter* ParticipantsCenter() {
  return ConfDataCenter::GetInstance(true);
}

// Null outside the data center's Init and Uninit.
inline ConfControlCenter* ParticipantsControl() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->control_center() : nullptr;
}

// Null outside the data center's lifetime.
inline ConfBusinessWrapper* ParticipantsBusinessWrapper() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->business_wrapper() : nullptr;
}

// A round tour runs while its queue holds entries.
inline bool RoundTourRuns() {
  return ParticipantsCenter()->round_tour_queue().Count() > 0;
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_COMMON_H_
