// The private PulseAudio server the test harness starts
// (scripts/pulse-test-server.sh): whether it is there, and loading and
// unloading modules on it to plug devices in and out.

#ifndef MEDIA_AUDIO_TESTS_SUPPORT_PULSE_TEST_SERVER_H_
#define MEDIA_AUDIO_TESTS_SUPPORT_PULSE_TEST_SERVER_H_

#include <cstdint>
#include <memory>
#include <string>

namespace media {
namespace test {

// The sinks and the source the server script sets up.
inline constexpr char kTestSpeakerSink[] = "brv_null";
inline constexpr char kTestMicrophoneSink[] = "brv_mic";
inline constexpr char kTestMicrophoneSource[] = "brv_mic_in";

// True when PULSE_SERVER names a server; tests GTEST_SKIP otherwise with
// kNoPulseServerMessage.
bool HavePulseTestServer();
inline constexpr char kNoPulseServerMessage[] =
    "PULSE_SERVER is not set: start scripts/pulse-test-server.sh (as "
    "scripts/test.sh does) to run the sound tests";

// Makes |name| the server's default source (sink), as a person would in
// the system's sound settings; false on failure.
bool SetDefaultPulseSource(const std::string& name);
bool SetDefaultPulseSink(const std::string& name);

// Loads and unloads modules; one per test.
class PulseModuleLoader {
 public:
  PulseModuleLoader();
  ~PulseModuleLoader();  // unloads what it loaded and is still there

  // The module's index, or -1.
  int64_t Load(const std::string& name, const std::string& arguments);
  bool Unload(int64_t index);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace test
}  // namespace media

#endif  // MEDIA_AUDIO_TESTS_SUPPORT_PULSE_TEST_SERVER_H_
