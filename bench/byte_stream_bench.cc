// Typed byte-stream writes and reads into a MemoryStream, beside a plain
// memcpy of the same bytes and, for each width, hand-written big-endian
// write and read loops over a raw buffer: unchecked ones, which the
// compiler turns into vector code and which the array forms match, and
// checked ones, which test for room before each value and leave through a
// call when there is none, as any per-value writer or reader must.
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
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

// A stream holding the encoded values, and a copy of its bytes.
template <typename T>
std::unique_ptr<base::MemoryStream> EncodedStream() {
  auto stream = std::make_unique<base::MemoryStream>(kCount * sizeof(T));
  for (T v : Values<T>())
    *stream << v;
  return stream;
}

template <typename T>
std::vector<uint8_t> EncodedBytes() {
  const std::unique_ptr<base::MemoryStream> stream = EncodedStream<T>();
  return std::vector<uint8_t>(stream->buffer(),
                              stream->buffer() + kCount * sizeof(T));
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
  const std::unique_ptr<base::MemoryStream> encoded = EncodedStream<T>();
  base::MemoryStream& stream = *encoded;
  for (auto _ : state) {
    stream.Seek(0);
    for (int i = 0; i < kCount; ++i) {
      T v = (stream.*Read)();
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

// The same values through a run, which keeps the position in a local.
template <typename T>
void BM_WriteRun(benchmark::State& state) {
  const std::vector<T> values = Values<T>();
  base::MemoryStream stream(kCount * sizeof(T));
  for (auto _ : state) {
    stream.Seek(0);
    {
      base::ByteStream::WriteRun run(stream);
      for (T v : values)
        run.Write<T>(v);
    }
    benchmark::DoNotOptimize(stream.buffer());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

template <typename T>
void BM_ReadRun(benchmark::State& state) {
  const std::unique_ptr<base::MemoryStream> encoded = EncodedStream<T>();
  base::MemoryStream& stream = *encoded;
  for (auto _ : state) {
    stream.Seek(0);
    base::ByteStream::ReadRun run(stream);
    for (int i = 0; i < kCount; ++i) {
      T v = run.Read<T>();
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

// The same values as one array, one bounds check for all.
template <typename T>
void BM_WriteArray(benchmark::State& state) {
  const std::vector<T> values = Values<T>();
  base::MemoryStream stream(kCount * sizeof(T));
  for (auto _ : state) {
    stream.Seek(0);
    stream.WriteArray(values.data(), values.size());
    benchmark::DoNotOptimize(stream.buffer());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

template <typename T>
void BM_ReadArray(benchmark::State& state) {
  const std::unique_ptr<base::MemoryStream> encoded = EncodedStream<T>();
  base::MemoryStream& stream = *encoded;
  std::vector<T> out(kCount);
  for (auto _ : state) {
    stream.Seek(0);
    stream.ReadArray(out.data(), out.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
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

// Baselines over the same bytes: a plain memcpy of the Int32 values, and for
// each width a hand-written big-endian loop over a raw buffer (byte swap and
// an unaligned copy per value), writing and reading.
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

template <typename T>
using BitsOf = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

template <typename T>
BitsOf<T> SwapBits(BitsOf<T> bits) {
  if constexpr (sizeof(T) == 4)
    return __builtin_bswap32(bits);
  else
    return __builtin_bswap64(bits);
}

// One value stored at, or loaded from, `p` big-endian: a byte swap and an
// unaligned copy.
template <typename T>
void StoreSwapped(uint8_t* p, T value) {
  BitsOf<T> bits;
  std::memcpy(&bits, &value, sizeof(T));
  bits = SwapBits<T>(bits);
  std::memcpy(p, &bits, sizeof(T));
}

template <typename T>
T LoadSwapped(const uint8_t* p) {
  BitsOf<T> bits;
  std::memcpy(&bits, p, sizeof(T));
  bits = SwapBits<T>(bits);
  T value;
  std::memcpy(&value, &bits, sizeof(T));
  return value;
}

template <typename T>
void BM_HandWrite(benchmark::State& state) {
  const std::vector<T> values = Values<T>();
  std::vector<uint8_t> out(kCount * sizeof(T));
  for (auto _ : state) {
    uint8_t* p = out.data();
    for (int i = 0; i < kCount; ++i)
      StoreSwapped<T>(p + sizeof(T) * i, values[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

template <typename T>
void BM_HandRead(benchmark::State& state) {
  const std::vector<uint8_t> in = EncodedBytes<T>();
  for (auto _ : state) {
    const uint8_t* p = in.data();
    for (int i = 0; i < kCount; ++i) {
      T v = LoadSwapped<T>(p + sizeof(T) * i);
      benchmark::DoNotOptimize(v);
    }
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

// The checked loops' way out, kept out of line as the stream's own slow
// path is.
[[noreturn]] __attribute__((noinline)) void ThrowOutOfRoom() {
  throw std::length_error("no room for the value");
}

template <typename T>
void BM_HandCheckedWrite(benchmark::State& state) {
  const std::vector<T> values = Values<T>();
  std::vector<uint8_t> out(kCount * sizeof(T));
  for (auto _ : state) {
    // The room is not known to the compiler, as a caller's buffer is not.
    size_t room = out.size();
    benchmark::DoNotOptimize(room);
    uint8_t* p = out.data();
    uint8_t* const end = p + room;
    for (T v : values) {
      if (static_cast<size_t>(end - p) < sizeof(T)) [[unlikely]]
        ThrowOutOfRoom();
      StoreSwapped<T>(p, v);
      p += sizeof(T);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

template <typename T>
void BM_HandCheckedRead(benchmark::State& state) {
  const std::vector<uint8_t> in = EncodedBytes<T>();
  for (auto _ : state) {
    size_t room = in.size();
    benchmark::DoNotOptimize(room);
    const uint8_t* p = in.data();
    const uint8_t* const end = p + room;
    for (int i = 0; i < kCount; ++i) {
      if (static_cast<size_t>(end - p) < sizeof(T)) [[unlikely]]
        ThrowOutOfRoom();
      T v = LoadSwapped<T>(p);
      benchmark::DoNotOptimize(v);
      p += sizeof(T);
    }
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

// The hand-written read into an array, beside ReadArray.
template <typename T>
void BM_HandReadArray(benchmark::State& state) {
  const std::vector<uint8_t> in = EncodedBytes<T>();
  std::vector<T> out(kCount);
  for (auto _ : state) {
    const uint8_t* p = in.data();
    for (int i = 0; i < kCount; ++i)
      out[i] = LoadSwapped<T>(p + sizeof(T) * i);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCount * sizeof(T));
}

// Every arm warms up first and runs for many iterations.
void Timing(benchmark::internal::Benchmark* b) {
  b->MinWarmUpTime(0.1)->MinTime(0.3);
}

// The arms of one width, hand-written loops beside each stream form, in the
// order they print.
template <typename T,
          void (base::ByteStream::*Write)(T),
          T (base::ByteStream::*Read)()>
void RegisterWidth(const std::string& name) {
  struct Arm {
    const char* prefix;
    void (*run)(benchmark::State&);
  } arms[] = {
      {"BM_HandWrite", &BM_HandWrite<T>},
      {"BM_HandCheckedWrite", &BM_HandCheckedWrite<T>},
      {"BM_Write", &BM_Write<T, Write>},
      {"BM_WriteRun", &BM_WriteRun<T>},
      {"BM_WriteArray", &BM_WriteArray<T>},
      {"BM_HandRead", &BM_HandRead<T>},
      {"BM_HandCheckedRead", &BM_HandCheckedRead<T>},
      {"BM_Read", &BM_Read<T, Read>},
      {"BM_ReadRun", &BM_ReadRun<T>},
      {"BM_HandReadArray", &BM_HandReadArray<T>},
      {"BM_ReadArray", &BM_ReadArray<T>},
  };
  for (const Arm& arm : arms)
    Timing(benchmark::RegisterBenchmark((arm.prefix + name).c_str(), arm.run));
}

using BS = base::ByteStream;
BENCHMARK(BM_Memcpy)->Apply(Timing);
const bool kWidthsRegistered = [] {
  RegisterWidth<int32_t, &BS::WriteInt32, &BS::ReadInt32>("Int32");
  RegisterWidth<uint64_t, &BS::WriteUInt64, &BS::ReadUInt64>("UInt64");
  RegisterWidth<double, &BS::WriteDouble, &BS::ReadDouble>("Double");
  return true;
}();
BENCHMARK(BM_WriteLength)->Apply(Timing);
BENCHMARK(BM_ReadLength)->Apply(Timing);
BENCHMARK(BM_WriteShortString)->Apply(Timing);
BENCHMARK(BM_ReadShortString)->Apply(Timing);

}  // namespace
