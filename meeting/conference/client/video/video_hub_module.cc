/*
 * Joins the video module to the hub: hub requests and business events arrive here, are converted
 * where the types differ, and go on to the one VideoModuleImpl that the base class holds. Changes
 * of the camera list travel the other way, from the engine's device module to the hub. An added
 * camera is opened and reported in a posted task, while a removed one is closed within the call
 * and only its report is posted. The factory at the end builds the chain, engine first.
 */
#include "meeting/conference/client/video/video_hub_module.h"

#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

// Bases are initialized in the order the class declares them, so video_engine is already set when
// the second base's argument calls video_engine.get(); swapping the two bases would read a pointer
// not yet constructed. `engine` must not be null, since the body dereferences it. module_ is a
// borrowed pointer, and its downcast holds because the module was made as a VideoModuleImpl just
// above.
VideoHubModule::VideoHubModule(SharedData* hub,
                               BusinessHandler* business,
                               std::unique_ptr<vv::VideoEngineInterface> engine)
    : VideoHubEngineHolder{std::move(engine)},
      DataHubModule(business,
                    std::make_unique<VideoModuleImpl>(hub, video_engine.get())),
      hub_(hub),
      module_(static_cast<VideoModuleImpl*>(GetDataModule())) {
  // An engine may have no device module; then no listener is registered and no camera changes
  // reach the hub through this class.
  if (video_engine->GetVideoDeviceModule())
    video_engine->GetVideoDeviceModule()->AddDeviceChangeListener(this);
  // Cameras listed before the module starts are opened now: no one takes
  // them into the room again later.
  module_->OpenListedDevices();
}

VideoHubModule::~VideoHubModule() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(video_sequence_checker_);
  // The engine is a base's member and outlives this body, so the device module can still be
  // reached here. Without the removal it would keep a pointer to a destroyed listener.
  if (video_engine->GetVideoDeviceModule())
    video_engine->GetVideoDeviceModule()->RemoveDeviceChangeListener(this);
}

void VideoHubModule::OnVideoDevicesChanged() {
  if (hub_)
    hub_->OnLocalVideoDevicesChanged();
}

LocalVideoDeviceSource* VideoHubModule::GetLocalVideoDeviceSource() {
  return this;
}

// The module itself becomes the observer, not this holder, so record changes reach it without
// passing through here. The removal below must therefore name the same pointer.
void VideoHubModule::AddRecordObserverTo(RecordModule* record) {
  if (auto* module = module_)
    record->AddObserver(module);
}

void VideoHubModule::RemoveRecordObserverFrom(RecordModule* record) {
  if (auto* module = module_)
    record->RemoveObserver(module);
}

Video* VideoHubModule::video_interface() {
  return module_;
}

bool VideoHubModule::AddExternalCamera(
    vv::ExternalVideoDeviceInterface* camera) {
  // The module answers with a status code where 0 means success; any other value becomes false.
  return module_->AddExternalVideoDevice(camera) == 0;
}

void VideoHubModule::RemoveExternalCamera(
    vv::ExternalVideoDeviceInterface* camera) {
  module_->RemoveExternalVideoDevice(camera);
}

void VideoHubModule::GetLocalVideoDevices(std::vector<LocalVideoDevice>* list) {
  module_->GetLocalVideoDevices(list);
}

void VideoHubModule::GetLocalVideoDevice(LocalVideoDevice* record,
                                         uint32_t device) {
  module_->GetLocalVideoDevice(record, device);
}

int32_t VideoHubModule::FindLocalVideoDevice(const std::string& id_string) {
  return module_->FindLocalVideoDevice(id_string);
}

// `main_device` is the main device from before the change and is handed on as previous_main. The
// cast keeps the bits, so -1 would arrive as 4294967295.
void VideoHubModule::ClientAddVideoDevice(int32_t main_device,
                                          uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(video_sequence_checker_);
  // The camera opens once the caller's change of the own record is done.
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](base::WeakPtr<VideoHubModule> self, uint32_t previous_main,
             uint32_t device) {
            // The task may run after this object is gone; the weak pointer then tests false and
            // the camera is neither opened nor reported.
            if (!self)
              return;
            // Opening comes before the report, so whoever hears of the new camera hears of it
            // after the attempt to open it.
            self->module_->OpenLocalDevice(device);
            self->module_->ReportOwnDeviceChange(device, true, previous_main);
          },
          weak_factory_.GetWeakPtr(), static_cast<uint32_t>(main_device),
          device));
}

void VideoHubModule::ClientRemoveVideoDevice(int32_t main_device,
                                             uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(video_sequence_checker_);
  // Closing does not wait for the posted task, so it happens even if this object is destroyed
  // before the report runs.
  module_->CloseLocalDevice(device);
  // Posted as the addition is, so the user interface hears of both in the
  // order they were asked for.
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<VideoHubModule> self,
                        uint32_t previous_main, uint32_t device) {
                       if (self)
                         self->module_->ReportOwnDeviceChange(device, false,
                                                              previous_main);
                     },
                     weak_factory_.GetWeakPtr(),
                     static_cast<uint32_t>(main_device), device));
}

void VideoHubModule::OnTimer(int32_t /*tick_count*/) {
  module_->OnTimer();
}

void VideoHubModule::OnAttendeeLeft(const std::string& account) {
  module_->OnAttendeeLeft(account);
}

// Unwraps the whole list before a single call to the module, so an empty list is passed on too, as
// an empty one. The unwrapped records live only until this method returns.
void VideoHubModule::OnVideoShowers(
    const std::vector<QConfVideoShower>& showers) {
  std::vector<ConfVideoShower> records;
  records.reserve(showers.size());
  for (const QConfVideoShower& shower : showers)
    records.push_back(shower.Get());
  module_->OnVideoShowerList(records);
}

void VideoHubModule::OnSpeakStateChanged(const std::string& account,
                                         int32_t state) {
  // The business module tells 1 for an attendee who now speaks, else 0.
  module_->OnSpeakStateChanged(account, state != 0);
}

void VideoHubModule::OnVideoDeviceShowNameChanged(const std::string& account,
                                                  uint32_t device_id,
                                                  const std::string& /*text*/) {
  // The business module has stored the text in the room's records.
  module_->OnVideoShowTextChanged(account, device_id);
}

void VideoHubModule::OnAttendeeValueChanged(const std::string& account,
                                            uint32_t device_id) {
  // The video of that device is no longer shown in the room.
  module_->OnVideoShowerRemoved(account, device_id);
}

void VideoHubModule::OnVideoShowerAdded(const QConfVideoShower& shower) {
  module_->OnVideoShowerAdded(shower.Get());
}

void VideoHubModule::OnVideoShareChanged(const std::string& account,
                                         bool shared) {
  module_->OnVideoPermissionChanged(account, shared);
}

void VideoHubModule::OnRemotePreviewPermissionChanged(
    const std::string& account,
    uint32_t device_id,
    bool /*value*/) {
  // The business module has stored the device's new bit in the room's
  // records, which the video module reads.
  module_->OnVideoDevicePermissionChanged(account, device_id);
}

// The returned callback owns the engine factory and can run repeatedly, asking for a new engine
// each time. `hub` must not be null once there is an engine, because its business handler is read.
HubModuleFactory VideoHubModuleFactory(VideoEngineFactory engines) {
  return base::BindRepeating(
      [](const VideoEngineFactory& engines,
         SharedData* hub) -> std::unique_ptr<HubModule> {
        // An unset factory is treated like one that returns null: both leave the slot without a
        // module.
        std::unique_ptr<vv::VideoEngineInterface> engine =
            engines ? engines.Run() : nullptr;
        if (!engine)
          return nullptr;
        return std::make_unique<VideoHubModule>(hub, hub->business_handler(),
                                                std::move(engine));
      },
      std::move(engines));
}

}  // namespace conf
