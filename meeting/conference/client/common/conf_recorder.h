// The conference recorder the media modules record into: it writes
// sessions of encoded media into the conference record file. The record
// module makes it; the modules' record managers only talk to it.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_CONF_RECORDER_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_CONF_RECORDER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"

namespace rec {

// The kinds of record sessions. A session of kind k owns object types 3k
// (begin), 3k + 1 (data) and 3k + 2 (end).
enum RecordSessionKind : uint8_t {
  kRecording = 0,
  kVoice = 1,
  kVideo = 2,
  kWhiteboard = 3,
  kDesktopShare = 4,
  kBusiness = 5,
};

// Reference counted across threads; dropping the last reference ends every
// open session and finishes the file. Its calls return at once and never
// call back into the caller.
class IRecorder : public base::RefCountedThreadSafe<IRecorder> {
 public:
  using Buffers = std::vector<scoped_refptr<base::RefCountedMemory>>;

  // Creates the record file (on the caller's thread); 0, or -1 when already
  // opened or the file cannot be created.
  virtual int Open(const base::FilePath& path) = 0;
  // 0, or -1 when not opened or already paused (not paused for Continue).
  virtual int Pause() = 0;
  virtual int Continue() = 0;
  virtual bool IsPaused() const = 0;
  // Stores the new session id (0 to 65534) in `session_id` before it
  // returns; 0, or -1 (id -1) when no session can be added.
  virtual int AddSession(int32_t kind,
                         int32_t sub_kind,
                         const std::string& first_name,
                         const std::string& second_name,
                         int32_t* session_id) = 0;
  virtual int RemoveSession(int32_t session_id) = 0;
  // One data object of the session: the buffers one after the other.
  virtual int RecordData(int32_t session_id, Buffers buffers, bool key) = 0;
  // The same with one buffer.
  int RecordData(int32_t session_id,
                 scoped_refptr<base::RefCountedMemory> buffer,
                 bool key) {
    Buffers buffers;
    buffers.push_back(std::move(buffer));
    return RecordData(session_id, std::move(buffers), key);
  }

 protected:
  friend class base::RefCountedThreadSafe<IRecorder>;
  virtual ~IRecorder() = default;
};

}  // namespace rec

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_CONF_RECORDER_H_
