/*
 * Checks which objects enter the time index and the no-key index, and which key offset the time
 * entries carry. The manager appends to vectors it is given, and the helper feeds it objects in
 * the order the writer uses: the key offset is brought up to date first, so an entry made by a key
 * object already carries it.
 */
#include "meeting/conference/record/record_session_mgr.h"

#include "gtest/gtest.h"

namespace rec {
namespace {

class TestMgr : public RecordSessionMgr {
 public:
  // The base gets these addresses before the vectors are constructed, so its constructor may only
  // store them.
  TestMgr() : RecordSessionMgr(&index, &lives, &no_keys) {}

  void Open(uint32_t id, uint8_t kind) {
    auto entry = std::make_unique<RecordSessionEntry>();
    entry->session_id = id;
    entry->kind = kind;
    sessions_[id] = std::move(entry);
  }
  void Close(uint32_t id) { sessions_.erase(id); }
  // The writer's order for one object.
  void Object(uint32_t id, uint32_t type, int64_t time, int64_t at, bool key) {
    auto open = sessions_.find(id);
    // A key object of a session that is not open leaves the key offset alone but is still indexed
    // by time.
    if (key && open != sessions_.end()) {
      open->second->latest_key_offset = at;
      UpdateKeyOffset();
    }
    AddTimeIndex(time, at);
    if (IsNoKeyObjectType(type))
      AddNoKeyIndex(time, at, id, type);
  }

  std::vector<RecordIndexObj> index;
  std::vector<RecordSessionLifeIndexObj> lives;
  std::vector<NoKeySessionIndexObj> no_keys;
};

TEST(RecordSessionMgrTest, OneEntryPerNewWholeSecond) {
  TestMgr mgr;
  // Seconds 1, 1, 2, 0, 0: an entry is made whenever the second differs from the one before.
  mgr.Object(1, 4, 1500000, 100, false);
  mgr.Object(1, 4, 1900000, 200, false);
  mgr.Object(1, 4, 2000000, 300, false);
  // Second 0 after second 2: inequality, not growth.
  mgr.Object(1, 4, 999999, 400, false);
  mgr.Object(1, 4, 999998, 500, false);
  EXPECT_EQ(mgr.index,
            (std::vector<RecordIndexObj>{
                {1500000, 100, 0}, {2000000, 300, 0}, {999999, 400, 0}}));
  // An object in second 0 of a fresh manager adds nothing.
  TestMgr fresh;
  // The manager starts out at second 0, so this object brings no change.
  fresh.Object(1, 4, 5, 84, false);
  EXPECT_TRUE(fresh.index.empty());
  fresh.Object(1, 4, INT64_MAX, 90, false);
  EXPECT_EQ(fresh.index.size(), 1u);
}

TEST(RecordSessionMgrTest, KeyOffsetIsTheSmallestLatestKeyOfOpenSessions) {
  TestMgr mgr;
  mgr.Open(1, kVideo);
  mgr.Open(2, kVideo);
  mgr.Open(3, kVoice);
  mgr.Object(1, 7, 1000000, 5000, true);
  mgr.Object(2, 7, 1000001, 900, true);
  // The smaller of 5000 and 900. Session 3 is open but has had no key object, and does not pull
  // the minimum down.
  EXPECT_EQ(mgr.key_offset(), 900);
  mgr.Close(2);
  // Closing session 2 does not recompute, so its 900 stays in use until an open session has its
  // next key object.
  mgr.Object(3, 4, 2000000, 6000, false);
  EXPECT_EQ(mgr.index.back().key_offset, 900);
  // A key object of a session that is not open changes nothing ...
  mgr.Object(9, 7, 3000000, 7000, true);
  EXPECT_EQ(mgr.key_offset(), 900);
  EXPECT_EQ(mgr.index.back(), (RecordIndexObj{3000000, 7000, 900}));
  // ... the next key object of an open one recomputes.
  mgr.Object(1, 7, 3100000, 8000, true);
  EXPECT_EQ(mgr.key_offset(), 8000);
}

TEST(RecordSessionMgrTest, OnlyWhiteboardAndBusinessDataEnterTheNoKeyIndex) {
  TestMgr mgr;
  for (uint32_t type = 0; type < 18; ++type)
    mgr.Object(1, type, 1000000 * (type + 1), 100 + type, false);
  EXPECT_EQ(mgr.no_keys, (std::vector<NoKeySessionIndexObj>{
                             {11000000, 110, 1, 10}, {17000000, 116, 1, 16}}));
  EXPECT_EQ(mgr.index.size(), 18u);
}

}  // namespace
}  // namespace rec
