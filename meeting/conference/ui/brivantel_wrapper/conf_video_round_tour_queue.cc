/*
 * Keeps the tour's videos in a linked list walked as a ring, with an optional cursor that marks
 * where a search starts. Lookups settle the cursor and walk backward from it, while Next() walks
 * forward to an entry that no window shows and leaves the cursor there. List iterators survive
 * insertions and the removal of other entries, so the cursor needs moving only when its own entry
 * goes.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_queue.h"

#include <utility>
#include <vector>

namespace conf {

ConfVideoRoundTourQueue::ConfVideoRoundTourQueue() = default;

ConfVideoRoundTourQueue::~ConfVideoRoundTourQueue() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void ConfVideoRoundTourQueue::NormaliseCursor() {
  if (entries_.empty()) {
    cursor_.reset();
    return;
  }
  if (!cursor_ || *cursor_ == entries_.end())
    cursor_ = entries_.begin();
}

ConfVideoRoundTourQueue::Ring::iterator ConfVideoRoundTourQueue::FindEntry(
    const std::string& account,
    uint32_t device) {
  NormaliseCursor();
  if (!cursor_)
    return entries_.end();
  const Ring::iterator start = *cursor_;
  Ring::iterator it = start;
  // With entries A, B and C and the cursor on B, this visits B, A and C and ends on reaching B
  // again.
  do {
    if (it->device_id == device && it->account == account)
      return it;
    // The step back from the front goes by way of end(), since begin() must not be decremented.
    if (it == entries_.begin())
      it = entries_.end();
    --it;
  } while (it != start);
  return entries_.end();
}

ConfVideoRoundTourQueue::Entry* ConfVideoRoundTourQueue::Find(
    const std::string& account,
    uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Ring::iterator it = FindEntry(account, device);
  return it == entries_.end() ? nullptr : &*it;
}

void ConfVideoRoundTourQueue::Add(const std::string& account, uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Entry entry{account, device, 0};
  // An open back entry means a tour step has run and set the cursor; the
  // newcomer then waits a full circle instead of jumping the queue.
  if (entries_.empty() || entries_.back().open_count <= 0 || !cursor_)
    entries_.push_back(std::move(entry));
  else
    entries_.insert(*cursor_, std::move(entry));
}

void ConfVideoRoundTourQueue::RemoveEntry(Ring::iterator entry) {
  // This has to come before the erase, which invalidates the iterator the cursor holds.
  if (cursor_ && *cursor_ == entry)
    cursor_ = std::next(entry);
  entries_.erase(entry);
  if (entries_.empty())
    cursor_.reset();
}

void ConfVideoRoundTourQueue::Remove(const std::string& account,
                                     uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Ring::iterator it = FindEntry(account, device);
  if (it != entries_.end())
    RemoveEntry(it);
}

void ConfVideoRoundTourQueue::Release(const std::string& account,
                                      uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const Ring::iterator it = FindEntry(account, device);
  if (it == entries_.end())
    return;
  if (--it->open_count < 0)
    it->open_count = 0;
}

ConfVideoRoundTourQueue::Entry* ConfVideoRoundTourQueue::Next() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NormaliseCursor();
  if (!cursor_)
    return nullptr;
  const Ring::iterator start = *cursor_;
  Ring::iterator it = start;
  do {
    if (it->open_count <= 0) {
      // The cursor stays on the returned entry, not behind it. With A open and B and C closed, a
      // cursor on A moves to B; once the caller has raised B's count, the next call returns C.
      cursor_ = it;
      return &*it;
    }
    if (++it == entries_.end())
      it = entries_.begin();
  } while (it != start);
  return nullptr;
}

void ConfVideoRoundTourQueue::RemoveAccount(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The matches are collected first because erasing inside the walk would invalidate the iterator
  // that the loop advances. The collected ones stay valid while their neighbours are erased.
  std::vector<Ring::iterator> found;
  for (Ring::iterator it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->account == account)
      found.push_back(it);
  }
  if (found.empty())
    return;
  // Each removal looks its entry up first, which settles the cursor.
  NormaliseCursor();
  for (Ring::iterator it : found)
    RemoveEntry(it);
}

void ConfVideoRoundTourQueue::Clear() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  entries_.clear();
  cursor_.reset();
}

int32_t ConfVideoRoundTourQueue::Count() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return static_cast<int32_t>(entries_.size());
}

}  // namespace conf
