// The receive side of framing for one session: header checks, collecting the
// pieces of a split message, the 15 MiB limit and gzip inflation. The service
// calls ProcessPdu once per header step of a stream and once per datagram.
#ifndef CORE_AIO_PDU_REASSEMBLER_H_
#define CORE_AIO_PDU_REASSEMBLER_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/aio/pdu_header.h"

namespace aio {

// The pieces of one split message collected so far, in arrival order. The
// storage is reserved once from the first piece and never exceeds the
// 15 MiB limit.
struct SplitPackage {
  uint16_t cmd = 0;
  uint8_t pack_size = 0;
  uint8_t pieces = 0;
  std::string data;
};

class PduReassembler {
 public:
  // Largest storage kept between messages (after ReleaseDelivery).
  static constexpr size_t kSpareCapacity = 4 * 1024 * 1024;

  enum class Status {
    // A whole message: `cmd`, `body`, `body_length`.
    kDelivered,
    // A piece was stored or more bytes are needed: ask for `wanted` bytes.
    kNeedMore,
    // A datagram broke the header rules or was truncated; receive the next.
    kDropped,
    // An echo request (`body` is the request body) for the engine to answer.
    kEchoRequest,
    // Protocol failure: a stream reports -320 and is closed; a datagram is
    // dropped with any half message it broke into.
    kFailed,
    // A compressed message for the caller to inflate elsewhere (see
    // DeferInflation): `cmd`, `body` and `body_length` are the compressed
    // bytes, `inflated_length` the size their trailer states, already
    // checked against the limit. Take the bytes with TakeCompressedBody
    // before the next call, and inflate them with InflatePduBody.
    kInflate,
  };
  struct Result {
    Status status = Status::kFailed;
    // Stream bytes consumed by this call.
    uint32_t consumed = 0;
    uint32_t wanted = kPduHeaderSize;
    uint16_t cmd = 0;
    // Valid until the next call.
    const uint8_t* body = nullptr;
    uint32_t body_length = 0;
    // kInflate: the size the compressed body states.
    uint32_t inflated_length = 0;
    // The broken rule of a failure or drop, for the caller's log.
    const char* error = nullptr;
  };

  PduReassembler();
  PduReassembler(const PduReassembler&) = delete;
  PduReassembler& operator=(const PduReassembler&) = delete;
  ~PduReassembler();

  // Works on `length` available bytes at `data` (at least one header's worth
  // for a stream; a whole datagram otherwise).
  Result ProcessPdu(bool datagram, const uint8_t* data, uint32_t length);

  // From now on a compressed body that states more than `above` bytes, or
  // whose inflation here would take the bytes inflated in line since the
  // last deferred one past `budget`, is answered kInflate instead of being
  // inflated in line: a caller whose thread serves other sessions too keeps
  // large inflations (and long runs of small ones) off it. Without it every
  // body is inflated in line.
  void DeferInflation(uint32_t above, uint64_t budget);
  // The compressed bytes of a kInflate result, moved out when they are a
  // joined body the reassembler holds.
  std::string TakeCompressedBody(const Result& result);

  bool has_split_package() const { return split_ != nullptr; }
  // Called once the body of a delivery has been handed on: an inflated or
  // joined body is let go, keeping at most kSpareCapacity for the next one.
  void ReleaseDelivery();
  // Bytes of storage the reassembler holds: the last delivery, the spare
  // and a half-collected message.
  size_t retained_bytes() const;
  // Bytes inflation has produced over the reassembler's life, kept or not.
  uint64_t inflated_bytes() const { return inflated_bytes_; }
  // Drops a half-collected message (the session closed).
  void Reset();

 private:
  Result Fail(const char* error);
  // Null when the piece was taken in, else the broken rule.
  const char* StoreSplitPackage(const PduHeader& header, const uint8_t* body);
  // Makes room for |capacity| bytes in the split message's storage, keeping
  // what it holds; the capacity comes out exactly as asked.
  void GrowSplitStorage(size_t capacity);

  // Takes back the storage of a finished or dropped message for the next
  // one, unless it grew past kSpareCapacity.
  void KeepSpare(std::string* storage);

  std::unique_ptr<SplitPackage> split_;
  // The reassembled body of the last delivery.
  std::string output_;
  // The inflated body of the last delivery: exactly the size its trailer
  // stated, and never written beyond what inflation produced.
  std::unique_ptr<uint8_t[]> inflated_;
  size_t inflated_size_ = 0;
  uint32_t defer_above_ = 0;
  uint64_t defer_budget_ = 0;
  uint64_t inflated_in_line_ = 0;
  // Storage of an earlier message, reused so that a stream of large
  // messages does not allocate (and fault in) fresh memory for each one.
  std::string spare_;
  uint64_t inflated_bytes_ = 0;
};

// A compressed message body inflated into storage of exactly the size its
// trailer states.
struct InflatedPdu {
  std::unique_ptr<uint8_t[]> data;
  uint32_t length = 0;
  // Bytes inflation wrote, also when it failed.
  uint64_t produced = 0;
};

// Inflates `compressed`, whose trailer states `stated` bytes (checked against
// the message limit by the caller), into `out`. False when the gzip data is
// broken or does not end within the stated size. Any thread.
bool InflatePduBody(std::string_view compressed,
                    uint32_t stated,
                    InflatedPdu* out);

// Drives a reassembler over a byte stream that arrives in arbitrary chunks.
class PduStreamReader {
 public:
  using Deliver = std::function<
      void(PduReassembler::Status, uint16_t, const uint8_t*, uint32_t)>;

  // Called for every delivered message and echo request.
  explicit PduStreamReader(Deliver deliver);
  ~PduStreamReader();

  // False once the stream failed; every later call is refused as well.
  bool Feed(const uint8_t* data, size_t n);

  bool failed() const { return failed_; }
  const char* error() const { return error_; }
  // Bytes held that do not yet form a whole piece.
  size_t pending() const { return pending_.size(); }

 private:
  Deliver deliver_;
  PduReassembler reassembler_;
  std::string pending_;
  bool failed_ = false;
  const char* error_ = nullptr;
};

}  // namespace aio

#endif  // CORE_AIO_PDU_REASSEMBLER_H_
