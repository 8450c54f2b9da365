// The devices of the video round tour: one entry per (account, video
// device) taking part, in a ring with a cursor, each with the number of
// windows that show it now.
//
// A tour step calls Next() once for each window it fills, stops at null,
// opens the returned entry's video and adds the number of views it opened
// (0 or more) to the entry's open_count directly; closing a tour view calls
// Release(). Next() starts its search at the cursor's entry itself, so an
// entry for which no view was opened is returned again by the next call.
// While the back entry is open, new entries go in just before the cursor,
// so that the walk from the cursor meets them last, after a full circle.
//
// Entries are unique by (account, device) as long as the callers look an
// entry up before they add it (Add itself does not check). Nothing reports
// an error: a key that is not in the queue does nothing. Lives on the UI
// thread with the data center.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_ROUND_TOUR_QUEUE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_ROUND_TOUR_QUEUE_H_

#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "base/sequence_checker.h"
#include "meeting/conference/common/attendee_wrapper.h"

namespace conf {

class ConfVideoRoundTourQueue {
 public:
  struct Entry {
    std::string account;
    uint32_t device_id = kNoVideoDevice;
    // Windows showing this entry now; never below 0.
    int32_t open_count = 0;
  };

  ConfVideoRoundTourQueue();
  ConfVideoRoundTourQueue(const ConfVideoRoundTourQueue&) = delete;
  ConfVideoRoundTourQueue& operator=(const ConfVideoRoundTourQueue&) = delete;
  virtual ~ConfVideoRoundTourQueue();

  // The entry of that account (compared byte for byte) and device, or
  // null. The pointer stays valid until the entry is removed. Does not move
  // the cursor (but puts one that is unset or at the end on the front).
  Entry* Find(const std::string& account, uint32_t device);
  // A new entry with open_count 0: at the back, or, while the back entry is
  // open, just before the cursor's entry.
  void Add(const std::string& account, uint32_t device);
  // A cursor on the removed entry moves one step forward (to the end when
  // it was the back); an empty queue has no cursor.
  void Remove(const std::string& account, uint32_t device);
  // One view of the entry less, never below 0.
  void Release(const std::string& account, uint32_t device);
  // The first entry from the cursor's on, forward and around, that no
  // window shows; it becomes the cursor. Null (cursor unchanged) when every
  // entry is open or the queue is empty.
  Entry* Next();
  // Removes every entry of the account, as Remove does each.
  void RemoveAccount(const std::string& account);
  // Empties the queue; no cursor.
  void Clear();
  int32_t Count() const;

 private:
  using Ring = std::list<Entry>;

  // An unset cursor or one at the end goes to the front (none when empty).
  void NormaliseCursor();
  // The entry from the cursor backward and around; end() when none.
  Ring::iterator FindEntry(const std::string& account, uint32_t device);
  void RemoveEntry(Ring::iterator entry);

  Ring entries_;
  // Unset: no cursor; entries_.end(): the end position just after the back.
  std::optional<Ring::iterator> cursor_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VIDEO_ROUND_TOUR_QUEUE_H_
