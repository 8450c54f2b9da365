#include "core/jbase/copy_stream.h"

#include <algorithm>
#include <cstring>

namespace base {

StreamResult CopyStream(StreamInterface* source,
                        char* buffer,
                        size_t buffer_len,
                        StreamInterface* sink,
                        size_t* pending) {
  // Without room nothing could ever move.
  if (!buffer || buffer_len == 0)
    return SR_ERROR;
  size_t used = pending ? std::min(*pending, buffer_len) : 0;
  bool end_of_source = false;
  for (;;) {
    while (!end_of_source && used < buffer_len) {
      size_t count = 0;
      StreamResult result =
          source->Read(buffer + used, buffer_len - used, &count, nullptr);
      // A source that succeeds without delivering anything has nothing more.
      if (result == SR_EOS || (result == SR_SUCCESS && count == 0)) {
        end_of_source = true;
      } else if (result != SR_SUCCESS) {
        if (pending)
          *pending = used;
        return result;
      }
      used += count;
    }
    size_t done = 0;
    while (done < used) {
      size_t count = 0;
      StreamResult result =
          sink->Write(buffer + done, used - done, &count, nullptr);
      if (result == SR_SUCCESS && count == 0)
        result = SR_EOS;
      if (result != SR_SUCCESS) {
        std::memmove(buffer, buffer + done, used - done);
        if (pending)
          *pending = used - done;
        return result;
      }
      done += count;
    }
    used = 0;
    if (end_of_source) {
      if (pending)
        *pending = 0;
      return SR_SUCCESS;
    }
  }
}

}  // namespace base
