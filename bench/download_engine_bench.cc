// The download engine moving one file in one process: a server and a client
// over an in-memory transport on one thread, the client writing each chunk
// at its position, beside a plain pread/pwrite copy in chunks of the same
// size. The goal is at least half the plain copy's rate.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "meeting/download/download_client.h"
#include "meeting/download/download_server.h"

namespace {

// Read by the plain copy alone; the engine is never handed it, so a change of the engine's own
// chunk size has to be repeated here to keep the two runs comparable.
constexpr int kChunk = 8192;

// A file of |size| bytes in a fresh temporary folder, removed afterwards.
class TempFiles {
 public:
  explicit TempFiles(int64_t size) {
    // A writable array, because mkdtemp puts the chosen name over the X's in place.
    char pattern[] = "/tmp/download_bench_XXXXXX";
    dir_ = mkdtemp(pattern);
    source_ = dir_ + "/source";
    target_ = dir_ + "/target";
    const int fd = open(source_.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    std::vector<char> block(1 << 20);
    // The xorshift state must start nonzero, since zero would only yield zeros. One block of 1 MiB
    // is filled and then repeated through the file.
    uint64_t x = 0x9E3779B97F4A7C15;
    for (char& c : block) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      c = static_cast<char>(x);
    }
    // Whole blocks are written, so the last may run past the size and ftruncate cuts it back: 1.5
    // MiB takes two blocks, 2 MiB, then loses 0.5 MiB.
    for (int64_t at = 0; at < size; at += static_cast<int64_t>(block.size()))
      pwrite(fd, block.data(), block.size(), at);
    ftruncate(fd, size);
    close(fd);
  }
  ~TempFiles() {
    // Both files go first, as rmdir removes only an empty folder.
    unlink(source_.c_str());
    unlink(target_.c_str());
    rmdir(dir_.c_str());
  }
  const std::string& source() const { return source_; }
  const std::string& target() const { return target_; }

 private:
  std::string dir_;
  std::string source_;
  std::string target_;
};

// Stands between the two ends as both transports and as the client's observer, so a reply reaches
// the target file within the server's own call.
class Pair : public download::DownloadServer::Transport,
             public download::DownloadClient::Transport,
             public download::DownloadClient::Observer {
 public:
  // The factories receive this before the fields below them are initialised, so the channel calls,
  // which may call back, wait for the constructor's body.
  Pair(const std::string& source, int target_fd)
      : server_(download::CreateDownloadServer(this)),
        client_(download::CreateDownloadClient(this)),
        target_fd_(target_fd) {
    client_->AddObserver(this);
    server_->CreateChannel("c");
    server_->AddServedFile(source);
    client_->CreateChannel(&id_, 0);
    client_->SetFileName(id_, source);
  }
  ~Pair() override { client_->RemoveObserver(this); }

  // Moves the whole file; answers the bytes written.
  int64_t Run() {
    client_->StartDownload(id_);
    Deliver();
    // The region spans the length that OnStartDownload stored during the first Deliver; built any
    // earlier it would cover zero bytes.
    client_->DownloadRegion(id_, download::Region{0, length_, 0});
    Deliver();
    // Each round lets the server send more, then hands it whatever the client asked for in
    // response. An empty file skips the loop and gives 0.
    while (written_ < length_) {
      server_->OnSendReady("c");
      Deliver();
    }
    return written_;
  }

  // Requests travel through a queue, so that no side is called back from
  // inside its own send.
  void Deliver() {
    while (!requests_.empty()) {
      // The packet leaves the queue before the server sees it, since handling it can append
      // further requests; the loop takes those too.
      const std::vector<uint8_t> packet = std::move(requests_.front());
      requests_.pop_front();
      server_->OnReceive("c", packet.data(), static_cast<int>(packet.size()));
    }
  }

  // download::DownloadServer::Transport:
  int SendPackage(const std::string&, const void* bytes, int length) override {
    // Passed on at once and without a copy, unlike the client's requests.
    client_->OnReceive(id_, bytes, length);
    return 0;
  }
  int OnProgress(const std::string&, int64_t, int64_t) override { return 0; }

  // download::DownloadClient::Transport:
  int SendPackage(int, const void* bytes, int length, int64_t) override {
    const auto* data = static_cast<const uint8_t*>(bytes);
    // Copied, because the packet is read only after this call has returned.
    requests_.emplace_back(data, data + length);
    return 0;
  }

  // download::DownloadClient::Observer:
  void OnStartDownload(int,
                       const std::string&,
                       int64_t file_length,
                       int64_t,
                       int,
                       int64_t) override {
    length_ = file_length;
  }
  void OnStopDownload(int, const std::string&, int, int64_t) override {}
  void OnDownloadRegion(int,
                        const std::string&,
                        const download::Region&,
                        int,
                        int64_t) override {}
  void OnCancelDownloadRegion(int,
                              const std::string&,
                              const download::Region&,
                              int,
                              int64_t) override {}
  void OnDownloadData(int,
                      const std::string&,
                      const download::Region&,
                      int64_t position,
                      const void* bytes,
                      int length,
                      int64_t) override {
    // Writing at the given position makes the arrival order irrelevant. Only full writes count,
    // and the sum is of bytes, not of distinct positions.
    if (pwrite(target_fd_, bytes, length, position) == length)
      written_ += length;
  }
  void OnDownloadError(int, const std::string&, int, int64_t) override {}

 private:
  std::unique_ptr<download::DownloadServer> server_;
  std::unique_ptr<download::DownloadClient> client_;
  int target_fd_;
  int id_ = -1;
  int64_t length_ = 0;
  int64_t written_ = 0;
  std::deque<std::vector<uint8_t>> requests_;
};

void BM_DownloadEngine(benchmark::State& state) {
  const int64_t size = state.range(0);
  TempFiles files(size);
  for (auto _ : state) {
    // Truncating makes each iteration start from an empty target; the opening and the pair's setup
    // are timed too, while making the source is not.
    const int fd =
        open(files.target().c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    Pair pair(files.source(), fd);
    // SkipWithError does not leave the loop body, so the descriptor is still closed.
    if (pair.Run() != size)
      state.SkipWithError("the file did not arrive whole");
    close(fd);
  }
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_PlainCopy(benchmark::State& state) {
  const int64_t size = state.range(0);
  TempFiles files(size);
  std::vector<char> buffer(kChunk);
  for (auto _ : state) {
    const int in = open(files.source().c_str(), O_RDONLY);
    const int out =
        open(files.target().c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    int64_t copied = 0;
    for (int64_t at = 0; at < size; at += kChunk) {
      const ssize_t n = pread(in, buffer.data(), kChunk, at);
      // The final chunk may be short, so n bytes are written: a 20000-byte file goes as 8192, 8192
      // and 3616. A failed or short step leaves copied below size, which is reported after the
      // loop.
      if (n <= 0 || pwrite(out, buffer.data(), n, at) != n)
        break;
      copied += n;
    }
    if (copied != size)
      state.SkipWithError("the copy came up short");
    close(in);
    close(out);
  }
  state.SetBytesProcessed(state.iterations() * size);
}

// Both benchmarks take the same size, so their byte rates compare directly; the plain copy needs
// 131072 chunks for it.
constexpr int64_t kGiB = int64_t{1} << 30;
BENCHMARK(BM_DownloadEngine)->Arg(kGiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Arg(kGiB)->Unit(benchmark::kMillisecond);

}  // namespace
