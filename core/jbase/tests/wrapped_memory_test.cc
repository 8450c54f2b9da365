/*
 * Tests memory blocks that share one reference-counted interface over static bytes, windows,
 * mapped files, counted buffers and shared memory. Most tests attach a counting closure or compare
 * addresses, which shows when a block is let go and that its bytes are not copied. Blocks are
 * dropped by setting references to null, so the order of those lines is what each lifetime test is
 * about. The handle type that carries a pointer with its release closure is tested first, since
 * the blocks return it from data().
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/bind.h"
#include "base/file_path.h"
#include "base/file_util.h"
#include "base/ref_counted_memory.h"
#include "base/scoped_temp_dir.h"
#include "base/shared_memory.h"
#include "core/jbase/releasable_memory.h"
#include "core/jbase/wrapped_memory_adapter.h"
#include "core/jbase/wrapped_memory_mapped_file.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "core/jbase/wrapped_shared_memory.h"
#include "core/jbase/wrapped_static_memory.h"

namespace base {
namespace {

void Increment(int* counter) {
  ++*counter;
}

TEST(ReleasableMemoryTest, NullClosureDoesNothing) {
  const uint8_t byte = 7;
  // No closure is given, so destroying the handle must cope with having nothing to run.
  ReleasableMemory memory(&byte);
  EXPECT_EQ(&byte, memory.data());
}

TEST(ReleasableMemoryTest, ClosureRunsExactlyOnce) {
  int runs = 0;
  {
    ReleasableMemory memory(nullptr, BindOnce(&Increment, &runs));
    // Both objects are destroyed at the closing brace, so a count of one shows that the move took
    // the closure away from the source.
    ReleasableMemory moved(std::move(memory));
    EXPECT_EQ(0, runs);
  }
  EXPECT_EQ(1, runs);
}

TEST(ReleasableMemoryTest, SetReleaseReplacesWithoutRunning) {
  int first = 0;
  int second = 0;
  {
    ReleasableMemory memory(nullptr, BindOnce(&Increment, &first));
    // The replaced closure is dropped unrun, so whoever sets a new one takes over any cleanup the
    // old one would have done.
    memory.set_release(BindOnce(&Increment, &second));
  }
  EXPECT_EQ(0, first);
  EXPECT_EQ(1, second);
}

TEST(ReleasableMemoryTest, MoveAssignmentReleasesOverwritten) {
  int first = 0;
  int second = 0;
  {
    ReleasableMemory a(nullptr, BindOnce(&Increment, &first));
    ReleasableMemory b(nullptr, BindOnce(&Increment, &second));
    // The closure that a held runs during the assignment, while the one from b moves over and
    // waits until a is destroyed.
    a = std::move(b);
    EXPECT_EQ(1, first);
    EXPECT_EQ(0, second);
  }
  EXPECT_EQ(1, second);
}

TEST(WrappedStaticMemoryTest, ReleaseRunsWithLastReference) {
  std::vector<uint8_t> bytes = {1, 2, 3, 4};
  int released = 0;
  scoped_refptr<WrappedStaticMemory> memory =
      MakeRefCounted<WrappedStaticMemory>(bytes.data(), 4);
  memory->set_release_callback(BindOnce(&Increment, &released));
  scoped_refptr<WrappedMemory> second = memory;
  EXPECT_EQ(4, second->size());
  EXPECT_EQ(0, second->base_offset());
  {
    // The handle is gone before the references are dropped, so only the two references decide when
    // the release runs.
    ReleasableMemory data = second->data();
    EXPECT_EQ(bytes.data(), data.data());
  }
  // The second reference still holds the block, so the closure must wait.
  memory = nullptr;
  EXPECT_EQ(0, released);
  second = nullptr;
  EXPECT_EQ(1, released);
}

TEST(WrappedMemoryAdapterTest, WindowOntoInnerBlock) {
  const std::string text = "0123456789";
  scoped_refptr<WrappedMemory> inner =
      MakeRefCounted<WrappedStaticMemory>(text.data(), 10);
  scoped_refptr<WrappedMemory> window =
      MakeRefCounted<WrappedMemoryAdapter>(inner, 3, 4);
  EXPECT_EQ(4, window->size());
  EXPECT_EQ(3, window->base_offset());
  ReleasableMemory data = window->data();
  EXPECT_EQ("3456", std::string(reinterpret_cast<const char*>(data.data()), 4));

  // A window on a window adds the offsets.
  scoped_refptr<WrappedMemory> nested =
      MakeRefCounted<WrappedMemoryAdapter>(window, 1, 2);
  // The offset counts from the innermost block, 3 + 1 = 4, and not from the window in between.
  EXPECT_EQ(4, nested->base_offset());
  EXPECT_EQ('4', *nested->data().data());

  // Empty windows at either end are allowed.
  EXPECT_EQ(0, MakeRefCounted<WrappedMemoryAdapter>(inner, 10, 0)->size());
  EXPECT_EQ(0, MakeRefCounted<WrappedMemoryAdapter>(inner, 0, 0)->size());
}

TEST(WrappedMemoryAdapterTest, KeepsInnerAlive) {
  std::vector<uint8_t> bytes(16, 0xAB);
  int released = 0;
  scoped_refptr<WrappedStaticMemory> inner =
      MakeRefCounted<WrappedStaticMemory>(bytes.data(), 16);
  inner->set_release_callback(BindOnce(&Increment, &released));
  scoped_refptr<WrappedMemory> window =
      MakeRefCounted<WrappedMemoryAdapter>(inner, 8, 8);
  // From here the window's own reference is the only thing keeping the block alive.
  inner = nullptr;
  EXPECT_EQ(0, released);
  EXPECT_EQ(0xAB, *window->data().data());
  window = nullptr;
  EXPECT_EQ(1, released);
}

TEST(WrappedMemoryAdapterDeathTest, WindowOutsideInnerStops) {
  const char text[] = "abcd";
  scoped_refptr<WrappedMemory> inner =
      MakeRefCounted<WrappedStaticMemory>(text, 4);
  // 2 + 3 = 5 runs past the four bytes.
  EXPECT_DEATH(MakeRefCounted<WrappedMemoryAdapter>(inner, 2, 3),
               "Check failed");
  // A negative offset is refused by itself, although the end, -1 + 1 = 0, would lie inside.
  EXPECT_DEATH(MakeRefCounted<WrappedMemoryAdapter>(inner, -1, 1),
               "Check failed");
  // Zero length does not excuse a start beyond the end: offset 4 would be the last one allowed.
  EXPECT_DEATH(MakeRefCounted<WrappedMemoryAdapter>(inner, 5, 0),
               "Check failed");
}

TEST(WrappedMemoryMappedFileTest, MapsFileReadOnly) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const FilePath path = dir.GetPath().AppendASCII("page.bin");
  // WriteFile returns the number of bytes written; the 11 leaves out the terminating null.
  ASSERT_EQ(11, WriteFile(path, "mapped data", 11));

  int released = 0;
  scoped_refptr<WrappedMemoryMappedFile> file =
      MakeRefCounted<WrappedMemoryMappedFile>(path);
  // Construction cannot return a failure, so IsValid is asked before the bytes are used.
  ASSERT_TRUE(file->IsValid());
  file->set_release_callback(BindOnce(&Increment, &released));
  EXPECT_EQ(11, file->size());
  EXPECT_EQ(
      "mapped data",
      std::string(reinterpret_cast<const char*>(file->data().data()), 11));
  file = nullptr;
  EXPECT_EQ(1, released);
}

TEST(WrappedMemoryMappedFileTest, MissingOrEmptyFileIsInvalid) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  scoped_refptr<WrappedMemoryMappedFile> missing =
      MakeRefCounted<WrappedMemoryMappedFile>(
          dir.GetPath().AppendASCII("missing"));
  // A failed mapping still gives a usable object, with size zero and a null pointer.
  EXPECT_FALSE(missing->IsValid());
  EXPECT_EQ(0, missing->size());
  EXPECT_EQ(nullptr, missing->data().data());

  const FilePath empty = dir.GetPath().AppendASCII("empty");
  // Writing zero bytes succeeds and creates the file, so the refusal below is due to its being
  // empty, not missing.
  ASSERT_EQ(0, WriteFile(empty, "", 0));
  EXPECT_FALSE(MakeRefCounted<WrappedMemoryMappedFile>(empty)->IsValid());
}

TEST(WrappedRefCountedMemoryTest, SharesTheKitBlock) {
  scoped_refptr<RefCountedBytes> bytes =
      MakeRefCounted<RefCountedBytes>(std::vector<unsigned char>{9, 8, 7});
  scoped_refptr<WrappedMemory> wrapped = WrapRefCountedMemory(bytes);
  // The wrapper holds a reference of its own, so the buffer would survive the caller dropping
  // `bytes`.
  EXPECT_FALSE(bytes->HasOneRef());
  EXPECT_EQ(3, wrapped->size());
  EXPECT_EQ(bytes->front(), wrapped->data().data());
  wrapped = nullptr;
  // Dropping the wrapper gives that reference back.
  EXPECT_TRUE(bytes->HasOneRef());
}

TEST(WrappedSharedMemoryTest, OffersMappedBytes) {
  auto shared = std::make_unique<SharedMemory>();
  ASSERT_TRUE(shared->CreateAndMapAnonymous(100));
  // Seven bytes take in the terminating null, which the string comparison below depends on.
  std::memcpy(shared->memory(), "shared", 7);
  // Taken before the move, because `shared` is null afterwards.
  const void* address = shared->memory();
  scoped_refptr<WrappedMemory> wrapped =
      MakeRefCounted<WrappedSharedMemory>(std::move(shared));
  // The size is the 100 bytes asked for, not a figure rounded up to whole pages.
  EXPECT_EQ(100, wrapped->size());
  EXPECT_EQ(address, wrapped->data().data());
  EXPECT_STREQ("shared", reinterpret_cast<const char*>(wrapped->data().data()));
}

TEST(WrappedSharedMemoryTest, UnmappedObjectIsEmpty) {
  // This object was never given any memory, and wrapping it yields an empty block instead of a
  // failure.
  scoped_refptr<WrappedMemory> wrapped =
      MakeRefCounted<WrappedSharedMemory>(std::make_unique<SharedMemory>());
  EXPECT_EQ(0, wrapped->size());
  EXPECT_EQ(nullptr, wrapped->data().data());
}

}  // namespace
}  // namespace base
