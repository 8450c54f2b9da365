// The download engine carried by the project's network engine, as the file
// share carries it: the server and the client each on a service thread of
// their own, their packets in framed messages over a real TCP session on
// loopback, the server paced by the session's send completions. A session
// lost in the middle leaves a partial file that a new session resumes.
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/waitable_event.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "meeting/download/download_protocol.h"
#include "meeting/download/download_server.h"
#include "meeting/download/tests/support/download_harness.h"

namespace download {
namespace test {
namespace {

// The message that carries download packets either way.
constexpr uint16_t kDownloadMessage = 1167;

// Sends |bytes| as one framed message on |session| (service thread).
void SendMessage(const scoped_refptr<aio::Session>& session,
                 const void* bytes,
                 int length) {
  std::string framed(8, '\0');
  framed.append(static_cast<const char*>(bytes), static_cast<size_t>(length));
  session->SendBytes(kDownloadMessage, framed.data(), length, 0);
}

// The serving side: one download server, one channel per accepted session,
// named by its key; a session's channel goes with the session.
class ServerModule : public aio::test::RecordingHandler,
                     public DownloadServer::Transport {
 public:
  explicit ServerModule(const base::FilePath& root) : root_(root) {
    message_hook = [this](const scoped_refptr<aio::Session>& s, uint16_t cmd,
                          const uint8_t* body, uint32_t n) {
      if (cmd == kDownloadMessage) {
        const std::string channel = Channel(s);
        server()->OnReceive(channel, body, static_cast<int>(n));
      }
      s->NeedMoreData(8, 0);
      return true;
    };
    error_hook = [this](int32_t, const scoped_refptr<aio::Session>& s) {
      auto found = sessions_.find(std::to_string(s->GetKey()));
      if (found != sessions_.end()) {
        server()->DeleteChannel(found->first);
        sessions_.erase(found);
      }
    };
  }

  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override {
    RecordingHandler::OnInitialize(service, callbacks);
    recorded_send_done_ = callbacks->on_send_done;
    callbacks->on_send_done = base::BindRepeating(
        [](ServerModule* self, const scoped_refptr<aio::Session>& s,
           int32_t pending, int32_t channel) {
          self->recorded_send_done_.Run(s, pending, channel);
          // Everything handed to the session has left: the channel may send
          // its next chunk.
          auto found = self->sessions_.find(std::to_string(s->GetKey()));
          if (pending == 0 && found != self->sessions_.end())
            self->server()->OnSendReady(found->first);
        },
        this);
  }
  void OnUninitialize() override {
    sessions_.clear();
    server_.reset();
    RecordingHandler::OnUninitialize();
  }

  // Service thread: data bytes sent on the session accepted last.
  int64_t latest_data_bytes() const {
    auto found = data_bytes_.find(latest_channel_);
    return found == data_bytes_.end() ? 0 : found->second;
  }

  // DownloadServer::Transport:
  int SendPackage(const std::string& channel,
                  const void* bytes,
                  int length) override {
    auto found = sessions_.find(channel);
    if (found == sessions_.end())
      return -1;
    const auto* data = static_cast<const uint8_t*>(bytes);
    if (length > static_cast<int>(kDataHeaderSize) && data[1] == kDownloadData)
      data_bytes_[channel] += length - static_cast<int>(kDataHeaderSize);
    SendMessage(found->second, bytes, length);
    return 0;
  }
  int OnProgress(const std::string&, int64_t, int64_t) override { return 0; }

 private:
  DownloadServer* server() {
    if (!server_) {
      server_ = CreateDownloadServer(this);
      server_->SetRootDir(root_.value());
    }
    return server_.get();
  }
  std::string Channel(const scoped_refptr<aio::Session>& s) {
    const std::string name = std::to_string(s->GetKey());
    if (sessions_.emplace(name, s).second) {
      server()->CreateChannel(name);
      latest_channel_ = name;
    }
    return name;
  }

  base::FilePath root_;
  std::unique_ptr<DownloadServer> server_;
  std::map<std::string, scoped_refptr<aio::Session>> sessions_;
  decltype(aio::ServiceCallbacks::on_send_done) recorded_send_done_;
  // Data bytes sent per channel, and the channel made last.
  std::map<std::string, int64_t> data_bytes_;
  std::string latest_channel_;
};

// The fetching side: one file downloader on the service thread, fed by the
// session's messages. It can drop its session once it holds some bytes.
class ClientModule : public aio::test::RecordingHandler {
 public:
  ClientModule() {
    message_hook = [this](const scoped_refptr<aio::Session>& s, uint16_t cmd,
                          const uint8_t* body, uint32_t n) {
      if (cmd == kDownloadMessage && downloader_) {
        downloader_->client()->OnReceive(downloader_->channel(), body,
                                         static_cast<int>(n));
      }
      if (downloader_ && drop_at_ >= 0 && downloader_->received() >= drop_at_) {
        drop_at_ = -1;
        CloseAndForget(s);
        dropped_.Signal();
        return true;
      }
      s->NeedMoreData(8, 0);
      return true;
    };
  }
  void OnUninitialize() override {
    downloader_.reset();
    RecordingHandler::OnUninitialize();
  }

  // Service thread: a downloader over the session |key|.
  void StartDownload(uint64_t key,
                     const std::string& name,
                     const base::FilePath& save_path,
                     const std::string& md5,
                     int64_t drop_at) {
    scoped_refptr<aio::Session> session = Get(key);
    drop_at_ = drop_at;
    downloader_ = std::make_unique<FileDownloader>(
        [session](const void* bytes, int length) {
          SendMessage(session, bytes, length);
        },
        name, save_path, md5);
    downloader_->set_on_outcome([this] { finished_.Signal(); });
    EXPECT_EQ(downloader_->Start(), kOk);
  }
  // Service thread.
  FileDownloader::Outcome outcome() const { return downloader_->outcome(); }
  int64_t received() const { return downloader_->received(); }

  base::WaitableEvent finished_{
      base::WaitableEvent::ResetPolicy::AUTOMATIC,
      base::WaitableEvent::InitialState::NOT_SIGNALED};
  base::WaitableEvent dropped_{base::WaitableEvent::ResetPolicy::AUTOMATIC,
                               base::WaitableEvent::InitialState::NOT_SIGNALED};

 private:
  std::unique_ptr<FileDownloader> downloader_;
  int64_t drop_at_ = -1;
};

class DownloadAioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    ASSERT_TRUE(base::CreateDirectory(Path("root")));
    server_ = std::make_unique<ServerModule>(Path("root"));
    ASSERT_TRUE(shared_.Initialize(aio::test::NativeOnlyOptions()));
    ASSERT_TRUE(registry_.RegisterHandler(server_.get(), 40, true, 16));
    ASSERT_TRUE(registry_.RegisterHandler(&client_, 41, true, 16));
    port_ = aio::test::ListenOnFreePort(server_.get(), aio::kDriveNative,
                                        aio::kSocketTcp, true);
    ASSERT_NE(port_, 0);
  }
  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }

  base::FilePath Path(const std::string& name) const {
    return temp_.GetPath().AppendASCII(name);
  }

  // A connected framed session of the client; its key, 0 on failure.
  uint64_t Connect() {
    const size_t before = client_.Count(aio::test::Event::kConnected);
    const uint64_t key = client_.Call<uint64_t>([this]() -> uint64_t {
      scoped_refptr<aio::Session> s = client_.impl()->CreateSession(
          aio::kDriveNative, true, aio::kSocketTcp, 0);
      if (!s)
        return 0;
      const int r =
          s->Connect(net::IPEndPoint(net::IPAddress::IPv4Localhost(), port_),
                     base::TimeDelta::FromSeconds(10));
      if (r != 0 && r != -1)
        return 0;
      client_.Keep(s);
      return s->GetKey();
    });
    if (!key ||
        !client_.WaitForCount(aio::test::Event::kConnected, before + 1) ||
        client_.Of(aio::test::Event::kConnected).back().code != 0)
      return 0;
    return key;
  }

  void Download(uint64_t key, const std::string& md5, int64_t drop_at) {
    client_.Do([&] {
      client_.StartDownload(key, "big", Path("saved"), md5, drop_at);
    });
  }

  base::ScopedTempDir temp_;
  ::IoESharedData shared_;
  std::unique_ptr<ServerModule> server_;
  ClientModule client_;
  aio::ServiceFactory registry_{&shared_};
  uint16_t port_ = 0;
};

TEST_F(DownloadAioTest, FileArrivesWholeOverAnEngineSession) {
  const int64_t kSize = 8 * 1024 * 1024 + 3;
  const std::string md5 = WriteRandomFile(Path("root/big"), kSize);
  const uint64_t key = Connect();
  ASSERT_NE(key, 0u);
  Download(key, md5, -1);
  ASSERT_TRUE(client_.finished_.TimedWait(base::TimeDelta::FromSeconds(120)));
  EXPECT_EQ(client_.Call<int>([&] { return int{client_.outcome()}; }),
            FileDownloader::kVerified);
  EXPECT_EQ(
      server_->Call<int64_t>([&] { return server_->latest_data_bytes(); }),
      kSize);
}

TEST_F(DownloadAioTest, LostSessionIsResumedFromThePartialFile) {
  const int64_t kSize = 6 * 1024 * 1024;
  const std::string md5 = WriteRandomFile(Path("root/big"), kSize);
  const uint64_t first = Connect();
  ASSERT_NE(first, 0u);
  Download(first, md5, 1024 * 1024);
  ASSERT_TRUE(client_.dropped_.TimedWait(base::TimeDelta::FromSeconds(120)));
  const int64_t held =
      client_.Call<int64_t>([&] { return client_.received(); });
  EXPECT_GE(held, 1024 * 1024);
  EXPECT_LT(held, kSize);

  // A new session and a new downloader over the same save file ask only for
  // what is missing.
  const uint64_t second = Connect();
  ASSERT_NE(second, 0u);
  Download(second, md5, -1);
  ASSERT_TRUE(client_.finished_.TimedWait(base::TimeDelta::FromSeconds(120)));
  EXPECT_EQ(client_.Call<int>([&] { return int{client_.outcome()}; }),
            FileDownloader::kVerified);
  int64_t file_size = 0;
  ASSERT_TRUE(base::GetFileSize(Path("saved"), &file_size));
  EXPECT_EQ(file_size, kSize);
  EXPECT_EQ(
      server_->Call<int64_t>([&] { return server_->latest_data_bytes(); }),
      kSize - held);
}

}  // namespace
}  // namespace test
}  // namespace download
