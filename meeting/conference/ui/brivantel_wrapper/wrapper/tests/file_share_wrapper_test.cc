// The file-share wrapper over the module's own callback table: every entry
// reaches every observer with its arguments unchanged, the registration
// rules hold inside events, nothing reaches a destroyed wrapper, and over
// the engine without a file-share module the requests are refused.
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_file_share_wrapper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/common/error_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/capturing_modules.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

std::string FileShareArgs(int64_t a, int64_t b, int64_t c) {
  return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
}

class FileShareRecorder final : public ConfFileShareWrapper::Observer {
 public:
  FileShareRecorder(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}
  void OnUploadVerifyProgress(int32_t id,
                              int64_t done,
                              int64_t total) override {
    Log("UploadVerify(" + FileShareArgs(id, done, total) + ")");
  }
  void OnAddUploadTask(int32_t id,
                       const QFileStore& store,
                       int32_t error) override {
    Log("AddUpload(" + std::to_string(id) + "," + store->filename() + "," +
        std::to_string(store->file_size()) + "," + std::to_string(error) + ")");
  }
  void OnUploadProgress(int32_t id, int64_t sent, int64_t total) override {
    Log("UploadProgress(" + FileShareArgs(id, sent, total) + ")");
  }
  void OnUploadCompleted(int32_t id) override {
    Log("UploadCompleted(" + std::to_string(id) + ")");
  }
  void OnDownloadProgress(int32_t id,
                          int64_t received,
                          int64_t total) override {
    Log("DownloadProgress(" + FileShareArgs(id, received, total) + ")");
  }
  void OnDownloadVerifyProgress(int32_t id,
                                uint32_t done,
                                uint32_t total) override {
    Log("DownloadVerify(" + FileShareArgs(id, done, total) + ")");
  }
  void OnDownloadCompleted(int32_t id, int32_t error) override {
    Log("DownloadCompleted(" + std::to_string(id) + "," +
        std::to_string(error) + ")");
  }
  std::function<void()> reaction;

 private:
  void Log(const std::string& line) {
    log_->push_back(name_ + ":" + line);
    if (reaction)
      reaction();
  }
  const std::string name_;
  std::vector<std::string>* const log_;
};

QFileStore FileStoreRecord(const std::string& name, uint64_t size) {
  FileStore message;
  message.set_filename(name);
  message.set_file_size(size);
  return QFileStore(message);
}

class FileShareWrapperTest : public testing::Test {
 protected:
  void SetUp() override { EnsureUiThread(); }
  CapturingFileShare module_;
  std::vector<std::string> log_;
};

TEST_F(FileShareWrapperTest, EveryEntryReachesEveryObserverUnchanged) {
  ConfFileShareWrapper wrapper(&module_);
  EXPECT_EQ(wrapper.file_share(), &module_);
  ASSERT_EQ(module_.given.size(), 1u);
  FileShareRecorder a("a", &log_), b("b", &log_);
  wrapper.AddObserver(&a);
  wrapper.AddObserver(&b);

  struct Case {
    const char* name;
    std::function<void(const FileShareCallbacks&)> raise;
    std::string expected;
  } kCases[] = {
      {"upload verify",
       [](auto& t) { t.on_upload_verify(3, 1 << 20, 5 << 20); },
       "UploadVerify(3,1048576,5242880)"},
      {"upload added with its record",
       [](auto& t) {
         t.on_upload_task_added(3, FileStoreRecord("a.pdf", 7), 0);
       },
       "AddUpload(3,a.pdf,7,0)"},
      {"upload progress beyond 4 GiB",
       [](auto& t) { t.on_upload_progress(0, 5000000000, 6000000000); },
       "UploadProgress(0,5000000000,6000000000)"},
      {"upload completed", [](auto& t) { t.on_upload_completed(3); },
       "UploadCompleted(3)"},
      {"download progress", [](auto& t) { t.on_download_progress(3, 0, 9); },
       "DownloadProgress(3,0,9)"},
      {"download verify of the low 32 bits",
       [](auto& t) { t.on_download_verify(-1, 0xFFFFFFFFu, 0x00000010u); },
       "DownloadVerify(-1,4294967295,16)"},
      {"download mismatch", [](auto& t) { t.on_download_completed(3, -2000); },
       "DownloadCompleted(3,-2000)"},
      {"download refused", [](auto& t) { t.on_download_completed(4, -2015); },
       "DownloadCompleted(4,-2015)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    c.raise(module_.current());
    EXPECT_EQ(log_,
              (std::vector<std::string>{"a:" + c.expected, "b:" + c.expected}));
  }
}

TEST_F(FileShareWrapperTest, RegistrationRulesHoldInsideEvents) {
  struct Case {
    const char* name;
    std::function<void(ConfFileShareWrapper&,
                       FileShareRecorder&,
                       FileShareRecorder&,
                       FileShareRecorder&)>
        setup;
    std::vector<std::string> expected;  // Two events, ids 1 and 2.
  } kCases[] = {
      {"no observers",
       [](auto&, FileShareRecorder&, FileShareRecorder&, FileShareRecorder&) {},
       {}},
      {"added twice, told once",
       [](auto& w, FileShareRecorder& a, FileShareRecorder&,
          FileShareRecorder&) {
         EXPECT_EQ(w.AddObserver(&a), 0);
         EXPECT_EQ(w.AddObserver(&a), 0);
       },
       {"a:UploadCompleted(1)", "a:UploadCompleted(2)"}},
      {"removes itself inside an event",
       [](auto& w, FileShareRecorder& a, FileShareRecorder& b,
          FileShareRecorder&) {
         w.AddObserver(&a);
         w.AddObserver(&b);
         a.reaction = [&w, &a] { EXPECT_EQ(w.RemoveObserver(&a), 0); };
       },
       {"a:UploadCompleted(1)", "b:UploadCompleted(1)",
        "b:UploadCompleted(2)"}},
      {"removes a later observer inside an event",
       [](auto& w, FileShareRecorder& a, FileShareRecorder& b,
          FileShareRecorder& c) {
         w.AddObserver(&a);
         w.AddObserver(&b);
         w.AddObserver(&c);
         a.reaction = [&w, &b] { w.RemoveObserver(&b); };
       },
       {"a:UploadCompleted(1)", "c:UploadCompleted(1)", "a:UploadCompleted(2)",
        "c:UploadCompleted(2)"}},
      {"added inside an event is told that event, last",
       [](auto& w, FileShareRecorder& a, FileShareRecorder& b,
          FileShareRecorder& c) {
         w.AddObserver(&a);
         w.AddObserver(&b);
         a.reaction = [&w, &a, &c] {
           w.AddObserver(&c);
           a.reaction = nullptr;
         };
       },
       {"a:UploadCompleted(1)", "b:UploadCompleted(1)", "c:UploadCompleted(1)",
        "a:UploadCompleted(2)", "b:UploadCompleted(2)",
        "c:UploadCompleted(2)"}},
      {"an unlisted observer's removal is ignored",
       [](auto& w, FileShareRecorder& a, FileShareRecorder& b,
          FileShareRecorder&) {
         w.AddObserver(&a);
         EXPECT_EQ(w.RemoveObserver(&b), 0);
       },
       {"a:UploadCompleted(1)", "a:UploadCompleted(2)"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    CapturingFileShare module;
    ConfFileShareWrapper wrapper(&module);
    FileShareRecorder a("a", &log_), b("b", &log_), d("c", &log_);
    c.setup(wrapper, a, b, d);
    module.current().on_upload_completed(1);
    module.current().on_upload_completed(2);
    EXPECT_EQ(log_, c.expected);
  }
}

TEST_F(FileShareWrapperTest, NoEventReachesADestroyedWrapper) {
  FileShareRecorder a("a", &log_);
  auto wrapper = std::make_unique<ConfFileShareWrapper>(&module_);
  wrapper->AddObserver(&a);
  // An observer may destroy the wrapper inside an event: the walk stops.
  FileShareRecorder b("b", &log_);
  wrapper->AddObserver(&b);
  a.reaction = [&] { wrapper.reset(); };
  module_.given.front().on_upload_completed(1);
  EXPECT_EQ(log_, std::vector<std::string>{"a:UploadCompleted(1)"});
  ASSERT_FALSE(wrapper);

  // The destructor withdrew the table ...
  ASSERT_EQ(module_.given.size(), 2u);
  const FileShareCallbacks& withdrawn = module_.current();
  EXPECT_FALSE(withdrawn.on_upload_verify || withdrawn.on_upload_task_added ||
               withdrawn.on_upload_progress || withdrawn.on_upload_completed ||
               withdrawn.on_download_progress || withdrawn.on_download_verify ||
               withdrawn.on_download_completed);
  // ... and a copy the module kept finds the wrapper gone.
  log_.clear();
  module_.given.front().on_download_completed(1, 0);
  module_.given.front().on_upload_task_added(1, FileStoreRecord("b", 1), 0);
  EXPECT_TRUE(log_.empty());
}

TEST_F(FileShareWrapperTest, TheEngineWithoutTheModuleRefusesTasks) {
  EngineImpl* engine = new EngineImpl();
  engine->AddRef();
  FileShare* file_share = engine;
  {
    // The wrapper stands over the missing module all the same.
    ConfFileShareWrapper wrapper(file_share);
    EXPECT_EQ(file_share->SetCallbacks(FileShareCallbacks()), -1);
    EXPECT_EQ(wrapper.file_share()->AddUploadTask(FileStoreRecord("c", 1)), -1);
    EXPECT_EQ(wrapper.file_share()->AddDownloadTask(FileStoreRecord("c", 1), 0),
              -1);
    EXPECT_EQ(wrapper.file_share()->StartUploadTask(0),
              common::NO_EXIST_UPLOAD_TASK);
    EXPECT_EQ(wrapper.file_share()->PauseDownloadTask(0),
              common::NO_EXIST_DOWNLOAD_TASK);
    EXPECT_EQ(wrapper.file_share()->GetUploadTask(0), nullptr);
  }
  Engine* holder = engine;
  EXPECT_TRUE(ReleaseEngine(&holder));
}

}  // namespace
}  // namespace conf
