/*
 * Finds IP cameras and reads their descriptions through the onvif plug-in, without blocking the
 * caller. Each request is posted to the caller's worker, where a free function makes its own
 * plug-in instance, calls it and turns its fixed-size blocks into strings and vectors. The result
 * returns to the calling sequence, where a member function hands it to the callback. Worker code
 * touches no member, so the searcher needs no lock, and the last description is kept on the
 * calling sequence only.
 */
#include "core/vv/ipcamera/ip_camera_serarcher.h"

#include <string.h>

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/task_runner_util.h"
#include "core/jbase/component_registry.h"
#include "core/vv/onvif_plugin_api.h"

namespace vv {
namespace {

// A plug-in instance for the length of one task.
class ScopedInstance {
 public:
  ScopedInstance()
      : instance_(static_cast<OnvifPluginInstance*>(
            base::CreateComponentInstance(base::COMPONENT_ONVIF))) {}
  // A copy would destroy the same instance twice.
  ScopedInstance(const ScopedInstance&) = delete;
  ScopedInstance& operator=(const ScopedInstance&) = delete;
  ~ScopedInstance() {
    if (instance_)
      base::DestroyComponentInstance(base::COMPONENT_ONVIF, instance_);
  }
  OnvifPluginInstance* get() const { return instance_; }

 private:
  OnvifPluginInstance* const instance_;
};

// Runs on the worker. No instance gives nullopt and no camera an empty list; OnSearched reports
// both as -1.
std::optional<std::vector<IPCameraAddress>> Search(const std::string& target) {
  ScopedInstance instance;
  if (!instance.get())
    return std::nullopt;
  std::vector<OnvifSearchEntry> entries(kOnvifMaxSearchEntries);
  // Goes in as the room in entries and comes back as the number the plug-in reports.
  int32_t count = kOnvifMaxSearchEntries;
  instance.get()->operations->search_devices(instance.get(), target.c_str(),
                                             entries.data(), &count);
  std::vector<IPCameraAddress> addresses;
  // The reported count is not relied on: with room for 64, a count of 70 reads 64 entries and -3
  // reads none.
  const int32_t reported = std::clamp(count, 0, kOnvifMaxSearchEntries);
  for (int32_t i = 0; i < reported; ++i) {
    // The field size bounds the read, since the text may fill the field without an end mark.
    addresses.push_back(
        IPCameraAddress{ReadOnvifText(entries[i].host, sizeof(entries[i].host)),
                        entries[i].port});
  }
  return addresses;
}

// Runs on the worker, with copies of the address and login that were bound into the task.
std::optional<IPCameraInfo> Describe(const IPCameraAddress& address,
                                     const IPCameraAuth& auth) {
  ScopedInstance instance;
  if (!instance.get())
    return std::nullopt;
  // Zeroed.
  auto block = std::make_unique<OnvifDeviceInfoBlock>();
  block->port = address.port;
  CopyOnvifText(block->host, sizeof(block->host), address.host);
  CopyOnvifText(block->user, sizeof(block->user), auth.user);
  CopyOnvifText(block->password, sizeof(block->password), auth.password);
  const int32_t result =
      instance.get()->operations->get_device_info(instance.get(), block.get());
  // The copy of the password does not outlive the call.
  explicit_bzero(block->password, sizeof(block->password));
  // A description without profiles counts as a failure, so one that is returned has at least one.
  if (result != 0 || block->profile_count < 1)
    return std::nullopt;
  IPCameraInfo info;
  info.name = ReadOnvifText(block->name, sizeof(block->name));
  info.ptz_supported = block->ptz_supported != 0;
  // Address and login come from the request, not from what the plug-in left in the block.
  info.address = address;
  info.auth = auth;
  // The count is at least 1 here, so only the upper end needs a bound: 9 reported profiles are
  // read as 4.
  const int32_t count = std::min(block->profile_count, kOnvifMaxProfiles);
  for (int32_t i = 0; i < count; ++i) {
    const OnvifProfileBlock& profile = block->profiles[i];
    IPCameraProfile out;
    // IPCameraInterface::Open picks a profile by this number.
    out.index = i;
    out.main_width = profile.main_width;
    out.main_height = profile.main_height;
    out.sub_width = profile.sub_width;
    out.sub_height = profile.sub_height;
    out.main_frame_rate = profile.main_frame_rate;
    out.sub_frame_rate = profile.sub_frame_rate;
    out.main_stream_uri =
        ReadOnvifText(profile.main_stream_uri, sizeof(profile.main_stream_uri));
    out.sub_stream_uri =
        ReadOnvifText(profile.sub_stream_uri, sizeof(profile.sub_stream_uri));
    info.profiles.push_back(std::move(out));
  }
  return info;
}

}  // namespace

IPCameraSearcher::IPCameraSearcher() {
  base::RegisterComponent(base::COMPONENT_ONVIF, "onvif");
}

IPCameraSearcher::~IPCameraSearcher() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

// 0 means only that the task was posted; the outcome comes through the callback. After -1 the
// callback does not run.
int32_t IPCameraSearcher::SearchLAN(scoped_refptr<base::TaskRunner> worker,
                                    SearchCallback callback,
                                    const std::string& target) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!worker)
    return -1;
  // The reply is bound to a weak pointer: if the searcher is destroyed first, the reply is dropped
  // and the callback never runs.
  const bool posted = base::PostTaskAndReplyWithResult(
      worker.get(), FROM_HERE, base::BindOnce(&Search, target),
      base::BindOnce(&IPCameraSearcher::OnSearched, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
  return posted ? 0 : -1;
}

int32_t IPCameraSearcher::GetInfo(scoped_refptr<base::TaskRunner> worker,
                                  InfoCallback callback,
                                  const IPCameraAddress& address,
                                  const IPCameraAuth& auth) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!worker)
    return -1;
  const bool posted = base::PostTaskAndReplyWithResult(
      worker.get(), FROM_HERE, base::BindOnce(&Describe, address, auth),
      base::BindOnce(&IPCameraSearcher::OnInfo, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
  return posted ? 0 : -1;
}

// Null until a description succeeds and again after one fails. The next answer to GetInfo
// overwrites or clears what the pointer refers to, so don't keep it.
const IPCameraInfo* IPCameraSearcher::latest_info() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return latest_info_ ? &*latest_info_ : nullptr;
}

void IPCameraSearcher::OnSearched(
    SearchCallback callback,
    std::optional<std::vector<IPCameraAddress>> addresses) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!addresses || addresses->empty()) {
    std::move(callback).Run(-1, std::vector<IPCameraAddress>());
    return;
  }
  // No member is used after this call, so the callback may destroy the searcher.
  std::move(callback).Run(0, *addresses);
}

void IPCameraSearcher::OnInfo(InfoCallback callback,
                              std::optional<IPCameraInfo> info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Stored before the callback runs, so latest_info() already agrees with it there. A failure
  // clears the earlier description.
  latest_info_ = std::move(info);
  if (!latest_info_) {
    std::move(callback).Run(-1, IPCameraInfo());
    return;
  }
  // A copy: the callback may destroy the searcher.
  const IPCameraInfo described = *latest_info_;
  std::move(callback).Run(0, described);
}

std::unique_ptr<IPCameraSerachInterface> CreateIPCameraSearcher() {
  return std::make_unique<IPCameraSearcher>();
}

}  // namespace vv
