// The media library's packet buffer: bytes shared between copies until one
// of them writes.
#ifndef CORE_VV_RTC_COPY_ON_WRITE_BUFFER_H_
#define CORE_VV_RTC_COPY_ON_WRITE_BUFFER_H_

#include "core/jbase/copy_on_write_buffer.h"

namespace vv::rtc {

using CopyOnWriteBuffer = base::CopyOnWriteBuffer;

}  // namespace vv::rtc

#endif  // CORE_VV_RTC_COPY_ON_WRITE_BUFFER_H_
