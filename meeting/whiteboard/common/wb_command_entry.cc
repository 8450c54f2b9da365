/*
 * Stamps outgoing commands with a sequence number and turns a finished command into a shareable
 * entry. Stamping has to come before serialising, because the entry copies the header and the
 * bytes as they are at that moment. The sequence counter is the only state shared between calls,
 * and it is advanced without a lock.
 */
#include "meeting/whiteboard/common/wb_command_entry.h"

#include <atomic>
#include <limits>
#include <memory>

#include "base/rand_util.h"
#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/record_io.h"

namespace wb {

namespace {

// Doubles as the "no start drawn yet" mark, so it can never be a number in use.
constexpr int32_t kUnset = -1;

std::atomic<int32_t> g_sequence{kUnset};

int32_t RandomStart() {
  int32_t start;
  do {
    start = base::RandInt(std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max());
  } while (start == kUnset);
  return start;
}

// Reads and advances the counter as one atomic step.
uint32_t NextSequence() {
  int32_t current = g_sequence.load(std::memory_order_relaxed);
  for (;;) {
    const int32_t taken = current == kUnset ? RandomStart() : current;
    // Unsigned addition makes the step from 2147483647 to -2147483648 well defined; signed
    // overflow would not be. After -2 is taken the counter holds -1, and the next call draws a new
    // start.
    const int32_t next =
        static_cast<int32_t>(static_cast<uint32_t>(taken) + 1u);
    // A failed exchange, real or spurious, reloads `current`, so the loop recomputes from the
    // latest value and no two successful calls take the same step. Relaxed order is enough because
    // the counter publishes no other data.
    if (g_sequence.compare_exchange_weak(current, next,
                                         std::memory_order_relaxed)) {
      return static_cast<uint32_t>(taken);
    }
  }
}

}  // namespace

void InitCommandHeader(const std::string& user_id, WBCommand* command) {
  command->sequence = NextSequence();
  command->sender = user_id;
  command->userMask = 0;
  command->origin = user_id;
}

scoped_refptr<WBCommandEntry> SerializeCommand(const WBCommand& command) {
  auto stream = std::make_unique<base::MemoryStream>(command.EstimatedSize());
  command.Write(*stream);
  auto entry = base::MakeRefCounted<WBCommandEntry>();
  entry->type = command.type;
  entry->sequence = command.sequence;
  entry->sender = command.sender;
  entry->userMask = command.userMask;
  entry->origin = command.origin;
  command.GetDocId(&entry->docId);
  command.GetPageId(&entry->pageId);
  // Comes last because it gives up the stream that Write filled.
  entry->data = TakeStreamBytes(std::move(stream));
  return entry;
}

namespace internal {

void SetSequenceCounterForTesting(int32_t value) {
  g_sequence.store(value);
}

}  // namespace internal

}  // namespace wb
