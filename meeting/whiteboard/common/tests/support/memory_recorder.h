// An in-memory conference recorder for the whiteboard's recording tests:
// it keeps each session and every data object recorded into it (buffers
// joined), from any thread. Session ids count from 0; `refuse` makes
// AddSession give no session.
#ifndef MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_MEMORY_RECORDER_H_
#define MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_MEMORY_RECORDER_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/lock.h"
#include "meeting/conference/client/common/conf_recorder.h"

namespace wb::test {

class MemoryRecorder : public rec::IRecorder {
 public:
  struct Session {
    int32_t kind = 0;
    int32_t subKind = 0;
    std::string firstName;
    std::string secondName;
    std::vector<std::vector<uint8_t>> objects;
    std::vector<bool> keys;
  };

  MemoryRecorder();

  void AddSession(int32_t kind,
                  int32_t sub_kind,
                  const std::string& first_name,
                  const std::string& second_name,
                  int32_t* session_id) override;
  void RemoveSession(int32_t session_id) override;
  void RecordData(int32_t session_id,
                  std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
                  bool key) override;

  void set_refuse(bool refuse);
  std::map<int32_t, Session> sessions();
  // The objects of `session_id` (none for an unknown session).
  std::vector<std::vector<uint8_t>> ObjectsOf(int32_t session_id);

 private:
  ~MemoryRecorder() override;

  base::Lock lock_;
  bool refuse_ = false;
  int32_t next_ = 0;
  std::map<int32_t, Session> sessions_;
};

}  // namespace wb::test

#endif  // MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_MEMORY_RECORDER_H_
