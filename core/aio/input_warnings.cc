#include "core/aio/input_warnings.h"

#include "base/default_tick_clock.h"

namespace aio {

InputWarnings::InputWarnings(const base::TickClock* clock)
    : clock_(clock ? clock : base::DefaultTickClock::GetInstance()) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

InputWarnings::~InputWarnings() = default;

bool InputWarnings::Allow(const char* kind, uint64_t* held_back) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++seen_;
  const std::string name = kind ? kind : "";
  Kind* entry = nullptr;
  for (Kind& k : kinds_) {
    if (k.name == name) {
      entry = &k;
      break;
    }
  }
  const base::TimeTicks now = clock_->NowTicks();
  if (!entry) {
    if (kinds_.size() < kMaxKinds) {
      kinds_.push_back(Kind{name, now, 0});
      *held_back = 0;
      return true;
    }
    entry = &kinds_.back();
  }
  if (now - entry->written < kInterval) {
    ++entry->held_back;
    ++held_back_total_;
    return false;
  }
  entry->written = now;
  *held_back = entry->held_back;
  entry->held_back = 0;
  return true;
}

// static
std::string InputWarnings::HeldBackNote(uint64_t held_back) {
  if (held_back == 0)
    return std::string();
  return " (" + std::to_string(held_back) + " more like it not logged)";
}

}  // namespace aio
