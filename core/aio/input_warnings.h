// Warnings about what a peer sent, held to a bounded rate per session and
// per kind: the first warning of a kind is written in full, later ones of
// that kind within kInterval are only counted, and the count goes out with
// the next one written. A peer that repeats bad input costs a few log lines
// a minute, however fast it sends. One session's object, used on its
// service thread only.
#ifndef CORE_AIO_INPUT_WARNINGS_H_
#define CORE_AIO_INPUT_WARNINGS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "base/tick_clock.h"
#include "base/time.h"

namespace aio {

class InputWarnings {
 public:
  static constexpr base::TimeDelta kInterval = base::TimeDelta::FromSeconds(60);
  // Kinds beyond this many share the last slot.
  static constexpr size_t kMaxKinds = 16;

  // `clock` null: the default tick clock. It must outlive the object.
  explicit InputWarnings(const base::TickClock* clock = nullptr);
  InputWarnings(const InputWarnings&) = delete;
  InputWarnings& operator=(const InputWarnings&) = delete;
  ~InputWarnings();

  // True when this warning of `kind` (a fixed text, not peer data) is to be
  // written; `*held_back` then holds how many of the kind went unwritten
  // since the last one that was.
  bool Allow(const char* kind, uint64_t* held_back);

  // Warnings seen and warnings left unwritten, over all kinds.
  uint64_t seen() const { return seen_; }
  uint64_t held_back() const { return held_back_total_; }

  // " (N more like it not logged)" for a count above 0, else "".
  static std::string HeldBackNote(uint64_t held_back);

 private:
  struct Kind {
    std::string name;
    base::TimeTicks written;
    uint64_t held_back = 0;
  };

  const base::TickClock* const clock_;
  std::vector<Kind> kinds_;
  uint64_t seen_ = 0;
  uint64_t held_back_total_ = 0;
  // The session's service thread, bound at the first warning.
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace aio

#endif  // CORE_AIO_INPUT_WARNINGS_H_
