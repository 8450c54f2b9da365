// The engine against an independent peer: a Python client and server
// written from the protocol's packet table, over a loopback connection.
// Files of random bytes travel in random regions, resumed part-way and
// cancelled, and arrive with equal MD5 sums.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "meeting/download/tests/support/download_harness.h"
#include "meeting/download/tests/support/loopback_link.h"

// Runs the protocol over a real loopback socket with a child python3 process on the far end. The
// child is the client in one test and the server in the other, but in both it is the side that
// connects, so the fixture opens the listener first and each case starts the child before
// accepting. A case ends when the connection closes and the child is reaped, and its exit status 0
// is part of the result.
extern char** environ;

namespace download {
namespace test {
namespace {

class PythonPeer {
 public:
  explicit PythonPeer(std::vector<std::string> args) {
    // Without the variable the script path is relative, so the tests then depend on the working
    // directory.
    const char* data = getenv("BRV_TEST_DATA");
    const std::string script =
        std::string(data ? data : "meeting/download/tests/data") +
        "/download_peer.py";
    args.insert(args.begin(), {"python3", script});
    std::vector<char*> argv;
    // argv borrows the buffers of |args|, so |args| must not change from here until the spawn call
    // returns.
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(
        posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ),
        0);
  }
  // The peer's exit status.
  int Wait() {
    int status = -1;
    // Forgetting a reaped pid keeps the destructor from signalling a process that has since taken
    // the number. If nothing was reaped, |status| stays -1, whose low seven bits are 127, so
    // WIFEXITED is false and the answer is -1.
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_)
      pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~PythonPeer() {
    // Still positive when no Wait() reaped the child, as after a fatal assertion. Killing first
    // keeps waitpid from blocking.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
};

class DownloadPythonPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    listener_ = ListenLoopback(&port_, 64 * 1024);
    ASSERT_GE(listener_, 0);
  }
  void TearDown() override {
    if (listener_ >= 0)
      close(listener_);
  }
  base::FilePath Path(const std::string& name) const {
    return temp_.GetPath().AppendASCII(name);
  }

  base::ScopedTempDir temp_;
  int listener_ = -1;
  uint16_t port_ = 0;
};

TEST_F(DownloadPythonPeerTest, PythonClientFetchesFromTheServer) {
  // The size also sets the least number of data packets: 67108864 / 8200 gives 8184, 20000 gives 2
  // and 1 gives 0.
  struct Case {
    size_t size;
    int seed;
  } kCases[] = {{1, 1}, {20000, 2}, {64 * 1024 * 1024, 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.size);
    const std::string md5 = WriteRandomFile(Path("source"), c.size);
    PythonPeer peer({"client", std::to_string(port_), Path("source").value(),
                     Path("fetched").value(), std::to_string(c.seed)});
    ServerEnd server(Accept(listener_));
    server.server()->AddServedFile(Path("source").value());
    ASSERT_TRUE(server.socket()->open());
    // Until the peer hangs up.
    EXPECT_TRUE(Pump(
        {server.pump_end()}, [&] { return !server.socket()->open(); },
        [&] { server.AfterPass(); }));
    ASSERT_EQ(peer.Wait(), 0);
    EXPECT_EQ(FileMd5(Path("fetched")), md5);
    // Every byte came in chunks of about the packet size.
    EXPECT_GE(server.data_packets(), static_cast<int>(c.size / 8200));
    for (int result : server.receive_results())
      EXPECT_EQ(result, kOk);
  }
}

TEST_F(DownloadPythonPeerTest, ClientFetchesFromThePythonServer) {
  ASSERT_TRUE(base::CreateDirectory(Path("root")));
  const size_t kSize = 64 * 1024 * 1024;
  const std::string md5 = WriteRandomFile(Path("root/big"), kSize);
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(Path("root/big"), &contents));
  // A fresh save file and one that holds a part already.
  struct Case {
    size_t held;
  } kCases[] = {{0}, {kSize / 3 + 5}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.held);
    // Rewritten for each case, because the first one leaves the complete file here.
    ASSERT_TRUE(base::WriteFile(Path("saved"), contents.substr(0, c.held)));
    PythonPeer peer({"server", std::to_string(port_), Path("root").value()});
    FileDownloader downloader(Accept(listener_), "big", Path("saved"), md5);
    ASSERT_EQ(downloader.Start(), kOk);
    ASSERT_TRUE(Pump({downloader.pump_end()}, [&] {
      return downloader.outcome() != FileDownloader::kRunning;
    }));
    EXPECT_EQ(downloader.outcome(), FileDownloader::kVerified);
    // Wait() blocks until the child exits, so the connection is flushed and closed before it.
    downloader.socket()->Flush();
    downloader.socket()->Close();
    EXPECT_EQ(peer.Wait(), 0);
  }
}

}  // namespace
}  // namespace test
}  // namespace download
