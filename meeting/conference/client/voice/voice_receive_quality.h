// The hysteresis of the receive-quality report (905): quality turns bad at
// the first five-second evaluation whose average loss is 3 % or more, and
// good again only after five evaluations below 3 % (bad ones in between do
// not restart the count). Plain state, owned by the voice module under its
// lock.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECEIVE_QUALITY_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECEIVE_QUALITY_H_

#include <cstdint>
#include <optional>

namespace conf {

class VoiceReceiveQuality {
 public:
  // Loss at or above this many hundredths of a percent is bad.
  static constexpr int32_t kBadLossBasisPoints = 300;
  static constexpr int32_t kGoodEvaluations = 5;

  // One evaluation of the average loss (0 to 1); the value to report when
  // the quality changed, else nothing.
  std::optional<bool> Evaluate(double average_loss);
  void Reset();

  bool good() const { return good_; }
  float good_sum() const { return good_sum_; }
  int32_t good_count() const { return good_count_; }

 private:
  bool good_ = false;
  float good_sum_ = 0;
  int32_t good_count_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECEIVE_QUALITY_H_
