#include "core/aio/asyncsocket/socket_queue.h"

#include <algorithm>
#include <utility>

SendQueue::SendQueue() = default;
SendQueue::~SendQueue() = default;

namespace {

// The allocator's own header and rounding of every allocation.
constexpr size_t kAllocationOverhead = 16;

// The records a queued send holds besides its bytes: the context, the
// buffer object, the view and owning records of its pooled block with the
// closure that takes the block back to its pool, and the queue's slot (the
// context and its two counts).
constexpr size_t kRecordBytes =
    sizeof(aio::IoEContext) + sizeof(aio::PacketBuffer) +
    2 * sizeof(aio::MemoryBlock) + 64 + 5 * kAllocationOverhead +
    sizeof(void*) + 2 * sizeof(size_t);

size_t BytesOf(const scoped_refptr<aio::IoEContext>& context) {
  return context && context->buffer ? context->buffer->total_length() : 0;
}

size_t HeldBy(const scoped_refptr<aio::IoEContext>& context) {
  if (!context)
    return 0;
  const aio::BufferData* buffer = context->buffer.get();
  if (!buffer)
    return kRecordBytes;
  // The own block counts whole; chained chunks by their bytes.
  const size_t own = std::max(buffer->capacity(), buffer->length());
  return kRecordBytes + own + (buffer->total_length() - buffer->length());
}

}  // namespace

uint64_t SendQueue::CostOf(uint64_t bytes, size_t messages) {
  return bytes + uint64_t{messages} * kRecordBytes;
}

void SendQueue::Push(scoped_refptr<aio::IoEContext> context) {
  Entry entry;
  entry.bytes = BytesOf(context);
  entry.held = HeldBy(context);
  entry.context = std::move(context);
  queued_bytes_ += entry.bytes;
  held_bytes_ += entry.held;
  if (!queue_)
    queue_ = std::make_unique<std::deque<Entry>>();
  queue_->push_back(std::move(entry));
}

bool SendQueue::IsEmpty() const {
  return !queue_ || queue_->empty();
}

void SendQueue::PopFront(scoped_refptr<aio::IoEContext>* context) {
  if (IsEmpty()) {
    *context = nullptr;
    return;
  }
  Entry& front = queue_->front();
  *context = std::move(front.context);
  queued_bytes_ -= std::min(front.bytes, queued_bytes_);
  held_bytes_ -= std::min(front.held, held_bytes_);
  queue_->pop_front();
}

size_t SendQueue::Size() const {
  return queue_ ? queue_->size() : 0;
}

void SendQueue::Clear() {
  busy_ = 0;
  queued_bytes_ = 0;
  held_bytes_ = 0;
  if (queue_)
    queue_->clear();
}

StreamQueue::StreamQueue() = default;
StreamQueue::~StreamQueue() = default;

aio::StreamBufferPool* StreamQueue::GetStreamBufferPool() {
  return pool_;
}

scoped_refptr<aio::StreamBuffer> StreamQueue::NewBuffer(size_t size) {
  aio::StreamBufferPool* pool = GetStreamBufferPool();
  scoped_refptr<aio::StreamBuffer> buffer =
      pool ? pool->GetStreamBuffer(size)
           : aio::StreamBufferPool::NewUnpooledBuffer(size);
  // A ring whose memory could not be had (or whose size is beyond what a
  // ring can hold) takes nothing.
  if (buffer->WriteAvailable() < size)
    return nullptr;
  return buffer;
}

size_t StreamQueue::BufferedSize() const {
  return buffer_ ? buffer_->ReadAvailable() : 0;
}

const uint8_t* StreamQueue::Peek(size_t* length) const {
  if (!buffer_) {
    *length = 0;
    return nullptr;
  }
  return buffer_->GetReadPointer(length);
}

void StreamQueue::Consume(size_t n) {
  if (!buffer_)
    return;
  buffer_->CommitRead(n);
  if (buffer_->ReadAvailable() == 0)
    buffer_ = nullptr;
}

bool StreamQueue::Append(const uint8_t* bytes, size_t length) {
  if (!bytes || length == 0)
    return true;
  if (!buffer_) {
    scoped_refptr<aio::StreamBuffer> fresh =
        NewBuffer(std::max<size_t>(length, needed_));
    if (!fresh)
      return false;
    buffer_ = std::move(fresh);
  }
  if (buffer_->WriteAvailable() < length) {
    const size_t readable = buffer_->ReadAvailable();
    scoped_refptr<aio::StreamBuffer> larger =
        NewBuffer(std::max<size_t>(readable + length, needed_));
    if (!larger)
      return false;
    size_t block = 0;
    const uint8_t* data = buffer_->GetReadPointer(&block);
    while (data && block > 0) {
      larger->Write(data, block);
      buffer_->CommitRead(block);
      data = buffer_->GetReadPointer(&block);
    }
    buffer_ = std::move(larger);
  }
  size_t written = 0;
  while (written < length) {
    const size_t n = buffer_->Write(bytes + written, length - written);
    if (n == 0)
      return false;
    written += n;
  }
  return true;
}

void StreamQueue::Reset() {
  if (buffer_) {
    buffer_->CommitRead(buffer_->ReadAvailable());
    buffer_ = nullptr;
  }
  needed_ = 0;
  flag_ = 0;
  SendQueue::Clear();
}

DatagramSendQueue::DatagramSendQueue() = default;
DatagramSendQueue::~DatagramSendQueue() = default;
