// The own attendee's video devices: the hub keeps them in step with the
// video module's cameras and the user's presets, and tells the server when
// the user takes a camera into or out of the conference.
#include <algorithm>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/local_video_device_source.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

namespace {

constexpr int32_t kNoMainVideoDevice = -1;

// A new camera's state from the presets; `own` lists it already.
void ApplyVideoPresets(const VideoDevicePresets& presets,
                       const LocalVideoDevice& camera,
                       const std::string& default_show_text,
                       QConfAttendee* own) {
  const std::string& key = camera.id_string;
  const uint32_t id = camera.id;
  own->SetVideoDevicePreviewProhibited(
      id, presets.remote_preview_allowed.count(key) == 0);
  auto show_text = presets.show_texts.find(key);
  own->SetVideoDeviceShowText(id, show_text != presets.show_texts.end()
                                      ? show_text->second
                                      : default_show_text);
  auto name = presets.names.find(key);
  own->SetVideoDeviceName(
      id, name != presets.names.end() ? name->second : camera.name);
  auto level = presets.levels.find(key);
  if (level != presets.levels.end())
    own->SetVideoDeviceLevel(id, static_cast<uint32_t>(level->second));
  auto orientation = presets.orientations.find(key);
  if (orientation != presets.orientations.end()) {
    own->SetVideoDeviceRotation(id, orientation->second.rotation);
    own->SetVideoDeviceMirror(id, {orientation->second.switch_a != 0,
                                   orientation->second.switch_b != 0});
  } else {
    own->SetVideoDeviceMirror(id, {false, false});
  }
  own->SetVideoDevicePreviewing(id, false);
}

}  // namespace

LocalVideoDeviceSource* SharedData::video_device_source() const {
  HubModule* video = module(HubModuleKind::kVideo);
  return video ? video->GetLocalVideoDeviceSource() : nullptr;
}

bool SharedData::LookupLocalVideoDevice(uint32_t device,
                                        LocalVideoDevice* record) const {
  LocalVideoDeviceSource* source = video_device_source();
  if (!source)
    return false;
  source->GetLocalVideoDevice(record, device);
  return !record->name.empty() && !record->id_string.empty();
}

bool SharedData::IsOwnVideoDevice(uint32_t device) const {
  return GetOwnAttendee().HasVideoDevice(device);
}

void SharedData::BumpOwnSequence() {
  QConfAttendee own = GetOwnAttendee();
  ConfAttendeeBase* base = own.Mutable()->mutable_base();
  base->set_sequence(base->sequence() + 1);
  SetOwnAttendee(own);
}

std::string SharedData::DefaultVideoDeviceShowText(uint32_t device) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switch (QConfAttendee::DeviceKindOf(device)) {
    case 2:
    case 3:
    case 4: {
      LocalVideoDevice record;
      if (LocalVideoDeviceSource* source = video_device_source())
        source->GetLocalVideoDevice(&record, device);
      if (!record.name.empty())
        return record.name;
      break;
    }
    case 1:
    case 6:
      return std::string();
  }
  return GetOwnAttendee().Get().name();
}

void SharedData::RefreshOwnVideoDevices() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  QConfAttendee own = GetOwnAttendee();
  ConfAttendee* record = own.Mutable();
  google::protobuf::RepeatedPtrField<VideoDeviceState> before;
  before.Swap(record->mutable_video_devices());

  std::vector<LocalVideoDevice> cameras;
  LocalVideoDeviceSource* source = video_device_source();
  if (source)
    source->GetLocalVideoDevices(&cameras);
  for (const LocalVideoDevice& camera : cameras) {
    if (video_presets_.removed_devices.count(camera.id_string))
      continue;
    VideoDeviceState* state = record->add_video_devices();
    state->set_device_id(camera.id);
    const VideoDeviceState* kept = nullptr;
    for (const VideoDeviceState& old : before) {
      if (old.device_id() == camera.id) {
        kept = &old;
        break;
      }
    }
    if (kept) {
      *state = *kept;
      continue;
    }
    ApplyVideoPresets(video_presets_, camera,
                      DefaultVideoDeviceShowText(camera.id), &own);
  }

  uint32_t main_device = record->main_video_device();
  const bool main_listed = own.HasVideoDevice(main_device);
  if ((!main_listed || main_video_stands_in_) && source &&
      !video_presets_.preferred_main_device.empty()) {
    const int32_t found =
        source->FindLocalVideoDevice(video_presets_.preferred_main_device);
    // A stand-in only gives way to the preferred camera once it is listed.
    if (found != kNoMainVideoDevice &&
        (!main_listed || own.HasVideoDevice(static_cast<uint32_t>(found)))) {
      main_device = static_cast<uint32_t>(found);
      main_video_stands_in_ = false;
    }
  }
  if (!own.HasVideoDevice(main_device)) {
    main_device = static_cast<uint32_t>(kNoMainVideoDevice);
    for (const VideoDeviceState& state : record->video_devices()) {
      const int32_t kind = QConfAttendee::DeviceKindOf(state.device_id());
      if (kind != 4 && kind != 6) {
        main_device = state.device_id();
        break;
      }
    }
    main_video_stands_in_ =
        !video_presets_.preferred_main_device.empty() &&
        main_device != static_cast<uint32_t>(kNoMainVideoDevice);
  }
  record->set_main_video_device(main_device);
  SetOwnAttendee(own);
}

void SharedData::RefreshOwnVideoDeviceNames() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  QConfAttendee own = GetOwnAttendee();
  ConfAttendee* record = own.Mutable();
  for (VideoDeviceState& state : *record->mutable_video_devices()) {
    LocalVideoDevice camera;
    if (!LookupLocalVideoDevice(state.device_id(), &camera))
      continue;
    auto preset = video_presets_.show_texts.find(camera.id_string);
    state.set_showtext(preset != video_presets_.show_texts.end()
                           ? preset->second
                           : DefaultVideoDeviceShowText(state.device_id()));
  }
  SetOwnAttendee(own);
}

void SharedData::OnOwnAttendeeInitialized() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (initialized_)
    RefreshOwnVideoDeviceNames();
}

void SharedData::ChangeOwnVideoDevices(
    const std::function<void(LocalVideoDeviceSource*, int32_t)>& change) {
  const int32_t main_device =
      static_cast<int32_t>(GetOwnAttendee().Get().main_video_device());
  RefreshOwnVideoDevices();
  BumpOwnSequence();
  if (BusinessHandler* handler = business_handler()) {
    // Outside a room the list goes with the next entry.
    handler->SendVideoDeviceList();
  }
  if (change) {
    if (LocalVideoDeviceSource* source = video_device_source())
      change(source, main_device);
  }
}

int32_t SharedData::EnableVideoDevice(uint32_t device) {
  return ChangeVideoDeviceUse(device, true);
}

int32_t SharedData::DisableVideoDevice(uint32_t device) {
  return ChangeVideoDeviceUse(device, false);
}

int32_t SharedData::ChangeVideoDeviceUse(uint32_t device, bool use) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  LocalVideoDevice camera;
  if (!LookupLocalVideoDevice(device, &camera))
    return common::FAILED;
  // The choice is kept for the next refresh even when nothing changes now.
  if (use)
    video_presets_.removed_devices.erase(camera.id_string);
  else
    video_presets_.removed_devices.insert(camera.id_string);
  if (IsOwnVideoDevice(device) == use)
    return common::FAILED;
  ChangeOwnVideoDevices(
      [device, use](LocalVideoDeviceSource* source, int32_t main) {
        if (use)
          source->ClientAddVideoDevice(main, device);
        else
          source->ClientRemoveVideoDevice(main, device);
      });
  return common::OK;
}

void SharedData::OnLocalVideoDevicesChanged() {
  if (PostToHubThread(base::BindOnce(&SharedData::OnLocalVideoDevicesChanged,
                                     weak_self_))) {
    return;
  }
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!initialized_)
    return;
  std::vector<uint32_t> before;
  for (const VideoDeviceState& state : GetOwnAttendee().Get().video_devices())
    before.push_back(state.device_id());
  // The video module hears of every difference, in list order: it opens
  // each camera that came, forgets each one that went, and tells the user
  // interface. Cameras that come together (a played record's, whose
  // notifications reach this thread after all of them were added) are
  // each opened, not only the first.
  ChangeOwnVideoDevices([this, before](LocalVideoDeviceSource* source,
                                       int32_t main) {
    std::vector<uint32_t> after;
    for (const VideoDeviceState& state : GetOwnAttendee().Get().video_devices())
      after.push_back(state.device_id());
    auto missing_from = [](const std::vector<uint32_t>& list,
                           const std::vector<uint32_t>& other) {
      std::vector<uint32_t> missing;
      for (uint32_t id : list) {
        if (std::find(other.begin(), other.end(), id) == other.end())
          missing.push_back(id);
      }
      return missing;
    };
    for (uint32_t added : missing_from(after, before))
      source->ClientAddVideoDevice(main, added);
    for (uint32_t removed : missing_from(before, after))
      source->ClientRemoveVideoDevice(main, removed);
  });
}

}  // namespace conf
