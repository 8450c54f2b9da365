#include "core/aio/pdu_reassembler.h"

#include <algorithm>
#include <string_view>

#include "base/logging.h"
#include "compression/compression_utils.h"

namespace aio {

namespace {

constexpr char kSplitStoreRefused[] = "!StoreSplitPackage";
constexpr char kSplitOverLimit[] =
    "IsLastPdu(mask) total_size > 15 * 1024 * 1024";

}  // namespace

PduReassembler::PduReassembler() = default;
PduReassembler::~PduReassembler() = default;

void PduReassembler::Reset() {
  if (split_)
    KeepSpare(&split_->data);
  split_.reset();
}

void PduReassembler::ReleaseDelivery() {
  KeepSpare(&output_);
  // Whatever KeepSpare did not take is freed, not just cleared.
  std::string().swap(output_);
  inflated_.reset();
  inflated_size_ = 0;
}

size_t PduReassembler::retained_bytes() const {
  return output_.capacity() + spare_.capacity() + inflated_size_ +
         (split_ ? split_->data.capacity() : 0);
}

void PduReassembler::DeferInflation(uint32_t above, uint64_t budget) {
  defer_above_ = above;
  defer_budget_ = budget;
}

std::string PduReassembler::TakeCompressedBody(const Result& result) {
  const char* body = reinterpret_cast<const char*>(result.body);
  if (body && body == output_.data() && result.body_length == output_.size())
    return std::move(output_);
  return std::string(body, body ? result.body_length : 0);
}

bool InflatePduBody(std::string_view compressed,
                    uint32_t stated,
                    InflatedPdu* out) {
  // Not zeroed first: a trailer that lies big costs address space, and
  // only what inflation writes is ever touched.
  out->data.reset(new uint8_t[stated ? stated : 1]);
  size_t produced = 0;
  const bool ok = compression::GzipUncompressInto(compressed, out->data.get(),
                                                  stated, &produced);
  out->produced = produced;
  out->length = static_cast<uint32_t>(produced);
  if (!ok)
    out->data.reset();
  return ok;
}

void PduReassembler::KeepSpare(std::string* storage) {
  if (storage->capacity() > kSpareCapacity ||
      storage->capacity() <= spare_.capacity()) {
    return;
  }
  storage->clear();
  spare_.swap(*storage);
}

PduReassembler::Result PduReassembler::Fail(const char* error) {
  // Nothing of a broken message is ever delivered later, and nothing of it
  // (a joined body whose inflation failed) is kept.
  Reset();
  ReleaseDelivery();
  Result result;
  result.status = Status::kFailed;
  result.error = error;
  return result;
}

const char* PduReassembler::StoreSplitPackage(const PduHeader& header,
                                              const uint8_t* body) {
  const bool first = header.mask & kPduFlagFirst;
  if (!split_) {
    if (!first)
      return kSplitStoreRefused;
    split_ = std::make_unique<SplitPackage>();
    split_->data.swap(spare_);
    split_->cmd = header.cmd;
    split_->pack_size = header.pack_size;
    // Senders fill every piece but the last, so the first piece tells how
    // much is coming: room for that many pieces of its size, taken once.
    // A peer's claim never reserves more than a message may have, and a
    // short first piece claiming many pieces reserves little.
    GrowSplitStorage(std::min<size_t>(size_t{header.pack_size} * header.cmdlen,
                                      kMaxReassembledPdu));
  } else if (first || header.cmd != split_->cmd ||
             header.pack_size != split_->pack_size) {
    // A piece of another message in the middle of this one.
    return kSplitStoreRefused;
  }
  if (split_->pieces >= split_->pack_size)
    return kSplitStoreRefused;
  const bool last = header.mask & kPduFlagLast;
  // The last piece must complete the announced count, and no other may.
  if (last != (split_->pieces + 1 == split_->pack_size))
    return kSplitStoreRefused;
  // The limit is checked before the piece is taken in, so the storage
  // never needs to exceed it.
  std::string& data = split_->data;
  const size_t needed = data.size() + header.cmdlen;
  if (needed > kMaxReassembledPdu)
    return kSplitOverLimit;
  if (needed > data.capacity()) {
    // More than the first piece promised: grow as a string would, but
    // never past the limit.
    GrowSplitStorage(std::min<size_t>(std::max(needed, 2 * data.capacity()),
                                      kMaxReassembledPdu));
  }
  data.append(reinterpret_cast<const char*>(body), header.cmdlen);
  ++split_->pieces;
  return nullptr;
}

void PduReassembler::GrowSplitStorage(size_t capacity) {
  std::string& data = split_->data;
  if (capacity <= data.capacity())
    return;
  // A fresh string takes exactly the capacity asked for; reserving on one
  // that holds storage may round up to twice its old capacity.
  std::string grown;
  grown.reserve(capacity);
  grown.append(data);
  data.swap(grown);
}

PduReassembler::Result PduReassembler::ProcessPdu(bool datagram,
                                                  const uint8_t* data,
                                                  uint32_t length) {
  Result result;
  if (length < kPduHeaderSize) {
    if (datagram) {
      result.status = Status::kDropped;
      result.error = "datagram shorter than the header";
      return result;
    }
    result.status = Status::kNeedMore;
    return result;
  }

  PduHeader header;
  const char* broken = ParsePduHeader(data, &header);
  if (broken) {
    const bool checksum = broken[0] == 'c';
    if (datagram && !checksum) {
      result.status = Status::kDropped;
      result.error = broken;
      return result;
    }
    return Fail(broken);
  }

  const uint32_t piece = kPduHeaderSize + header.cmdlen;
  if (length < piece) {
    if (datagram) {
      result.status = Status::kDropped;
      result.error = "truncated datagram";
      return result;
    }
    result.status = Status::kNeedMore;
    result.wanted = piece;
    return result;
  }
  result.consumed = piece;
  result.cmd = header.cmd;
  const uint8_t* body = data + kPduHeaderSize;
  uint32_t body_length = header.cmdlen;

  if (header.mask & kPduFlagEcho) {
    result.status = Status::kEchoRequest;
    result.body = body;
    result.body_length = body_length;
    return result;
  }

  if (IsSplitPdu(header.mask)) {
    if (const char* error = StoreSplitPackage(header, body))
      return Fail(error);
    if (!(header.mask & kPduFlagLast)) {
      result.status = Status::kNeedMore;
      return result;
    }
    output_.swap(split_->data);
    KeepSpare(&split_->data);
    split_.reset();
    body = reinterpret_cast<const uint8_t*>(output_.data());
    body_length = static_cast<uint32_t>(output_.size());
  } else if (split_) {
    // A whole message inside a split one: the pieces got mixed up.
    return Fail(kSplitStoreRefused);
  }

  if (header.mask & kPduFlagGzip) {
    // The trailer states the inflated size: a body that states more than
    // the message limit is refused before any work, and inflation stops as
    // soon as it passes the stated size, so a lying trailer costs no more
    // than what it claimed. Memory still grows only with what inflates.
    const std::string_view compressed(reinterpret_cast<const char*>(body),
                                      body_length);
    const uint32_t stated = compression::GetUncompressedSize(compressed);
    if (stated > kMaxReassembledPdu)
      return Fail("gzip body states a size over 15 MiB");
    if (defer_above_ &&
        (stated > defer_above_ || inflated_in_line_ + stated > defer_budget_)) {
      inflated_in_line_ = 0;
      result.status = Status::kInflate;
      result.body = body;
      result.body_length = body_length;
      result.inflated_length = stated;
      return result;
    }
    inflated_in_line_ += stated;
    InflatedPdu inflated;
    const bool inflated_ok = InflatePduBody(compressed, stated, &inflated);
    inflated_bytes_ += inflated.produced;
    if (!inflated_ok)
      return Fail(nullptr);
    // A joined compressed body is done with.
    ReleaseDelivery();
    inflated_ = std::move(inflated.data);
    inflated_size_ = stated;
    body = inflated_.get();
    body_length = inflated.length;
  }

  result.status = Status::kDelivered;
  result.body = body;
  result.body_length = body_length;
  return result;
}

PduStreamReader::PduStreamReader(Deliver deliver)
    : deliver_(std::move(deliver)) {}

PduStreamReader::~PduStreamReader() = default;

bool PduStreamReader::Feed(const uint8_t* data, size_t n) {
  if (failed_)
    return false;
  pending_.append(reinterpret_cast<const char*>(data), n);
  size_t at = 0;
  while (pending_.size() - at >= kPduHeaderSize) {
    PduReassembler::Result result = reassembler_.ProcessPdu(
        false, reinterpret_cast<const uint8_t*>(pending_.data()) + at,
        static_cast<uint32_t>(pending_.size() - at));
    at += result.consumed;
    if (result.status == PduReassembler::Status::kFailed) {
      failed_ = true;
      error_ = result.error;
      pending_.clear();
      return false;
    }
    if (result.status == PduReassembler::Status::kDelivered ||
        result.status == PduReassembler::Status::kEchoRequest) {
      deliver_(result.status, result.cmd, result.body, result.body_length);
    } else if (result.consumed == 0) {
      break;  // The rest of this piece has not arrived yet.
    }
  }
  pending_.erase(0, at);
  return true;
}

}  // namespace aio
