// What the participant trees and window share: the frame their videos go
// to and short ways to the data center's pieces. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_COMMON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_COMMON_H_

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_queue.h"

namespace conf {

// The participant list shows and opens videos in the data center's current
// frame, which is always the primary one.
inline constexpr int kParticipantsFrameIndex = 0;
inline constexpr int kParticipantsPromptMs = 5000;

inline ConfDataCenter* ParticipantsCenter() {
  return ConfDataCenter::GetInstance(true);
}

// Null outside the data center's Init and Uninit.
inline ConfControlCenter* ParticipantsControl() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  return center ? center->control_center() : nullptr;
}

// A round tour runs while its queue holds entries.
inline bool RoundTourRuns() {
  return ParticipantsCenter()->round_tour_queue().Count() > 0;
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_PARTICIPANTS_COMMON_H_
