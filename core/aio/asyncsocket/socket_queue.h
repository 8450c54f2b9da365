// The queues a socket object carries for its session: the send queue of
// contexts that wait while another send of the socket is in flight, and for
// stream sockets the receive buffer that keeps the bytes of an incomplete
// message until the rest arrives. No lock: a socket's queues are used on the
// thread of the session that owns the socket.
#ifndef CORE_AIO_ASYNCSOCKET_SOCKET_QUEUE_H_
#define CORE_AIO_ASYNCSOCKET_SOCKET_QUEUE_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "base/ref_counted.h"
#include "core/aio/asyncsocket/stream_buffer_pool.h"
#include "core/aio/io_context.h"

class SendQueue {
 public:
  SendQueue();
  SendQueue(const SendQueue&) = delete;
  SendQueue& operator=(const SendQueue&) = delete;
  virtual ~SendQueue();

  // Set while one of the socket's sends is in flight.
  bool busy() const { return busy_ != 0; }
  void set_busy(bool busy) { busy_ = busy ? 1 : 0; }

  void Push(scoped_refptr<aio::IoEContext> context);
  bool IsEmpty() const;
  // The front context leaves the queue into `context`; cleared when empty.
  void PopFront(scoped_refptr<aio::IoEContext>* context);
  size_t Size() const;
  // Bytes of the queued contexts' buffers.
  size_t queued_bytes() const { return queued_bytes_; }
  // Memory the queued sends hold: each one's bytes as its buffer holds them
  // (a block is as large as its size class, not its message), and the
  // records around them (the context, the buffer and block objects, the
  // queue's slot). A peer that never reads its many small answers makes
  // this several times queued_bytes(); bounds on memory compare this.
  size_t held_bytes() const { return held_bytes_; }
  // What a send of `bytes` in `messages` queued contexts will hold at least
  // once queued.
  static uint64_t CostOf(uint64_t bytes, size_t messages);
  // Not busy any more, and every queued context dropped.
  void Clear();

 private:
  uint8_t busy_ = 0;
  size_t queued_bytes_ = 0;
  size_t held_bytes_ = 0;
  // A queued context with what it counted for when it came in, so that it
  // takes the same off again whatever becomes of its buffer meanwhile.
  struct Entry {
    scoped_refptr<aio::IoEContext> context;
    size_t bytes = 0;
    size_t held = 0;
  };
  std::unique_ptr<std::deque<Entry>> queue_;
};

class StreamQueue : public SendQueue {
 public:
  StreamQueue();
  ~StreamQueue() override;

  // Bytes the service has asked for; 0 while no receive is wanted.
  uint32_t needed() const { return needed_; }
  void set_needed(uint32_t needed) { needed_ = needed; }
  uint8_t flag() const { return flag_; }
  void set_flag(uint8_t flag) { flag_ = flag; }

  size_t BufferedSize() const;
  // The first contiguous block of buffered bytes and its length; null (and
  // 0) without a buffer.
  const uint8_t* Peek(size_t* length) const;
  // Drops `n` buffered bytes; an emptied buffer goes back to its pool.
  void Consume(size_t n);
  // Buffers `length` more bytes after the ones already held, growing into
  // a larger buffer when they do not fit. False, keeping what was buffered
  // before, when no buffer of that size can be had.
  bool Append(const uint8_t* bytes, size_t length);
  // Nothing buffered, nothing needed, flag 0, and the send queue cleared.
  void Reset();

  // Where buffers come from; null gives buffers of no pool.
  void set_stream_buffer_pool(aio::StreamBufferPool* pool) { pool_ = pool; }
  const aio::StreamBuffer* buffer_for_testing() const { return buffer_.get(); }

 protected:
  // The pool of the engine the socket belongs to; sockets look it up when
  // they need a buffer, so a socket made before the pool still uses it.
  virtual aio::StreamBufferPool* GetStreamBufferPool();

 private:
  scoped_refptr<aio::StreamBuffer> NewBuffer(size_t size);

  uint32_t needed_ = 0;
  uint8_t flag_ = 0;
  scoped_refptr<aio::StreamBuffer> buffer_;
  aio::StreamBufferPool* pool_ = nullptr;
};

// The send queue of a datagram socket, with the flag of its one posted
// receive.
class DatagramSendQueue : public SendQueue {
 public:
  DatagramSendQueue();
  ~DatagramSendQueue() override;

  bool receive_posted() const { return receive_posted_ != 0; }
  void set_receive_posted(bool posted) { receive_posted_ = posted ? 1 : 0; }

 private:
  uint8_t receive_posted_ = 0;
};

#endif  // CORE_AIO_ASYNCSOCKET_SOCKET_QUEUE_H_
