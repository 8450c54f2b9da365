// The abstract stream under every byte stream: blocking reads and writes with
// three-valued results, and optional position and size queries.
#ifndef CORE_JBASE_STREAM_INTERFACE_H_
#define CORE_JBASE_STREAM_INTERFACE_H_

#include <cstddef>
#include <string>

namespace base {

// Results of Read and Write.
enum StreamResult {
  SR_ERROR = 0,
  SR_SUCCESS = 1,
  SR_EOS = 3,
};

// Answers of GetState.
enum StreamState {
  SS_CLOSED = 0,
  SS_OPEN = 2,
};

class StreamInterface {
 public:
  virtual ~StreamInterface() = default;

  virtual StreamState GetState() const = 0;
  // Moves up to |n| bytes; stores the count moved in |read| / |written| and a
  // system error number in |error| when they are given.
  virtual StreamResult Read(void* dst, size_t n, size_t* read, int* error) = 0;
  // Without |data| the stream only moves forward by the bytes it takes.
  virtual StreamResult Write(const void* data,
                             size_t n,
                             size_t* written,
                             int* error) = 0;
  virtual void Close() = 0;

  // Zero-copy hooks; no stream of the program offers them.
  virtual const void* GetReadData(size_t* n);
  virtual void ConsumeReadData(size_t n);
  virtual void* GetWriteBuffer(size_t* n);
  virtual void ConsumeWriteBuffer(size_t n);

  // Each query answers true when it filled its out-parameter.
  virtual bool SetPosition(size_t pos);
  virtual bool GetPosition(size_t* pos) const;
  virtual bool GetSize(size_t* n) const;
  virtual bool GetAvailable(size_t* n) const;
  virtual bool GetWriteRemaining(size_t* n) const;
  virtual bool Flush();
  virtual bool ReserveSize(size_t n);

  // Repeats Read until |n| bytes came or a call answered anything but
  // success. A call that succeeds without moving a byte counts as the end of
  // the stream, so a stream that cannot make progress never spins.
  StreamResult ReadAll(void* dst, size_t n, size_t* read, int* error);
  // The same with Write; without |data| every call only advances.
  StreamResult WriteAll(const void* data,
                        size_t n,
                        size_t* written,
                        int* error);
  // Reads up to a line feed (not stored). Success when the line is not empty.
  StreamResult ReadLine(std::string& line);
};

}  // namespace base

#endif  // CORE_JBASE_STREAM_INTERFACE_H_
