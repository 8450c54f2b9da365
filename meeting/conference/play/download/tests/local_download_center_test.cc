/*
 * Runs the local download centre on real files and checks what its observers see. Data observers
 * copy chunks into a file image under a lock, while a second kind of observer lives on a thread of
 * its own and counts the progress events posted there. The tests start a channel, wait for the
 * start event, ask for regions and wait until the counted bytes reach the file's size before they
 * compare the copies with the source.
 */
#include "meeting/conference/play/download/conf_play_local_download_center.h"

#include <openssl/sha.h>

#include <string>
#include <vector>

#include "core/kit/base/bind.h"
#include "core/kit/base/condition_variable.h"
#include "core/kit/base/scoped_temp_dir.h"
#include "core/kit/base/thread.h"
#include "core/kit/base/waitable_event.h"
#include "gtest/gtest.h"
#include "meeting/conference/record/record_storage.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace play {
namespace {

using Bytes = std::vector<uint8_t>;

std::string Sha256(const uint8_t* data, size_t size) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(data, size, digest);
  // The length is given because the digest is raw bytes and may hold zeros; the result is for
  // comparing, not for printing.
  return std::string(reinterpret_cast<char*>(digest), sizeof(digest));
}

// Copies what it is given into a file image; counts chunks.
class CopyingDataObserver : public IPlayDownloadCenter::DataObserver {
 public:
  explicit CopyingDataObserver(size_t size) : copy_(size) {}
  void OnDownloadData(int /*id*/,
                      const download::Region& /*region*/,
                      int64_t offset,
                      const uint8_t* data,
                      int size) override {
    base::AutoLock lock(lock_);
    std::copy(data, data + size, copy_.begin() + offset);
    sizes_.push_back(size);
  }
  Bytes copy() {
    base::AutoLock lock(lock_);
    return copy_;
  }
  std::vector<int> sizes() {
    base::AutoLock lock(lock_);
    return sizes_;
  }
  size_t chunks() {
    base::AutoLock lock(lock_);
    return sizes_.size();
  }

 private:
  base::Lock lock_;
  Bytes copy_;
  std::vector<int> sizes_;
};

// Lives on its own thread; records its events and when they came.
class ThreadObserver : public IPlayDownloadCenter::Observer {
 public:
  // The observer adds itself from its own thread, because events are posted to the thread that did
  // the adding. Run waits, so it is registered before the constructor returns and misses no event
  // of a later start.
  ThreadObserver(const char* name, IPlayDownloadCenter* center)
      : thread_(name), center_(center), changed_(&lock_) {
    thread_.Start();
    Run([this] { center_->observers()->AddObserver(this); });
  }
  // Removal also runs on the observer's thread, so none of its callbacks can be running at that
  // moment. The thread must still be alive for this and is stopped afterwards.
  ~ThreadObserver() {
    Run([this] { center_->observers()->RemoveObserver(this); });
    thread_.Stop();
  }
  void OnStartDownload(int /*id*/,
                       int64_t length,
                       int64_t /*second*/,
                       int result) override {
    base::AutoLock lock(lock_);
    length_ = length;
    start_result_ = result;
    started_ = true;
    changed_.Broadcast();
  }
  void OnDownloadProgress(int /*id*/,
                          download::Region /*region*/,
                          int64_t /*offset*/,
                          int size) override {
    base::AutoLock lock(lock_);
    // The flag is sticky: one event on a wrong thread leaves it false for the rest of the test.
    on_own_thread_ &= thread_.task_runner()->BelongsToCurrentThread();
    // Every data observer saw this chunk before its progress.
    data_first_ &= data_ == nullptr || data_->chunks() > progress_count_;
    // Raised after the check above: the first progress compares with 0 and needs at least one
    // chunk copied, the second compares with 1 and needs two.
    ++progress_count_;
    received_ += size;
    changed_.Broadcast();
  }
  void set_data(CopyingDataObserver* data) { data_ = data; }
  void WaitStarted() {
    base::AutoLock lock(lock_);
    while (!started_)
      changed_.Wait();
  }
  void WaitReceived(int64_t total) {
    base::AutoLock lock(lock_);
    while (received_ < total)
      changed_.Wait();
  }
  int64_t length() {
    base::AutoLock lock(lock_);
    return length_;
  }
  int start_result() {
    base::AutoLock lock(lock_);
    return start_result_;
  }
  bool on_own_thread() {
    base::AutoLock lock(lock_);
    return on_own_thread_;
  }
  bool data_first() {
    base::AutoLock lock(lock_);
    return data_first_;
  }
  size_t progress_count() {
    base::AutoLock lock(lock_);
    return progress_count_;
  }

 private:
  // Runs f on the observer's thread and blocks until it is done, which is what lets the event live
  // on this stack. Called from that same thread it would wait for itself forever.
  template <typename F>
  void Run(F f) {
    base::WaitableEvent done;
    thread_.task_runner()->PostTask(FROM_HERE,
                                    base::BindOnce(
                                        [](F f, base::WaitableEvent* done) {
                                          f();
                                          done->Signal();
                                        },
                                        f, &done));
    done.Wait();
  }

  base::Thread thread_;
  IPlayDownloadCenter* const center_;
  base::Lock lock_;
  base::ConditionVariable changed_;
  CopyingDataObserver* data_ = nullptr;
  bool started_ = false;
  int64_t length_ = -1;
  // Neither 0 nor negative, so a result that was never set passes neither the success check nor
  // the failure check.
  int start_result_ = 1;
  bool on_own_thread_ = true;
  bool data_first_ = true;
  size_t progress_count_ = 0;
  int64_t received_ = 0;
};

class LocalDownloadCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ASSERT_TRUE(center_.Start());
  }
  // A finished record of about 700 KB.
  base::FilePath MakeRecord() {
    const base::FilePath path = dir_.GetPath().Append("big.emvx");
    rec::RecordStorage storage;
    EXPECT_TRUE(storage.Create(path));
    // The payloads are 20000 to 20034 bytes, 700595 in all, which makes the file long enough for
    // several full chunks. The flag is true for i of 0, 10, 20 and 30.
    for (int i = 0; i < 35; ++i) {
      storage.WriteObject(1, 7, 1000000 + i * 40000, i % 10 == 0,
                          rec::test::Payload(Bytes(20000 + i, uint8_t(i))));
    }
    rec::RecordIndexObj index{1000000, 84, 84};
    EXPECT_TRUE(storage.Finish(&index, 1, nullptr, 0, nullptr, 0));
    storage.Close();
    return path;
  }

  // Declared before the centre and so destroyed after it: the folder is still there while the
  // centre closes down.
  base::ScopedTempDir dir_;
  LocalDownloadCenter center_;
};

TEST_F(LocalDownloadCenterTest, WholeFileThroughRegionsToEveryObserver) {
  const base::FilePath path = MakeRecord();
  const Bytes source = rec::test::ReadFileBytes(path);
  CopyingDataObserver first(source.size());
  CopyingDataObserver second(source.size());
  center_.AddDataObserver(&first);
  center_.AddDataObserver(&first);  // kept once
  center_.AddDataObserver(&second);
  ThreadObserver a("observer a", &center_);
  ThreadObserver b("observer b", &center_);
  // Both progress observers check against the data observer added last.
  a.set_data(&second);
  b.set_data(&second);

  int id = -1;
  ASSERT_EQ(center_.CreateChannel(&id), 0);
  ASSERT_EQ(center_.StartDownload(id, path.value()), 0);
  a.WaitStarted();
  ASSERT_EQ(a.start_result(), 0);
  ASSERT_EQ(a.length(), static_cast<int64_t>(source.size()));
  // The header region, then the rest, as the player asks.
  const download::Region header{0, 84, 0};
  // The two regions meet at byte 84 without overlap, so the received sizes add up to exactly the
  // file's length and the waits below end when both are through.
  const download::Region rest{84, static_cast<int64_t>(source.size()) - 84, 0};
  ASSERT_EQ(center_.DownloadRegion(id, &header), 0);
  ASSERT_EQ(center_.DownloadRegion(id, &rest), 0);
  a.WaitReceived(source.size());
  // Each observer counts on its own thread, so one may be finished while the other still has
  // events queued; the checks on both need both waits.
  b.WaitReceived(source.size());
  EXPECT_EQ(Sha256(first.copy().data(), source.size()),
            Sha256(source.data(), source.size()));
  EXPECT_EQ(second.copy(), source);
  EXPECT_EQ(first.sizes(), second.sizes());
  const std::vector<int> sizes = first.sizes();
  // A header chunk, a last chunk and at least one between them, so that the loop below has
  // something to check.
  ASSERT_GE(sizes.size(), 3u);
  EXPECT_EQ(sizes[0], 84);
  // The first chunk is the header region and the last is whatever remains, so both are left out.
  // The others must be within 8 bytes of 131072.
  for (size_t i = 1; i + 1 < sizes.size(); ++i) {
    EXPECT_GE(sizes[i], 131064);
    EXPECT_LE(sizes[i], 131080);
  }
  EXPECT_EQ(a.progress_count(), sizes.size());
  EXPECT_EQ(b.progress_count(), sizes.size());
  EXPECT_TRUE(a.on_own_thread());
  EXPECT_TRUE(b.on_own_thread());
  EXPECT_TRUE(a.data_first());
  EXPECT_TRUE(b.data_first());
  EXPECT_EQ(center_.DeleteChannel(id), 0);
  center_.RemoveDataObserver(&first);
  center_.RemoveDataObserver(&second);
}

// A missing file is not an error of the call: StartDownload still returns 0, and the failure comes
// later as a negative result in the start event.
TEST_F(LocalDownloadCenterTest, MissingFileAnswersWithTheServersError) {
  ThreadObserver a("observer a", &center_);
  int id = -1;
  ASSERT_EQ(center_.CreateChannel(&id), 0);
  EXPECT_EQ(center_.StartDownload(id, dir_.GetPath().Append("no").value()), 0);
  a.WaitStarted();
  EXPECT_LT(a.start_result(), 0);
  EXPECT_EQ(center_.DeleteChannel(id), 0);
}

// The send timer is there exactly while a channel exists: deleting one of two keeps it, deleting
// the last ends it, and a new channel brings it back.
TEST_F(LocalDownloadCenterTest, OneTimerFromTheFirstChannelToTheLast) {
  EXPECT_FALSE(center_.HasSendTimerForTesting());
  int one = -1;
  int two = -1;
  ASSERT_EQ(center_.CreateChannel(&one), 0);
  EXPECT_TRUE(center_.HasSendTimerForTesting());
  ASSERT_EQ(center_.CreateChannel(&two), 0);
  EXPECT_NE(one, two);
  EXPECT_EQ(center_.DeleteChannel(one), 0);
  EXPECT_TRUE(center_.HasSendTimerForTesting());
  EXPECT_EQ(center_.DeleteChannel(two), 0);
  EXPECT_FALSE(center_.HasSendTimerForTesting());
  // Deleting an unknown channel counts as success here, whereas the remote centre answers -1.
  EXPECT_EQ(center_.DeleteChannel(12345678), 0);
  ASSERT_EQ(center_.CreateChannel(&one), 0);
  EXPECT_TRUE(center_.HasSendTimerForTesting());
  EXPECT_EQ(center_.DeleteChannel(one), 0);
}

// None of these names is a plain decimal number that fits an int: they are empty, a lone sign,
// carry a trailing letter or leading space, use an exponent, or, as 99999999999, exceed
// 2147483647.
TEST_F(LocalDownloadCenterTest, ServerNamesAreReadBackStrictly) {
  const uint8_t byte = 0;
  download::DownloadServer::Transport& face = center_;
  for (const char* name : {"", "-", "7x", " 7", "x", "99999999999", "1e3"})
    EXPECT_EQ(face.SendPackage(name, &byte, 1), -1) << name;
}

}  // namespace
}  // namespace play
