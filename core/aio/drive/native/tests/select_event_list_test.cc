// The select drive's socket lists: more sockets than one pass holds are
// served in turns, front records (listening sockets, the wake-up end) come
// first in every pass, records of one socket share its poll entry, and the
// record pool keeps at most its limit.
#include "core/aio/drive/native/select_event_list.h"

#include <set>
#include <vector>

#include "gtest/gtest.h"

namespace aio {
namespace {

scoped_refptr<IoEContext> ContextOn(SocketHandle socket) {
  auto context = base::MakeRefCounted<IoEContext>();
  context->socket = socket;
  return context;
}

TEST(SelectEventListTest, SeventySocketsArePolledWithinTwoPasses) {
  SelectRecordPool pool;
  SelectEventList list;
  // The wake-up end first, then 70 connected sockets.
  list.Insert(pool.Take(ContextOn(1000), 1));
  for (int i = 0; i < 70; ++i)
    list.Insert(pool.Take(ContextOn(100 + i), 0));

  std::set<int> seen;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<pollfd> fds;
    const bool overflow = list.TakeForPolling(&fds, POLLIN);
    // 71 records never fit into one pass.
    EXPECT_TRUE(overflow);
    ASSERT_LE(fds.size(), kMaxSocketsPerPass);
    ASSERT_FALSE(fds.empty());
    EXPECT_EQ(fds[0].fd, 1000) << "the wake-up end leads every pass";
    for (const pollfd& p : fds) {
      EXPECT_EQ(p.events, POLLIN);
      seen.insert(p.fd);
    }
    EXPECT_EQ(list.CollectPolled().size(), fds.size());
    list.RestorePolled();
  }
  EXPECT_EQ(seen.size(), 71u);
}

TEST(SelectEventListTest, RecordsOfOneSocketShareItsEntry) {
  SelectRecordPool pool;
  SelectEventList list;
  list.Insert(pool.Take(ContextOn(7), 0));
  list.Insert(pool.Take(ContextOn(7), 0));
  list.Insert(pool.Take(ContextOn(8), 0));
  std::vector<pollfd> fds;
  EXPECT_FALSE(list.TakeForPolling(&fds, POLLOUT));
  EXPECT_EQ(fds.size(), 2u);
  EXPECT_EQ(list.CollectPolled().size(), 3u);
  SelectEventRecord* found = list.FindBySocket(7);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->place, SelectEventRecord::kNowhere);
  pool.Give(found);
  EXPECT_EQ(list.FindBySocket(99), nullptr);
  list.RestorePolled();
  EXPECT_FALSE(list.empty());
  list.Clear();
  EXPECT_TRUE(list.empty());
}

TEST(SelectEventListTest, PoolKeepsAtMostItsLimit) {
  SelectRecordPool pool;
  std::vector<SelectEventRecord*> records;
  for (size_t i = 0; i < SelectRecordPool::kMaxPooledRecords + 10; ++i)
    records.push_back(pool.Take(ContextOn(static_cast<SocketHandle>(i)), 0));
  for (SelectEventRecord* record : records)
    pool.Give(record);
  EXPECT_EQ(pool.size(), SelectRecordPool::kMaxPooledRecords);
  SelectEventRecord* reused = pool.Take(ContextOn(3), 1);
  EXPECT_EQ(reused->front, 1);
  EXPECT_EQ(reused->socket(), 3);
  pool.Give(reused);
}

}  // namespace
}  // namespace aio
