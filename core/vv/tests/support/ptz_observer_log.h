// A PTZ observer for tests: it notes "opened <n>", "error <n>" and
// "response" with the controller that sent them, on the test's thread, and
// runs the test's loop until enough have come.
#ifndef CORE_VV_TESTS_SUPPORT_PTZ_OBSERVER_LOG_H_
#define CORE_VV_TESTS_SUPPORT_PTZ_OBSERVER_LOG_H_

#include <string>
#include <vector>

#include "base/callback.h"
#include "core/vv/ptz/ptz_interface.h"

namespace vv {

class PTZObserverLog : public PTZInterface::Observer {
 public:
  void OnPTZOpened(PTZInterface* ptz, int32_t result) override;
  void OnPTZError(PTZInterface* ptz, int32_t error) override;
  void OnPTZResponse(PTZInterface* ptz) override;

  // Runs the test's loop until `count` events came (or 10 s passed without
  // one).
  const std::vector<std::string>& WaitFor(size_t count);

  std::vector<std::string> events;
  std::vector<PTZInterface*> sources;

 private:
  void Add(PTZInterface* ptz, std::string event);

  base::RepeatingClosure quit_;
};

}  // namespace vv

#endif  // CORE_VV_TESTS_SUPPORT_PTZ_OBSERVER_LOG_H_
