// Reassembly of messages cut into pieces of the largest body, as a receiving
// service does it: one reassembler per session, each message handed on and
// released before the next. "Reused" is a session that receives message
// after message (its storage is kept between messages up to 4 MiB);
// "FirstMessage" is a new session's first message, which starts without
// storage; beside both, a plain memcpy of the same bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "core/aio/pdu_header.h"
#include "core/aio/pdu_reassembler.h"

namespace {

std::vector<std::string> ReassemblyPieces(size_t size) {
  const size_t count =
      (size + aio::kMaxPduPieceBody - 1) / aio::kMaxPduPieceBody;
  std::vector<std::string> pieces;
  for (size_t i = 0; i < count; ++i) {
    const size_t n = i + 1 == count ? size - i * aio::kMaxPduPieceBody
                                    : aio::kMaxPduPieceBody;
    uint8_t mask = 0;
    if (i == 0)
      mask |= aio::kPduFlagFirst;
    if (i + 1 == count)
      mask |= aio::kPduFlagLast;
    std::string piece(aio::kPduHeaderSize + n, static_cast<char>(i));
    aio::WritePduHeader(
        reinterpret_cast<uint8_t*>(piece.data()),
        {7, static_cast<uint16_t>(n), static_cast<uint8_t>(count), mask});
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// Feeds one message; false when it did not come out whole.
bool Reassemble(aio::PduReassembler& reassembler,
                const std::vector<std::string>& pieces,
                size_t size) {
  aio::PduReassembler::Result r;
  for (const std::string& piece : pieces) {
    r = reassembler.ProcessPdu(false,
                               reinterpret_cast<const uint8_t*>(piece.data()),
                               static_cast<uint32_t>(piece.size()));
  }
  if (r.status != aio::PduReassembler::Status::kDelivered ||
      r.body_length != size) {
    return false;
  }
  benchmark::DoNotOptimize(r.body[size - 1]);
  reassembler.ReleaseDelivery();
  return true;
}

// With |new_session|, every message goes to a reassembler of its own.
void ReassembleMessages(benchmark::State& state, bool new_session) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::vector<std::string> pieces = ReassemblyPieces(size);
  auto session = std::make_unique<aio::PduReassembler>();
  for (auto _ : state) {
    if (new_session)
      session = std::make_unique<aio::PduReassembler>();
    if (!Reassemble(*session, pieces, size)) {
      state.SkipWithError("message did not reassemble");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_ReassembleReused(benchmark::State& state) {
  ReassembleMessages(state, false);
}

void BM_ReassembleFirstMessage(benchmark::State& state) {
  ReassembleMessages(state, true);
}

void BM_ReassemblyMemcpy(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const std::vector<std::string> pieces = ReassemblyPieces(size);
  std::string joined(size, '\0');
  for (auto _ : state) {
    size_t at = 0;
    for (const std::string& piece : pieces) {
      const size_t n = piece.size() - aio::kPduHeaderSize;
      std::memcpy(joined.data() + at, piece.data() + aio::kPduHeaderSize, n);
      at += n;
    }
    benchmark::DoNotOptimize(joined.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void ReassemblySizes(benchmark::internal::Benchmark* b) {
  b->MinWarmUpTime(0.1)->MinTime(0.3);
  for (int64_t size : {int64_t{256} << 10, int64_t{1} << 20, int64_t{8} << 20})
    b->Arg(size);
}

BENCHMARK(BM_ReassemblyMemcpy)->Apply(ReassemblySizes);
BENCHMARK(BM_ReassembleReused)->Apply(ReassemblySizes);
BENCHMARK(BM_ReassembleFirstMessage)->Apply(ReassemblySizes);

}  // namespace
