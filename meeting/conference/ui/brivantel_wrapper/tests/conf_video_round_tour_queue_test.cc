/*
 * Tests the ring of cameras that a video round tour walks through. Next() searches from the
 * cursor's own entry onwards, wraps at the back, passes over entries with open views and leaves
 * the cursor on the entry it returns. It does not count views itself: the caller raises open_count
 * and Release() lowers it. The table test runs each scenario on a new queue, compares the recorded
 * steps, then lets Walk() read out ring order and cursor together.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_queue.h"

#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace conf {
namespace {

using Queue = ConfVideoRoundTourQueue;

// Adding 1 or 2 gives further devices of the same account; an entry's key is account and device
// together.
constexpr uint32_t kTourCamera = 0x10001;

// Entries "e1" to "e9" of one camera each; the helpers name them by account.
void Add(Queue* queue, const std::vector<std::string>& accounts) {
  for (const std::string& account : accounts)
    queue->Add(account, kTourCamera);
}

// A tour step that opens one view of every entry it is given.
std::string Step(Queue* queue) {
  // Next() alone leaves the entry free and would return it again; raising open_count is what makes
  // the tour move on.
  Queue::Entry* entry = queue->Next();
  if (!entry)
    return "none";
  ++entry->open_count;
  return entry->account;
}

// The ring as the tour walks it from the cursor: every entry is closed
// first, then Next() runs until it finds none, opening each entry it
// returns; the open counts are 0 again afterwards.
std::vector<std::string> Walk(Queue* queue) {
  std::vector<Queue::Entry*> all;
  for (int i = 1; i <= 9; ++i) {
    if (Queue::Entry* entry = queue->Find("e" + std::to_string(i), kTourCamera))
      all.push_back(entry);
  }
  for (Queue::Entry* entry : all)
    entry->open_count = 0;
  std::vector<std::string> walk;
  // Ends because an opened entry is not returned again. The search starts at the cursor itself, so
  // the first name is the cursor's entry: with the cursor on e2 of three, the walk is e2, e3, e1.
  while (Queue::Entry* entry = queue->Next()) {
    walk.push_back(entry->account);
    entry->open_count = 1;
  }
  for (Queue::Entry* entry : all)
    entry->open_count = 0;
  return walk;
}

struct RingCase {
  const char* name;
  std::function<void(Queue*)> act;
  // What the steps of `act` returned, in order.
  std::vector<std::string> steps;
  // The walk from the cursor afterwards.
  std::vector<std::string> walk;
};

TEST(ConfVideoRoundTourQueueTest, RingAndCursor) {
  // Captured by reference and shared by the rows, so the loop has to clear it before each one.
  std::vector<std::string> steps;
  auto step = [&steps](Queue* queue) { steps.push_back(Step(queue)); };
  const RingCase kCases[] = {
      {"entries keep the order they were added in; Next skips open ones",
       [&](Queue* q) {
         Add(q, {"e1", "e2", "e3"});
         step(q);
         step(q);
       },
       {"e1", "e2"},
       {"e2", "e3", "e1"}},
      {"an entry left with no view is returned again",
       [&](Queue* q) {
         Add(q, {"e1", "e2"});
         // Taken without opening a view, so the second call finds e1 still free and the cursor
         // does not move.
         steps.push_back(q->Next()->account);
         steps.push_back(q->Next()->account);
       },
       {"e1", "e1"},
       {"e1", "e2"}},
      {"with every entry open Next finds none and the cursor stays",
       [&](Queue* q) {
         Add(q, {"e1", "e2", "e3"});
         step(q);
         step(q);
         step(q);
         // The fourth step: e1, e2 and e3 are open, so the full circle ends in none with the
         // cursor still on e3.
         step(q);
         // e1 is free again but the search resumes at the cursor, e3.
         q->Release("e1", kTourCamera);
         q->Release("e3", kTourCamera);
         step(q);
       },
       {"e1", "e2", "e3", "none", "e3"},
       {"e3", "e1", "e2"}},
      {"a newcomer goes before the cursor while the back entry is open",
       [&](Queue* q) {
         Add(q, {"e1", "e2", "e3"});
         step(q);
         step(q);
         step(q);
         // e3 is at the back, open and under the cursor, so e4 goes in ahead of it. The order is
         // now e1, e2, e4, e3, which puts e4 last in the round.
         Add(q, {"e4"});
       },
       {"e1", "e2", "e3"},
       {"e3", "e1", "e2", "e4"}},
      {"a newcomer goes to the back while the back entry is not open",
       [&](Queue* q) {
         Add(q, {"e1", "e2", "e3"});
         step(q);
         step(q);
         // The back entry e3 has not had its turn yet, so e4 follows it.
         Add(q, {"e4"});
       },
       {"e1", "e2"},
       {"e2", "e3", "e4", "e1"}},
      {"removing the cursor's entry moves the cursor forward",
       [&](Queue* q) {
         Add(q, {"e1", "e2", "e3"});
         step(q);
         steps.push_back(q->Next()->account);
         // The cursor was on e2 and passes to e3, the next in order, not back to e1.
         q->Remove("e2", kTourCamera);
       },
       {"e1", "e2"},
       {"e3", "e1"}},
      {"removing the back under the cursor starts the next search at the "
       "front",
       [&](Queue* q) {
         Add(q, {"e1", "e2", "e3"});
         step(q);
         step(q);
         step(q);
         // Both are freed so that the answer e1, and not e2, shows where the search starts.
         q->Release("e2", kTourCamera);
         q->Release("e1", kTourCamera);
         q->Remove("e3", kTourCamera);
         step(q);
       },
       {"e1", "e2", "e3", "e1"},
       {"e1", "e2"}},
      {"removing another entry leaves the cursor",
       [&](Queue* q) {
         Add(q, {"e1", "e2", "e3", "e4"});
         step(q);
         step(q);
         step(q);
         q->Remove("e1", kTourCamera);
         q->Remove("e9", kTourCamera);
       },
       {"e1", "e2", "e3"},
       {"e3", "e4", "e2"}},
      {"RemoveAccount takes every device of the account",
       [&](Queue* q) {
         Add(q, {"e1", "e2"});
         // The account's three devices lie apart in the ring, so a removal that stopped at the
         // first match would leave a count above 2.
         q->Add("e1", kTourCamera + 1);
         Add(q, {"e3"});
         q->Add("e1", kTourCamera + 2);
         q->RemoveAccount("e1");
         q->RemoveAccount("e9");
         steps.push_back(std::to_string(q->Count()));
         steps.push_back(q->Find("e1", kTourCamera + 1) ? "found" : "gone");
       },
       {"2", "gone"},
       {"e2", "e3"}},
      {"RemoveAccount of the cursor's account moves the cursor on",
       [&](Queue* q) {
         Add(q, {"e1", "e2", "e3", "e4"});
         step(q);
         step(q);
         q->RemoveAccount("e2");
       },
       {"e1", "e2"},
       {"e3", "e4", "e1"}},
      {"removing the last entry leaves an empty queue without cursor",
       [&](Queue* q) {
         Add(q, {"e1"});
         step(q);
         q->Remove("e1", kTourCamera);
         steps.push_back(std::to_string(q->Count()));
         step(q);
         // With no cursor left, the first search after refilling starts at the front.
         Add(q, {"e2", "e3"});
         step(q);
       },
       {"e1", "0", "none", "e2"},
       {"e2", "e3"}},
      {"Clear empties the queue and forgets the cursor",
       [&](Queue* q) {
         Add(q, {"e1", "e2", "e3"});
         step(q);
         step(q);
         q->Clear();
         steps.push_back(std::to_string(q->Count()));
         steps.push_back(q->Find("e1", kTourCamera) ? "found" : "gone");
         step(q);
         Add(q, {"e4", "e5"});
         step(q);
       },
       {"e1", "e2", "0", "gone", "none", "e4"},
       {"e4", "e5"}},
  };
  for (const RingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    steps.clear();
    Queue queue;
    c.act(&queue);
    // Walk() moves the cursor and resets the open counts, so it has to run after the scenario has
    // finished.
    EXPECT_EQ(c.steps, steps);
    EXPECT_EQ(c.walk, Walk(&queue));
  }
}

TEST(ConfVideoRoundTourQueueTest, FindMatchesAccountBytesAndDevice) {
  Queue queue;
  queue.Add("alice", kTourCamera);
  // The length keeps the NUL and the b after it; compared as a C string, this account would equal
  // "bo".
  queue.Add(std::string("bo\0b", 4), kTourCamera);
  struct Case {
    std::string account;
    uint32_t device;
    bool found;
  } const kCases[] = {
      {"alice", kTourCamera, true},
      {"alice", kTourCamera + 1, false},
      {"Alice", kTourCamera, false},
      {"alic", kTourCamera, false},
      {"alice ", kTourCamera, false},
      {std::string("bo\0b", 4), kTourCamera, true},
      {"bo", kTourCamera, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.account);
    Queue::Entry* entry = queue.Find(c.account, c.device);
    ASSERT_EQ(c.found, entry != nullptr);
    if (entry) {
      EXPECT_EQ(c.account, entry->account);
      EXPECT_EQ(c.device, entry->device_id);
      EXPECT_EQ(0, entry->open_count);
    }
  }
  EXPECT_EQ(nullptr, Queue().Find("alice", kTourCamera));
}

TEST(ConfVideoRoundTourQueueTest, ReleaseCountsDownToZeroOnly) {
  Queue queue;
  queue.Add("e1", kTourCamera);
  Queue::Entry* entry = queue.Find("e1", kTourCamera);
  ASSERT_NE(nullptr, entry);
  entry->open_count = 2;
  queue.Release("e1", kTourCamera);
  EXPECT_EQ(1, entry->open_count);
  // The first of these calls brings 1 to 0, the second must leave 0 as it is.
  queue.Release("e1", kTourCamera);
  queue.Release("e1", kTourCamera);
  EXPECT_EQ(0, entry->open_count);
  // Another device of the account is another key.
  entry->open_count = 1;
  queue.Release("e1", kTourCamera + 1);
  EXPECT_EQ(1, entry->open_count);
  EXPECT_EQ(1, queue.Count());
}

}  // namespace
}  // namespace conf
