// The business wrapper's end: an observer may destroy it during a walk,
// which then ends at once, and a destroyed wrapper gets no event of the
// module, however many are still on their way.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/wrapper_room.h"

namespace conf {
namespace {

using testserver::BodyWriter;

// Runs `on_text` for each text to all and counts every call it gets.
class CountingObserver : public ConfBusinessWrapper::Observer {
 public:
  void OnTextMessage(const std::string&, const QConfTextMessage&) override {
    ++calls;
    if (on_text)
      on_text();
  }
  void OnNicknameChanged(const std::string&,
                         const std::string&,
                         const std::string&) override {
    ++calls;
  }
  void OnRunStateChanged(const QConfRunState&, const QConfRunState&) override {
    ++calls;
  }

  int calls = 0;
  std::function<void()> on_text;
};

using BusinessWrapperLifetimeTest = WrapperRoomTest;

TEST_F(BusinessWrapperLifetimeTest, AnObserverMayDestroyTheWrapperInAWalk) {
  EnterBoth();
  CountingObserver first;
  CountingObserver second;
  first.on_text = [this] { wrapper_.reset(); };
  wrapper_->AddObserver(&first);
  wrapper_->AddObserver(&second);
  ASSERT_EQ(0, bob_->handler.SendTextMessage(TextMessage("bye")));
  ASSERT_TRUE(PumpUntil([&] { return first.calls == 1; }));
  // The walk ended with the observer that destroyed the wrapper.
  EXPECT_EQ(0, second.calls);
  // The module has an empty table now: bob's next text reaches nobody,
  // although the engine handles it.
  ASSERT_EQ(0, bob_->handler.ModifyNickname("after"));
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfAttendee> bob = base()->FindAttendee("bob");
    return bob && (*bob)->name() == "after";
  }));
  EXPECT_EQ(1, first.calls);
  EXPECT_EQ(0, second.calls);
}

TEST_F(BusinessWrapperLifetimeTest, NoEventReachesADestroyedWrapper) {
  EnterBoth();
  CountingObserver observer;
  wrapper_->AddObserver(&observer);
  // The wrapper goes with the burst's first text, the rest of the burst
  // still to come.
  observer.on_text = [this] { wrapper_.reset(); };
  constexpr int kBurst = 200;
  for (int i = 0; i < kBurst; ++i) {
    PushToChair(645, BodyWriter()
                         .Record(Who("bob"))
                         .Record(TextMessage("burst " + std::to_string(i))));
  }
  ASSERT_TRUE(PumpUntil([&] { return observer.calls > 0; }));
  ASSERT_EQ(nullptr, wrapper_);
  const int calls_at_destruction = observer.calls;
  // Bob's rename comes behind the burst; once the engine has it, it has
  // handled every text of the burst too.
  ASSERT_EQ(0, bob_->handler.ModifyNickname("last"));
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfAttendee> bob = base()->FindAttendee("bob");
    return bob && (*bob)->name() == "last";
  }));
  EXPECT_EQ(calls_at_destruction, observer.calls);
}

}  // namespace
}  // namespace conf
