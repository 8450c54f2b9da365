// The file-share module of two attendees in one room of the loopback
// servers, whose file-share server keeps the room's files in its store:
// Ann shares real files from a temporary folder, Bob downloads them into
// save files of his own, and both see what the seven callbacks report.
#include "meeting/conference/client/fileshare/file_share_module_impl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/file_util.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/client/fileshare/conf_download_task.h"
#include "meeting/conference/client/fileshare/conf_upload_task.h"
#include "meeting/conference/client/fileshare/file_share_messages.h"
#include "meeting/conference/client/fileshare/tests/support/file_share_probe.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/download/tests/support/download_harness.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

using Report = FileShareReport;

constexpr int32_t kFileShareKind = 4;
constexpr size_t kMiB = 1024 * 1024;

class FileShareModuleRoomTest : public DataModuleRoomTest {
 protected:
  void SetUp() override {
    DataModuleRoomTest::SetUp();
    ASSERT_TRUE(folder_.CreateUniqueTempDir());
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind == kFileShareKind)
        index_ = i;
    }
  }

  // `account`'s module in the room; its channel opens with its first task.
  FileShareProbe* Join(const std::string& account,
                       base::TimeDelta md5_pause = base::TimeDelta()) {
    RoomSharedData* data = SharedDataFor(account);
    QAccessServerRunState access;
    *access.Mutable() = answers_[account].access_state;
    data->SetAccessServerRunState(access);
    FileShareModuleImpl::Options options;
    options.md5_step_pause = md5_pause;
    FileShareProbe* module =
        Register(std::make_unique<FileShareProbe>(data, options));
    module->SetCallbacks(logs_[account].Callbacks());
    module->OnStartwork(Info(account));
    return module;
  }

  base::FilePath Path(const std::string& name) const {
    return folder_.GetPath().AppendASCII(name);
  }

  // A file of random bytes in the folder; its MD5.
  std::string MakeFile(const std::string& name, size_t length) {
    return download::test::WriteRandomFile(Path(name), length);
  }

  static bool Wait(const std::function<bool()>& done) {
    return FileShareSignal::Get().WaitFor(done);
  }

  // Ann adds, hashes and starts an upload of `name` until the store holds
  // it; the record the MD5 check gave.
  QFileStore Share(FileShareProbe* ann, const std::string& name) {
    const int32_t id = ann->AddUploadTask(Path(name).AsUTF8Unsafe());
    EXPECT_NE(id, -1);
    FileShareLog& log = logs_["ann"];
    EXPECT_TRUE(
        Wait([&] { return !log.Of(Report::kUploadAdded, id).empty(); }));
    EXPECT_TRUE(Wait([&] { return ann->connected_for_testing(); }));
    EXPECT_EQ(ann->StartUploadTask(id), 0);
    EXPECT_TRUE(Wait([&] { return log.UploadCompleted(id); }))
        << "the store never held " << name;
    return log.AddedRecord(id);
  }

  // Until the file-share server has received `command` from ann.
  bool ServerHeardAnn(uint16_t command) {
    return server_->events().WaitFor(
        [command](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kReceived &&
                 e.account == "ann" && e.role == kFileShareKind &&
                 e.command == command;
        },
        1, base::TimeDelta::FromSeconds(30));
  }

  std::optional<testserver::StoredFileState> Stored(const QFileStore& record) {
    std::optional<testserver::StoredFileState> state;
    server_->WithFileStore(index_, [&](testserver::RoomFileStore* store) {
      state = store->Stored(record.Get());
    });
    return state;
  }

  base::ScopedTempDir folder_;
  size_t index_ = 0;
  std::map<std::string, FileShareLog> logs_;
};

TEST_F(FileShareModuleRoomTest, SharedFileReachesTheDownloaderWithItsMd5) {
  FileShareProbe* ann = Join("ann", Md5Worker::kDefaultStepPause);
  FileShareProbe* bob = Join("bob");
  // One MD5 step for exactly 1 MiB, two for a byte more.
  struct Case {
    const char* name;
    size_t length;
    size_t md5_steps;
  } const kCases[] = {{"one-step.bin", kMiB, 1},
                      {"two-steps.bin", kMiB + 1, 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string md5 = MakeFile(c.name, c.length);
    const QFileStore record = Share(ann, c.name);
    const int32_t upload = ann->FindUploadTask(record);
    ASSERT_NE(upload, -1);
    EXPECT_EQ(record->md5_value(), md5);
    EXPECT_EQ(record->file_size(), c.length);
    EXPECT_EQ(record->sharer(), "ann");
    EXPECT_EQ(record->upload_state(), kUploadStopped);
    const auto steps = logs_["ann"].Of(Report::kUploadVerify, upload);
    ASSERT_EQ(steps.size(), c.md5_steps);
    EXPECT_EQ(steps.front().done,
              static_cast<int64_t>(std::min(c.length, kMiB)));
    EXPECT_EQ(steps.back().done, static_cast<int64_t>(c.length));
    EXPECT_EQ(ann->GetUploadTaskState(upload),
              static_cast<int32_t>(kUploadCompleted));
    const auto stored = Stored(record);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->complete);
    EXPECT_EQ(download::test::FileMd5(stored->path), md5);

    const base::FilePath save = Path(std::string("bob-") + c.name);
    const int32_t download = bob->AddDownloadTask(record, save.AsUTF8Unsafe());
    ASSERT_NE(download, -1);
    FileShareLog& log = logs_["bob"];
    ASSERT_TRUE(Wait([&] { return log.DownloadResult(download) != 1; }));
    EXPECT_EQ(log.DownloadResult(download), 0);
    EXPECT_EQ(download::test::FileMd5(save), md5);
    const auto progress = log.Of(Report::kDownloadProgress, download);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().done, static_cast<int64_t>(c.length));
    EXPECT_FALSE(log.Of(Report::kDownloadVerify, download).empty());
    EXPECT_EQ(bob->GetDownloadTaskState(download),
              static_cast<int32_t>(kDownloadEnded));
    EXPECT_EQ(bob->RemoveDownloadTask(download), 0);
  }
}

TEST_F(FileShareModuleRoomTest, SaveFileResumesWhereItEndsOrIsOnlyVerified) {
  FileShareProbe* ann = Join("ann");
  FileShareProbe* bob = Join("bob");
  const size_t length = 3 * kMiB + 17;
  const std::string md5 = MakeFile("doc.bin", length);
  const QFileStore record = Share(ann, "doc.bin");
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(Path("doc.bin"), &contents));
  FileShareLog& log = logs_["bob"];

  // The client's own partial file that holds the first n bytes asks from n.
  const size_t held = kMiB + 5;
  const base::FilePath partial = Path("partial.bin");
  ASSERT_TRUE(base::WriteFile(partial, contents.substr(0, held)));
  const int32_t first = bob->AddDownloadTask(record, partial.AsUTF8Unsafe(),
                                             SaveFileOrigin::kOwnPartial);
  ASSERT_TRUE(Wait([&] { return log.DownloadResult(first) != 1; }));
  EXPECT_EQ(log.DownloadResult(first), 0);
  EXPECT_EQ(download::test::FileMd5(partial), md5);
  const auto resumed = log.Of(Report::kDownloadProgress, first);
  ASSERT_FALSE(resumed.empty());
  EXPECT_GT(resumed.front().done, static_cast<int64_t>(held));
  // Only the rest travelled: fewer packets than the whole file needs.
  EXPECT_LT(resumed.size(), (length + 128 * 1024 - 1) / (128 * 1024));
  ASSERT_EQ(bob->RemoveDownloadTask(first), 0);

  // A complete save file is verified without a transfer.
  const int32_t second = bob->AddDownloadTask(record, partial.AsUTF8Unsafe(),
                                              SaveFileOrigin::kOwnPartial);
  ASSERT_TRUE(Wait([&] { return log.DownloadResult(second) != 1; }));
  EXPECT_EQ(log.DownloadResult(second), 0);
  const auto whole = log.Of(Report::kDownloadProgress, second);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole.front().done, static_cast<int64_t>(length));
  EXPECT_EQ(whole.front().total, static_cast<int64_t>(length));
}

TEST_F(FileShareModuleRoomTest, ALinkAtTheSavePathIsRefusedAndItsFileKept) {
  FileShareProbe* ann = Join("ann");
  FileShareProbe* bob = Join("bob");
  MakeFile("doc.bin", kMiB);
  const QFileStore record = Share(ann, "doc.bin");
  base::ScopedTempDir elsewhere;
  ASSERT_TRUE(elsewhere.CreateUniqueTempDir());
  const base::FilePath outside = elsewhere.GetPath().AppendASCII("notes.txt");
  ASSERT_TRUE(base::WriteFile(outside, "nine byte"));
  const base::FilePath save = Path("bob.bin");
  ASSERT_EQ(symlink(outside.value().c_str(), save.value().c_str()), 0);
  for (SaveFileOrigin origin :
       {SaveFileOrigin::kNew, SaveFileOrigin::kOwnPartial}) {
    const int32_t id =
        bob->AddDownloadTask(record, save.AsUTF8Unsafe(), origin);
    ASSERT_NE(id, -1);
    FileShareLog& log = logs_["bob"];
    ASSERT_TRUE(Wait([&] { return log.DownloadResult(id) != 1; }));
    EXPECT_EQ(log.DownloadResult(id), -2510);
    EXPECT_TRUE(log.Of(Report::kDownloadProgress, id).empty());
    std::string kept;
    ASSERT_TRUE(base::ReadFileToString(outside, &kept));
    EXPECT_EQ(kept, "nine byte");
    EXPECT_EQ(bob->RemoveDownloadTask(id), 0);
  }
}

TEST_F(FileShareModuleRoomTest, CorruptedChunkFailsTheMd5Check) {
  FileShareProbe* ann = Join("ann");
  FileShareProbe* bob = Join("bob");
  MakeFile("doc.bin", 2 * kMiB);
  const QFileStore record = Share(ann, "doc.bin");
  ASSERT_TRUE(server_->WithFileStore(
      index_,
      [](testserver::RoomFileStore* store) { store->CorruptNextChunk(); }));
  const int32_t id =
      bob->AddDownloadTask(record, Path("bob.bin").AsUTF8Unsafe());
  ASSERT_TRUE(Wait([&] { return logs_["bob"].DownloadResult(id) != 1; }));
  EXPECT_EQ(logs_["bob"].DownloadResult(id), -2000);
}

TEST_F(FileShareModuleRoomTest,
       PausedDownloadWritesNothingAndResumesFromItsBytes) {
  FileShareProbe* ann = Join("ann");
  FileShareProbe* bob = Join("bob");
  const size_t length = 24 * kMiB;
  const std::string md5 = MakeFile("big.bin", length);
  const QFileStore record = Share(ann, "big.bin");
  const base::FilePath save = Path("bob.bin");
  FileShareLog& log = logs_["bob"];
  int32_t id = -1;
  int32_t paused = 1;
  // Paused from inside the first progress report, as a user interface
  // would.
  log.on_report = [&](const Report& report) {
    if (report.kind == Report::kDownloadProgress && paused == 1)
      paused = bob->PauseDownloadTask(report.id);
  };
  id = bob->AddDownloadTask(record, save.AsUTF8Unsafe());
  ASSERT_TRUE(Wait([&] { return paused != 1; }));
  ASSERT_EQ(paused, 0);
  EXPECT_EQ(bob->GetDownloadTaskState(id),
            static_cast<int32_t>(kDownloadPaused));
  EXPECT_EQ(bob->PauseDownloadTask(id), -2505);
  // What the store sent after the cancel is not written: the save file
  // holds no more than the last progress report counted.
  const size_t reports = log.Of(Report::kDownloadProgress, id).size();
  EXPECT_TRUE(Wait(
      [&] { return log.Of(Report::kDownloadProgress, id).size() == reports; }));
  int64_t on_disk = 0;
  ASSERT_TRUE(base::GetFileSize(save, &on_disk));
  EXPECT_EQ(on_disk, log.Of(Report::kDownloadProgress, id).back().done);
  EXPECT_LT(on_disk, static_cast<int64_t>(length));

  ASSERT_EQ(bob->ResumeDownloadTask(id), 0);
  EXPECT_EQ(bob->ResumeDownloadTask(id), -2505);
  ASSERT_TRUE(Wait([&] { return log.DownloadResult(id) != 1; }));
  EXPECT_EQ(log.DownloadResult(id), 0);
  EXPECT_EQ(download::test::FileMd5(save), md5);
  // The resumed transfer asked from the bytes received.
  const auto progress = log.Of(Report::kDownloadProgress, id);
  for (size_t i = 1; i < progress.size(); ++i)
    EXPECT_GT(progress[i].done, progress[i - 1].done);
}

TEST_F(FileShareModuleRoomTest, TransfersFinishAfterTheirConnectionDropped) {
  FileShareProbe* ann = Join("ann");
  FileShareProbe* bob = Join("bob");
  const size_t length = 6 * kMiB;
  const std::string md5 = MakeFile("doc.bin", length);
  // The store drops Ann while it pulls her file.
  ASSERT_TRUE(server_->WithFileStore(index_, [](testserver::RoomFileStore* s) {
    s->DropConnectionAfter("ann", 2 * kMiB);
  }));
  const QFileStore record = Share(ann, "doc.bin");
  EXPECT_GE(ann->closed_count(), 1);
  EXPECT_GE(ann->auth_count(), 2);

  // And Bob while it serves him.
  ASSERT_TRUE(server_->WithFileStore(index_, [](testserver::RoomFileStore* s) {
    s->DropConnectionAfter("bob", 2 * kMiB);
  }));
  const base::FilePath save = Path("bob.bin");
  const int32_t id = bob->AddDownloadTask(record, save.AsUTF8Unsafe());
  ASSERT_TRUE(Wait([&] { return logs_["bob"].DownloadResult(id) != 1; }));
  EXPECT_EQ(logs_["bob"].DownloadResult(id), 0);
  EXPECT_GE(bob->closed_count(), 1);
  EXPECT_GE(bob->auth_count(), 2);
  EXPECT_EQ(download::test::FileMd5(save), md5);
}

TEST_F(FileShareModuleRoomTest, TaskIdsAndCodes) {
  FileShareProbe* ann = Join("ann");
  MakeFile("a.bin", 1000);
  const std::string path = Path("a.bin").AsUTF8Unsafe();
  const int32_t upload = ann->AddUploadTask(path);
  EXPECT_EQ(upload, 0);
  // The same path again, a missing file, a download without a save path
  // and twice the same shared file: no task.
  EXPECT_EQ(ann->AddUploadTask(path), -1);
  EXPECT_EQ(ann->AddUploadTask(Path("missing.bin").AsUTF8Unsafe()), -1);
  QFileStore shared;
  shared.Mutable()->set_sharer("bob");
  shared.Mutable()->set_filename("/b.bin");
  shared.Mutable()->set_file_size(10);
  shared.Mutable()->set_md5_value("00000000000000000000000000000000");
  EXPECT_EQ(ann->AddDownloadTask(shared, std::string()), -1);
  const int32_t download =
      ann->AddDownloadTask(shared, Path("b.bin").AsUTF8Unsafe());
  EXPECT_EQ(download, 0);  // downloads are numbered apart from uploads
  EXPECT_EQ(ann->AddDownloadTask(shared, Path("c.bin").AsUTF8Unsafe()), -1);
  EXPECT_EQ(ann->FindDownloadTask(shared), download);
  // The facade's forms answer alike: the task found, no second task of
  // the same shared file from an own partial file either.
  FileShare* facade = ann;
  EXPECT_EQ(facade->FindDownloadTask(shared), download);
  EXPECT_EQ(
      facade->AddPartialDownloadTask(shared, Path("d.bin").AsUTF8Unsafe()), -1);

  struct Case {
    const char* name;
    std::function<int32_t()> call;
    int32_t expected;
  } const kCases[] = {
      {"start an unknown upload", [&] { return ann->StartUploadTask(7); },
       -2507},
      {"pause an unknown upload", [&] { return ann->PauseUploadTask(7); },
       -2507},
      {"resume an unknown upload", [&] { return ann->ResumeUploadTask(7); },
       -2507},
      {"remove an unknown upload", [&] { return ann->RemoveUploadTask(7); },
       -2507},
      {"stop an unknown upload", [&] { return ann->StopUploadTask(7); }, -2000},
      {"facade's stop of an unknown upload",
       [&] { return ann->ResetUploadTask(7); }, -2000},
      {"pause an unknown download", [&] { return ann->PauseDownloadTask(7); },
       -2501},
      {"resume an unknown download", [&] { return ann->ResumeDownloadTask(7); },
       -2501},
      {"remove an unknown download", [&] { return ann->RemoveDownloadTask(7); },
       -2501},
      {"pause a download not started",
       [&] { return ann->PauseDownloadTask(download); }, -2505},
      {"state of an unknown upload", [&] { return ann->GetUploadTaskState(7); },
       -1},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.call(), c.expected) << c.name;

  // An upload not yet started cannot pause, and one paused cannot start.
  FileShareLog& log = logs_["ann"];
  ASSERT_TRUE(
      Wait([&] { return !log.Of(Report::kUploadAdded, upload).empty(); }));
  EXPECT_EQ(ann->PauseUploadTask(upload), -2509);
  EXPECT_EQ(ann->ResumeUploadTask(upload), -2509);
  EXPECT_EQ(ann->StopUploadTask(upload), -2509);
  EXPECT_EQ(ann->GetUploadTask(upload)->Get().filename(), path);
  EXPECT_EQ(ann->GetUploadTask(9), nullptr);
}

TEST_F(FileShareModuleRoomTest,
       ChannelOpensWithTheFirstTaskAndClosesAfterTheLast) {
  FileShareProbe* bob = Join("bob");
  FileShareProbe* ann = Join("ann");
  // No task, no channel.
  EXPECT_FALSE(ann->connected_for_testing());
  MakeFile("a.bin", 100);
  const QFileStore record = Share(ann, "a.bin");
  const int32_t id =
      bob->AddDownloadTask(record, Path("bob.bin").AsUTF8Unsafe());
  ASSERT_TRUE(Wait([&] { return bob->connected_for_testing(); }));
  ASSERT_TRUE(Wait([&] { return logs_["bob"].DownloadResult(id) != 1; }));
  const int closed = bob->closed_count();
  ASSERT_EQ(bob->RemoveDownloadTask(id), 0);
  EXPECT_TRUE(Wait([&] { return bob->closed_count() > closed; }));
  EXPECT_FALSE(bob->connected_for_testing());
  EXPECT_EQ(bob->download_count_for_testing(), 0u);

  // Ann's completed upload, removed as the last task, keeps the channel.
  const int32_t upload = ann->FindUploadTask(record);
  ASSERT_EQ(ann->RemoveUploadTask(upload), 0);
  EXPECT_TRUE(ann->connected_for_testing());
}

TEST_F(FileShareModuleRoomTest, PausedUploadShowsNoProgressUntilResumed) {
  FileShareProbe* ann = Join("ann");
  MakeFile("doc.bin", 4 * kMiB);
  const int32_t id = ann->AddUploadTask(Path("doc.bin").AsUTF8Unsafe());
  FileShareLog& log = logs_["ann"];
  ASSERT_TRUE(Wait([&] { return !log.Of(Report::kUploadAdded, id).empty(); }));
  ASSERT_TRUE(Wait([&] { return ann->connected_for_testing(); }));
  // Paused in the same breath as started: whatever the store reports of
  // the bytes it pulled meanwhile reaches no callback. The store holds its
  // pull until the pause has reached it too, as when both land together,
  // however long this thread waits between the two calls.
  ASSERT_TRUE(server_->WithFileStore(
      index_, [](testserver::RoomFileStore* store) { store->HoldPulls(1); }));
  ASSERT_EQ(ann->StartUploadTask(id), 0);
  ASSERT_EQ(ann->PauseUploadTask(id), 0);
  ASSERT_TRUE(ServerHeardAnn(kUpdateUploadTaskState));
  ASSERT_TRUE(server_->WithFileStore(
      index_, [](testserver::RoomFileStore* store) { store->ReleasePulls(); }));
  // Ann answered the store's first request for data: her store server had
  // posted its progress, and the registration's answer its own, before.
  ASSERT_TRUE(ServerHeardAnn(kUploadTaskData));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(log.Of(Report::kUploadProgress, id).empty());
  EXPECT_EQ(ann->GetUploadTaskState(id), static_cast<int32_t>(kUploadPaused));

  ASSERT_EQ(ann->ResumeUploadTask(id), 0);
  ASSERT_TRUE(Wait([&] { return log.UploadCompleted(id); }));
  EXPECT_FALSE(log.Of(Report::kUploadProgress, id).empty());
}

TEST_F(FileShareModuleRoomTest, UploadPausedAsTheStorePullsCompletesOnResume) {
  FileShareProbe* ann = Join("ann");
  const std::string md5 = MakeFile("doc.bin", 4 * kMiB);
  const int32_t id = ann->AddUploadTask(Path("doc.bin").AsUTF8Unsafe());
  FileShareLog& log = logs_["ann"];
  ASSERT_TRUE(Wait([&] { return !log.Of(Report::kUploadAdded, id).empty(); }));
  ASSERT_TRUE(Wait([&] { return ann->connected_for_testing(); }));
  // Paused once ann has answered the store's start: the store has asked
  // for the whole file by then, so the pause and the resume meet chunks
  // on their way, and the resumed region overlaps them.
  ASSERT_EQ(ann->StartUploadTask(id), 0);
  ASSERT_TRUE(ServerHeardAnn(kUploadTaskData));
  ASSERT_EQ(ann->PauseUploadTask(id), 0);
  ASSERT_TRUE(ServerHeardAnn(kUpdateUploadTaskState));
  ASSERT_EQ(ann->ResumeUploadTask(id), 0);

  ASSERT_TRUE(Wait([&] { return log.UploadCompleted(id); }));
  EXPECT_EQ(ann->GetUploadTaskState(id),
            static_cast<int32_t>(kUploadCompleted));
  const auto stored = Stored(log.AddedRecord(id));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->complete);
  EXPECT_EQ(download::test::FileMd5(stored->path), md5);
}

TEST_F(FileShareModuleRoomTest, BodiesShorterThanTheirFieldsAreDropped) {
  FileShareProbe* bob = Join("bob");
  QFileStore shared;
  shared.Mutable()->set_sharer("ann");
  shared.Mutable()->set_filename("/a.bin");
  shared.Mutable()->set_file_size(10);
  shared.Mutable()->set_md5_value("00000000000000000000000000000000");
  const int32_t id = bob->AddDownloadTask(shared, Path("a.bin").AsUTF8Unsafe());
  ASSERT_NE(id, -1);
  const uint8_t body[] = {0, 0, 0, 0, 0, 0, 0, 40, 1, 2, 3};
  for (uint16_t command = kRegUploadTaskRespond; command <= kDownloadTaskData;
       ++command) {
    for (size_t length = 0; length <= sizeof(body); ++length)
      bob->OnReceiveMessage(0, command, body, static_cast<uint32_t>(length));
  }
  EXPECT_EQ(bob->GetDownloadTaskState(id),
            static_cast<int32_t>(kDownloadRegistered));
  EXPECT_EQ(logs_["bob"].DownloadResult(id), 1);
}

}  // namespace
}  // namespace conf
