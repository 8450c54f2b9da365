#include "meeting/conference/client/voice/tests/support/test_record_sink.h"

#include <algorithm>

namespace conf {

TestRecorder::TestRecorder() = default;
TestRecorder::~TestRecorder() = default;

void TestRecorder::AddSession(int32_t kind,
                              int32_t /*sub_kind*/,
                              const std::string& first_name,
                              const std::string& second_name,
                              int32_t* session_id) {
  base::AutoLock lock(lock_);
  const int32_t id = next_;
  next_ = (next_ + 1) % 65535;
  sessions_[id] = Session{kind, first_name, second_name, true, {}};
  *session_id = id;
}

void TestRecorder::RemoveSession(int32_t session_id) {
  base::AutoLock lock(lock_);
  auto it = sessions_.find(session_id);
  if (it != sessions_.end())
    it->second.open = false;
}

void TestRecorder::RecordData(
    int32_t session_id,
    std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
    bool key) {
  base::AutoLock lock(lock_);
  auto it = sessions_.find(session_id);
  if (it == sessions_.end() || !key)
    return;
  std::string object;
  for (const auto& buffer : buffers)
    object.append(reinterpret_cast<const char*>(buffer->front()),
                  buffer->size());
  it->second.objects.push_back(object);
}

std::map<int32_t, TestRecorder::Session> TestRecorder::sessions() {
  base::AutoLock lock(lock_);
  return sessions_;
}

int32_t TestRecorder::SessionOf(const std::string& first_name) {
  base::AutoLock lock(lock_);
  int32_t found = -1;
  for (const auto& [id, session] : sessions_) {
    if (session.first_name == first_name && session.open)
      found = id;
  }
  return found;
}

TestMediaRecording::TestMediaRecording() = default;
TestMediaRecording::~TestMediaRecording() = default;

void TestMediaRecording::AddAudioSource(vv::AudioSourceInterface* source) {
  base::AutoLock lock(lock_);
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void TestMediaRecording::RemoveAudioSource(vv::AudioSourceInterface* source) {
  base::AutoLock lock(lock_);
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source),
                 sources_.end());
}

std::vector<vv::AudioSourceInterface*> TestMediaRecording::sources() {
  base::AutoLock lock(lock_);
  return sources_;
}

}  // namespace conf
