// SharedData: the speaking notices, passed on to the external-device
// module, whose audio renders follow the room's speakers.
#include "base/bind.h"
#include "meeting/conference/common/engine/hub_module.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

void SharedData::OnLocalSpeakStateChanged() {
  // The business handler and the voice module may call with their locks
  // held: the module hears of it from a task.
  task_runner_->PostTask(FROM_HERE,
                         base::BindOnce(&SharedData::TellExternalDeviceSpeaking,
                                        weak_self_, true, std::string()));
}

void SharedData::OnRemoteSpeakStateChanged(const std::string& account) {
  task_runner_->PostTask(FROM_HERE,
                         base::BindOnce(&SharedData::TellExternalDeviceSpeaking,
                                        weak_self_, false, account));
}

void SharedData::TellExternalDeviceSpeaking(bool local,
                                            const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!initialized_)
    return;
  HubModule* devices = module(HubModuleKind::kExternalDevice);
  if (!devices)
    return;
  if (local)
    devices->OnLocalSpeakStateChanged();
  else
    devices->OnRemoteSpeakStateChanged(account);
}

}  // namespace conf
