/*
 * Checks when two ids are equal, how observers are told of events and how the engine's flags
 * change. Notifications go through WBEngineContext::Notify to the observers in its list, and test
 * observers write their names into one shared trace, so the order and number of calls can be
 * compared as a list of strings. The hard case is a list that changes while it is being walked.
 */
#include "meeting/whiteboard/client/wb_engine_context.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/whiteboard/common/wb_id.h"

namespace wb {
namespace {

TEST(WBIDTest, EqualOnlyWhenNumberAndOwnerAreEqual) {
  struct Case {
    WBID a;
    WBID b;
    bool equal;
  } const kCases[] = {
      {WBID(5, "alice"), WBID(5, "alice"), true},
      {WBID(5, "alice"), WBID(5, "bob"), false},
      {WBID(5, "alice"), WBID(6, "alice"), false},
      {WBID(), WBID(-1, ""), true},
      {WBID(), WBID(-1, "alice"), false},
      {WBID(), WBID(0, ""), false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.equal, c.a == c.b)
        << c.a.number << c.a.owner << " " << c.b.number << c.b.owner;
  }
  EXPECT_TRUE(WBID().IsNone());
  EXPECT_FALSE(WBID(-1, "x").IsNone());
}

// Writes its name into a shared trace and runs an action on each event.
class TracingObserver : public IWBClientObserver {
 public:
  // Keeps plain pointers: the trace has to outlive the observer.
  TracingObserver(std::string name, std::vector<std::string>* trace)
      : name_(std::move(name)), trace_(trace) {}
  void OnLockChanged(bool) override {
    // The name is noted before the action runs, so an observer that removes itself still appears
    // in that round.
    trace_->push_back(name_);
    if (action)
      action();
  }
  std::function<void()> action;

 private:
  std::string name_;
  std::vector<std::string>* trace_;
};

TEST(WBClientObserverListTest, AddedTwiceIsToldOnce) {
  WBEngineContext context;
  std::vector<std::string> trace;
  TracingObserver a("a", &trace);
  context.observers().Add(&a);
  context.observers().Add(&a);
  context.Notify([](IWBClientObserver* o) { o->OnLockChanged(true); });
  EXPECT_EQ((std::vector<std::string>{"a"}), trace);
  EXPECT_EQ(1u, context.observers().size());
  // One Remove undoes both Adds, as the second Add made no second entry.
  context.observers().Remove(&a);
  EXPECT_FALSE(context.observers().Has(&a));
}

TEST(WBClientObserverListTest,
     RemovalDuringANotificationSkipsAndRepeatsNothing) {
  // Observer 1 (of a, b, c, d) removes the observer named in each case while
  // it is being told; the trace shows who heard the first and the second
  // notification.
  struct Case {
    int removed;
    std::vector<std::string> first;
    std::vector<std::string> second;
  } const kCases[] = {
      {0, {"a", "b", "c", "d"}, {"b", "c", "d"}},
      {1, {"a", "b", "c", "d"}, {"a", "c", "d"}},
      {2, {"a", "b", "d"}, {"a", "b", "d"}},
      {3, {"a", "b", "c"}, {"a", "b", "c"}},
  };
  for (const Case& c : kCases) {
    WBEngineContext context;
    std::vector<std::string> trace;
    TracingObserver observers[] = {
        {"a", &trace}, {"b", &trace}, {"c", &trace}, {"d", &trace}};
    for (TracingObserver& o : observers)
      context.observers().Add(&o);
    TracingObserver* removed = &observers[c.removed];
    // When b removes a, the entries behind it must not shift under the walk, or c would be
    // skipped: the first trace stays a, b, c, d. When b removes c, c is not told even in the
    // running round.
    observers[1].action = [&] { context.observers().Remove(removed); };
    context.Notify([](IWBClientObserver* o) { o->OnLockChanged(true); });
    EXPECT_EQ(c.first, trace) << c.removed;
    trace.clear();
    // The second round must show the effect of the first removal alone.
    observers[1].action = nullptr;
    context.Notify([](IWBClientObserver* o) { o->OnLockChanged(true); });
    EXPECT_EQ(c.second, trace) << c.removed;
  }
}

TEST(WBEngineContextTest, FlagsStartWithAuthorityAndToggle) {
  WBEngineContext context;
  EXPECT_EQ(kEngineAuthority, context.flags());
  context.SetFlag(kEngineLocked, true);
  EXPECT_TRUE(context.IsLocked());
  context.SetFlag(kEngineAuthority, false);
  // Comparing the whole value shows that clearing one flag leaves the other set.
  EXPECT_EQ(kEngineLocked, context.flags());
  context.SetFlag(kEngineLocked, false);
  EXPECT_FALSE(context.IsLocked());
}

}  // namespace
}  // namespace wb
