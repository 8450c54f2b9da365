// The encoded pixels of one changed area of the desktop: a JPEG picture of
// the buffer's rectangle in JPEG frames, raw 32-bit pixels (rows of
// width x 4 bytes, top row first) otherwise. Shared by reference between the
// pieces of a frame, its merge targets and the decoder, on any thread; the
// fields never change after construction or reading.
#ifndef MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_BUFFER_H_
#define MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_BUFFER_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "core/jbase/stream_object.h"
#include "meeting/screenshare/core/desktop_geometry.h"

namespace ss {

class DesktopFrameBuffer
    : public base::RefCountedThreadSafe<DesktopFrameBuffer>,
      public base::StreamObject {
 public:
  // Id 0, an empty rectangle and no data: to be filled by reading.
  DesktopFrameBuffer();
  DesktopFrameBuffer(uint32_t id,
                     const DesktopRect& rect,
                     scoped_refptr<base::RefCountedMemory> data);
  DesktopFrameBuffer(const DesktopFrameBuffer&) = delete;
  DesktopFrameBuffer& operator=(const DesktopFrameBuffer&) = delete;

  uint32_t id() const { return id_; }
  const DesktopRect& rect() const { return rect_; }
  // Null when the buffer holds no bytes.
  const scoped_refptr<base::RefCountedMemory>& data() const { return data_; }
  const uint8_t* bytes() const;
  size_t size() const;

  // Id, a reserved u16 (0), the rectangle, an i32 length and the bytes. A
  // negative length, or one beyond the bytes left in the stream, is refused
  // with the byte stream's exception before anything is allocated.
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;

 private:
  friend class base::RefCountedThreadSafe<DesktopFrameBuffer>;
  ~DesktopFrameBuffer() override;

  uint32_t id_ = 0;
  DesktopRect rect_;
  scoped_refptr<base::RefCountedMemory> data_;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_BUFFER_H_
