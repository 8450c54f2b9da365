/*
 * Brings up a threaded libpulse loop with one context and gives the streams and the device watch
 * their blocking calls on top of it. These share one pattern: start something asynchronous, then
 * look at its state and wait, with the loop lock held, until a callback signals the loop. A
 * wake-up does not say what happened, so the state is read again after each one. Streams have to
 * be closed before their connection is destroyed.
 */
#include "media/audio/pulse_util.h"

#include <utility>

#include "base/logging.h"
#include "base/time.h"

namespace media {
namespace {

// Compared with the clock when Connect looks at the context's state, that is, at first and after
// each wake-up; no timer of its own runs.
constexpr int kPulseConnectTimeoutMs = 5000;

}  // namespace

std::unique_ptr<PulseConnection> PulseConnection::Connect(
    const std::string& name,
    const char* thread_name) {
  // Declared before the lock, so an early return lets go of the lock first and the destructor can
  // then take it again. The destructor accepts a connection that has no loop or no context yet.
  std::unique_ptr<PulseConnection> connection(new PulseConnection());
  connection->mainloop_ = pa_threaded_mainloop_new();
  if (!connection->mainloop_)
    return nullptr;
  // Only before the start: afterwards libpulse would rename the caller.
  if (thread_name)
    pa_threaded_mainloop_set_name(connection->mainloop_, thread_name);
  if (pa_threaded_mainloop_start(connection->mainloop_) < 0)
    return nullptr;
  // The context is made with the lock held; from then on the lock's order
  // is marked on it (AutoPulseLock reads it again when it lets go).
  AutoPulseLock lock(connection.get());
  connection->context_ = pa_context_new(
      pa_threaded_mainloop_get_api(connection->mainloop_), name.c_str());
  if (!connection->context_)
    return nullptr;
  // Installed before connecting, or a change of state could pass without waking the wait below.
  pa_context_set_state_callback(connection->context_,
                                &PulseConnection::SignalCallback,
                                connection->mainloop_);
  if (pa_context_connect(connection->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN,
                         nullptr) < 0) {
    return nullptr;
  }
  const base::TimeTicks deadline =
      base::TimeTicks::Now() +
      base::TimeDelta::FromMilliseconds(kPulseConnectTimeoutMs);
  while (true) {
    const pa_context_state_t state = pa_context_get_state(connection->context_);
    if (state == PA_CONTEXT_READY)
      return connection;
    // A good state is one still on its way to ready; failed and terminated are final.
    if (!PA_CONTEXT_IS_GOOD(state) || base::TimeTicks::Now() > deadline) {
      LOG(INFO) << "PulseAudio: no server: "
                << pa_strerror(pa_context_errno(connection->context_));
      return nullptr;
    }
    // The state callback signals; the connect either succeeds or fails
    // within the library's own time-out.
    connection->Wait();
  }
}

PulseConnection::~PulseConnection() {
  if (mainloop_) {
    {
      AutoPulseLock lock(this);
      if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        // No callback of ours runs after this section, so the lock needs
        // no marking on the way out (and the context may be gone then).
        pa_context_disconnect(context_);
        pa_context_unref(std::exchange(context_, nullptr));
      }
    }
    // The lock must be free by now: stopping joins the loop's thread, which needs the lock to
    // finish.
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
  }
}

// Takes over the caller's reference to the operation and releases it on both ways out. A null
// operation, which libpulse returns when a request could not be made, counts as failure. The
// operation's own callback must signal the loop, or nothing may end the wait.
bool PulseConnection::WaitForOperation(pa_operation* operation) {
  if (!operation)
    return false;
  // Signals are shared by all callbacks on this loop, so a wake-up may belong to something else.
  while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
      pa_operation_cancel(operation);
      pa_operation_unref(operation);
      return false;
    }
    Wait();
  }
  pa_operation_unref(operation);
  return true;
}

void PulseConnection::Wait() {
  // The wait lets go of the lock while the loop runs and takes it back.
  ANNOTATE_HAPPENS_BEFORE(context_);
  pa_threaded_mainloop_wait(mainloop_);
  ANNOTATE_HAPPENS_AFTER(context_);
}

void PulseConnection::SignalCallback(pa_context* context, void* user_data) {
  PulseCallbackScope scope(context);
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(user_data), 0);
}

pa_stream* PulseConnection::OpenStream(
    const char* name,
    const pa_sample_spec& spec,
    const std::function<void(pa_stream*)>& setup,
    const std::function<int(pa_stream*)>& connect) {
  pa_stream* stream = pa_stream_new(context_, name, &spec, nullptr);
  if (!stream)
    return nullptr;
  // The callbacks go in before the connect so that no change of state is missed. One of them must
  // be a state callback that signals the loop, since the wait below depends on it. A stream that
  // gets ready belongs to the caller until CloseStream.
  setup(stream);
  if (connect(stream) < 0) {
    CloseStream(stream);
    return nullptr;
  }
  while (true) {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY)
      return stream;
    if (!PA_STREAM_IS_GOOD(state)) {
      CloseStream(stream);
      return nullptr;
    }
    // The stream's state callback signals the loop.
    Wait();
  }
}

void PulseConnection::CloseStream(pa_stream* stream) {
  // The callbacks hold plain pointers to their owner, so they go first; the state change caused by
  // the disconnect then no longer reaches it.
  pa_stream_set_read_callback(stream, nullptr, nullptr);
  pa_stream_set_write_callback(stream, nullptr, nullptr);
  pa_stream_set_state_callback(stream, nullptr, nullptr);
  // A stream whose connect call failed may never have left the unconnected state and has nothing
  // to disconnect.
  if (pa_stream_get_state(stream) != PA_STREAM_UNCONNECTED)
    pa_stream_disconnect(stream);
  pa_stream_unref(stream);
}

void PulseConnection::Cork(pa_stream* stream, bool cork) {
  pa_operation* operation =
      pa_stream_cork(stream, cork ? 1 : 0, nullptr, nullptr);
  // Giving up the reference does not cancel the request, which still goes to the server.
  if (operation)
    pa_operation_unref(operation);
}

void PulseConnection::SignalCallbackSuccess(pa_context* context,
                                            int /*success*/,
                                            void* user_data) {
  SignalCallback(context, user_data);
}

bool SubscribeToDeviceEvents(PulseConnection* connection,
                             pa_context_subscribe_cb_t callback,
                             void* user_data) {
  // Set before the request so that no early event is lost. The wait gives up the lock, so the
  // callback can run before this function returns, and user_data must be ready for that. A context
  // has one such callback, so this replaces an earlier one.
  pa_context_set_subscribe_callback(connection->context(), callback, user_data);
  const bool subscribed = connection->WaitForOperation(pa_context_subscribe(
      connection->context(),
      static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK |
                                          PA_SUBSCRIPTION_MASK_SOURCE |
                                          PA_SUBSCRIPTION_MASK_SERVER),
      &PulseConnection::SignalCallbackSuccess, connection->mainloop()));
  // After a failure the context must not keep a pointer to the caller's user_data.
  if (!subscribed)
    pa_context_set_subscribe_callback(connection->context(), nullptr, nullptr);
  return subscribed;
}

bool IsDeviceChangeEvent(pa_subscription_event_type_t type) {
  // The type packs two fields, what the event is about and what happened to it. Sink with remove
  // gives true, sink with change gives false, and server with change gives true; other facilities,
  // such as cards, give false.
  const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
  const int kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
  if (facility == PA_SUBSCRIPTION_EVENT_SERVER)
    return true;
  return (facility == PA_SUBSCRIPTION_EVENT_SINK ||
          facility == PA_SUBSCRIPTION_EVENT_SOURCE) &&
         kind != PA_SUBSCRIPTION_EVENT_CHANGE;
}

}  // namespace media
