// The user's settings of one own camera: each is kept as a preset for the
// camera's next appearance, and a camera the own record lists takes it at
// once and the server hears of it.
#include <string>

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/local_video_device_source.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

// The three callbacks run before this returns, in the order preset, record, server. The callers'
// lambdas capture locals and parameters by reference, so they must not be stored or posted to a
// task.
int32_t SharedData::ChangeOwnVideoDevice(
    uint32_t device,
    const std::function<void(const std::string&)>& keep_preset,
    const std::function<void(QConfAttendee*)>& change,
    const std::function<int32_t(BusinessHandler*)>& send) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  LocalVideoDevice camera;
  // Presets are keyed by the camera's id string, which only this lookup supplies; for an unknown
  // device nothing at all is changed.
  if (!LookupLocalVideoDevice(device, &camera))
    return common::FAILED;
  // Kept before the own record is checked, so a camera that is not listed yet still has its
  // setting waiting. FAILED from the check below therefore does not mean that nothing was stored.
  if (keep_preset)
    keep_preset(camera.id_string);
  QConfAttendee own = GetOwnAttendee();
  if (!own.HasVideoDevice(device))
    return common::FAILED;
  change(&own);
  // The record is written back before the server is told, so the local change stands even when
  // sending fails or there is no handler.
  SetOwnAttendee(own);
  BusinessHandler* handler = business_handler();
  // Without a business module there is no room to tell.
  return handler ? send(handler) : common::ENTRY_CONFERENCE_STATE;
}

int32_t SharedData::SetRemotePreviewProhibited(uint32_t device, bool prohibit) {
  return ChangeOwnVideoDevice(
      device,
      [&](const std::string& id) {
        // The preset set lists the allowed cameras, the reverse of the argument: prohibiting
        // erases the id, and a camera missing from the set counts as not allowed.
        if (prohibit)
          video_presets_.remote_preview_allowed.erase(id);
        else
          video_presets_.remote_preview_allowed.insert(id);
      },
      [&](QConfAttendee* own) {
        own->SetVideoDevicePreviewProhibited(device, prohibit);
      },
      [&](BusinessHandler* h) {
        return h->SetRemotePreviewPermission(device, prohibit);
      });
}

int32_t SharedData::SetVideoDeviceShowText(uint32_t device,
                                           const std::string& text) {
  // Shared by the callbacks below: the preset step may replace it before the record and the server
  // read it. With an empty text the preset is erased and both get the default text; with "Door"
  // all three get "Door".
  std::string shown = text;
  return ChangeOwnVideoDevice(
      device,
      [&](const std::string& id) {
        if (text.empty()) {
          video_presets_.show_texts.erase(id);
          shown = DefaultVideoDeviceShowText(device);
        } else {
          video_presets_.show_texts[id] = text;
        }
      },
      [&](QConfAttendee* own) { own->SetVideoDeviceShowText(device, shown); },
      [&](BusinessHandler* h) {
        return h->ChangeVideoShowName(device, shown);
      });
}

int32_t SharedData::SetVideoDeviceName(uint32_t device,
                                       const std::string& name) {
  // The name goes out only in a room; the change counts either way.
  return ChangeOwnVideoDevice(
      device, [&](const std::string& id) { video_presets_.names[id] = name; },
      [&](QConfAttendee* own) { own->SetVideoDeviceName(device, name); },
      [&](BusinessHandler* h) {
        h->ChangeVideoDeviceName(device, name);
        // OK says that the name was handed to the handler, not that the server took it.
        return common::OK;
      });
}

int32_t SharedData::SetVideoDeviceLevel(uint32_t device, int32_t level) {
  return ChangeOwnVideoDevice(
      device, [&](const std::string& id) { video_presets_.levels[id] = level; },
      [&](QConfAttendee* own) {
        own->SetVideoDeviceLevel(device, static_cast<uint32_t>(level));
      },
      [&](BusinessHandler* h) {
        h->SetVideoDeviceLevel(device, level);
        return common::OK;
      });
}

int32_t SharedData::SetVideoDeviceOrientation(uint32_t device,
                                              int32_t rotation,
                                              bool switch_a,
                                              bool switch_b) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Tested before the helper runs, so with orientation switched off not even a preset is kept.
  if (start_options_.video_orientation_enabled == 0)
    return common::FAILED;
  return ChangeOwnVideoDevice(
      device,
      [&](const std::string& id) {
        video_presets_.orientations[id] = {rotation,
                                           static_cast<uint8_t>(switch_a),
                                           static_cast<uint8_t>(switch_b)};
      },
      [&](QConfAttendee* own) {
        own->SetVideoDeviceRotation(device, rotation);
        own->SetVideoDeviceMirrorFirst(device, switch_a);
        own->SetVideoDeviceMirrorSecond(device, switch_b);
      },
      [&](BusinessHandler* h) {
        return h->SetVideoDeviceOrientation(device, rotation, switch_a,
                                            switch_b);
      });
}

int32_t SharedData::SwitchMainVideo(uint32_t device) {
  // The main device keeps no preset; a camera chosen as main stands in for
  // nothing.
  return ChangeOwnVideoDevice(
      device, nullptr,
      [&](QConfAttendee* own) {
        own->Mutable()->set_main_video_device(device);
        main_video_stands_in_ = false;
      },
      [&](BusinessHandler* h) { return h->SwitchMainVideo(device); });
}

}  // namespace conf
