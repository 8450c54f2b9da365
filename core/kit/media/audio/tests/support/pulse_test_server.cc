#include "media/audio/tests/support/pulse_test_server.h"

#include <cstdlib>
#include <set>

#include "media/audio/pulse_util.h"

namespace media {
namespace test {

bool HavePulseTestServer() {
  const char* server = std::getenv("PULSE_SERVER");
  return server && *server;
}

namespace {

bool SetPulseDefault(bool source, const std::string& name) {
  auto connection = PulseConnection::Connect("BrivantelTestDefaults");
  if (!connection)
    return false;
  AutoPulseLock lock(connection.get());
  pa_context* context = connection->context();
  pa_operation* operation =
      source
          ? pa_context_set_default_source(
                context, name.c_str(), &PulseConnection::SignalCallbackSuccess,
                connection->mainloop())
          : pa_context_set_default_sink(context, name.c_str(),
                                        &PulseConnection::SignalCallbackSuccess,
                                        connection->mainloop());
  return connection->WaitForOperation(operation);
}

}  // namespace

bool SetDefaultPulseSource(const std::string& name) {
  return SetPulseDefault(true, name);
}

bool SetDefaultPulseSink(const std::string& name) {
  return SetPulseDefault(false, name);
}

struct PulseModuleLoader::State {
  std::unique_ptr<media::PulseConnection> connection;
  std::set<int64_t> loaded;
};

PulseModuleLoader::PulseModuleLoader() : state_(new State) {
  state_->connection = media::PulseConnection::Connect("BrivantelTest");
}

PulseModuleLoader::~PulseModuleLoader() {
  const std::set<int64_t> loaded = state_->loaded;
  for (int64_t index : loaded)
    Unload(index);
}

int64_t PulseModuleLoader::Load(const std::string& name,
                                const std::string& arguments) {
  if (!state_->connection)
    return -1;
  struct Request {
    pa_threaded_mainloop* mainloop;
    int64_t index = -1;
  } request{state_->connection->mainloop()};
  AutoPulseLock lock(state_->connection.get());
  state_->connection->WaitForOperation(pa_context_load_module(
      state_->connection->context(), name.c_str(), arguments.c_str(),
      [](pa_context* context, uint32_t index, void* user_data) {
        PulseCallbackScope scope(context);
        auto* r = static_cast<Request*>(user_data);
        if (index != PA_INVALID_INDEX)
          r->index = index;
        pa_threaded_mainloop_signal(r->mainloop, 0);
      },
      &request));
  if (request.index >= 0)
    state_->loaded.insert(request.index);
  return request.index;
}

bool PulseModuleLoader::Unload(int64_t index) {
  if (!state_->connection || index < 0)
    return false;
  state_->loaded.erase(index);
  AutoPulseLock lock(state_->connection.get());
  return state_->connection->WaitForOperation(pa_context_unload_module(
      state_->connection->context(), static_cast<uint32_t>(index),
      &media::PulseConnection::SignalCallbackSuccess,
      state_->connection->mainloop()));
}

}  // namespace test
}  // namespace media
