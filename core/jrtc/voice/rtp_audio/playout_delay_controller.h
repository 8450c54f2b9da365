// Decides, 10 ms at a time, whether the playout of one voice stream should
// lengthen or shorten its delay, so that the delay follows what the
// arrivals need and nothing more.
//
// Each packet tells at its arrival how much audio will still play before it
// is needed (its headroom; below zero when it came too late). The low end of
// the headrooms of the last window (the 2nd percentile, so that one odd
// packet does not move the delay) is the margin the stream had at its worst
// moments: network and scheduling jitter and packets that come in bursts
// show as dips, a clock difference between sender and playout as a slow
// slope. The controller keeps that margin between a floor and a ceiling:
// below the floor the playout stretches by 10 ms every frame until the
// margin is back at the target; above the ceiling, once a whole window has
// been watched, it shrinks by 10 ms at most every few frames, so that what
// drift or a passed burst of jitter added drains away again. A stream
// starts at the safe start-up delay, which steady arrivals do not need:
// when the headrooms of all arrivals since the watch began lie within a few
// milliseconds of one another over a short window, the shrinking starts
// after that short window already, so such a stream reaches its low delay
// within its first second; arrivals that scatter more, come in bursts or
// came too close or late even once wait for the whole window. At the start
// of a talk spurt, where silence can be cut or lengthened unheard, the
// playout moves at once to where the low end is at the target. What the
// window holds is judged from the new spurt's first packet then: the
// headrooms of earlier spurts count as they were against their own spurt's
// first packet, so what changed in the silence (the playout or the
// sender's clock running apart, a path that became slower or faster) is
// taken whole, while the spread the arrivals showed within each spurt
// stays the margin. Each step
// or move the playout carries out is told back, and the recorded headrooms
// move by it.
//
// Not thread-safe: the jitter buffer that owns it serialises the calls.
#ifndef CORE_JRTC_VOICE_RTP_AUDIO_PLAYOUT_DELAY_CONTROLLER_H_
#define CORE_JRTC_VOICE_RTP_AUDIO_PLAYOUT_DELAY_CONTROLLER_H_

#include <cstddef>
#include <deque>
#include <optional>

#include "base/tick_clock.h"
#include "base/time.h"

namespace jrtc {

class PlayoutDelayController {
 public:
  enum class Step { kNone, kStretch, kShrink };

  // The margin below which the playout stretches, the one it stretches to,
  // and the one above which it shrinks, in ms.
  static constexpr int kFloorMs = 5;
  static constexpr int kTargetMs = 10;
  static constexpr int kCeilingMs = 25;
  static constexpr int kStepMs = 10;
  // Shrink steps are this many frames apart at least (a speed-up of at
  // most a quarter while draining).
  static constexpr int kShrinkSpacingFrames = 4;
  // The arrivals looked at.
  static constexpr base::TimeDelta kWindow = base::TimeDelta::FromSeconds(2);
  // Steady arrivals may shrink after this much of a window, with at least
  // kSteadyArrivals watched whose headrooms are at most kSteadySpreadMs
  // apart (within one 10 ms pull of one another).
  static constexpr base::TimeDelta kSteadyWindow =
      base::TimeDelta::FromMilliseconds(400);
  static constexpr size_t kSteadyArrivals = 10;
  static constexpr int kSteadySpreadMs = 10;
  // At most this many arrivals are kept (10 ms packets over the window).
  static constexpr size_t kMaxArrivals = 256;

  // `clock` must outlive the controller; it times the window.
  explicit PlayoutDelayController(const base::TickClock* clock);

  // Forgets everything (the stream started over).
  void Reset();
  // A packet arrived with `headroom_ms` of audio to play before it is due.
  void OnArrival(int headroom_ms);
  // What to do with the next 10 ms of playout.
  Step NextStep();
  // The playout carried out `step`.
  void Applied(Step step);
  // At a talk spurt's first packet (the last arrival), where moving the
  // playout costs nothing: how far to move it (ms, later when positive) so
  // that the low end of the window's headrooms, this packet's included and
  // the earlier ones taken against it, is the target. The caller moves it
  // and tells with Moved.
  int TalkSpurtMoveMs();
  void Moved(int ms);

  // The low end of the window's headrooms as they are after the steps
  // taken since; none while the window is empty.
  std::optional<int> LowHeadroomMs();

 private:
  struct Arrival {
    base::TimeTicks at;
    int headroom_ms;  // less the steps taken before it (see shift_ms_)
  };

  void Expire(base::TimeTicks now);
  // Whether a margin above the ceiling may be shrunk now: a whole window
  // was watched, or a short one of steady arrivals.
  bool MayShrink();

  const base::TickClock* const clock_;
  std::deque<Arrival> arrivals_;
  // Sum of the steps taken: stretching adds to every headroom recorded
  // before it, shrinking takes from it.
  int shift_ms_ = 0;
  // The headroom of the last talk spurt's first packet (less the steps
  // taken before it, as the arrivals' are).
  std::optional<int> spurt_first_ms_;
  // The first arrival watched since the reset.
  std::optional<base::TimeTicks> watched_since_;
  int frames_since_shrink_ = 0;
  bool stretching_ = false;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_RTP_AUDIO_PLAYOUT_DELAY_CONTROLLER_H_
