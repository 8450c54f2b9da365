// A cheap-to-copy holder of one protobuf message: every copy shares one
// heap-held message with an atomic count, and a holder about to change the
// message first takes a private copy when anybody else still shares it.
// It is also a stream object in the message's stream form.
//
// Copies may live on different threads; one proxy object is not itself safe
// for concurrent use (Mutable, assignment and Read replace its holder).
#ifndef MEETING_CONFERENCE_COMMON_COPY_ON_WRITE_PB_PROXY_H_
#define MEETING_CONFERENCE_COMMON_COPY_ON_WRITE_PB_PROXY_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/logging.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/stream_object.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace base {

template <typename T>
class CopyOnWritePBProxy : public StreamObject {
 public:
  using MessageType = T;

  struct Holder {
    Holder() = default;
    explicit Holder(const T& m) : message(m) {}
    std::atomic<int32_t> ref_count{1};
    T message;
  };

  CopyOnWritePBProxy() : holder_(new Holder()) {}
  explicit CopyOnWritePBProxy(const T& message)
      : holder_(new Holder(message)) {}
  CopyOnWritePBProxy(const CopyOnWritePBProxy& other)
      : StreamObject(), holder_(other.holder_) {
    AddRef(holder_);
  }
  CopyOnWritePBProxy(CopyOnWritePBProxy&& other) noexcept
      : holder_(std::exchange(other.holder_, nullptr)) {}
  CopyOnWritePBProxy& operator=(const CopyOnWritePBProxy& other) {
    // Count the new holder first, so that self-assignment is harmless.
    AddRef(other.holder_);
    Release(holder_);
    holder_ = other.holder_;
    return *this;
  }
  CopyOnWritePBProxy& operator=(CopyOnWritePBProxy&& other) noexcept {
    if (this != &other) {
      Release(holder_);
      holder_ = std::exchange(other.holder_, nullptr);
    }
    return *this;
  }
  ~CopyOnWritePBProxy() { Release(holder_); }

  const T& Get() const { return holder_->message; }
  const T* operator->() const { return &holder_->message; }

  bool IsUnique() const {
    return holder_->ref_count.load(std::memory_order_acquire) == 1;
  }
  // The number of proxies sharing the message (for tests and diagnostics).
  int32_t ref_count() const {
    return holder_->ref_count.load(std::memory_order_acquire);
  }

  T* Mutable() {
    Detach();
    return &holder_->message;
  }

  void Detach() {
    if (IsUnique())
      return;
    Holder* fresh = new Holder();
    fresh->message.Clear();
    fresh->message.MergeFrom(holder_->message);
    Holder* old = holder_;
    holder_ = fresh;
    Release(old);
  }

  // StreamObject: replaces the message by the next stream form. A size that
  // does not fit the stream throws before anything changes.
  void Read(ByteStream& stream) override {
    const uint32_t size = ReadProtobufSize(stream);
    ReadProtobufBody(stream, size, Mutable());
  }
  // For records from a server: like Read, but the stored message changes
  // only when the whole body parses; otherwise the previous message stays,
  // the failure is logged and the answer is false. Either way the stream
  // moves past the body. A size that does not fit the stream throws.
  bool ReadChecked(ByteStream& stream) {
    const uint32_t size = ReadProtobufSize(stream);
    // Owned here until it parsed: a stream that throws loses nothing.
    std::unique_ptr<Holder> fresh = std::make_unique<Holder>();
    if (!ParseProtobufBody(stream, size, &fresh->message)) {
      LOG(WARNING) << fresh->message.GetTypeName() << " of " << size
                   << " bytes did not parse; the previous record stays";
      return false;
    }
    Release(holder_);
    holder_ = fresh.release();
    return true;
  }
  // Appends the shared message as it is; never detaches.
  void Write(ByteStream& stream) const override {
    WriteProtobufMessage(stream, holder_->message);
  }

 private:
  static void AddRef(Holder* holder) {
    if (holder)
      holder->ref_count.fetch_add(1, std::memory_order_seq_cst);
  }
  static void Release(Holder* holder) {
    if (holder &&
        holder->ref_count.fetch_sub(1, std::memory_order_seq_cst) == 1)
      delete holder;
  }

  Holder* holder_;
};

}  // namespace base

#endif  // MEETING_CONFERENCE_COMMON_COPY_ON_WRITE_PB_PROXY_H_
