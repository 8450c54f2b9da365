// The interface of every record that reads itself from and writes itself to
// a byte stream.
#ifndef CORE_JBASE_STREAM_OBJECT_H_
#define CORE_JBASE_STREAM_OBJECT_H_

namespace base {

class ByteStream;

class StreamObject {
 public:
  // Fills the object from |stream|; stream errors propagate as
  // ByteStream::Exception pointers.
  virtual void Read(ByteStream& stream) = 0;
  // Appends the object to |stream|.
  virtual void Write(ByteStream& stream) const = 0;

 protected:
  // Records are values (members, locals, list elements) and are never
  // deleted through this interface; the destructor is virtual so that the
  // records' own classes need not all be final.
  virtual ~StreamObject() = default;
};

}  // namespace base

#endif  // CORE_JBASE_STREAM_OBJECT_H_
