#include "meeting/conference/record/client_record_module.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/kit/base/bind.h"
#include "core/kit/base/file_util.h"
#include "core/kit/base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/conference/record/conf_record_impl.h"
#include "meeting/conference/record/record_hub_module.h"
#include "meeting/conference/record/tests/support/record_file_reader.h"
#include "meeting/conference/record/tests/support/test_recorders.h"

namespace conf {
namespace {

// Writes down what it is told and, when its bit is set, feeds one session
// of its kind as a module does.
class FeedingObserver : public RecordModule::Observer {
 public:
  FeedingObserver(std::vector<std::string>* log, std::string name, int bit)
      : log_(log), name_(std::move(name)), bit_(bit) {}

  void OnConfRecordStart(const scoped_refptr<rec::IRecorder>& recorder,
                         int32_t mode,
                         const std::vector<std::string>& accounts,
                         int32_t flags) override {
    log_->push_back(name_ + " start " + std::to_string(mode) + " " +
                    std::to_string(accounts.size()) + " " +
                    std::to_string(flags));
    if (!recorder || !(flags & bit_))
      return;
    recorder_ = recorder;
    ASSERT_EQ(recorder_->AddSession(rec::kVoice, 0, name_, "", &session_), 0);
    recorder_->RecordData(session_, Memory(name_), true);
  }
  void OnConfRecordStop() override {
    log_->push_back(name_ + " stop");
    if (on_stop_)
      on_stop_();
    if (!recorder_)
      return;
    recorder_->RemoveSession(session_);
    recorder_ = nullptr;
  }

  void set_on_stop(std::function<void()> on_stop) {
    on_stop_ = std::move(on_stop);
  }

 private:
  static scoped_refptr<base::RefCountedMemory> Memory(const std::string& s) {
    return base::MakeRefCounted<base::RefCountedBytes>(
        std::vector<unsigned char>(s.begin(), s.end()));
  }

  std::vector<std::string>* const log_;
  const std::string name_;
  const int bit_;
  std::function<void()> on_stop_;
  scoped_refptr<rec::IRecorder> recorder_;
  int32_t session_ = -1;
};

class ClientRecordModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    module_ = std::make_unique<ClientRecordModule>(Recorders());
  }
  // Recorders on the test's clock and file thread.
  ConfRecorderFactory Recorders() { return recorders_.Factory(); }
  void TearDown() override {
    module_.reset();
    Flush();
  }
  // Runs every file task posted so far; the last reference may go there.
  void Flush() { recorders_.Flush(); }
  base::FilePath Path(const std::string& name) const {
    return dir_.GetPath().Append(name);
  }
  nlohmann::json Read(const base::FilePath& path) {
    std::string error;
    nlohmann::json summary = rec::test::ReadWithIndependentReader(path, &error);
    EXPECT_FALSE(summary.is_null()) << error;
    return summary;
  }
  // The first names of the sessions begun in a finished record, the
  // recording's own (kind 0) left out.
  std::vector<std::string> SessionNames(const nlohmann::json& summary) {
    std::vector<std::string> names;
    for (const auto& life : summary["sessions"]) {
      if (life["kind"].get<int>() != rec::kRecording &&
          life["type"].get<int>() % 3 == 0)
        names.push_back(life["first"].get<std::string>());
    }
    return names;
  }

  base::ScopedTempDir dir_;
  rec::test::TestRecorders recorders_;
  std::unique_ptr<ClientRecordModule> module_;
  std::vector<std::string> log_;
};

TEST_F(ClientRecordModuleTest, SecondStartIsRefusedAndAStartAfterStopWorks) {
  FeedingObserver voice(&log_, "voice", RecordModule::kRecordVoice);
  FeedingObserver video(&log_, "video", RecordModule::kRecordVideo);
  module_->AddObserver(&voice);
  module_->AddObserver(&video);

  ASSERT_EQ(module_->StartConfRecord(Path("first.emvx"), 2, {"ann"}, 1), 0);
  EXPECT_EQ(module_->GetRecordState(), ClientRecordModule::kConfRecording);
  EXPECT_EQ(module_->StartConfRecord(Path("second.emvx"), 0, {}, 3),
            ClientRecordModule::kAlreadyRecording);
  EXPECT_FALSE(base::PathExists(Path("second.emvx")));
  EXPECT_EQ(recorders_.made(), 1);
  module_->StopConfRecord();
  EXPECT_EQ(module_->GetRecordState(), 0);
  EXPECT_EQ(log_,
            (std::vector<std::string>{"voice start 2 1 1", "video start 2 1 1",
                                      "voice stop", "video stop"}));

  ASSERT_EQ(module_->StartConfRecord(Path("third.emvx"), 0, {}, 3), 0);
  module_->StopConfRecord();
  Flush();

  // Only the observer whose bit was set joined the first record.
  EXPECT_EQ(SessionNames(Read(Path("first.emvx"))),
            std::vector<std::string>{"voice"});
  EXPECT_EQ(SessionNames(Read(Path("third.emvx"))),
            (std::vector<std::string>{"voice", "video"}));
  module_->RemoveObserver(&voice);
  module_->RemoveObserver(&video);
}

TEST_F(ClientRecordModuleTest, FailedStartsTellNoObserver) {
  FeedingObserver voice(&log_, "voice", RecordModule::kRecordVoice);
  module_->AddObserver(&voice);
  EXPECT_EQ(module_->StartConfRecord(Path("missing/folder/a.emvx"), 0, {}, 1),
            ClientRecordModule::kOpenFailed);
  EXPECT_EQ(module_->GetRecordState(), 0);

  ClientRecordModule without_recorders(
      base::BindRepeating([]() { return scoped_refptr<rec::IRecorder>(); }));
  without_recorders.AddObserver(&voice);
  EXPECT_EQ(without_recorders.StartConfRecord(Path("b.emvx"), 0, {}, 1),
            ClientRecordModule::kNoRecorder);
  EXPECT_EQ(without_recorders.GetRecordState(), 0);
  EXPECT_FALSE(base::PathExists(Path("b.emvx")));

  // A stop without a record tells nobody either.
  module_->StopConfRecord();
  without_recorders.StopConfRecord();
  EXPECT_TRUE(log_.empty());
  without_recorders.RemoveObserver(&voice);
  module_->RemoveObserver(&voice);
}

TEST_F(ClientRecordModuleTest, ObserverListRules) {
  FeedingObserver first(&log_, "first", 0);
  FeedingObserver leaving(&log_, "leaving", 0);
  FeedingObserver last(&log_, "last", 0);
  FeedingObserver remaining(&log_, "remaining", 0);
  module_->AddObserver(&first);
  module_->AddObserver(&first);
  module_->AddObserver(&leaving);
  module_->AddObserver(&last);
  module_->AddObserver(&remaining);
  // Removing itself and the one after it: the pass goes on without them.
  leaving.set_on_stop([&] {
    module_->RemoveObserver(&leaving);
    module_->RemoveObserver(&last);
  });
  ASSERT_EQ(module_->StartConfRecord(Path("a.emvx"), 0, {}, 0), 0);
  module_->StopConfRecord();
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "first start 0 0 0", "leaving start 0 0 0",
                      "last start 0 0 0", "remaining start 0 0 0", "first stop",
                      "leaving stop", "remaining stop"}));
  // An unknown observer is ignored.
  module_->RemoveObserver(&last);
  module_->RemoveObserver(&first);
  module_->RemoveObserver(&remaining);
}

TEST_F(ClientRecordModuleTest, DestroyingTheModuleStopsTheRecordOnce) {
  FeedingObserver voice(&log_, "voice", RecordModule::kRecordVoice);
  module_->AddObserver(&voice);
  ASSERT_EQ(module_->StartConfRecord(Path("a.emvx"), 0, {}, 1), 0);
  module_.reset();
  Flush();
  EXPECT_EQ(log_,
            (std::vector<std::string>{"voice start 0 0 1", "voice stop"}));
  const auto summary = Read(Path("a.emvx"));
  EXPECT_FALSE(summary["tables_missing"].get<bool>());
  EXPECT_EQ(SessionNames(summary), std::vector<std::string>{"voice"});
}

TEST_F(ClientRecordModuleTest, TheFileIsFinishedWhenTheLastModuleLetsGo) {
  // A module that keeps its reference past the stop (its stream still
  // ends later) keeps the file open: the tables come when it lets go.
  scoped_refptr<rec::IRecorder> kept;
  class Keeper : public RecordModule::Observer {
   public:
    explicit Keeper(scoped_refptr<rec::IRecorder>* kept) : kept_(kept) {}
    void OnConfRecordStart(const scoped_refptr<rec::IRecorder>& recorder,
                           int32_t,
                           const std::vector<std::string>&,
                           int32_t) override {
      *kept_ = recorder;
    }

   private:
    scoped_refptr<rec::IRecorder>* const kept_;
  } keeper(&kept);
  module_->AddObserver(&keeper);
  ASSERT_EQ(module_->StartConfRecord(Path("a.emvx"), 0, {}, 0), 0);
  module_->StopConfRecord();
  Flush();
  ASSERT_TRUE(kept);
  std::string error;
  const auto open =
      rec::test::ReadWithIndependentReader(Path("a.emvx"), &error);
  ASSERT_FALSE(open.is_null()) << error;
  EXPECT_TRUE(open["tables_missing"].get<bool>());
  kept = nullptr;
  Flush();
  EXPECT_FALSE(Read(Path("a.emvx"))["tables_missing"].get<bool>());
  module_->RemoveObserver(&keeper);
}

TEST_F(ClientRecordModuleTest, TheSlotAnswersTheEngineRecordInterface) {
  RecordHubModule slot(Recorders());
  Record* record = slot.record_interface();
  ASSERT_EQ(record, &slot);
  ASSERT_EQ(slot.record_module(), slot.record());
  FeedingObserver voice(&log_, "voice", RecordModule::kRecordVoice);
  slot.record_module()->AddObserver(&voice);

  const std::string path = Path("slot.emvx").value();
  ASSERT_EQ(record->StartConfRecord(path, 2, {"ann", "bob"}, 1), 0);
  EXPECT_EQ(record->StartConfRecord(path, 2, {}, 1), -2400);
  EXPECT_EQ(record->GetRecordState(), 1);
  // No media output runs: the live queries read false.
  EXPECT_FALSE(record->IsRecordBusy());
  EXPECT_FALSE(record->IsRecordActive());
  EXPECT_FALSE(record->IsRecording());
  EXPECT_FALSE(record->IsScreenLiveActive());
  const RecordParameters parameters = rec::test::BobRecordParameters();
  // A slot without a desktop records no screen, and a mixed picture of no
  // size is refused; nothing is held afterwards.
  EXPECT_EQ(record->StartScreenRecord(Path("screen.mp4").value(), parameters),
            -2000);
  EXPECT_EQ(record->StartScreenStream("rtmp://127.0.0.1/live/s", parameters),
            -2000);
  EXPECT_EQ(record->StartMixRecord(Path("mix.mp4").value(), parameters), -2000);
  EXPECT_EQ(record->StartMixStream("rtmp://127.0.0.1/live/m", parameters),
            -2000);
  EXPECT_FALSE(base::PathExists(Path("screen.mp4")));
  EXPECT_FALSE(base::PathExists(Path("mix.mp4")));
  EXPECT_EQ(record->GetRecordState(), 1);
  // The single-point record runs beside the conference record.
  ASSERT_EQ(
      record->StartSinglePointRecord(Path("single.mp4").value(), parameters),
      0);
  EXPECT_EQ(
      record->StartSinglePointRecord(Path("single.mp4").value(), parameters),
      -2400);
  EXPECT_EQ(record->GetRecordState(), 9);
  EXPECT_EQ(record->StopSinglePointRecord(), 0);
  EXPECT_EQ(record->StopScreenRecord(), 0);
  EXPECT_EQ(record->RecorderCommand6(1), 0);
  EXPECT_EQ(record->StopConfRecord(), 0);
  EXPECT_EQ(record->GetRecordState(), 0);
  EXPECT_EQ(
      record->StartConfRecord(Path("no/such/dir/a.emvx").value(), 0, {}, 1),
      -2402);
  Flush();
  EXPECT_EQ(log_,
            (std::vector<std::string>{"voice start 2 2 1", "voice stop"}));
  EXPECT_EQ(SessionNames(Read(Path("slot.emvx"))),
            std::vector<std::string>{"voice"});
  slot.record_module()->RemoveObserver(&voice);
}

}  // namespace
}  // namespace conf
