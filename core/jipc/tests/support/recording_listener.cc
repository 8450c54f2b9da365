#include "core/jipc/tests/support/recording_listener.h"

#include <memory>
#include <mutex>

#include "base/bind.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"

namespace jipc {
namespace test {

namespace {

std::mutex g_log_lock;
std::vector<std::string>* g_log_lines = nullptr;

bool CaptureLog(logging::LogSeverity /*severity*/,
                const char* /*file*/,
                int /*line*/,
                size_t /*message_start*/,
                const std::string& str) {
  std::lock_guard<std::mutex> lock(g_log_lock);
  if (g_log_lines)
    g_log_lines->push_back(str);
  return false;
}

}  // namespace

RecordingListener::RecordingListener() = default;
RecordingListener::~RecordingListener() = default;

bool RecordingListener::OnMessageReceived(const Message& message) {
  events_.push_back(Event::kMessage);
  messages_.push_back(message);
  if (message.type() == reject_type_)
    message.set_dispatch_error();
  if (on_message_)
    on_message_(message);
  return true;
}

void RecordingListener::OnChannelConnected(int32_t peer_pid) {
  events_.push_back(Event::kConnected);
  pids_.push_back(peer_pid);
}

void RecordingListener::OnChannelError() {
  events_.push_back(Event::kError);
  ++errors_;
}

void RecordingListener::OnBadMessageReceived(const Message& /*message*/) {
  events_.push_back(Event::kBadMessage);
  ++bad_messages_;
}

bool RunUntil(const std::function<bool()>& condition, base::TimeDelta timeout) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  while (!condition()) {
    if (base::TimeTicks::Now() >= deadline)
      return false;
    base::RunLoop run_loop;
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, run_loop.QuitClosure(),
        base::TimeDelta::FromMilliseconds(5));
    run_loop.Run();
  }
  return true;
}

void RunFor(base::TimeDelta duration) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + duration;
  RunUntil([&] { return base::TimeTicks::Now() >= deadline; },
           duration + base::TimeDelta::FromSeconds(1));
}

ScopedLogCapture::ScopedLogCapture() {
  {
    std::lock_guard<std::mutex> lock(g_log_lock);
    g_log_lines = new std::vector<std::string>();
  }
  logging::SetLogMessageHandler(&CaptureLog);
}

ScopedLogCapture::~ScopedLogCapture() {
  logging::SetLogMessageHandler(nullptr);
  std::lock_guard<std::mutex> lock(g_log_lock);
  delete g_log_lines;
  g_log_lines = nullptr;
}

bool ScopedLogCapture::Contains(const std::string& text) const {
  std::lock_guard<std::mutex> lock(g_log_lock);
  for (const std::string& line : *g_log_lines) {
    if (line.find(text) != std::string::npos)
      return true;
  }
  return false;
}

std::unique_ptr<Message> MakeTestMessage(uint32_t type,
                                         int seq,
                                         const std::string& text) {
  auto message = std::make_unique<Message>(0, type, Message::kDefaultFlags);
  message->WriteInt(seq);
  message->WriteString(text);
  return message;
}

bool ReadTestMessage(const Message& message, int* seq, std::string* text) {
  base::PickleIterator iter(message);
  return iter.ReadInt(seq) && iter.ReadString(text);
}

}  // namespace test
}  // namespace jipc
