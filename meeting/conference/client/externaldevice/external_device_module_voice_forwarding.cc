// The conference's encoded voice forwarded to the hosts' audio renders: the
// entries and the forwarding modes, and each packet hopped from the voice
// module's threads to the service thread and sent at once.
#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "meeting/conference/client/externaldevice/conference_media.h"
#include "meeting/conference/client/externaldevice/external_device_module.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"

namespace conf {

namespace {

// Voice modes: bit 0 follows the speakers, bit 1 the own voice.
constexpr uint32_t kFollowRemoteVoices = 1;
// The bit is tested on its own: mode 3 is binary 11, so 3 & 2 gives 2 and the own voice is
// followed, while in mode 1 the same test gives 0 and the own voice is left out.
constexpr uint32_t kFollowLocalVoice = 2;
constexpr uint32_t kRemoteVoicesMode = 1;
constexpr uint32_t kVoiceDataMode = 3;

}  // namespace

// Announces one entry to the host over the peer's audio connection. While that connection is not
// up, nothing is sent or reported back, yet the callers still store the entry, so an entry in the
// list does not prove that the host was told of it.
void ExternalDeviceModule::SendAddVoice(const NetRenderPeer& peer,
                                        const ExternalDeviceEntry& device,
                                        const NetRenderVoiceEntry& entry) {
  if (peer.audio_state != kConnectionConnected)
    return;
  LOG(INFO) << "YxConfExternalMediaDeviceManager::"
               "SendAddVoiceToNetRenderRequest.";
  netrender::AddVoiceFields fields;
  fields.own_account = own_account_;
  fields.device_name = device.info.name;
  fields.entry_account = entry.account;
  fields.is_local = entry.is_local;
  fields.format = device.info.format;
  SendCommand(
      peer.audio_key, netrender::kAddVoice, netrender::kCommandCapacity,
      [&fields](base::ByteStream& s) { netrender::WriteAddVoice(s, fields); });
}

// Binds the entry's packet callback and hands the address of entry->encoded to the media object.
// That address has to stay valid until WithdrawVoiceEntry; it does when voice_entries grows,
// because the vector moves the unique_ptrs and not the entries. The callback carries the device
// id, not a device pointer, so ForwardVoicePacket looks the device up afresh for each packet.
void ExternalDeviceModule::RegisterVoiceEntry(const ExternalDeviceEntry& device,
                                              NetRenderVoiceEntry* entry,
                                              const std::string& account) {
  const uint16_t id = device.device_id;
  // Unretained holds no reference, so the module has to outlive each registration made with these
  // callbacks.
  auto self = base::Unretained(this);
  if (entry->is_local) {
    entry->encoded.local = base::BindRepeating(
        [](ExternalDeviceModule* module, uint16_t id,
           const VoiceEncodedPacket& packet) {
          module->OnVoicePacketWithNet(id, true, std::string(),
                                       packet.sub_stream_id, packet.packet_time,
                                       packet.data);
        },
        self, id);
  } else {
    entry->encoded.remote = base::BindRepeating(
        [](ExternalDeviceModule* module, uint16_t id,
           const std::string& account, const VoiceEncodedPacket& packet) {
          module->OnVoicePacketWithNet(id, false, account, packet.sub_stream_id,
                                       packet.packet_time, packet.data);
        },
        self, id);
  }
  if (!media_)
    return;
  // Set only when an observer is really added, since WithdrawVoiceEntry relies on it. The callback
  // is bound before this point because packets may arrive as soon as the observer is known to the
  // media object.
  entry->registered = true;
  if (entry->is_local)
    media_->AddLocalVoiceObserver(&entry->encoded);
  else
    media_->AddRemoteVoiceObserver(account, &entry->encoded);
}

// Has to run before the entry is erased, or the media object would be left with a pointer into a
// freed entry. Clearing the flag makes a second call do nothing.
void ExternalDeviceModule::WithdrawVoiceEntry(NetRenderVoiceEntry* entry) {
  if (!entry->registered || !media_)
    return;
  entry->registered = false;
  if (entry->is_local)
    media_->RemoveLocalVoiceObserver(&entry->encoded);
  else
    media_->RemoveRemoteVoiceObserver(entry->account, &entry->encoded);
}

// Returns -1 if the device already has a local entry. ForwardVoicePacket depends on there being at
// most one, as it picks the local entry by its flag alone. The entry is stored last, so packets
// cannot find it before SendAddVoice has run.
int32_t ExternalDeviceModule::AddLocalVoiceEntry(NetRenderPeer* peer,
                                                 ExternalDeviceEntry* device) {
  for (const auto& entry : device->voice_entries) {
    if (entry->is_local)
      return -1;
  }
  auto entry = std::make_unique<NetRenderVoiceEntry>();
  MediaAttendee own = media_ ? media_->GetOwnAttendee() : MediaAttendee();
  // The account from the media object wins; own_account_ fills in when there is no media object or
  // it reports an empty account.
  entry->account = own.account.empty() ? own_account_ : own.account;
  entry->is_local = true;
  RegisterVoiceEntry(*device, entry.get(), std::string());
  SendAddVoice(*peer, *device, *entry);
  device->voice_entries.push_back(std::move(entry));
  return 0;
}

// Returns -1 without a media object, for an account it does not know, or when the device already
// has a remote entry for that attendee. A local entry with the same account does not count as a
// duplicate.
int32_t ExternalDeviceModule::AddRemoteVoiceEntry(NetRenderPeer* peer,
                                                  ExternalDeviceEntry* device,
                                                  const std::string& account) {
  std::optional<MediaAttendee> attendee =
      media_ ? media_->FindAttendee(account) : std::nullopt;
  if (!attendee)
    return -1;
  for (const auto& entry : device->voice_entries) {
    if (!entry->is_local && entry->account == attendee->account)
      return -1;
  }
  auto entry = std::make_unique<NetRenderVoiceEntry>();
  entry->account = attendee->account;
  RegisterVoiceEntry(*device, entry.get(), account);
  SendAddVoice(*peer, *device, *entry);
  device->voice_entries.push_back(std::move(entry));
  return 0;
}

// Stops the packets first, then tells the host, then erases. The erase has to come last because
// the remove command still reads the account from the entry.
int32_t ExternalDeviceModule::RemoveLocalVoiceEntry(
    NetRenderPeer* peer,
    ExternalDeviceEntry* device) {
  auto& entries = device->voice_entries;
  auto it = std::find_if(entries.begin(), entries.end(),
                         [](const auto& e) { return e->is_local; });
  if (it == entries.end())
    return -1;
  WithdrawVoiceEntry(it->get());
  if (peer->audio_state == kConnectionConnected) {
    SendCommand(peer->audio_key, netrender::kRemoveVoice,
                netrender::kCommandCapacity, [&](base::ByteStream& s) {
                  netrender::WriteRemoveVoice(
                      s, own_account_, device->info.name, (*it)->account);
                });
  }
  entries.erase(it);
  return 0;
}

// The account may be a reference into the very entry being removed, as when RemoveAllVoiceEntries
// passes entry->account, so nothing may read it after the erase.
int32_t ExternalDeviceModule::RemoveRemoteVoiceEntry(
    NetRenderPeer* peer,
    ExternalDeviceEntry* device,
    const std::string& account) {
  auto& entries = device->voice_entries;
  auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
    return !e->is_local && e->account == account;
  });
  if (it == entries.end())
    return -1;
  WithdrawVoiceEntry(it->get());
  if (peer->audio_state == kConnectionConnected) {
    SendCommand(peer->audio_key, netrender::kRemoveVoice,
                netrender::kCommandCapacity, [&](base::ByteStream& s) {
                  netrender::WriteRemoveVoice(s, own_account_,
                                              device->info.name, account);
                });
  }
  entries.erase(it);
  return 0;
}

// Takes the front entry anew on each pass because a removal erases from the vector and would
// invalidate an iterator. The loop ends because the front entry matches its own flag and account,
// so each pass shortens the list by one.
void ExternalDeviceModule::RemoveAllVoiceEntries(NetRenderPeer* peer,
                                                 ExternalDeviceEntry* device) {
  while (!device->voice_entries.empty()) {
    NetRenderVoiceEntry* entry = device->voice_entries.front().get();
    if (entry->is_local)
      RemoveLocalVoiceEntry(peer, device);
    else
      RemoveRemoteVoiceEntry(peer, device, entry->account);
  }
}

// Adds the voices that are already speaking when a mode is switched on; later changes arrive
// through FollowLocalSpeaking and FollowRemoteSpeaking. Results are dropped because -1 for a voice
// already listed needs no action.
void ExternalDeviceModule::FillVoiceEntries(NetRenderPeer* peer,
                                            ExternalDeviceEntry* device) {
  if (!media_)
    return;
  if ((device->voice_forwarding_mode & kFollowLocalVoice) &&
      media_->IsLocalSpeaking()) {
    AddLocalVoiceEntry(peer, device);
  }
  // The remote bit needs no test here: the nonzero modes that reach this method are 1 and 3, and
  // both contain bit 0.
  for (const std::string& account : media_->GetRemoteSpeakers())
    AddRemoteVoiceEntry(peer, device, account);
}

int32_t ExternalDeviceModule::SwitchVoiceMode(uint16_t id,
                                              uint32_t from,
                                              uint32_t to) {
  return WithRender(
      id, kExternalAudioRender, from, from == 0,
      [this, to](NetRenderPeer* peer, ExternalDeviceEntry* device) {
        // Stored before the entries are filled, because FillVoiceEntries reads the mode from the
        // device to decide on the own voice.
        device->voice_forwarding_mode = to;
        // Leaving a mode clears the whole list, including entries that were added one at a time.
        if (to == 0)
          RemoveAllVoiceEntries(peer, device);
        else
          FillVoiceEntries(peer, device);
        return 0;
      });
}

// Adds the entry without touching voice_forwarding_mode. On a device in mode 0 the speaking-state
// handlers skip it, so the entry does not come and go with speech.
int32_t ExternalDeviceModule::AddLocalVoiceDataToNetRender(uint16_t id) {
  LOG(INFO) << "ExternalDeviceModule::AddLocalVoiceDataToNetRender identity="
            << id;
  return WithRender(id, kExternalAudioRender, 0, false,
                    [this](NetRenderPeer* peer, ExternalDeviceEntry* device) {
                      return AddLocalVoiceEntry(peer, device);
                    });
}

int32_t ExternalDeviceModule::RemoveLocalVoiceToNetRender(uint16_t id) {
  LOG(INFO) << "ExternalDeviceModule::RemoveLocalVoiceToNetRender identity="
            << id;
  return WithRender(id, kExternalAudioRender, 0, false,
                    [this](NetRenderPeer* peer, ExternalDeviceEntry* device) {
                      return RemoveLocalVoiceEntry(peer, device);
                    });
}

int32_t ExternalDeviceModule::AddRemoteVoiceDataToNetRender(
    uint16_t id,
    const std::string& account) {
  LOG(INFO) << "ExternalDeviceModule::AddRemoteVoiceDataToNetRender identity="
            << id << " account=" << account;
  // The lambda captures account by reference, so it must run before this call returns; deferring
  // it would need a copy.
  return WithRender(id, kExternalAudioRender, 0, false,
                    [&](NetRenderPeer* peer, ExternalDeviceEntry* device) {
                      return AddRemoteVoiceEntry(peer, device, account);
                    });
}

int32_t ExternalDeviceModule::RemoveRemoteVoiceToNetRender(
    uint16_t id,
    const std::string& account) {
  LOG(INFO) << "ExternalDeviceModule::RemoveRemoteVoiceToNetRender identity="
            << id << " account=" << account;
  return WithRender(id, kExternalAudioRender, 0, false,
                    [&](NetRenderPeer* peer, ExternalDeviceEntry* device) {
                      return RemoveRemoteVoiceEntry(peer, device, account);
                    });
}

// The pairs are as named: voice data (mode 3) ends with
// DisableVoicesToNetRender, remote voices (mode 1) with
// DisableVoiceDataToNetRender.
int32_t ExternalDeviceModule::AllowVoiceDataToNetRender(uint16_t id) {
  LOG(INFO) << "ExternalDeviceModule::AllowVoiceDataToNetRender identity="
            << id;
  return SwitchVoiceMode(id, 0, kVoiceDataMode);
}

int32_t ExternalDeviceModule::DisableVoicesToNetRender(uint16_t id) {
  LOG(INFO) << "ExternalDeviceModule::DisableVoicesToNetRender identity=" << id;
  return SwitchVoiceMode(id, kVoiceDataMode, 0);
}

int32_t ExternalDeviceModule::AllowRemoteVoicesToNetRender(uint16_t id) {
  LOG(INFO) << "ExternalDeviceModule::AllowRemoteVoicesToNetRender identity="
            << id;
  return SwitchVoiceMode(id, 0, kRemoteVoicesMode);
}

int32_t ExternalDeviceModule::DisableVoiceDataToNetRender(uint16_t id) {
  LOG(INFO) << "ExternalDeviceModule::DisableVoiceDataToNetRender identity="
            << id;
  return SwitchVoiceMode(id, kRemoteVoicesMode, 0);
}

// Only posts, so the caller's thread neither takes lock_a_ nor walks the registry. The weak
// pointer turns the task into a no-op once it has been invalidated.
void ExternalDeviceModule::OnLocalSpeakStateChanged() {
  ui_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&ExternalDeviceModule::FollowLocalSpeaking, ui_weak_ptr_));
}

void ExternalDeviceModule::OnRemoteSpeakStateChanged(
    const std::string& account) {
  ui_runner_->PostTask(
      FROM_HERE, base::BindOnce(&ExternalDeviceModule::FollowRemoteSpeaking,
                                ui_weak_ptr_, account));
}

// Reads the speaking state when the task runs instead of carrying it in the notification, so
// several queued changes all settle on the current state. Repeats are harmless: a second add or
// remove returns -1 and changes nothing.
void ExternalDeviceModule::FollowLocalSpeaking() {
  base::AutoLock hold(lock_a_);
  const bool speaking = media_ && media_->IsLocalSpeaking();
  for (const auto& peer : registry_.peers()) {
    for (const auto& device : peer->devices) {
      if (device->info.kind != kExternalAudioRender ||
          !(device->voice_forwarding_mode & kFollowLocalVoice)) {
        continue;
      }
      if (speaking)
        AddLocalVoiceEntry(peer.get(), device.get());
      else
        RemoveLocalVoiceEntry(peer.get(), device.get());
    }
  }
}

// Looks the account up in the current speaker list, as the notification does not say whether
// speech began or ended. Without a media object the list is empty, so the voice counts as silent
// and its entry is removed.
void ExternalDeviceModule::FollowRemoteSpeaking(const std::string& account) {
  base::AutoLock hold(lock_a_);
  std::vector<std::string> speakers;
  if (media_)
    speakers = media_->GetRemoteSpeakers();
  const bool speaking =
      std::find(speakers.begin(), speakers.end(), account) != speakers.end();
  for (const auto& peer : registry_.peers()) {
    for (const auto& device : peer->devices) {
      if (device->info.kind != kExternalAudioRender ||
          !(device->voice_forwarding_mode & kFollowRemoteVoices)) {
        continue;
      }
      if (speaking)
        AddRemoteVoiceEntry(peer.get(), device.get(), account);
      else
        RemoveRemoteVoiceEntry(peer.get(), device.get(), account);
    }
  }
}

// Entry point of the bound callbacks. first_word carries the packet's sub_stream_id and
// second_word its packet_time; both travel on unchanged. It takes lock_b_ and not lock_a_, so a
// voice thread does not wait here for work on the registry.
void ExternalDeviceModule::OnVoicePacketWithNet(
    uint16_t device_id,
    bool local,
    const std::string& account,
    int32_t first_word,
    int32_t second_word,
    scoped_refptr<base::RefCountedMemory> payload) {
  base::AutoLock hold(lock_b_);
  if (!service_runner_ || !payload)
    return;
  // The task holds its own reference to the payload, so the bytes outlive the callback without
  // being copied.
  service_runner_->PostTask(
      FROM_HERE, base::BindOnce(&ExternalDeviceModule::ForwardVoicePacket,
                                service_weak_ptr_, device_id, local, account,
                                first_word, second_word, std::move(payload)));
}

// Runs on the service thread and checks everything again, since the device, its connection or the
// entry may have gone while the task was queued; such a packet is dropped silently.
void ExternalDeviceModule::ForwardVoicePacket(
    uint16_t device_id,
    bool local,
    const std::string& account,
    int32_t first_word,
    int32_t second_word,
    scoped_refptr<base::RefCountedMemory> payload) {
  base::AutoLock hold(lock_a_);
  NetRenderRegistry::Found found = registry_.FindDevice(device_id);
  if (!found.device || !found.peer ||
      found.peer->audio_state != kConnectionConnected) {
    return;
  }
  NetRenderVoiceEntry* entry = nullptr;
  for (const auto& each : found.device->voice_entries) {
    // A local packet arrives with an empty account, so the flag alone decides; a remote one must
    // match the account as well.
    if (each->is_local == local && (local || each->account == account)) {
      entry = each.get();
      break;
    }
  }
  if (!entry)
    return;
  VLOG(3) << "YxConfExternalMediaDeviceManager::SendVoiceStreamToNetRender";
  // The capacity is computed from the same payload size and entry account that are written below,
  // so the two must be changed together. The account sent is the entry's, which for the own voice
  // is the only place it is known.
  SendCommand(
      found.peer->audio_key, netrender::kVoicePacket,
      netrender::VoicePacketCapacity(payload->size(), entry->account.size()),
      [&](base::ByteStream& s) {
        netrender::WriteVoicePacket(s, entry->account, first_word, second_word,
                                    payload->front(), payload->size());
      });
}

}  // namespace conf
