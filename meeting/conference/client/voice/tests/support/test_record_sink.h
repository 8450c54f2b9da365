// Stand-ins for what the record module makes, for the record managers'
// tests: a conference recorder that keeps its sessions and data objects
// (session ids counted from 0, as the real one does) and a mixed media
// recording that keeps its audio sources. Calls from any thread.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_TEST_RECORD_SINK_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_TEST_RECORD_SINK_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/lock.h"
#include "meeting/conference/client/voice/voice_record_interfaces.h"

namespace conf {

class TestRecorder : public rec::IRecorder {
 public:
  struct Session {
    int32_t kind = 0;
    std::string first_name;
    std::string second_name;
    bool open = true;
    // Each data object as one string (buffers joined) and its key flag.
    std::vector<std::string> objects;
  };

  TestRecorder();

  void AddSession(int32_t kind,
                  int32_t sub_kind,
                  const std::string& first_name,
                  const std::string& second_name,
                  int32_t* session_id) override;
  void RemoveSession(int32_t session_id) override;
  void RecordData(int32_t session_id,
                  std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
                  bool key) override;

  std::map<int32_t, Session> sessions();
  // The session opened last for `first_name`, or -1.
  int32_t SessionOf(const std::string& first_name);

 private:
  ~TestRecorder() override;

  base::Lock lock_;
  int32_t next_ = 0;
  std::map<int32_t, Session> sessions_;
};

class TestMediaRecording : public vv::MediaRecordInterface {
 public:
  TestMediaRecording();
  ~TestMediaRecording() override;

  void AddAudioSource(vv::AudioSourceInterface* source) override;
  void RemoveAudioSource(vv::AudioSourceInterface* source) override;

  std::vector<vv::AudioSourceInterface*> sources();

 private:
  base::Lock lock_;
  std::vector<vv::AudioSourceInterface*> sources_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_TEST_RECORD_SINK_H_
