// The voice side of a benchmark room: each attendee's voice module over a
// voice engine without devices, whose microphone and playout the benchmark
// drives 10 ms at a time at the pace of real time. Everything here runs on
// the modules' creating thread.
#ifndef BENCH_SUPPORT_VOICE_ATTENDEES_H_
#define BENCH_SUPPORT_VOICE_ATTENDEES_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/default_tick_clock.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "base/timer.h"
#include "bench/support/conference_room.h"
#include "core/vv/voice/tests/support/voice_test_engine.h"
#include "meeting/conference/client/voice/tests/support/voice_module_probe.h"

namespace media {
class AudioManager;
}  // namespace media

namespace bench {

// 48 kHz, 10 ms: what one push or pull of a device-less engine carries.
constexpr int kVoiceRate = 48000;
constexpr size_t kVoiceFrame = 480;

struct VoiceAttendee {
  std::string account;
  // Outlives the module (the room's), which speaks through it.
  std::unique_ptr<vv::test::VoiceTestEngine> library;
  conf::VoiceModuleProbe* module = nullptr;
};

// Starts `account`'s voice module in `room`, speaking Opus with
// `packet_time_ms` (30, 60, 90 or 120) of voice in a unit, with the
// processing that would change a test signal turned off; voice activity
// detection stays on, so silence is not sent. `attendee` is set at once and
// must outlive the room, whose module speaks through its engine; false (with
// the reason in `error`) when a step fails.
bool JoinVoice(ConferenceRoom* room,
               const std::string& account,
               int32_t packet_time_ms,
               std::unique_ptr<VoiceAttendee>* attendee,
               std::string* error);
// As above, but on the sound server's devices through `audio_manager` (the
// engine takes the default microphone and loudspeaker), and with
// `processing` false the processing turned off as above, true the
// processing the module starts with (as in a room).
bool JoinVoiceOnDevices(ConferenceRoom* room,
                        const std::string& account,
                        int32_t packet_time_ms,
                        media::AudioManager* audio_manager,
                        bool processing,
                        std::unique_ptr<VoiceAttendee>* attendee,
                        std::string* error);
// True once every one of `attendees` has its voice channel online; they
// come online at the same time.
bool WaitVoiceOnline(const std::vector<VoiceAttendee*>& attendees);

// The host grants `speaker` speech and the servers name it the speaker of
// `stream_id` to everyone; true once its voice is registered.
bool GrantSpeech(const std::vector<VoiceAttendee*>& everyone,
                 VoiceAttendee* speaker,
                 uint32_t stream_id);

// Counts the 10 ms frames due since Start(): a caller that is woken late
// handles every frame it missed, so the engines see real time on average.
class VoiceFrameClock {
 public:
  explicit VoiceFrameClock(
      const base::TickClock* clock = base::DefaultTickClock::GetInstance());
  void Start();
  // Calls `frame` with the number of each frame now due, in order.
  void CatchUp(const std::function<void(int64_t)>& frame);

 private:
  const base::TickClock* const clock_;
  base::TimeTicks start_;
  int64_t done_ = 0;
};

// Calls `frame` with each 10 ms frame due since Start(), from a timer on
// the calling thread's message loop that fires every few milliseconds,
// then `after_frames`. Lives on that thread.
class VoicePacer {
 public:
  explicit VoicePacer(std::function<void(int64_t)> frame);
  ~VoicePacer();
  void Start(base::RepeatingClosure after_frames = base::RepeatingClosure());
  void Stop();

 private:
  void Tick();

  const std::function<void(int64_t)> frame_;
  base::RepeatingClosure after_;
  VoiceFrameClock clock_;
  base::RepeatingTimer timer_;
};

}  // namespace bench

#endif  // BENCH_SUPPORT_VOICE_ATTENDEES_H_
