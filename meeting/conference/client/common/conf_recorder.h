// The conference recorder the media modules record into: it writes
// sessions of encoded media into the conference record file. The record
// module makes it; the modules' record managers only talk to it.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_CONF_RECORDER_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_CONF_RECORDER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"

namespace rec {

// Reference counted across threads; dropping the last reference ends every
// open session and finishes the file. Its calls return at once and never
// call back into the caller.
class IRecorder : public base::RefCountedThreadSafe<IRecorder> {
 public:
  // Session kinds.
  static constexpr int32_t kVoiceSession = 1;
  static constexpr int32_t kVideoSession = 2;
  static constexpr int32_t kWhiteboardSession = 3;
  static constexpr int32_t kDesktopShareSession = 4;

  // Stores the new session id (0 to 65534) in `session_id` before it
  // returns.
  virtual void AddSession(int32_t kind,
                          int32_t sub_kind,
                          const std::string& first_name,
                          const std::string& second_name,
                          int32_t* session_id) = 0;
  virtual void RemoveSession(int32_t session_id) = 0;
  // One data object of the session: the buffers one after the other.
  virtual void RecordData(
      int32_t session_id,
      std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
      bool key) = 0;

 protected:
  friend class base::RefCountedThreadSafe<IRecorder>;
  virtual ~IRecorder() = default;
};

}  // namespace rec

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_CONF_RECORDER_H_
