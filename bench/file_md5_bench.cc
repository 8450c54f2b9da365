// The file share's stepwise MD5 over a read-only mapping (1 MiB steps,
// without the pauses between them) against OpenSSL's MD5 over the same
// mapped bytes in one call. Goal: the steps run at 0.9 or more of OpenSSL's
// rate.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "base/file_util.h"
#include "base/memory_mapped_file.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/client/fileshare/file_md5_job.h"

namespace {

constexpr size_t kFileBytes = 64 * 1024 * 1024;

class BenchJob : public conf::Md5Job {
 public:
  BenchJob() = default;

 private:
  ~BenchJob() override = default;
  void ReportMd5Step(int64_t, int64_t) override {}
};

// One random file shared by both arms, made once.
const base::FilePath& SampleFile() {
  static base::ScopedTempDir* dir = [] {
    auto* made = new base::ScopedTempDir();
    if (!made->CreateUniqueTempDir())
      abort();
    std::mt19937_64 random(7);
    std::string bytes(kFileBytes, '\0');
    for (size_t i = 0; i < kFileBytes; i += 8) {
      const uint64_t value = random();
      memcpy(&bytes[i], &value, 8);
    }
    if (!base::WriteFile(made->GetPath().AppendASCII("sample"), bytes))
      abort();
    return made;
  }();
  static const base::FilePath path = dir->GetPath().AppendASCII("sample");
  return path;
}

void BM_Md5Steps(benchmark::State& state) {
  const base::FilePath& path = SampleFile();
  std::string digest;
  for (auto _ : state) {
    scoped_refptr<BenchJob> job(new BenchJob());
    if (!job->StartMd5(path))
      abort();
    while (!job->CalcMd5Step()) {
    }
    digest = job->FinishMd5();
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          kFileBytes);
}
BENCHMARK(BM_Md5Steps)->Unit(benchmark::kMillisecond);

void BM_OpenSslMd5(benchmark::State& state) {
  base::MemoryMappedFile mapping;
  if (!mapping.Initialize(SampleFile()))
    abort();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_length = 0;
  for (auto _ : state) {
    EVP_Digest(mapping.data(), mapping.length(), digest, &digest_length,
               EVP_md5(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          kFileBytes);
}
BENCHMARK(BM_OpenSslMd5)->Unit(benchmark::kMillisecond);

}  // namespace
