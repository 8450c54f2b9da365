#include "core/vv/device_id_allocator.h"

#include <memory>
#include <vector>

#include "gtest/gtest.h"

namespace vv {
namespace {

using HandlePtr = std::unique_ptr<DeviceIdAllocator::Handle>;

TEST(DeviceIdAllocatorTest, HandsOutAndReusesIdsAsTheCursorSays) {
  // Each step allocates (a negative `release` means none) or releases the
  // handle made at step `release`, and states the id an allocation gets.
  const struct Step {
    int release;
    int expected_id;
  } kSteps[] = {
      {-1, 0}, {-1, 1}, {-1, 2},  // 0, 1, 2 in turn
      {2, -1}, {-1, 2},           // the last id, freed at once, comes back
      {0, -1}, {-1, 3},           // a lower freed id does not
      {5, -1}, {6, -1}, {-1, 3},  // the cursor stays on the last one handed
  };
  DeviceIdAllocator allocator;
  std::vector<HandlePtr> handles(std::size(kSteps));
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    const Step& step = kSteps[i];
    if (step.release >= 0) {
      handles[step.release].reset();
      continue;
    }
    handles[i] = allocator.Allocate();
    ASSERT_NE(handles[i], nullptr);
    EXPECT_EQ(handles[i]->id(), step.expected_id) << "step " << i;
  }
  EXPECT_EQ(allocator.HeldCount(), 3u);
}

TEST(DeviceIdAllocatorTest, WrapsPastTheReservedIdToTheFirstFree) {
  DeviceIdAllocator allocator;
  HandlePtr zero = allocator.Allocate();
  ASSERT_EQ(zero->id(), 0);
  // March the cursor to 0xFFFE holding at most two ids at once.
  HandlePtr previous = allocator.Allocate();
  while (previous->id() != 0xFFFE) {
    HandlePtr next = allocator.Allocate();
    ASSERT_EQ(next->id(), previous->id() + 1);
    previous = std::move(next);
  }
  // 0xFFFF is skipped, 0 is held: 1 is next.
  HandlePtr wrapped = allocator.Allocate();
  EXPECT_EQ(wrapped->id(), 1);
}

TEST(DeviceIdAllocatorTest, ReportsExhaustionInsteadOfSearchingForever) {
  DeviceIdAllocator allocator;
  std::vector<HandlePtr> handles;
  for (int i = 0; i < 0xFFFF; ++i)
    handles.push_back(allocator.Allocate());
  EXPECT_EQ(handles.back()->id(), 0xFFFE);
  EXPECT_EQ(allocator.Allocate(), nullptr);
  handles[100].reset();
  HandlePtr again = allocator.Allocate();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->id(), 100);
}

TEST(DeviceIdAllocatorTest, TheProcessAllocatorIsMadeOnce) {
  DeviceIdAllocator* allocator = GetDeviceIdAllocator();
  ASSERT_NE(allocator, nullptr);
  EXPECT_EQ(GetDeviceIdAllocator(), allocator);
  HandlePtr a = allocator->Allocate();
  HandlePtr b = allocator->Allocate();
  EXPECT_NE(a->id(), b->id());
}

}  // namespace
}  // namespace vv
