/*
 * Decoded blocks enter through OnData and encoded aggregates through DispatchEncoded; both pick
 * the local or remote form by IsLocal and walk their own list under its own lock. Callbacks run
 * synchronously on the delivering thread, so a slow one delays the stream and whoever wants to
 * change that list.
 */
#include "meeting/conference/client/voice/voice_stream_callback_dispatcher.h"

#include <algorithm>

namespace conf {

namespace {

// The caller holds the list's lock. A null or already present item changes nothing but still gets
// the size: with one record a, adding a again answers 1, and adding b answers 2.
template <typename T>
size_t AddOnce(std::vector<T*>* list, T* item) {
  if (item && std::find(list->begin(), list->end(), item) == list->end())
    list->push_back(item);
  return list->size();
}

// AddOnce lets no duplicate in, so the first match is the only one. An answer of 0 means that
// nobody is left in the list.
template <typename T>
size_t RemoveFirst(std::vector<T*>* list, T* item) {
  auto it = std::find(list->begin(), list->end(), item);
  if (it != list->end())
    list->erase(it);
  return list->size();
}

}  // namespace

VoiceStreamCallbackDispatcher::VoiceStreamCallbackDispatcher() = default;
VoiceStreamCallbackDispatcher::~VoiceStreamCallbackDispatcher() = default;

void VoiceStreamCallbackDispatcher::OnData(const int16_t* samples,
                                           int frames,
                                           int sample_rate,
                                           int channels,
                                           int timestamp_ms) {
  // A negative count would turn into a huge size in the conversion below.
  if (!samples || frames <= 0 || channels <= 0)
    return;
  VoiceAudioFrame frame;
  // `frames` counts samples per channel: 480 frames of stereo make 480 x 2 x 2 = 1920 bytes.
  const size_t bytes = static_cast<size_t>(frames) *
                       static_cast<size_t>(channels) * sizeof(int16_t);
  // One reference-counted copy serves all callbacks, and a callback may keep it after the caller's
  // buffer is gone.
  frame.samples = base::MakeRefCounted<base::RefCountedBytes>(
      reinterpret_cast<const unsigned char*>(samples), bytes);
  frame.frames = frames;
  frame.sample_rate = sample_rate;
  frame.channels = channels;
  frame.timestamp = timestamp_ms;
  // Both virtuals are called before the lock is taken, so an override that uses a lock of its own
  // does not nest it inside this one.
  const bool local = IsLocal();
  const std::string account = local ? std::string() : GetAccount();
  // Holding the lock through the calls means that once a removal returns, no callback of that
  // record is still running and its owner can destroy it.
  base::AutoLock lock(audio_lock_);
  for (VoiceAudioCallbacks* callbacks : audio_) {
    if (local && callbacks->local)
      callbacks->local.Run(frame);
    else if (!local && callbacks->remote)
      callbacks->remote.Run(account, frame);
  }
}

void VoiceStreamCallbackDispatcher::AddEncodedCallback(
    VoiceEncodedCallbacks* callbacks) {
  base::AutoLock lock(encoded_lock_);
  AddOnce(&encoded_, callbacks);
}

void VoiceStreamCallbackDispatcher::RemoveEncodedCallback(
    VoiceEncodedCallbacks* callbacks) {
  base::AutoLock lock(encoded_lock_);
  RemoveFirst(&encoded_, callbacks);
}

size_t VoiceStreamCallbackDispatcher::AddAudioCallbackRecord(
    VoiceAudioCallbacks* callbacks) {
  base::AutoLock lock(audio_lock_);
  return AddOnce(&audio_, callbacks);
}

size_t VoiceStreamCallbackDispatcher::RemoveAudioCallbackRecord(
    VoiceAudioCallbacks* callbacks) {
  base::AutoLock lock(audio_lock_);
  return RemoveFirst(&audio_, callbacks);
}

void VoiceStreamCallbackDispatcher::DispatchEncoded(
    const VoiceEncodedPacket& packet) {
  const bool local = IsLocal();
  const std::string account = local ? std::string() : GetAccount();
  base::AutoLock lock(encoded_lock_);
  for (VoiceEncodedCallbacks* callbacks : encoded_) {
    if (local && callbacks->local)
      callbacks->local.Run(packet);
    else if (!local && callbacks->remote)
      callbacks->remote.Run(account, packet);
  }
}

// The answer can be out of date as soon as the lock is released; DispatchEncoded copes with an
// empty list anyway.
bool VoiceStreamCallbackDispatcher::HasEncodedCallbacks() {
  base::AutoLock lock(encoded_lock_);
  return !encoded_.empty();
}

bool VoiceStreamCallbackDispatcher::HasAudioCallbacks() {
  base::AutoLock lock(audio_lock_);
  return !audio_.empty();
}

}  // namespace conf
