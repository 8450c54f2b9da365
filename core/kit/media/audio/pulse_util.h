// A connection to the PulseAudio server over libpulse's threaded main loop.
// libpulse calls back on the loop's own thread with the loop lock held;
// everyone else takes the lock (AutoPulseLock) around every libpulse call.
// Blocking helpers (Wait, WaitForOperation) must not run on the loop's
// thread.
//
// The loop lock is libpulse's own mutex, which ThreadSanitizer does not see
// once libpulse's calls go unchecked (scripts/tsan.supp: the library hands
// memory between its threads through atomics TSan cannot follow). The
// wrappers here mark the order the lock gives, keyed on the connection's
// context: AutoPulseLock and Wait on the calling thread, and a
// PulseCallbackScope at the top of every callback libpulse runs on the
// loop's thread. The context is the key because every callback is handed it
// (or a stream of it) without reading any memory of ours first.

#ifndef MEDIA_AUDIO_PULSE_UTIL_H_
#define MEDIA_AUDIO_PULSE_UTIL_H_

#include <pulse/pulseaudio.h>

#include <functional>
#include <memory>
#include <string>

#include "base/dynamic_annotations.h"

namespace media {

class PulseConnection {
 public:
  // Connects to the server libpulse finds (PULSE_SERVER, the user's
  // session); null when none answers within a few seconds. No autospawn.
  // The loop's thread is named |thread_name| (at most 15 characters) when
  // one is given, else libpulse's own name.
  static std::unique_ptr<PulseConnection> Connect(
      const std::string& name,
      const char* thread_name = nullptr);
  ~PulseConnection();

  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  pa_threaded_mainloop* mainloop() const { return mainloop_; }
  pa_context* context() const { return context_; }

  // With the lock held: lets the loop run until a callback signals it
  // (pa_threaded_mainloop_signal); what the loop's callbacks did meanwhile is
  // visible afterwards.
  void Wait();

  // With the lock held: waits until |operation| is done and releases it.
  // False when the server went away meanwhile.
  bool WaitForOperation(pa_operation* operation);

  // Wakes whoever waits in Wait or WaitForOperation; for libpulse
  // callbacks whose user data is the connection's mainloop().
  static void SignalCallback(pa_context* context, void* user_data);
  static void SignalCallbackSuccess(pa_context* context,
                                    int success,
                                    void* user_data);

  // With the lock held: makes a 32-bit float stream in |spec| named |name|,
  // lets |setup| install its callbacks, connects it with |connect| and waits
  // until it is ready. Null (and nothing left behind) on failure.
  pa_stream* OpenStream(const char* name,
                        const pa_sample_spec& spec,
                        const std::function<void(pa_stream*)>& setup,
                        const std::function<int(pa_stream*)>& connect);
  // With the lock held: clears the callbacks, disconnects and frees.
  static void CloseStream(pa_stream* stream);
  // With the lock held: corks or uncorks without waiting.
  static void Cork(pa_stream* stream, bool cork);

 private:
  PulseConnection() = default;

  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
};

// With the lock held: has |callback| called on the loop's thread for every
// event of the server's sinks, sources and its own record (which holds the
// defaults), and waits for the server to take the subscription. False when
// it does not.
bool SubscribeToDeviceEvents(PulseConnection* connection,
                             pa_context_subscribe_cb_t callback,
                             void* user_data);

// Whether an event of that subscription changes what the device lists or the
// defaults hold: a sink or source that comes or goes, or a change of the
// server's record. Sinks and sources change state all the time (volume,
// running, idle), which does not count.
bool IsDeviceChangeEvent(pa_subscription_event_type_t type);

// Holds the connection's loop lock; not on the loop's thread.
class AutoPulseLock {
 public:
  explicit AutoPulseLock(PulseConnection* connection)
      : connection_(connection) {
    pa_threaded_mainloop_lock(connection_->mainloop());
    if (connection_->context())
      ANNOTATE_HAPPENS_AFTER(connection_->context());
  }
  // The context is read again: Connect() makes it with the lock held, and
  // the destructor drops it before letting go.
  ~AutoPulseLock() {
    if (connection_->context())
      ANNOTATE_HAPPENS_BEFORE(connection_->context());
    pa_threaded_mainloop_unlock(connection_->mainloop());
  }
  AutoPulseLock(const AutoPulseLock&) = delete;
  AutoPulseLock& operator=(const AutoPulseLock&) = delete;

 private:
  PulseConnection* const connection_;
};

// The first thing in every callback libpulse runs on the loop's thread
// (state, read and write requests, operation results, events): the
// callback runs inside the loop lock, after whoever held it last and before
// whoever takes it next. Reads no memory of ours.
class PulseCallbackScope {
 public:
  explicit PulseCallbackScope(pa_context* context) : context_(context) {
    if (context_)
      ANNOTATE_HAPPENS_AFTER(context_);
  }
  // pa_stream_get_context() is null once the stream has left its context;
  // nothing is marked then.
  explicit PulseCallbackScope(pa_stream* stream)
      : PulseCallbackScope(pa_stream_get_context(stream)) {}
  ~PulseCallbackScope() {
    if (context_)
      ANNOTATE_HAPPENS_BEFORE(context_);
  }
  PulseCallbackScope(const PulseCallbackScope&) = delete;
  PulseCallbackScope& operator=(const PulseCallbackScope&) = delete;

 private:
  pa_context* const context_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_PULSE_UTIL_H_
