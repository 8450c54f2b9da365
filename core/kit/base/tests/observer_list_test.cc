/*
 * Exercises a list of raw observer pointers that may be changed while it is being iterated.
 * Recorder objects append their names to a shared log and can then run an action that removes,
 * adds, clears or even destroys the list, so the log shows exactly who was called and in which
 * order. The list does not own its observers; the tests keep them on the stack or in unique_ptrs.
 * A removal during iteration takes effect for later steps at once, while the slot itself is
 * cleaned up when the iterators are gone.
 */
#include "base/observer_list.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

class Observer {
 public:
  virtual ~Observer() = default;
  virtual void OnEvent() = 0;
};

using List = ObserverList<Observer>;

// Records its name in a shared log and then runs an optional action.
class Recorder : public Observer {
 public:
  Recorder(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}

  void OnEvent() override {
    // Logged before the action runs, so a nested notification started by the action appears after
    // its caller in the log.
    log_->push_back(name_);
    if (action_)
      action_();
  }

  void set_action(std::function<void()> action) { action_ = std::move(action); }

 private:
  std::string name_;
  // Not owned; the vector must outlive the recorder.
  std::vector<std::string>* log_;
  std::function<void()> action_;
};

// Iterates through a const list, yet the observers it yields are mutable and may change the list
// from within OnEvent().
void Notify(const List& list) {
  for (Observer& obs : list)
    obs.OnEvent();
}

TEST(ObserverListTest, NotifiesInOrderOfAddition) {
  std::vector<std::string> log;
  Recorder a("a", &log), b("b", &log), c("c", &log);
  List list;
  EXPECT_FALSE(list.might_have_observers());
  list.AddObserver(&a);
  list.AddObserver(&b);
  list.AddObserver(&c);
  EXPECT_TRUE(list.HasObserver(&b));
  Notify(list);
  EXPECT_EQ(log, std::vector<std::string>({"a", "b", "c"}));

  list.RemoveObserver(&b);
  list.RemoveObserver(&b);  // not there any more: no effect.
  EXPECT_FALSE(list.HasObserver(&b));
  EXPECT_FALSE(list.HasObserver(nullptr));
  log.clear();
  Notify(list);
  EXPECT_EQ(log, std::vector<std::string>({"a", "c"}));
}

TEST(ObserverListDeathTest, AddingTwiceFails) {
  // The threadsafe style re-executes the test binary for the death statement instead of only
  // forking, which matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<std::string> log;
  Recorder a("a", &log);
  List list;
  list.AddObserver(&a);
  EXPECT_DEATH(list.AddObserver(&a), "Observers can only be added once!");
}

// The list dies at the closing brace with obs still registered. The second template argument,
// true, turns that into a fatal check.
void DestroyWithObserver(Observer* obs) {
  ObserverList<Observer, true> list;
  list.AddObserver(obs);
}

TEST(ObserverListDeathTest, CheckEmptyCatchesForgottenObservers) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<std::string> log;
  Recorder a("a", &log);
  EXPECT_DEATH(DestroyWithObserver(&a), "observers are still registered");
  // Removed in time (also during an iteration): fine.
  ObserverList<Observer, true> list;
  list.AddObserver(&a);
  // Removing itself from inside the loop only marks the entry; once the loop's iterators are
  // destroyed the list is really empty, so its destructor check passes as well.
  a.set_action([&] { list.RemoveObserver(&a); });
  for (Observer& obs : list)
    obs.OnEvent();
  EXPECT_FALSE(list.might_have_observers());
}

// Which observer removes which during a notification, and who gets called.
struct RemovalCase {
  const char* name;
  int remover;  // index of the observer that removes
  int removed;  // index of the observer it removes
  std::vector<std::string> expected;
};

// Traces each removal by index into a, b, c. In "later", a (0) removes c (2) before the loop gets
// there, giving a, b. In "earlier", c removes a, which was already called, so all three are
// logged. In "next", a removes b and the loop must step over the gap to c.
TEST(ObserverListTest, RemovalDuringIteration) {
  const RemovalCase cases[] = {
      {"self", 1, 1, {"a", "b", "c"}},
      {"later", 0, 2, {"a", "b"}},
      {"earlier", 2, 0, {"a", "b", "c"}},
      {"next", 0, 1, {"a", "c"}},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Recorder>> recorders;
    List list;
    for (const char* name : {"a", "b", "c"}) {
      recorders.push_back(std::make_unique<Recorder>(name, &log));
      list.AddObserver(recorders.back().get());
    }
    // The raw pointer is taken once here so that the lambda can capture it by value; recorders
    // keeps the object alive after it leaves the list.
    Recorder* removed = recorders[c.removed].get();
    recorders[c.remover]->set_action(
        [&list, removed] { list.RemoveObserver(removed); });
    Notify(list);
    EXPECT_EQ(log, c.expected);

    // The removal sticks once the iteration is over.
    recorders[c.remover]->set_action(nullptr);
    log.clear();
    Notify(list);
    // One of the three was removed, so whichever case ran, two names remain.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(list.HasObserver(removed));
  }
}

TEST(ObserverListTest, NestedIterationWithRemoval) {
  std::vector<std::string> log;
  Recorder a("a", &log), b("b", &log), c("c", &log);
  List list;
  list.AddObserver(&a);
  list.AddObserver(&b);
  list.AddObserver(&c);
  bool nested = false;
  // "a" starts an inner notification in which "b" removes "a" and "c".
  a.set_action([&] {
    if (nested)
      return;
    // Set before the inner Notify(), because that call reaches "a" again and would otherwise
    // recurse without end.
    nested = true;
    Notify(list);
  });
  b.set_action([&] {
    list.RemoveObserver(&a);
    list.RemoveObserver(&c);
  });
  Notify(list);
  // outer a, inner a, inner b (removes), outer b (removes again: no-op).
  EXPECT_EQ(log, std::vector<std::string>({"a", "a", "b", "b"}));
  EXPECT_FALSE(list.HasObserver(&a));
  EXPECT_TRUE(list.HasObserver(&b));
}

// The policy decides whether an observer added in mid-iteration is visited by that same iteration.
// Either way it is registered afterwards.
TEST(ObserverListTest, AdditionDuringIterationFollowsPolicy) {
  struct Case {
    ObserverListPolicy policy;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {ObserverListPolicy::ALL, {"a", "late"}},
      {ObserverListPolicy::EXISTING_ONLY, {"a"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    Recorder a("a", &log), late("late", &log);
    List list(c.policy);
    list.AddObserver(&a);
    a.set_action([&] {
      // Adding an observer that is already present is fatal, so the action checks first.
      if (!list.HasObserver(&late))
        list.AddObserver(&late);
    });
    Notify(list);
    EXPECT_EQ(log, c.expected);
    EXPECT_TRUE(list.HasObserver(&late));
  }
}

TEST(ObserverListTest, ClearDuringIterationStopsNotifications) {
  std::vector<std::string> log;
  Recorder a("a", &log), b("b", &log);
  List list;
  list.AddObserver(&a);
  list.AddObserver(&b);
  a.set_action([&] { list.Clear(); });
  Notify(list);
  // "b" was still ahead of the loop when "a" cleared the list, so it is never called.
  EXPECT_EQ(log, std::vector<std::string>({"a"}));
  EXPECT_FALSE(list.might_have_observers());
}

TEST(ObserverListTest, ListDestroyedDuringIterationEndsIt) {
  std::vector<std::string> log;
  Recorder a("a", &log), b("b", &log);
  auto list = std::make_unique<List>();
  list->AddObserver(&a);
  list->AddObserver(&b);
  // Destroys the list while the loop below still holds iterators to it. They have to notice this
  // and compare as finished instead of touching freed memory.
  a.set_action([&] { list.reset(); });
  // The range expression is evaluated once, so the loop does not dereference the unique_ptr again
  // after it becomes null.
  for (Observer& obs : *list)
    obs.OnEvent();
  EXPECT_EQ(log, std::vector<std::string>({"a"}));
  EXPECT_EQ(list, nullptr);
}

TEST(ObserverListTest, IteratorsCompareAndCopy) {
  std::vector<std::string> log;
  Recorder a("a", &log);
  List list;
  EXPECT_TRUE(list.begin() == list.end());
  list.AddObserver(&a);
  List::Iter it = list.begin();
  List::Iter copy = it;
  EXPECT_TRUE(it == copy);
  EXPECT_FALSE(it == list.end());
  // Dereferencing yields the registered object itself, not a copy.
  EXPECT_EQ(&*copy, &a);
  ++it;
  EXPECT_TRUE(it == list.end());
  // A removal while an iterator lives is deferred, then compacted.
  list.RemoveObserver(&a);
  EXPECT_TRUE(list.might_have_observers());
  // Assigning default iterators gives up the hold on the list. Both are replaced before the check,
  // since a live copy also delays the compaction.
  it = List::Iter();
  copy = List::Iter();
  EXPECT_FALSE(list.might_have_observers());
}

}  // namespace
}  // namespace base
