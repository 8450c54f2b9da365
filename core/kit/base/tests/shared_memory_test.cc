/*
 * Checks shared memory regions from creation through mapping to closing. A region, its handle and
 * its mapping have separate lifetimes: one region can be mapped several times, by other
 * SharedMemory objects or by a forked child, and a mapping stays usable after its handle is gone.
 * Most tests write through one mapping and read through another to show that both reach the same
 * memory.
 */
#include "base/shared_memory.h"

#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(SharedMemoryTest, CreateMapAndSize) {
  SharedMemory shm;
  ASSERT_TRUE(shm.CreateAndMapAnonymous(1000));
  ASSERT_TRUE(shm.memory());
  EXPECT_EQ(1000u, shm.requested_size());
  // The size is reported as requested and not rounded up to a page.
  EXPECT_EQ(1000u, shm.mapped_size());
  EXPECT_FALSE(shm.mapped_id().is_empty());
  EXPECT_EQ(shm.handle().GetGUID(), shm.mapped_id());
  // Fresh memory is zero-filled.
  const char* bytes = static_cast<const char*>(shm.memory());
  for (size_t i = 0; i < 1000; ++i)
    ASSERT_EQ(0, bytes[i]);
  size_t size = 0;
  ASSERT_TRUE(SharedMemory::GetSizeFromSharedMemoryHandle(shm.handle(), &size));
  EXPECT_EQ(1000u, size);
  EXPECT_FALSE(shm.Map(10));  // Already mapped.
  EXPECT_TRUE(shm.Unmap());
  // With nothing mapped any more, a second Unmap() reports failure.
  EXPECT_FALSE(shm.Unmap());
  EXPECT_EQ(nullptr, shm.memory());
}

TEST(SharedMemoryTest, RejectsBadSizesAndRanges) {
  SharedMemory zero;
  EXPECT_FALSE(zero.CreateAnonymous(0));
  SharedMemory huge;
  EXPECT_FALSE(huge.CreateAnonymous(SharedMemory::kMaxSize + 1));
  SharedMemory shm;
  ASSERT_TRUE(shm.CreateAnonymous(4096));
  EXPECT_FALSE(shm.Map(4097));     // Beyond the region.
  EXPECT_FALSE(shm.MapAt(1, 10));  // Not page aligned.
  // This offset is a multiple of 4096 but lies at the very end of the region, so not even one byte
  // is left to map.
  EXPECT_FALSE(shm.MapAt(4096, 1));
  EXPECT_FALSE(shm.Map(0));
  // The refused attempts leave no trace, so a valid Map() still works.
  EXPECT_TRUE(shm.Map(4096));
  SharedMemory twice;
  ASSERT_TRUE(twice.CreateAnonymous(10));
  // An object holds one region at a time, so a second create is refused.
  EXPECT_FALSE(twice.CreateAnonymous(10));
}

TEST(SharedMemoryTest, SecondMappingSeesWrites) {
  SharedMemory writer;
  ASSERT_TRUE(writer.CreateAndMapAnonymous(64));
  // Duplicate() gives the reader a descriptor of its own, so the two objects don't close the same
  // one.
  SharedMemory reader(writer.handle().Duplicate(), true);
  ASSERT_TRUE(reader.Map(64));
  strcpy(static_cast<char*>(writer.memory()), "shared text");
  EXPECT_STREQ("shared text", static_cast<const char*>(reader.memory()));
  // A handle without a size takes it from the descriptor.
  SharedMemoryHandle imported =
      SharedMemoryHandle::ImportHandle(writer.handle().Duplicate().Release());
  // Only the bare descriptor was passed on, so the 64 comes from the region itself, and Map(65) is
  // still refused.
  EXPECT_EQ(64u, imported.GetSize());
  SharedMemory from_import(imported, false);
  EXPECT_FALSE(from_import.Map(65));
  EXPECT_TRUE(from_import.Map(64));
}

TEST(SharedMemoryTest, ReadOnlyHandleCannotWrite) {
  SharedMemory shm;
  SharedMemoryCreateOptions options;
  options.size = 4096;
  // Has to be requested at creation; the plain region at the end gets no valid read-only handle.
  options.share_read_only = true;
  ASSERT_TRUE(shm.Create(options));
  ASSERT_TRUE(shm.Map(4096));
  SharedMemoryHandle ro = shm.GetReadOnlyHandle();
  ASSERT_TRUE(ro.IsValid());
  // Even asking for a writable mapping of the read-only descriptor fails.
  void* writable = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED,
                        ro.GetHandle(), 0);
  // The kernel refuses a writable shared mapping of a descriptor opened for reading, so the limit
  // doesn't depend on this class.
  EXPECT_EQ(MAP_FAILED, writable);
  SharedMemory reader(ro, true);
  ASSERT_TRUE(reader.Map(4096));
  static_cast<char*>(shm.memory())[7] = 'x';
  // Read-only applies to the handle and not to the memory: writes by the owner still show up.
  EXPECT_EQ('x', static_cast<const char*>(reader.memory())[7]);

  SharedMemory plain;
  ASSERT_TRUE(plain.CreateAnonymous(16));
  EXPECT_FALSE(plain.GetReadOnlyHandle().IsValid());
}

TEST(SharedMemoryTest, WorksAcrossFork) {
  SharedMemory shm;
  ASSERT_TRUE(shm.CreateAndMapAnonymous(4096));
  SharedMemoryHandle handle = shm.handle();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit code, 1 if mmap() failed and 0 otherwise, because a gtest
  // failure there would not reach the parent.
  if (child == 0) {
    // In the child: write through the inherited mapping and through a new
    // mapping of the inherited descriptor, then leave without cleanups.
    strcpy(static_cast<char*>(shm.memory()), "from child");
    void* again = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED,
                       handle.GetHandle(), 0);
    if (again == MAP_FAILED)
      _exit(1);
    // Offset 100 lies beyond the text, which fills the first 11 bytes, so each of the two writes
    // can be checked on its own.
    static_cast<char*>(again)[100] = 'Q';
    _exit(0);
  }
  int status = 0;
  // Waiting comes first, so the child's writes are complete before the parent reads them.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_STREQ("from child", static_cast<const char*>(shm.memory()));
  EXPECT_EQ('Q', static_cast<const char*>(shm.memory())[100]);
}

TEST(SharedMemoryTest, TakeHandleAndClose) {
  SharedMemory shm;
  ASSERT_TRUE(shm.CreateAndMapAnonymous(32));
  // The handle leaves `shm` and is then owned by `owner`, while the mapping in `shm` stays in
  // place.
  SharedMemoryHandle taken = shm.TakeHandle();
  EXPECT_TRUE(taken.IsValid());
  EXPECT_FALSE(shm.handle().IsValid());
  // The mapping outlives the handle.
  static_cast<char*>(shm.memory())[0] = 1;
  SharedMemory owner(taken, false);
  ASSERT_TRUE(owner.Map(32));
  EXPECT_EQ(1, static_cast<char*>(owner.memory())[0]);
  // Closes the descriptor but does not unmap, so the byte can still be read below.
  owner.Close();
  EXPECT_FALSE(owner.handle().IsValid());
  EXPECT_EQ(1, static_cast<char*>(owner.memory())[0]);
}

}  // namespace
}  // namespace base
