// Typed byte-stream writes and reads into a MemoryStream, beside a plain
// memcpy of the same bytes and a hand-written big-endian store loop.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"

namespace {

constexpr int kCount = 4096;

template <typename T>
std::vector<T> Values() {
  std::vector<T> values(kCount);
  uint64_t x = 0x9E3779B97F4A7C15;
  for (T& v : values) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    if constexpr (std::is_floating_point_v<T>)
      v = static_cast<T>(x % 1000000) / 7;
    else
      v = static_cast<T>(x);
  }
  return values;
}

template <typename T, void (base::ByteStream::*Write)(T)>
void BM_Write(benchmark::State& state) {
  const std::vector<T> values = Values<T>();
  base::MemoryStream stream(kCount * sizeof(T));
  for (auto _ : state) {
    stream.Seek(0);
    for (T v : values)
      (stream.*Write)(v);
    benchmark::DoNotOptimize(stream.buffer());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

template <typename T, T (base::ByteStream::*Read)()>
void BM_Read(benchmark::State& state) {
  const std::vector<T> values = Values<T>();
  base::MemoryStream stream(kCount * sizeof(T));
  for (T v : values)
    stream << v;
  for (auto _ : state) {
    stream.Seek(0);
    for (int i = 0; i < kCount; ++i) {
      T v = (stream.*Read)();
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

// Lengths spread over the 1, 2 and 3 byte forms.
std::vector<uint32_t> Lengths() {
  std::vector<uint32_t> lengths = Values<uint32_t>();
  for (uint32_t& v : lengths)
    v >>= 11 + v % 21;
  return lengths;
}

size_t EncodedLengthBytes(const std::vector<uint32_t>& lengths) {
  size_t bytes = 0;
  for (uint32_t v : lengths)
    bytes += base::ByteStream::LengthPrefixSize(v);
  return bytes;
}

void BM_WriteLength(benchmark::State& state) {
  const std::vector<uint32_t> lengths = Lengths();
  base::MemoryStream stream(kCount * 5);
  for (auto _ : state) {
    stream.Seek(0);
    for (uint32_t v : lengths)
      stream.WriteLength(v);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * EncodedLengthBytes(lengths));
}

void BM_ReadLength(benchmark::State& state) {
  const std::vector<uint32_t> lengths = Lengths();
  base::MemoryStream stream(kCount * 5);
  for (uint32_t v : lengths)
    stream.WriteLength(v);
  for (auto _ : state) {
    stream.Seek(0);
    for (int i = 0; i < kCount; ++i) {
      uint32_t v = stream.ReadLength();
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetBytesProcessed(state.iterations() * EncodedLengthBytes(lengths));
}

std::vector<std::string> ShortStrings() {
  std::vector<std::string> strings;
  for (int i = 0; i < kCount; ++i)
    strings.push_back(std::string(4 + i % 24, static_cast<char>('a' + i % 26)));
  return strings;
}

size_t EncodedStringBytes(const std::vector<std::string>& strings) {
  size_t bytes = 0;
  for (const std::string& s : strings)
    bytes += base::ByteStream::EncodedStringSize(s, false);
  return bytes;
}

void BM_WriteShortString(benchmark::State& state) {
  const std::vector<std::string> strings = ShortStrings();
  base::MemoryStream stream(EncodedStringBytes(strings));
  for (auto _ : state) {
    stream.Seek(0);
    for (const std::string& s : strings)
      stream.WriteString(s);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * EncodedStringBytes(strings));
}

void BM_ReadShortString(benchmark::State& state) {
  const std::vector<std::string> strings = ShortStrings();
  base::MemoryStream stream(EncodedStringBytes(strings));
  for (const std::string& s : strings)
    stream.WriteString(s);
  std::string out;
  for (auto _ : state) {
    stream.Seek(0);
    for (int i = 0; i < kCount; ++i) {
      stream.ReadString(out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * EncodedStringBytes(strings));
}

// Baselines over the same byte counts as the Int32 runs.
void BM_Memcpy(benchmark::State& state) {
  const std::vector<int32_t> values = Values<int32_t>();
  std::vector<uint8_t> out(kCount * 4);
  for (auto _ : state) {
    std::memcpy(out.data(), values.data(), out.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCount * 4);
}

void BM_HandWrittenBigEndianInt32(benchmark::State& state) {
  const std::vector<int32_t> values = Values<int32_t>();
  std::vector<uint8_t> out(kCount * 4);
  for (auto _ : state) {
    uint8_t* p = out.data();
    const int32_t* v = values.data();
    for (int i = 0; i < kCount; ++i) {
      const uint32_t be = __builtin_bswap32(static_cast<uint32_t>(v[i]));
      std::memcpy(p + 4 * i, &be, 4);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCount * 4);
}

using BS = base::ByteStream;
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_HandWrittenBigEndianInt32);
BENCHMARK(BM_Write<int32_t, &BS::WriteInt32>)->Name("BM_WriteInt32");
BENCHMARK(BM_Read<int32_t, &BS::ReadInt32>)->Name("BM_ReadInt32");
BENCHMARK(BM_Write<uint64_t, &BS::WriteUInt64>)->Name("BM_WriteUInt64");
BENCHMARK(BM_Read<uint64_t, &BS::ReadUInt64>)->Name("BM_ReadUInt64");
BENCHMARK(BM_Write<double, &BS::WriteDouble>)->Name("BM_WriteDouble");
BENCHMARK(BM_Read<double, &BS::ReadDouble>)->Name("BM_ReadDouble");
BENCHMARK(BM_WriteLength);
BENCHMARK(BM_ReadLength);
BENCHMARK(BM_WriteShortString);
BENCHMARK(BM_ReadShortString);

}  // namespace
