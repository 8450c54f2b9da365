// A connection to the PulseAudio server over libpulse's threaded main loop.
// libpulse calls back on the loop's own thread with the loop lock held;
// everyone else takes the lock (AutoPulseLock) around every libpulse call.
// Blocking helpers (WaitForOperation) must not run on the loop's thread.

#ifndef MEDIA_AUDIO_PULSE_UTIL_H_
#define MEDIA_AUDIO_PULSE_UTIL_H_

#include <pulse/pulseaudio.h>

#include <functional>
#include <memory>
#include <string>

namespace media {

class PulseConnection {
 public:
  // Connects to the server libpulse finds (PULSE_SERVER, the user's
  // session); null when none answers within a few seconds. No autospawn.
  static std::unique_ptr<PulseConnection> Connect(const std::string& name);
  ~PulseConnection();

  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  pa_threaded_mainloop* mainloop() const { return mainloop_; }
  pa_context* context() const { return context_; }

  // With the lock held: waits until |operation| is done and releases it.
  // False when the server went away meanwhile.
  bool WaitForOperation(pa_operation* operation);

  // Wakes whoever waits in WaitForOperation; for libpulse callbacks.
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

class AutoPulseLock {
 public:
  explicit AutoPulseLock(pa_threaded_mainloop* mainloop) : mainloop_(mainloop) {
    pa_threaded_mainloop_lock(mainloop_);
  }
  ~AutoPulseLock() { pa_threaded_mainloop_unlock(mainloop_); }
  AutoPulseLock(const AutoPulseLock&) = delete;
  AutoPulseLock& operator=(const AutoPulseLock&) = delete;

 private:
  pa_threaded_mainloop* const mainloop_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_PULSE_UTIL_H_
