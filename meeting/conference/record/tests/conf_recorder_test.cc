/*
 * Runs a conference recorder through its public calls and checks the file it leaves with an
 * independent reader. The fixture gives the recorder a clock that moves only by hand and a task
 * thread of its own, so expected times are exact numbers. Recording work runs on that thread: a
 * test drains it before it moves the clock or reads the file. Dropping the last reference is what
 * finishes a recording, and tasks still queued hold references too. The last test uses the
 * process-wide record thread instead.
 */
#include "meeting/conference/record/conf_record_impl.h"

#include "meeting/conference/record/record_thread.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/kit/base/bind.h"
#include "core/kit/base/file_util.h"
#include "core/kit/base/logging.h"
#include "core/kit/base/scoped_temp_dir.h"
#include "core/kit/base/simple_test_tick_clock.h"
#include "core/kit/base/thread.h"
#include "core/kit/base/waitable_event.h"
#include "gtest/gtest.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/tests/support/record_file_reader.h"

namespace rec {
namespace {

// Microseconds, and exactly ten whole seconds, so the first object lies in second 10 and a step of
// 1500000 lands in second 11.
constexpr int64_t kStart = 10000000;

scoped_refptr<base::RefCountedMemory> Memory(const std::string& text) {
  return base::MakeRefCounted<base::RefCountedBytes>(
      std::vector<unsigned char>(text.begin(), text.end()));
}

// The reader's summary gives payloads as lower-case hex, two digits a byte: "k1" becomes "6b31".
std::string Hex(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  // Unsigned, because a negative char shifted right would index before kDigits.
  for (unsigned char c : text) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

class ConfRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ASSERT_TRUE(thread_.Start());
    clock_.SetNowTicks(base::TimeTicks::FromInternalValue(kStart));
    path_ = dir_.GetPath().Append("conference.emvx");
  }
  scoped_refptr<IRecorder> Make(
      uint32_t max_object_size = kDefaultMaxObjectSize) {
    ConfRecorderOptions options;
    options.clock = &clock_;
    options.task_runner = thread_.task_runner();
    options.max_object_size = max_object_size;
    return CreateConfRecorder(options);
  }
  // Runs every task posted so far.
  void Flush() {
    base::WaitableEvent done;
    // The thread runs its tasks in the order they were posted, so the signal comes after all
    // earlier work. The event lives on this stack; waiting for it below is what makes the
    // unretained pointer valid.
    thread_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
    done.Wait();
  }
  void Advance(int64_t us) {
    // A task still queued could otherwise read the clock after the step and stamp its object with
    // the later time.
    Flush();
    clock_.Advance(base::TimeDelta::FromMicroseconds(us));
  }
  // Lets the recorder go and reads its file with the independent reader.
  nlohmann::json Finish(scoped_refptr<IRecorder>* recorder) {
    // After this no task holds the recorder, so the reset below drops the last reference. The read
    // after it relies on the file being finished when that reset returns.
    Flush();
    *recorder = nullptr;
    std::string error;
    nlohmann::json summary = test::ReadWithIndependentReader(path_, &error);
    EXPECT_FALSE(summary.is_null()) << error;
    return summary;
  }
  // Keeps file order, so for a session that began, the front is its begin object and the back its
  // end object.
  static std::vector<nlohmann::json> ObjectsOf(const nlohmann::json& summary,
                                               int session) {
    std::vector<nlohmann::json> out;
    for (const auto& object : summary["objects"])
      if (object["session"] == session)
        out.push_back(object);
    return out;
  }

  // Declared before the thread, so the thread is stopped before the directory is deleted.
  base::ScopedTempDir dir_;
  base::Thread thread_{"test record"};
  base::SimpleTestTickClock clock_;
  base::FilePath path_;
};

TEST_F(ConfRecorderTest, OpenedAndReleasedAtOnce) {
  auto recorder = Make();
  ASSERT_EQ(recorder->Open(path_), 0);
  // A recorder that is already open refuses a second open and keeps recording to the first file.
  EXPECT_EQ(recorder->Open(path_), -1);
  const auto summary = Finish(&recorder);
  ASSERT_EQ(summary["objects"].size(), 2u);
  EXPECT_EQ(summary["objects"][0]["type"], 0);
  EXPECT_EQ(summary["objects"][1]["type"], 2);
  // A session has one life record for its begin and one for its end, here both of the recording's
  // own session.
  ASSERT_EQ(summary["sessions"].size(), 2u);
  EXPECT_EQ(summary["sessions"][0]["subflag"], 0xFF);
  EXPECT_EQ(summary["sessions"][0]["first"], "");
  // Object times are tick times less the paused time: none here.
  EXPECT_EQ(summary["sessions"][0]["time"], kStart);
  // Begin and end both fall in second 10, so only the begin object makes an entry. It lies at 84,
  // right after the 4-byte magic, the 12-byte block header and the 68-byte header body.
  ASSERT_EQ(summary["time_index"].size(), 1u);
  EXPECT_EQ(summary["time_index"][0]["offset"], 84);
  EXPECT_EQ(summary["no_key"].size(), 0u);
  EXPECT_EQ(summary["start_time"], kStart);
}

// The log handler is a plain function without a context argument, so it reaches the test's vector
// through a global. The lock is needed because the record thread can log while the test thread
// changes the pointer.
std::mutex g_errors_lock;
std::vector<std::string>* g_errors = nullptr;

bool KeepErrors(logging::LogSeverity severity,
                const char*,
                int,
                size_t start,
                const std::string& text) {
  std::lock_guard<std::mutex> hold(g_errors_lock);
  // Only errors are kept, without the log prefix that ends at |start|. Returning false lets the
  // message go on to the usual log output.
  if (g_errors && severity >= logging::LOG_ERROR)
    g_errors->push_back(text.substr(start));
  return false;
}

// The recorder's file is its own while it records: a second recorder does
// not empty it, and at its end the recorder tells when its path no longer
// names the file it wrote (moved away, something else in its place).
TEST_F(ConfRecorderTest, TheRecordBeingWrittenIsTheRecordersOwn) {
  std::vector<std::string> errors;
  {
    std::lock_guard<std::mutex> hold(g_errors_lock);
    g_errors = &errors;
  }
  const logging::LogMessageHandlerFunction previous =
      logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&KeepErrors);

  auto recorder = Make();
  ASSERT_EQ(recorder->Open(path_), 0);
  // The begin object has to be on the disk before the first snapshot; written between the two
  // reads, it would make them differ without the second recorder's doing.
  Flush();
  std::string before;
  ASSERT_TRUE(base::ReadFileToString(path_, &before));
  auto second = Make();
  EXPECT_EQ(second->Open(path_), -1);
  std::string after;
  ASSERT_TRUE(base::ReadFileToString(path_, &after));
  EXPECT_EQ(after, before);
  second = nullptr;

  const base::FilePath moved = dir_.GetPath().Append("moved.emvx");
  // The recorder keeps writing to the file it has open, which now bears another name, while a
  // stranger's file takes the old one.
  ASSERT_TRUE(base::Move(path_, moved));
  ASSERT_TRUE(base::WriteFile(path_, std::string("someone else's")));
  Flush();
  // The mismatch is reported at the recorder's end, so the handler has to stay in place until the
  // second flush is done.
  recorder = nullptr;
  Flush();
  logging::SetLogMessageHandler(previous);
  std::lock_guard<std::mutex> hold(g_errors_lock);
  // The vector is a local of this test, so the global must let go of it before the test returns.
  g_errors = nullptr;
  // The refused open comes before the end of the first recorder, which puts the message about the
  // path at index 1.
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[1].find("replaced or removed while it was recorded"),
            std::string::npos);
  // Starts as true so that the check below shows the call wrote it.
  bool tables_missing = true;
  EXPECT_TRUE(CheckRecordFile(moved, &tables_missing));
  EXPECT_FALSE(tables_missing);
}

TEST_F(ConfRecorderTest, EndInALaterSecondMakesATimeIndexEntry) {
  auto recorder = Make();
  ASSERT_EQ(recorder->Open(path_), 0);
  // From second 10 to 11.5 s: the end object opens second 11 and gets an entry with its exact
  // time, not the time rounded to the second.
  Advance(1500000);
  const auto summary = Finish(&recorder);
  ASSERT_EQ(summary["time_index"].size(), 2u);
  EXPECT_EQ(summary["time_index"][1]["time"], kStart + 1500000);
  EXPECT_FALSE(summary["tables_missing"].get<bool>());
}

TEST_F(ConfRecorderTest, StateAndIdEdgeCases) {
  auto recorder = Make();
  int32_t id = -5;
  EXPECT_FALSE(recorder->IsPaused());
  EXPECT_EQ(recorder->Pause(), -1);
  // A failed open leaves the recorder unopened, so the next open with a usable path still
  // succeeds.
  EXPECT_EQ(recorder->Open(dir_.GetPath().Append("missing/x.emvx")), -1);
  ASSERT_EQ(recorder->Open(path_), 0);
  Flush();  // The recording's own session takes id 0.
  int32_t first = -1;
  int32_t second = -1;
  ASSERT_EQ(recorder->AddSession(kVoice, 0, "a", "A", &first), 0);
  ASSERT_EQ(recorder->AddSession(kVoice, 0, "b", "B", &second), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(recorder->Continue(), -1);
  EXPECT_EQ(recorder->Pause(), 0);
  EXPECT_TRUE(recorder->IsPaused());
  EXPECT_EQ(recorder->Pause(), -1);
  EXPECT_EQ(recorder->Continue(), 0);
  EXPECT_FALSE(recorder->IsPaused());
  // A kind outside 0 to 5 takes an id but never begins.
  ASSERT_EQ(recorder->AddSession(9, 0, "x", "X", &id), 0);
  recorder->RecordData(id, Memory("lost"), true);
  recorder->RemoveSession(id);
  const auto summary = Finish(&recorder);
  // Begin and end records of three sessions: the recording, "a" and "b". The two voice sessions
  // are not removed here, so releasing the recorder ends them.
  EXPECT_EQ(summary["sessions"].size(), 6u);
  EXPECT_TRUE(ObjectsOf(summary, id).empty());
}

TEST_F(ConfRecorderTest, VideoBeginsWithItsFirstKeyObject) {
  auto recorder = Make();
  ASSERT_EQ(recorder->Open(path_), 0);
  int32_t never = -1;
  int32_t video = -1;
  int32_t parked = -1;
  recorder->AddSession(kVideo, 3, "bob", "Bob", &never);
  recorder->AddSession(kVideo, 4, "ann", "Ann", &video);
  recorder->AddSession(kVideo, 5, "cid", "Cid", &parked);
  recorder->RecordData(never, Memory("n1"), false);
  recorder->RecordData(video, Memory("drop"), false);
  recorder->RecordData(video, Memory("key1"), true);
  recorder->RecordData(video, Memory("p1"), false);
  recorder->RemoveSession(parked);
  // An id that was not handed out is ignored.
  recorder->RemoveSession(777);
  // After a pause, video resumes only with a key object.
  recorder->Pause();
  // Paused video still takes a key object, and the first one ends the dropping: "key2" is kept
  // though it came before Continue, and so "p2" is kept after it.
  recorder->RecordData(video, Memory("drop2"), false);
  recorder->RecordData(video, Memory("key2"), true);
  recorder->Continue();
  recorder->RecordData(video, Memory("p2"), false);
  const auto summary = Finish(&recorder);
  EXPECT_TRUE(ObjectsOf(summary, never).empty());
  EXPECT_TRUE(ObjectsOf(summary, parked).empty());
  const auto objects = ObjectsOf(summary, video);
  std::vector<std::string> got;
  for (const auto& object : objects)
    got.push_back(object["type"].dump() + ":" +
                  object["payload"].get<std::string>());
  // The begin and end payloads are copied from the result itself, so for those two only the type
  // and the place are compared.
  const std::vector<std::string> want = {
      "6:" + objects[0]["payload"].get<std::string>(),
      "7:" + Hex("key1"),
      "7:" + Hex("p1"),
      "7:" + Hex("key2"),
      "7:" + Hex("p2"),
      "8:" + objects.back()["payload"].get<std::string>()};
  EXPECT_EQ(got, want);
  EXPECT_EQ(objects[1]["key"], 1);
  // Only the recording and the video session have life records.
  EXPECT_EQ(summary["sessions"].size(), 4u);
  EXPECT_EQ(summary["sessions"][1]["subflag"], 4);
  EXPECT_EQ(summary["sessions"][1]["first"], "ann");
  EXPECT_EQ(summary["sessions"][1]["second"], "Ann");
}

TEST_F(ConfRecorderTest, PausedObjectsCarryThePauseTime) {
  auto recorder = Make();
  ASSERT_EQ(recorder->Open(path_), 0);
  int32_t voice = -1;
  recorder->AddSession(kVoice, 0, "a", "A", &voice);
  Advance(1000);
  recorder->RecordData(voice, Memory("v1"), false);
  Advance(1000);
  // Paused at 2000 and continued at 12000 after the start, so 10000 is taken off later times. "v2"
  // and "v3" both carry 2000, and "v4", put in at 12300, carries 2300, as does the end object.
  recorder->Pause();
  Advance(5000);
  recorder->RecordData(voice, Memory("v2"), false);
  Advance(5000);
  recorder->RecordData(voice, Memory("v3"), false);
  recorder->Continue();
  Advance(300);
  recorder->RecordData(voice, Memory("v4"), false);
  const auto summary = Finish(&recorder);
  const auto objects = ObjectsOf(summary, voice);
  ASSERT_EQ(objects.size(), 6u);
  EXPECT_EQ(objects[1]["time"], kStart + 1000);
  EXPECT_EQ(objects[2]["time"], kStart + 2000);
  EXPECT_EQ(objects[3]["time"], kStart + 2000);
  EXPECT_EQ(objects[4]["time"], kStart + 2300);
  EXPECT_EQ(objects[5]["time"], kStart + 2300);
}

TEST_F(ConfRecorderTest, CloseEndsModuleSessionsBeforeTheRecording) {
  // The bound is on the block body: a 24-byte object header and 8 payload bytes. "stroke2" with 7
  // bytes fits and "too long!" with 9 does not. Begin and end objects are longer than that and
  // still appear.
  auto recorder = Make(24 + 8);
  ASSERT_EQ(recorder->Open(path_), 0);
  int32_t ids[3] = {-1, -1, -1};
  recorder->AddSession(kVoice, 0, "a", "A", &ids[0]);
  recorder->AddSession(kVideo, 0, "b", "B", &ids[1]);
  recorder->AddSession(kWhiteboard, 0, "c", "C", &ids[2]);
  recorder->RecordData(ids[1], Memory("key"), true);
  recorder->RecordData(ids[2], Memory("stroke"), false);
  // Above the object bound: dropped, so the file stays readable.
  recorder->RecordData(ids[2], Memory("too long!"), false);
  Advance(2000000);
  recorder->RecordData(ids[2], Memory("stroke2"), false);
  const auto summary = Finish(&recorder);
  const auto& objects = summary["objects"];
  const size_t n = objects.size();
  ASSERT_GE(n, 4u);
  EXPECT_EQ(objects[n - 1]["type"], 2);
  // A set, because the order in which the three sessions end is left open; only the recording's
  // end has a fixed place, the last.
  std::set<int> ends;
  for (size_t i = n - 4; i < n - 1; ++i)
    ends.insert(objects[i]["type"].get<int>());
  EXPECT_EQ(ends, (std::set<int>{5, 8, 11}));
  // The two strokes that were kept. Voice and video data do not enter this index.
  ASSERT_EQ(summary["no_key"].size(), 2u);
  EXPECT_EQ(summary["no_key"][0]["type"], 10);
  EXPECT_EQ(ObjectsOf(summary, ids[2]).size(), 4u);
}

TEST_F(ConfRecorderTest, IdsInUseAreNeverHandedOutAgain) {
  auto recorder = Make();
  ASSERT_EQ(recorder->Open(path_), 0);
  int32_t kept[2] = {-1, -1};
  recorder->AddSession(kVoice, 0, "keep1", "", &kept[0]);
  recorder->AddSession(kWhiteboard, 0, "keep2", "", &kept[1]);
  // More rounds than there are ids, so the numbering has to wrap and step over the two that are
  // still held.
  for (int i = 0; i < 70000; ++i) {
    int32_t id = -1;
    // Video sessions without a key object write nothing, which keeps the
    // file small.
    ASSERT_EQ(recorder->AddSession(kVideo, 1, "t", "", &id), 0);
    ASSERT_NE(id, kept[0]);
    ASSERT_NE(id, kept[1]);
    ASSERT_GE(id, 0);
    ASSERT_LT(id, 65535);
    recorder->RemoveSession(id);
    // True for 0, 10000 and so on to 60000: seven objects for each kept session, spread over the
    // wrap.
    if (i % 10000 == 0) {
      recorder->RecordData(kept[0], Memory("k0-" + std::to_string(i)), false);
      recorder->RecordData(kept[1], Memory("k1-" + std::to_string(i)), false);
    }
  }
  // With every id in use, none is handed out.
  std::vector<int32_t> taken;
  int32_t id = 0;
  while (recorder->AddSession(kVideo, 0, "f", "", &id) == 0)
    taken.push_back(id);
  // A refused call sets the id to -1 instead of leaving the last good one.
  EXPECT_EQ(id, -1);
  // There are 65535 ids, 0 to 65534, less the recording's own and the two kept.
  EXPECT_EQ(taken.size(), 65535u - 3u);
  for (int32_t t : taken)
    recorder->RemoveSession(t);
  const auto summary = Finish(&recorder);
  for (int k = 0; k < 2; ++k) {
    const auto objects = ObjectsOf(summary, kept[k]);
    ASSERT_EQ(objects.size(), 2u + 7u);
    for (size_t i = 1; i + 1 < objects.size(); ++i) {
      EXPECT_EQ(objects[i]["payload"], Hex("k" + std::to_string(k) + "-" +
                                           std::to_string((i - 1) * 10000)));
    }
  }
}

TEST_F(ConfRecorderTest, ThreeThreadsKeepTheirOrder) {
  auto recorder = Make();
  ASSERT_EQ(recorder->Open(path_), 0);
  const uint8_t kinds[3] = {kVoice, kVideo, kWhiteboard};
  int32_t ids[3] = {-1, -1, -1};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    // |t| is captured by value because the loop changes it. The rest is captured by reference and
    // outlives the threads, which are joined below; each thread writes only its own slot of |ids|.
    threads.emplace_back([&, t] {
      recorder->AddSession(kinds[t], 0, "s" + std::to_string(t), "", &ids[t]);
      // Every object is marked as key, so the video session drops none and all three sessions
      // expect 302 objects: begin, 300 data and end. Order is checked within a session, not
      // between them.
      for (int i = 0; i < 300; ++i)
        recorder->RecordData(ids[t], Memory(std::to_string(i)), true);
    });
  }
  for (auto& thread : threads)
    thread.join();
  const auto summary = Finish(&recorder);
  for (int t = 0; t < 3; ++t) {
    const auto objects = ObjectsOf(summary, ids[t]);
    ASSERT_EQ(objects.size(), 302u);
    for (int i = 0; i < 300; ++i)
      ASSERT_EQ(objects[i + 1]["payload"], Hex(std::to_string(i)));
  }
}

}  // namespace
}  // namespace rec

namespace rec {
namespace {

TEST(ConfRecorderThreadTest, WritesOnTheProcessWideRecordThread) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath path = dir.GetPath().Append("real.emvx");
  // Without options the recorder takes the process-wide thread and the real clock, so no times are
  // checked.
  auto recorder = CreateConfRecorder();
  ASSERT_EQ(recorder->Open(path), 0);
  int32_t id = -1;
  recorder->AddSession(kBusiness, 1, "me", "Me", &id);
  recorder->RecordData(id, Memory("hello"), false);
  recorder = nullptr;
  // The last task held the last reference: once it has run, the file is
  // finished.
  base::WaitableEvent done;
  bool on_record_thread = false;
  GetRecordTaskRunner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WaitableEvent* done, bool* on) {
                       *on = GetRecordTaskRunner()->BelongsToCurrentThread();
                       // Signalled last, since the waiting test may return at once and take |on|
                       // and |done| with it.
                       done->Signal();
                     },
                     &done, &on_record_thread));
  done.Wait();
  EXPECT_TRUE(on_record_thread);
  std::string error;
  const auto summary = test::ReadWithIndependentReader(path, &error);
  ASSERT_FALSE(summary.is_null()) << error;
  EXPECT_FALSE(summary["tables_missing"].get<bool>());
  ASSERT_EQ(summary["no_key"].size(), 1u);
  EXPECT_EQ(summary["no_key"][0]["type"], 16);
}

}  // namespace
}  // namespace rec
