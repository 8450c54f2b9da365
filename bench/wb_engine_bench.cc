// A peer's page data arriving at the whiteboard engine: a document of 64,
// 256 or 1024 MB (pages of at most 256 MB), sent in 8 KB and in 4 MB
// chunks, as PostPageData commands through the engine. Goal (Release, one
// core): 1 GiB in any chunking within 40 s of CPU, the memory it adds at
// most 1.25 times the document's size, and the storage's growth steps
// ("growths") logarithmic in the size rather than linear. The memory is
// counted as "memory_ratio": the pages the process's shared-memory files
// hold at the end plus the peak growth of its private resident memory, over
// the document's size. (The resident peak alone misses shared pages that a
// new mapping has not touched again.)
//
// BM_EmptyPages: a peer's NewDoc of 10,000 pages without data; the counter
// "heap_bytes_per_page" is what the engine's heap grew by, per page. Goal: a
// few hundred bytes.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "meeting/whiteboard/client/wb_client_doc.h"
#include "meeting/whiteboard/client/wb_client_engine.h"
#include "meeting/whiteboard/common/record_io.h"

namespace {

constexpr int64_t kMiB = 1048576;
constexpr int64_t kPageBytes = 256 * kMiB;

// The process's resident bytes, now or at their peak since the last reset.
int64_t ResidentBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0)
      return std::stoll(line.substr(prefix.size())) * 1024;
  }
  return 0;
}

// The bytes the process's anonymous shared-memory files hold.
int64_t SharedFileBytes() {
  int64_t total = 0;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::string target =
        std::filesystem::read_symlink(entry.path(), error).string();
    struct stat info;
    if (!error && target.rfind("/memfd:", 0) == 0 &&
        stat(entry.path().c_str(), &info) == 0) {
      total += int64_t{info.st_blocks} * 512;
    }
  }
  return total;
}

// Lets the peak follow from here on.
void ResetResidentPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

void BM_PeerPageData(benchmark::State& state) {
  const int64_t document = state.range(0) * kMiB;
  const int32_t chunk_size = static_cast<int32_t>(state.range(1) * 1024);
  const int32_t pages =
      static_cast<int32_t>((document + kPageBytes - 1) / kPageBytes);
  // One chunk of bytes, sent again and again; the first chunk of a page
  // starts with an item count of 0.
  std::vector<uint8_t> bytes(static_cast<size_t>(chunk_size), 0x5A);
  std::fill(bytes.begin(), bytes.begin() + 4, 0);
  const scoped_refptr<base::WrappedMemory> head = wb::MakeBlock(bytes);
  std::fill(bytes.begin(), bytes.begin() + 4, 0x5A);
  const scoped_refptr<base::WrappedMemory> body = wb::MakeBlock(bytes);

  int growths = 0;
  double memory_ratio = 0;
  for (auto _ : state) {
    state.PauseTiming();
    wb::WBClientEngine engine(0, -1);
    engine.SetUserId("chair");
    wb::WBClientLimits limits = engine.context().limits();
    // The bounds let the one document in whatever its size: the bench
    // measures the storage, not the refusals.
    limits.maxDocumentData = std::max(limits.maxDocumentData, document);
    limits.maxDataPerSender = std::max(limits.maxDataPerSender, document);
    limits.maxBoardData = std::max(limits.maxBoardData, 2 * document + kMiB);
    engine.context().set_limits(limits);
    wb::NewDocCommand new_doc;
    new_doc.info.doc = wb::WBID(1, "peer");
    new_doc.flags = 1;
    new_doc.sender = "peer";
    for (int32_t p = 0; p < pages; ++p) {
      wb::WBPageInfo info;
      info.page = wb::WBID(2 + p, "peer");
      new_doc.pages.push_back(info);
    }
    engine.HandleCommand(new_doc);
    wb::WBClientDoc* doc = engine.FindClientDoc(new_doc.info.doc);
    if (!doc) {
      state.SkipWithError("the document was refused");
      return;
    }
    ResetResidentPeak();
    const int64_t before = ResidentBytes("RssAnon");
    const int64_t shared_before = SharedFileBytes();
    state.ResumeTiming();

    for (int32_t p = 0; p < pages; ++p) {
      const int32_t total = static_cast<int32_t>(
          std::min<int64_t>(kPageBytes, document - int64_t{p} * kPageBytes));
      wb::PostPageDataCommand post;
      post.sender = "peer";
      post.chunk.doc = new_doc.info.doc;
      post.chunk.page = wb::WBID(2 + p, "peer");
      post.chunk.total = total;
      uint32_t index = 0;
      for (int32_t at = 0; at < total; at += chunk_size) {
        const int32_t length = std::min(chunk_size, total - at);
        post.chunk.index = index++;
        post.chunk.endOffset = at + length;
        post.chunk.data = length == chunk_size
                              ? (at == 0 ? head : body)
                              : wb::MakeBlock(std::vector<uint8_t>(
                                    static_cast<size_t>(length), 0));
        if (engine.HandleCommand(post) != 0) {
          state.SkipWithError("a chunk was refused");
          return;
        }
      }
    }

    state.PauseTiming();
    if (!doc->IsReady()) {
      state.SkipWithError("the document did not complete");
      return;
    }
    growths = doc->storage()->growths();
    // The private peak is read as the whole peak less the shared pages
    // mapped now: an upper bound on the private part.
    const int64_t private_peak = ResidentBytes("VmHWM") -
                                 ResidentBytes("RssShmem") -
                                 ResidentBytes("RssFile");
    memory_ratio =
        static_cast<double>(std::max<int64_t>(private_peak - before, 0) +
                            SharedFileBytes() - shared_before) /
        static_cast<double>(document);
    state.ResumeTiming();
  }
  state.counters["growths"] = growths;
  state.counters["memory_ratio"] = memory_ratio;
  state.SetBytesProcessed(state.iterations() * document);
}
BENCHMARK(BM_PeerPageData)
    ->ArgNames({"MB", "chunk_KB"})
    ->Args({64, 8})
    ->Args({64, 4096})
    ->Args({256, 8})
    ->Args({256, 4096})
    ->Args({1024, 8})
    ->Args({1024, 4096})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_EmptyPages(benchmark::State& state) {
  constexpr int32_t kPages = 10000;
  double per_page = 0;
  for (auto _ : state) {
    state.PauseTiming();
    wb::WBClientEngine engine(0, -1);
    engine.SetUserId("chair");
    wb::NewDocCommand new_doc;
    new_doc.info.doc = wb::WBID(1, "peer");
    new_doc.flags = 1;
    new_doc.sender = "peer";
    for (int32_t p = 0; p < kPages; ++p) {
      wb::WBPageInfo info;
      info.page = wb::WBID(2 + p, "peer");
      new_doc.pages.push_back(info);
    }
    const size_t before = mallinfo2().uordblks;
    state.ResumeTiming();
    engine.HandleCommand(new_doc);
    state.PauseTiming();
    if (!engine.FindClientDoc(new_doc.info.doc)) {
      state.SkipWithError("the document was refused");
      return;
    }
    per_page = (static_cast<double>(mallinfo2().uordblks) -
                static_cast<double>(before)) /
               kPages;
    state.ResumeTiming();
  }
  state.counters["heap_bytes_per_page"] = per_page;
}
BENCHMARK(BM_EmptyPages)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
