// A conference recorder that keeps its sessions and data objects in memory,
// for the tests of what records into it (the record managers, the
// whiteboard's handler): session ids counted from 0, as the real one does.
// Calls from any thread.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_RECORDER_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_RECORDER_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/lock.h"
#include "meeting/conference/client/common/conf_recorder.h"

namespace conf {

class TestRecorder : public rec::IRecorder {
 public:
  struct Session {
    int32_t kind = 0;
    std::string first_name;
    std::string second_name;
    bool open = true;
    // Each key data object as one string (buffers joined).
    std::vector<std::string> objects;
    int32_t sub_kind = 0;
  };

  TestRecorder();

  int Open(const base::FilePath&) override { return 0; }
  int Pause() override { return 0; }
  int Continue() override { return 0; }
  bool IsPaused() const override { return false; }
  int AddSession(int32_t kind,
                 int32_t sub_kind,
                 const std::string& first_name,
                 const std::string& second_name,
                 int32_t* session_id) override;
  int RemoveSession(int32_t session_id) override;
  int RecordData(int32_t session_id,
                 std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
                 bool key) override;

  // While set, AddSession gives no session (the id is left alone).
  void set_refuse(bool refuse);
  std::map<int32_t, Session> sessions();
  // The session opened last for `first_name`, or -1.
  int32_t SessionOf(const std::string& first_name);
  // The objects of `session_id` as bytes (none for an unknown session).
  std::vector<std::vector<uint8_t>> ObjectsOf(int32_t session_id);

 private:
  ~TestRecorder() override;

  base::Lock lock_;
  bool refuse_ = false;
  int32_t next_ = 0;
  std::map<int32_t, Session> sessions_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_TESTS_SUPPORT_TEST_RECORDER_H_
