#include "meeting/conference/client/common/tests/support/test_recorder.h"

namespace conf {

TestRecorder::TestRecorder() = default;
TestRecorder::~TestRecorder() = default;

int TestRecorder::AddSession(int32_t kind,
                             int32_t sub_kind,
                             const std::string& first_name,
                             const std::string& second_name,
                             int32_t* session_id) {
  base::AutoLock lock(lock_);
  if (refuse_)
    return -1;
  const int32_t id = next_;
  next_ = (next_ + 1) % 65535;
  sessions_[id] = Session{kind, first_name, second_name, true, {}, sub_kind};
  *session_id = id;
  return 0;
}

int TestRecorder::RemoveSession(int32_t session_id) {
  base::AutoLock lock(lock_);
  auto it = sessions_.find(session_id);
  if (it != sessions_.end())
    it->second.open = false;
  return 0;
}

int TestRecorder::RecordData(
    int32_t session_id,
    std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
    bool key) {
  base::AutoLock lock(lock_);
  auto it = sessions_.find(session_id);
  if (it == sessions_.end() || !key)
    return 0;
  std::string object;
  for (const auto& buffer : buffers)
    object.append(reinterpret_cast<const char*>(buffer->front()),
                  buffer->size());
  it->second.objects.push_back(object);
  return 0;
}

void TestRecorder::set_refuse(bool refuse) {
  base::AutoLock lock(lock_);
  refuse_ = refuse;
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

std::vector<std::vector<uint8_t>> TestRecorder::ObjectsOf(int32_t session_id) {
  base::AutoLock lock(lock_);
  std::vector<std::vector<uint8_t>> objects;
  auto it = sessions_.find(session_id);
  if (it == sessions_.end())
    return objects;
  for (const std::string& object : it->second.objects)
    objects.emplace_back(object.begin(), object.end());
  return objects;
}

}  // namespace conf
