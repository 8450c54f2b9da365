/*
 * Exercises creation, growth, mapping, conversion, adoption and sharing of regions against the
 * real system, and checks results through fstat, fcntl, mmap, mincore and histogram counts.
 * Several tests write through one view and read through another, which shows that both see the
 * same pages. Where a test needs the descriptor, it releases the platform region from its wrapper.
 * Broken preconditions go into death tests, whose failing statement runs in a child process and
 * leaves the test's own objects as they were.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

#include "base/histogram_registry.h"
#include "core/jbase/memory/platform_shared_memory_region.h"
#include "core/jbase/memory/read_only_shared_memory_region.h"
#include "core/jbase/memory/shared_memory_mapping.h"
#include "core/jbase/memory/writable_shared_memory_region.h"

namespace base {
namespace overrides {
namespace {

using subtle::PlatformSharedMemoryRegion;
using subtle::ScopedPlatformHandle;
using Mode = PlatformSharedMemoryRegion::Mode;

size_t PageSize() {
  return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Gives the real length of the file behind `fd`, or -1 when fstat fails, which no expected length
// equals.
int64_t SectionSize(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 ? info.st_size : -1;
}

// Tells three lengths apart: the region has the 1 byte asked for, its view ends with the page, and
// the section is one full step of 65536 bytes.
TEST(PlatformSharedMemoryRegionTest, OneByteRegionOverWholeSection) {
  WritableSharedMemoryRegion region = WritableSharedMemoryRegion::Create(1);
  ASSERT_TRUE(region.IsValid());
  EXPECT_EQ(1u, region.GetSize());
  EXPECT_FALSE(region.GetGUID().is_empty());

  WritableSharedMemoryMapping mapping = region.Map();
  ASSERT_TRUE(mapping.IsValid());
  EXPECT_EQ(1u, mapping.size());
  EXPECT_EQ(PageSize(), mapping.mapped_size());
  EXPECT_EQ(region.GetGUID(), mapping.guid());

  subtle::PlatformSharedMemoryRegion platform =
      WritableSharedMemoryRegion::ReleasePlatformRegion(std::move(region));
  EXPECT_FALSE(region.IsValid());
  EXPECT_EQ(65536, SectionSize(platform.GetPlatformHandle()));
}

TEST(PlatformSharedMemoryRegionTest, InvalidSizesAreCounted) {
  HistogramTester histograms;
  EXPECT_FALSE(WritableSharedMemoryRegion::Create(0).IsValid());
  EXPECT_EQ(1, histograms.GetBucketCount("SharedMemory.CreateError", 1));
  // 2^31 is over the limit as given, while 2147483647 passes that first check and fails the one
  // after rounding; both count as code 2.
  EXPECT_FALSE(WritableSharedMemoryRegion::Create(size_t{1} << 31).IsValid());
  // 2^31 - 1 rounds up past the limit.
  EXPECT_FALSE(WritableSharedMemoryRegion::Create(2147483647).IsValid());
  EXPECT_EQ(2, histograms.GetBucketCount("SharedMemory.CreateError", 2));
  EXPECT_FALSE(ReadOnlySharedMemoryRegion::Create(0).region.IsValid());
  EXPECT_EQ(2, histograms.GetBucketCount("SharedMemory.CreateError", 1));
  // Size errors carry no system error.
  EXPECT_EQ(0, histograms.GetTotalCount("SharedMemory.CreateWinError"));

  // The largest size that rounds to the limit's last full step works.
  EXPECT_TRUE(WritableSharedMemoryRegion::Create(2147418112).IsValid());
  EXPECT_EQ(4, histograms.GetTotalCount("SharedMemory.CreateError"));
}

// Growing lengthens the one section: a view made before still sees the
// same pages, and only touched pages take memory.
TEST(PlatformSharedMemoryRegionTest, GrowsInPlace) {
  WritableSharedMemoryRegion region = WritableSharedMemoryRegion::Create(100);
  ASSERT_TRUE(region.IsValid());
  WritableSharedMemoryMapping before = region.Map();
  ASSERT_TRUE(before.IsValid());
  std::memcpy(before.memory(), "kept", 5);

  const UnguessableToken guid = region.GetGUID();
  ASSERT_TRUE(region.Grow(70000));  // within the section's first step
  EXPECT_EQ(70000u, region.GetSize());
  // 64 MiB is 1024 whole steps, so rounding leaves it as it is and the section's length can be
  // compared exactly below.
  ASSERT_TRUE(region.Grow(size_t{64} << 20));
  EXPECT_EQ(guid, region.GetGUID());
  WritableSharedMemoryMapping after = region.Map();
  ASSERT_TRUE(after.IsValid());
  EXPECT_EQ(size_t{64} << 20, after.size());
  EXPECT_STREQ("kept", after.GetMemoryAs<char>());
  after.GetMemoryAs<char>()[0] = 'K';
  EXPECT_EQ('K', before.GetMemoryAs<char>()[0]);
  // Touches the last byte; if the section had not been lengthened, this write would raise SIGBUS.
  after.GetMemoryAs<char>()[(size_t{64} << 20) - 1] = 1;

  subtle::PlatformSharedMemoryRegion platform =
      WritableSharedMemoryRegion::ReleasePlatformRegion(std::move(region));
  // st_blocks counts units of 512 bytes, so the last check bounds the memory in use at 1 MiB out
  // of the 64 MiB length.
  struct stat info;
  ASSERT_EQ(0, fstat(platform.GetPlatformHandle(), &info));
  EXPECT_EQ(int64_t{64} << 20, info.st_size);
  // Two pages touched, far below the section's length.
  EXPECT_LT(int64_t{info.st_blocks} * 512, int64_t{1} << 20);
}

TEST(PlatformSharedMemoryRegionTest, GrowRefusals) {
  WritableSharedMemoryRegion region = WritableSharedMemoryRegion::Create(4096);
  ASSERT_TRUE(region.IsValid());
  EXPECT_FALSE(region.Grow(4096));
  EXPECT_FALSE(region.Grow(100));
  EXPECT_FALSE(region.Grow(2147483647));  // rounds past the limit
  EXPECT_EQ(4096u, region.GetSize());
  EXPECT_FALSE(WritableSharedMemoryRegion().Grow(8192));

  ReadOnlySharedMemoryRegion read_only =
      WritableSharedMemoryRegion::ConvertToReadOnly(
          WritableSharedMemoryRegion::Create(4096));
  ASSERT_TRUE(read_only.IsValid());
  // ReadOnlySharedMemoryRegion has no Grow of its own, so the platform region is taken out to call
  // it.
  subtle::PlatformSharedMemoryRegion platform =
      ReadOnlySharedMemoryRegion::ReleasePlatformRegion(std::move(read_only));
  EXPECT_FALSE(platform.Grow(8192));
}

TEST(PlatformSharedMemoryRegionTest, MapAtBounds) {
  // The extra 100 bytes keep the region's end off a page boundary and short of the section's end,
  // so the cases show that limits follow the size asked for and not the mapped length.
  const size_t size = 3 * PageSize() + 100;
  WritableSharedMemoryRegion region = WritableSharedMemoryRegion::Create(size);
  ASSERT_TRUE(region.IsValid());
  // Offset 1 with the full size ends one byte too far, and offset size - 1 with 1 byte is the last
  // valid range. In the last case the sum wraps to 4, which a plain comparison with the region's
  // size would accept.
  struct Case {
    off_t offset;
    size_t size;
    bool ok;
  } cases[] = {
      {0, size, true},
      {1, size, false},
      {0, size + 1, false},
      {static_cast<off_t>(size), 1, false},
      {static_cast<off_t>(size) - 1, 1, true},
      {-1, 10, false},
      {0, 0, false},
      {10, SIZE_MAX - 5, false},  // offset + size wraps
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.ok, region.MapAt(c.offset, c.size).IsValid())
        << c.offset << "+" << c.size;
  }
}

TEST(PlatformSharedMemoryRegionTest, UnalignedViewsSeeSameBytes) {
  const size_t size = 2 * PageSize();
  WritableSharedMemoryRegion region = WritableSharedMemoryRegion::Create(size);
  WritableSharedMemoryMapping whole = region.Map();
  ASSERT_TRUE(whole.IsValid());
  uint8_t* bytes = whole.GetMemoryAs<uint8_t>();
  // Neighbouring bytes differ, so a view shifted by a few bytes fails the comparison. The pattern
  // repeats every 256 bytes and would miss a shift by a whole page; the write through `part`
  // further down covers that.
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(i * 7);

  // The view begins 3 bytes before a page boundary and runs 7 bytes past it, so its offset is
  // unaligned and it needs both pages.
  const off_t offset = static_cast<off_t>(PageSize()) - 3;
  WritableSharedMemoryMapping part = region.MapAt(offset, 10);
  ASSERT_TRUE(part.IsValid());
  EXPECT_EQ(10u, part.size());
  EXPECT_EQ(PageSize() * 2 - static_cast<size_t>(PageSize() - 3),
            part.mapped_size());
  EXPECT_EQ(0, std::memcmp(part.memory(), bytes + offset, 10));

  part.GetMemoryAs<uint8_t>()[0] = 0xEE;
  EXPECT_EQ(0xEE, bytes[offset]);
}

TEST(PlatformSharedMemoryRegionTest, MappingOutlivesRegion) {
  WritableSharedMemoryMapping mapping;
  {
    WritableSharedMemoryRegion region = WritableSharedMemoryRegion::Create(100);
    mapping = region.Map();
  }
  ASSERT_TRUE(mapping.IsValid());
  std::memset(mapping.memory(), 0x5A, 100);
  EXPECT_EQ(0x5A, mapping.GetMemoryAs<uint8_t>()[99]);
}

TEST(SharedMemoryMappingTest, MoveTransfersAndUnmapsOld) {
  WritableSharedMemoryRegion region = WritableSharedMemoryRegion::Create(64);
  WritableSharedMemoryMapping first = region.Map();
  void* first_memory = first.memory();
  ASSERT_NE(nullptr, first_memory);

  WritableSharedMemoryMapping moved(std::move(first));
  // The moved-from mapping is read on purpose: its null pointer is what keeps its destructor from
  // unmapping the view `moved` now owns.
  EXPECT_FALSE(first.IsValid());
  EXPECT_EQ(nullptr, first.memory());
  EXPECT_EQ(first_memory, moved.memory());

  // Assigning over a valid mapping unmaps its view: the page is gone.
  WritableSharedMemoryMapping second = region.Map();
  // This view is made while the first still exists, so the two addresses differ and the check
  // below cannot hit the new view by chance.
  void* second_memory = second.memory();
  moved = std::move(second);
  EXPECT_EQ(second_memory, moved.memory());
  unsigned char residency;
  // mincore fails with ENOMEM for a range that is not mapped, which tests the address without
  // touching it and crashing.
  EXPECT_EQ(-1, mincore(first_memory, PageSize(), &residency));
  EXPECT_EQ(ENOMEM, errno);
}

TEST(ReadOnlySharedMemoryRegionTest, ConvertedRegionCannotBeWritten) {
  WritableSharedMemoryRegion writable =
      WritableSharedMemoryRegion::Create(4096);
  WritableSharedMemoryMapping writer = writable.Map();
  ASSERT_TRUE(writer.IsValid());
  std::memcpy(writer.memory(), "hello", 6);

  ReadOnlySharedMemoryRegion read_only =
      WritableSharedMemoryRegion::ConvertToReadOnly(std::move(writable));
  ASSERT_TRUE(read_only.IsValid());
  EXPECT_FALSE(writable.IsValid());
  ReadOnlySharedMemoryMapping reader = read_only.Map();
  ASSERT_TRUE(reader.IsValid());
  EXPECT_STREQ("hello", reader.GetMemoryAs<char>());

  // The view is mapped without write access, and the descriptor refuses a
  // writable mapping of its own.
  subtle::PlatformSharedMemoryRegion platform =
      ReadOnlySharedMemoryRegion::ReleasePlatformRegion(std::move(read_only));
  const int fd = platform.GetPlatformHandle();
  EXPECT_EQ(O_RDONLY, fcntl(fd, F_GETFL) & O_ACCMODE);
  // Asks for PROT_WRITE on a shared mapping of a descriptor opened read-only, which mmap refuses
  // whatever the region's mode says.
  void* attempt =
      mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  EXPECT_EQ(MAP_FAILED, attempt);
  EXPECT_TRUE(PlatformSharedMemoryRegion::
                  CheckPlatformHandlePermissionsCorrespondToMode(
                      fd, Mode::kReadOnly, 4096));
  EXPECT_FALSE(PlatformSharedMemoryRegion::
                   CheckPlatformHandlePermissionsCorrespondToMode(
                       fd, Mode::kWritable, 4096));

  // The old writable view still writes, and readers see it.
  std::memcpy(writer.memory(), "world", 6);
  EXPECT_STREQ("world", reader.GetMemoryAs<char>());
}

TEST(ReadOnlySharedMemoryRegionDeathTest, ReadOnlyViewFaultsOnWrite) {
  // Only the region is kept; the writable mapping in the temporary is unmapped at the end of this
  // statement.
  ReadOnlySharedMemoryRegion region =
      ReadOnlySharedMemoryRegion::Create(16).region;
  ReadOnlySharedMemoryMapping reader = region.Map();
  ASSERT_TRUE(reader.IsValid());
  // Casting const away lets the write compile, so the fault comes from the page protection alone.
  char* forced = const_cast<char*>(reader.GetMemoryAs<char>());
  EXPECT_DEATH(forced[0] = 'x', "");
}

TEST(ReadOnlySharedMemoryRegionTest, CreateGivesRegionAndWriter) {
  MappedReadOnlyRegion created = ReadOnlySharedMemoryRegion::Create(100);
  ASSERT_TRUE(created.region.IsValid());
  ASSERT_TRUE(created.mapping.IsValid());
  EXPECT_EQ(created.region.GetGUID(), created.mapping.guid());
  std::memcpy(created.mapping.memory(), "filled", 7);

  ReadOnlySharedMemoryRegion copy = created.region.Duplicate();
  ASSERT_TRUE(copy.IsValid());
  EXPECT_EQ(created.region.GetGUID(), copy.GetGUID());
  EXPECT_EQ(100u, copy.GetSize());
  // The temporary mapping lives until the whole comparison has finished, so the pointer is still
  // good. The 7 bytes are six letters and the terminator.
  EXPECT_STREQ("filled", copy.MapAt(0, 7).GetMemoryAs<char>());
}

TEST(PlatformSharedMemoryRegionTest, AdoptChecksTheDescriptor) {
  PlatformSharedMemoryRegion writable =
      PlatformSharedMemoryRegion::CreateWritable(4096);
  const UnguessableToken guid = writable.GetGUID();
  ScopedPlatformHandle fd = writable.PassPlatformHandle();
  EXPECT_FALSE(writable.IsValid());

  // Bad sizes, and a size beyond the section's end (whose pages would fault).
  ScopedPlatformHandle copy(dup(fd.get()));
  EXPECT_FALSE(PlatformSharedMemoryRegion::Adopt(std::move(copy),
                                                 Mode::kWritable, 0, guid)
                   .IsValid());
  // Adopt takes its descriptor by value and closes it on refusal, so the failing attempts on this
  // section use a dup and leave `fd` for the last, successful one.
  copy.reset(dup(fd.get()));
  EXPECT_FALSE(PlatformSharedMemoryRegion::Adopt(
                   std::move(copy), Mode::kWritable, size_t{1} << 31, guid)
                   .IsValid());
  copy.reset(dup(fd.get()));
  // The section made for 4096 bytes is 65536 long, so 65537 is the smallest size that runs past
  // it.
  EXPECT_FALSE(PlatformSharedMemoryRegion::Adopt(std::move(copy),
                                                 Mode::kWritable, 65537, guid)
                   .IsValid());
  EXPECT_FALSE(PlatformSharedMemoryRegion::Adopt(ScopedPlatformHandle(),
                                                 Mode::kWritable, 10, guid)
                   .IsValid());
  // A pipe is no section.
  int pipe_fds[2];
  ASSERT_EQ(0, pipe(pipe_fds));
  close(pipe_fds[1]);
  // The read end of a pipe does match kReadOnly, so the refusal comes from the section check and
  // not from the access.
  EXPECT_FALSE(PlatformSharedMemoryRegion::Adopt(
                   ScopedPlatformHandle(pipe_fds[0]), Mode::kReadOnly, 10, guid)
                   .IsValid());

  PlatformSharedMemoryRegion adopted = PlatformSharedMemoryRegion::Adopt(
      std::move(fd), Mode::kWritable, 4096, guid);
  ASSERT_TRUE(adopted.IsValid());
  EXPECT_EQ(guid, adopted.GetGUID());
  EXPECT_EQ(4096u, adopted.GetSize());
  WritableSharedMemoryRegion wrapped =
      WritableSharedMemoryRegion::FromPlatformRegion(std::move(adopted));
  EXPECT_TRUE(wrapped.Map().IsValid());
}

TEST(PlatformSharedMemoryRegionDeathTest, ProgrammingErrorsStop) {
  EXPECT_DEATH(PlatformSharedMemoryRegion::Create(Mode::kReadOnly, 10),
               "Creating a region in read-only mode");
  PlatformSharedMemoryRegion writable =
      PlatformSharedMemoryRegion::CreateWritable(10);
  EXPECT_DEATH(writable.Duplicate(),
               "Duplicating a writable shared memory region is prohibited");

  PlatformSharedMemoryRegion read_only =
      PlatformSharedMemoryRegion::CreateWritable(10);
  ASSERT_TRUE(read_only.ConvertToReadOnly());
  EXPECT_DEATH(read_only.ConvertToReadOnly(),
               "Only writable shared memory region can be converted");
  // The process stopped only in the death test's child, so here the region is still valid and
  // read-only, which is the wrong mode for a writable wrapper.
  EXPECT_DEATH(
      WritableSharedMemoryRegion::FromPlatformRegion(std::move(read_only)),
      "kWritable");

  PlatformSharedMemoryRegion another =
      PlatformSharedMemoryRegion::CreateWritable(10);
  EXPECT_DEATH(
      ReadOnlySharedMemoryRegion::FromPlatformRegion(std::move(another)),
      "kReadOnly");

  PlatformSharedMemoryRegion lying =
      PlatformSharedMemoryRegion::CreateWritable(10);
  const UnguessableToken guid = lying.GetGUID();
  // The section is long enough for 10 bytes, so Adopt gets past the checks that return an invalid
  // region and reaches the access check, which a writable descriptor fails for kReadOnly.
  EXPECT_DEATH(PlatformSharedMemoryRegion::Adopt(lying.PassPlatformHandle(),
                                                 Mode::kReadOnly, 10, guid),
               "CheckPlatformHandlePermissionsCorrespondToMode");
}

TEST(PlatformSharedMemoryRegionTest, InvalidRegionOperations) {
  PlatformSharedMemoryRegion invalid;
  EXPECT_FALSE(invalid.IsValid());
  // A default region has mode kReadOnly, so this returns false only because validity is tested
  // before the CHECK on the mode.
  EXPECT_FALSE(invalid.ConvertToReadOnly());
  EXPECT_FALSE(invalid.Duplicate().IsValid());
  void* memory = nullptr;
  size_t mapped = 0;
  EXPECT_FALSE(invalid.MapAt(0, 1, &memory, &mapped));
  EXPECT_FALSE(WritableSharedMemoryRegion().Map().IsValid());
  EXPECT_FALSE(ReadOnlySharedMemoryRegion().Map().IsValid());
  EXPECT_FALSE(WritableSharedMemoryRegion::ConvertToReadOnly(
                   WritableSharedMemoryRegion())
                   .IsValid());
}

TEST(PlatformSharedMemoryRegionTest, EachRegionHasItsOwnGuid) {
  WritableSharedMemoryRegion a = WritableSharedMemoryRegion::Create(10);
  WritableSharedMemoryRegion b = WritableSharedMemoryRegion::Create(10);
  EXPECT_NE(a.GetGUID(), b.GetGUID());
}

// A region made before fork() is the same memory in both processes: the
// child writes through a mapping of its own and the parent reads it, and the
// parent's writes after the fork reach the child's earlier mapping.
TEST(SharedMemoryAcrossForkTest, ChildAndParentShareBytes) {
  WritableSharedMemoryRegion region = WritableSharedMemoryRegion::Create(8192);
  WritableSharedMemoryMapping parent_view = region.Map();
  ASSERT_TRUE(parent_view.IsValid());
  std::memcpy(parent_view.memory(), "from parent", 12);

  // Each pipe carries one byte as a signal, so that each side reads the other's text only after it
  // was written.
  int to_child[2];
  int to_parent[2];
  ASSERT_EQ(0, pipe(to_child));
  ASSERT_EQ(0, pipe(to_parent));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    WritableSharedMemoryMapping child_view = region.MapAt(4096, 4096);
    int status = 0;
    if (!child_view.IsValid() ||
        std::strcmp(parent_view.GetMemoryAs<char>(), "from parent") != 0) {
      status = 1;
    }
    std::memcpy(child_view.memory(), "from child", 11);
    char go;
    // Reports that the child's text is in place, then blocks until the parent has written its new
    // text.
    if (write(to_parent[1], "x", 1) != 1 || read(to_child[0], &go, 1) != 1)
      status = 2;
    // Written by the parent after the fork, seen through the inherited view.
    if (std::strcmp(parent_view.GetMemoryAs<char>(), "parent again") != 0)
      status = 3;
    // _exit skips the exit handlers and destructors inherited from the parent, so the test
    // framework does not finish twice. The outcome travels in the exit status, where 0 means
    // success.
    _exit(status);
  }
  char ready;
  ASSERT_EQ(1, read(to_parent[0], &ready, 1));
  EXPECT_STREQ("from child", parent_view.GetMemoryAs<char>() + 4096);
  std::memcpy(parent_view.memory(), "parent again", 13);
  ASSERT_EQ(1, write(to_child[1], "y", 1));
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  for (int fd : {to_child[0], to_child[1], to_parent[0], to_parent[1]})
    close(fd);
}

}  // namespace
}  // namespace overrides
}  // namespace base
