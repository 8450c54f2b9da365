// conf::IPSourceEntries: the open network sources (streams or cameras) of a
// module, in the order opened, with what each has handed to the video and
// voice slots. A device's picture goes to the video slot when it reports
// it, its sound to the voice slot unless the caller disabled it; both are
// taken back when the source fails, ends or is closed. Both the IP stream
// and the IP camera module keep their sources here, so the two follow one
// set of rules.
//
// Ids are the devices' 16-bit ids; lookups take the first source, in the
// order opened, whose device has the id.
//
// UI thread only, like the modules.
#ifndef MEETING_CONFERENCE_CLIENT_IPSTREAM_IP_SOURCE_ENTRIES_H_
#define MEETING_CONFERENCE_CLIENT_IPSTREAM_IP_SOURCE_ENTRIES_H_

#include <cstdint>
#include <list>
#include <memory>
#include <utility>

#include "meeting/conference/client/mediaplay/media_play_module.h"

namespace conf {

template <typename Device>
class IPSourceEntries {
 public:
  struct Entry {
    bool audio_started = false;
    bool video_started = false;
    bool audio_disabled = false;
    std::unique_ptr<Device> device;
  };

  // `targets` (not owned) outlives the entries.
  explicit IPSourceEntries(MediaPlayTargets* targets) : targets_(targets) {}
  IPSourceEntries(const IPSourceEntries&) = delete;
  IPSourceEntries& operator=(const IPSourceEntries&) = delete;
  ~IPSourceEntries() { CloseAll(); }

  // Keeps an opened device; answers its id.
  uint16_t Add(std::unique_ptr<Device> device, bool audio_disabled) {
    const uint16_t id = device->GetId();
    Entry entry;
    entry.audio_disabled = audio_disabled;
    entry.device = std::move(device);
    entries_.push_back(std::move(entry));
    return id;
  }

  Entry* Find(uint16_t id) {
    for (Entry& entry : entries_) {
      if (entry.device->GetId() == id)
        return &entry;
    }
    return nullptr;
  }

  Device* device(uint16_t id) {
    Entry* entry = Find(id);
    return entry ? entry->device.get() : nullptr;
  }

  size_t size() const { return entries_.size(); }

  // Takes the entry's picture and sound back from the slots; the entry
  // stays listed.
  void Detach(Entry* entry) {
    if (entry->video_started) {
      entry->video_started = false;
      targets_->RemoveExternalVideoDevice(entry->device.get());
    }
    if (entry->audio_started) {
      entry->audio_started = false;
      if (!entry->audio_disabled)
        targets_->StopLocalVoice(entry->device.get());
    }
  }

  // Detaches and destroys the first entry with `id`; nothing when none.
  void Close(uint16_t id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->device->GetId() != id)
        continue;
      Detach(&*it);
      entries_.erase(it);
      return;
    }
  }

  void CloseAll() {
    for (Entry& entry : entries_)
      Detach(&entry);
    entries_.clear();
  }

  void SetAudioDisabled(uint16_t id, bool disabled) {
    Entry* entry = Find(id);
    if (!entry || entry->audio_disabled == disabled)
      return;
    entry->audio_disabled = disabled;
    if (!entry->audio_started)
      return;
    if (disabled)
      targets_->StopLocalVoice(entry->device.get());
    else
      targets_->StartLocalVoice(entry->device.get());
  }

  void SetAudioRecordingDevice(uint16_t id, bool recording) {
    Entry* entry = Find(id);
    if (!entry || entry->device->IsRecordingDevice() == recording)
      return;
    const bool live = entry->audio_started && !entry->audio_disabled;
    // The voice slot reads the flag when the sound is added: live sound is
    // taken back and handed over again in the new way.
    if (live)
      targets_->StopLocalVoice(entry->device.get());
    entry->device->set_recording_device(recording);
    if (live)
      targets_->StartLocalVoice(entry->device.get());
  }

  // False for a source that is not listed.
  bool IsAudioDisabled(uint16_t id) {
    Entry* entry = Find(id);
    return entry && entry->audio_disabled;
  }

  bool IsAudioRecordingDevice(uint16_t id) {
    Entry* entry = Find(id);
    return entry && entry->device->IsRecordingDevice();
  }

  // 0, or -1 for a source that is not listed.
  int32_t SetVolume(uint16_t id, double volume) {
    Entry* entry = Find(id);
    if (!entry)
      return -1;
    entry->device->SetVolume(volume);
    return 0;
  }

  // The device events. Each answers whether the source is listed (the
  // module tells its observers only then); a failed open, an error and an
  // end take the media back.
  bool OnOpened(uint16_t id, int32_t result) {
    Entry* entry = Find(id);
    if (entry && result != 0)
      Detach(entry);
    return entry != nullptr;
  }

  bool OnStopped(uint16_t id) {
    Entry* entry = Find(id);
    if (entry)
      Detach(entry);
    return entry != nullptr;
  }

  void OnVideoAvailable(uint16_t id) {
    Entry* entry = Find(id);
    if (!entry)
      return;
    entry->video_started = true;
    targets_->AddExternalVideoDevice(entry->device.get());
  }

  void OnAudioAvailable(uint16_t id) {
    Entry* entry = Find(id);
    if (!entry)
      return;
    entry->audio_started = true;
    if (!entry->audio_disabled)
      targets_->StartLocalVoice(entry->device.get());
  }

 private:
  MediaPlayTargets* const targets_;
  std::list<Entry> entries_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_IPSTREAM_IP_SOURCE_ENTRIES_H_
