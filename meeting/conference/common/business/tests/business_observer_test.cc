// The observer list: no doubles, and changes during a walk neither skip
// nor repeat anybody.
#include "meeting/conference/common/business/business_observer.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace conf {
namespace {

class CountingObserver : public BusinessObserver {
 public:
  CountingObserver(std::vector<std::string>* log, std::string name)
      : log_(log), name_(std::move(name)) {}
  void OnTimer(int32_t) override {
    log_->push_back(name_);
    if (on_tick)
      on_tick();
  }
  std::function<void()> on_tick;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

TEST(BusinessObserverListTest, ChangesDuringAWalk) {
  std::vector<std::string> log;
  CountingObserver a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d");
  BusinessObserverList list;
  list.Add(&a);
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  EXPECT_EQ(list.size(), 3u);
  // b removes itself and adds d: c is still reached, d in the same walk.
  b.on_tick = [&] {
    list.Remove(&b);
    list.Add(&d);
  };
  list.Notify([](BusinessObserver* o) { o->OnTimer(0); });
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(list.size(), 3u);
  log.clear();
  list.Notify([](BusinessObserver* o) { o->OnTimer(1); });
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "d"}));
}

// A removal made in a nested walk holds for the outer walk too, and the list
// is compacted only after the outermost walk.
TEST(BusinessObserverListTest, RemovalInANestedWalk) {
  std::vector<std::string> log;
  CountingObserver a(&log, "a"), b(&log, "b"), c(&log, "c");
  BusinessObserverList list;
  list.Add(nullptr);
  list.Remove(&a);  // not in the list: nothing happens
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  bool nested = false;
  a.on_tick = [&] {
    if (nested)
      return;
    nested = true;
    list.Notify([&](BusinessObserver* o) {
      if (o == &b)
        list.Remove(&c);
    });
    EXPECT_EQ(list.size(), 2u);
  };
  list.Notify([](BusinessObserver* o) { o->OnTimer(0); });
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list.size(), 2u);
  list.Add(&c);
  EXPECT_EQ(list.size(), 3u);
}

}  // namespace
}  // namespace conf
