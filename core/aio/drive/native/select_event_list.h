// The socket lists of the select drive. Each registered I/O context waits
// in one list per readiness kind (read, write, failed connect) as an event
// record; a pass of the drive loop takes at most kMaxSocketsPerPass distinct
// sockets of each list into its poll set and moves their records to the
// list's polled part, and afterwards puts the records still there back
// (listening sockets and the wake-up end to the front, all others to the
// back), so that more sockets than one pass holds are served in turns.
// Records are pooled. Drive thread only.
#ifndef CORE_AIO_DRIVE_NATIVE_SELECT_EVENT_LIST_H_
#define CORE_AIO_DRIVE_NATIVE_SELECT_EVENT_LIST_H_

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "core/aio/io_context.h"

namespace aio {

// At most 64 sockets in one pass, like a select set of FD_SETSIZE 64; the
// rest wait for the next pass.
constexpr size_t kMaxSocketsPerPass = 64;

struct SelectEventRecord {
  enum Place : uint8_t { kNowhere, kWaiting, kPolled };

  SelectEventRecord* prev = nullptr;
  SelectEventRecord* next = nullptr;
  scoped_refptr<IoEContext> context;
  // 1 for listening sockets and the wake-up end: polled first.
  int32_t front = 0;
  // 0 for the wake-up end's record, 1 for records made for contexts.
  uint8_t active = 1;
  Place place = kNowhere;

  SocketHandle socket() const {
    return context ? context->socket : kInvalidSocket;
  }
};

class SelectEventList {
 public:
  SelectEventList();
  SelectEventList(const SelectEventList&) = delete;
  SelectEventList& operator=(const SelectEventList&) = delete;
  ~SelectEventList();

  // Front-flagged records go to the front of the waiting list, others to
  // its back.
  void Insert(SelectEventRecord* record);
  // Takes waiting records, front first, while their sockets fit into
  // `fds` (at most kMaxSocketsPerPass distinct ones, each appended once with
  // `events`), moving them to the polled list. True when records had to
  // stay behind.
  bool TakeForPolling(std::vector<pollfd>* fds, short events);
  // The records now polled, front first.
  std::vector<SelectEventRecord*> CollectPolled() const;
  // Moves every record still polled back into the waiting list.
  void RestorePolled();
  // Unlinks and returns the first record (polled ones first) whose context
  // has `socket`; null when there is none.
  SelectEventRecord* FindBySocket(SocketHandle socket);
  void Unlink(SelectEventRecord* record);
  // Unlinks and deletes every record.
  void Clear();
  bool empty() const;

 private:
  static void PushFront(SelectEventRecord* head, SelectEventRecord* record);
  static void PushBack(SelectEventRecord* head, SelectEventRecord* record);
  static SelectEventRecord* FindIn(SelectEventRecord* head,
                                   SocketHandle socket);

  // Circular lists with head nodes.
  SelectEventRecord waiting_;
  SelectEventRecord polled_;
  // The drive thread, bound at the first checked call.
  SEQUENCE_CHECKER(sequence_checker_);
};

// Spare records for reuse, at most kMaxPooledRecords.
class SelectRecordPool {
 public:
  static constexpr size_t kMaxPooledRecords = 1024;

  SelectRecordPool();
  SelectRecordPool(const SelectRecordPool&) = delete;
  SelectRecordPool& operator=(const SelectRecordPool&) = delete;
  ~SelectRecordPool();

  // A cleared record for `context`.
  SelectEventRecord* Take(scoped_refptr<IoEContext> context, int32_t front);
  // Drops the record's context and keeps it, or deletes it when full.
  void Give(SelectEventRecord* record);
  size_t size() const { return spare_.size(); }

 private:
  std::deque<SelectEventRecord*> spare_;
  // The drive thread, bound at the first record taken.
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_NATIVE_SELECT_EVENT_LIST_H_
