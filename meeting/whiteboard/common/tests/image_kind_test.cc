// Image kinds from file names, the kinds opened from memory, and the
// thread-read storage.
#include <cstring>
#include <string>

#include "core/jbase/wrapped_data_memory_storage.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/common/image_kind.h"
#include "meeting/whiteboard/common/thread_read_data_memory_storage.h"

namespace wb {
namespace {

TEST(ImageKindTest, KindFromTheExtensionIgnoringCase) {
  struct Case {
    const char* path;
    int kind;
  } const kCases[] = {
      {"a/Photo.JPEG", 1}, {"x.jpg", 1},      {"x.JPE", 1},
      {"x.jfif", 1},       {"x.Png", 2},      {"x.bmp", 3},
      {"x.gif", 4},        {"x.emf", 5},      {"x.WMF", 6},
      {"icon.ico", 7},     {"scan.TIFF", 8},  {"x.tif", 8},
      {"x.webp", 9},       {"a.jpg.txt", -1}, {"noext", -1},
      {"dir.png/x", -1},   {"x.jpgx", -1},    {"", -1},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.kind, GetImageTypeFromPath(base::FilePath(c.path))) << c.path;
}

TEST(ImageKindTest, InMemoryDataOfSomeKindsIsRefused) {
  struct Case {
    int kind;
    bool supported;
  } const kCases[] = {{-1, false}, {1, true},  {2, true}, {3, true},
                      {4, false},  {5, true},  {6, true}, {7, false},
                      {8, true},   {9, false}, {0, true}, {42, true}};
  for (const Case& c : kCases)
    EXPECT_EQ(c.supported, IsSupportedImageDataKind(c.kind)) << c.kind;
}

TEST(ThreadReadStorageTest, WritesAreReadThroughLockedWindows) {
  scoped_refptr<base::DataMemoryStorage> storage =
      CreateThreadReadStorage(100, kDocumentStorageReserve);
  ASSERT_TRUE(storage->IsMapped());
  EXPECT_EQ(100u + 0x40000u, storage->size());
  const char kText[] = "page data";
  EXPECT_EQ(9, storage->Write(10, kText, 9));
  auto window =
      base::MakeRefCounted<base::WrappedDataMemoryStorage>(storage, 10, 9);
  {
    base::ReleasableMemory data = window->data();
    ASSERT_TRUE(data.data());
    EXPECT_EQ(0, std::memcmp(data.data(), kText, 9));
  }
  // The window's handle is gone, so the lock is free for the next write;
  // one that does not fit after one step of growth is -1.
  EXPECT_EQ(-1, storage->Write(0, kText, 0xFFFFFFF0u));
  EXPECT_EQ(9, storage->Write(storage->size() - 2, kText, 9));
}

}  // namespace
}  // namespace wb
