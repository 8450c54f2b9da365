/*
 * Checks in which order a filter router offers a message to its filters and when it stops. Each
 * test filter appends its name to a log shared by the test, so the log's content shows who was
 * asked and in what order. Filters either name the message classes they want or are global and are
 * offered messages of any class. TryFilters returns whether one of them took the message.
 */
#include "core/jipc/ipc_filter_router.h"

#include <string>
#include <vector>

#include "core/jipc/ipc_channel_filter.h"
#include "core/jipc/ipc_message.h"
#include "gtest/gtest.h"

namespace jipc {
namespace {

class ClassFilter : public ChannelFilter {
 public:
  ClassFilter(std::string name,
              std::vector<uint32_t> classes,
              bool global,
              bool takes,
              std::vector<std::string>* seen)
      : name_(std::move(name)),
        classes_(std::move(classes)),
        global_(global),
        takes_(takes),
        seen_(seen) {}

  bool OnMessageReceived(const Message& /*message*/) override {
    seen_->push_back(name_);
    return takes_;
  }
  // Returning false without touching the output makes the filter global; otherwise the router
  // lists it under the classes given.
  bool SupportedMessageClasses(std::vector<uint32_t>* classes) const override {
    if (global_)
      return false;
    *classes = classes_;
    return true;
  }

 private:
  // Private because the filter is reference counted and not deleted directly.
  ~ClassFilter() override = default;

  const std::string name_;
  const std::vector<uint32_t> classes_;
  const bool global_;
  const bool takes_;
  // Belongs to the test and is shared by its filters; it must outlive them.
  std::vector<std::string>* const seen_;
};

// The class is the upper half of the type, so class 5 gives 5 << 16 = 327680.
Message OfClass(uint32_t message_class) {
  return Message(0, message_class << 16, Message::kDefaultFlags);
}

TEST(FilterRouterTest, GlobalFirstThenTheClassList) {
  std::vector<std::string> seen;
  auto global = base::MakeRefCounted<ClassFilter>(
      "global", std::vector<uint32_t>{}, true, false, &seen);
  auto five = base::MakeRefCounted<ClassFilter>(
      "five", std::vector<uint32_t>{5, 101}, false, true, &seen);
  auto high = base::MakeRefCounted<ClassFilter>(
      "high", std::vector<uint32_t>{102, 500}, false, true, &seen);
  FilterRouter router;
  // The class filter is added before the global one, yet the global is expected first: the order
  // depends on the kind of filter, not on when it was added.
  router.AddFilter(five.get());
  router.AddFilter(global.get());
  router.AddFilter(high.get());

  struct Case {
    uint32_t message_class;
    bool taken;
    std::vector<std::string> seen;
  } cases[] = {
      {5, true, {"global", "five"}},
      {101, true, {"global", "five"}},
      {6, false, {"global"}},
      // Classes beyond the lists reach the global filters only.
      {102, false, {"global"}},
      {65535, false, {"global"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message_class);
    // The log is shared by all cases, so each starts with an empty one.
    seen.clear();
    EXPECT_EQ(c.taken, router.TryFilters(OfClass(c.message_class)));
    EXPECT_EQ(c.seen, seen);
  }
}

TEST(FilterRouterTest, FirstTakerStops) {
  std::vector<std::string> seen;
  // Both filters are global and would take anything, so the one added first wins and the second is
  // not asked.
  auto a = base::MakeRefCounted<ClassFilter>("a", std::vector<uint32_t>{}, true,
                                             true, &seen);
  auto b = base::MakeRefCounted<ClassFilter>("b", std::vector<uint32_t>{}, true,
                                             true, &seen);
  FilterRouter router;
  router.AddFilter(a.get());
  router.AddFilter(b.get());
  EXPECT_TRUE(router.TryFilters(OfClass(1)));
  EXPECT_EQ(std::vector<std::string>{"a"}, seen);
}

TEST(FilterRouterTest, SameClassTwiceIsListedOnce) {
  std::vector<std::string> seen;
  auto twice = base::MakeRefCounted<ClassFilter>(
      "twice", std::vector<uint32_t>{3, 3}, false, false, &seen);
  FilterRouter router;
  router.AddFilter(twice.get());
  // The filter does not take the message, so a second entry in the list would be asked too and log
  // its name again.
  router.TryFilters(OfClass(3));
  EXPECT_EQ(std::vector<std::string>{"twice"}, seen);
}

TEST(FilterRouterTest, RemoveAndClear) {
  std::vector<std::string> seen;
  auto global = base::MakeRefCounted<ClassFilter>(
      "global", std::vector<uint32_t>{}, true, false, &seen);
  auto classed = base::MakeRefCounted<ClassFilter>(
      "classed", std::vector<uint32_t>{1, 2}, false, false, &seen);
  auto stranger = base::MakeRefCounted<ClassFilter>(
      "stranger", std::vector<uint32_t>{}, true, false, &seen);
  FilterRouter router;
  router.AddFilter(global.get());
  router.AddFilter(classed.get());
  router.RemoveFilter(stranger.get());  // Not there: nothing happens.
  // It was listed under classes 1 and 2 and must leave both, which is why a message of each class
  // follows.
  router.RemoveFilter(classed.get());
  router.TryFilters(OfClass(1));
  router.TryFilters(OfClass(2));
  EXPECT_EQ((std::vector<std::string>{"global", "global"}), seen);
  seen.clear();
  router.Clear();
  router.TryFilters(OfClass(1));
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace jipc
