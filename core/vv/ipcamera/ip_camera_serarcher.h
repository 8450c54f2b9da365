// The IP camera search: finds cameras on the local network and reads one
// camera's description (name, PTZ support, stream profiles) through the
// "onvif" plug-in, component 0 of the plug-in registry. It does no network
// work itself; each operation makes a plug-in instance of its own on the
// worker runner the caller gives, runs the plug-in call there and releases
// the instance, and the reply runs the callback on the calling sequence.
//
// (The interface's name, and this file's, are spelled as the rest of the
// system knows them.)
//
// Threads: made, used and destroyed on one sequence with a task runner of
// its own. A callback runs at most once, and never once the searcher is
// gone: a search still running in the plug-in then finishes unseen.
#ifndef CORE_VV_IPCAMERA_IP_CAMERA_SERARCHER_H_
#define CORE_VV_IPCAMERA_IP_CAMERA_SERARCHER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/task_runner.h"
#include "base/weak_ptr.h"
#include "core/vv/ipcamera/ip_camera_info.h"

namespace vv {

class IPCameraSerachInterface {
 public:
  // (result, addresses in the plug-in's order, at most 64, repeats kept):
  // 0 when any camera answered, else -1 with no address.
  using SearchCallback =
      base::OnceCallback<void(int32_t, const std::vector<IPCameraAddress>&)>;
  // (result, description): 0 with the camera's description and at least one
  // profile (at most four), else -1 with an empty one.
  using InfoCallback = base::OnceCallback<void(int32_t, const IPCameraInfo&)>;

  virtual ~IPCameraSerachInterface() = default;

  // Probes `target` ("239.255.255.250:3702" finds the cameras of the local
  // network, "host:port" asks one camera). 0 when posted to `worker`, -1
  // when the runner refused (the callback then never runs).
  virtual int32_t SearchLAN(scoped_refptr<base::TaskRunner> worker,
                            SearchCallback callback,
                            const std::string& target) = 0;
  // Reads the description of the camera at `address` with `auth`. The
  // host reaches the plug-in cut to 255 bytes, user and password to 63.
  virtual int32_t GetInfo(scoped_refptr<base::TaskRunner> worker,
                          InfoCallback callback,
                          const IPCameraAddress& address,
                          const IPCameraAuth& auth) = 0;
};

class IPCameraSearcher : public IPCameraSerachInterface {
 public:
  // Registers the plug-in (harmless when the media engine has already).
  IPCameraSearcher();
  IPCameraSearcher(const IPCameraSearcher&) = delete;
  IPCameraSearcher& operator=(const IPCameraSearcher&) = delete;
  ~IPCameraSearcher() override;

  int32_t SearchLAN(scoped_refptr<base::TaskRunner> worker,
                    SearchCallback callback,
                    const std::string& target) override;
  int32_t GetInfo(scoped_refptr<base::TaskRunner> worker,
                  InfoCallback callback,
                  const IPCameraAddress& address,
                  const IPCameraAuth& auth) override;

  // The description of the latest GetInfo that has replied; null when there
  // was none or it failed.
  const IPCameraInfo* latest_info() const;

 private:
  void OnSearched(SearchCallback callback,
                  std::optional<std::vector<IPCameraAddress>> addresses);
  void OnInfo(InfoCallback callback, std::optional<IPCameraInfo> info);

  std::optional<IPCameraInfo> latest_info_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<IPCameraSearcher> weak_factory_{this};
};

std::unique_ptr<IPCameraSerachInterface> CreateIPCameraSearcher();

}  // namespace vv

#endif  // CORE_VV_IPCAMERA_IP_CAMERA_SERARCHER_H_
