// Relayed data from another participant, as push 820 hands it to the
// business wrapper: whatever the bytes, nothing crashes, nothing grows
// without bound, and the wrapper sends no answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/capturing_business.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/recording_wrapper_observer.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/test_wrapper_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static conf::TestWrapperHost* host = [] {
    auto* made = new conf::TestWrapperHost();
    made->self_account = "chair";
    return made;
  }();
  conf::CapturingBusiness business;
  conf::ConfBusinessWrapper wrapper(&business, host);
  conf::RecordingWrapperObserver observer(host);
  wrapper.AddObserver(&observer);
  if (!business.callbacks.on_relay_to_one)
    abort();
  business.callbacks.on_relay_to_one("bob", "chair", data, size);
  // Answers reach at most one observer call per envelope; requests none.
  if (business.relay_sends != 0 || observer.lines.size() > 1)
    abort();
  wrapper.RemoveObserver(&observer);
  return 0;
}
