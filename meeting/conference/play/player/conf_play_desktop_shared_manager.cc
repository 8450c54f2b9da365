/*
 * Passes recorded desktop-share data to one decoder and tells the track observers when shares
 * begin and end. Each begin asks for the first object and each object asks for the next, which
 * keeps data coming whether or not a viewer is attached. Attach and Detach set and clear the
 * viewer and the decoder together under the lock, so the data path tests only the viewer before it
 * uses the decoder.
 */
#include "meeting/conference/play/player/conf_play_desktop_shared_manager.h"

#include <utility>

#include "base/logging.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/screenshare/core/decode_interface.h"
#include "meeting/screenshare/core/desktop_frame.h"
#include "meeting/screenshare/core/desktop_frame_decoder.h"

namespace play {
namespace {

constexpr uint32_t kIgnoredWord = 0xFFFFFFFFu;
constexpr uint32_t kFrameWord = 0;

}  // namespace

PlayDesktopSharedManager::PlayDesktopSharedManager() = default;

// A viewer may still be attached here, so the decoder's observers are cleared before the decoder
// is destroyed.
PlayDesktopSharedManager::~PlayDesktopSharedManager() {
  base::AutoLock lock(lock_);
  if (decoder_)
    decoder_->ClearObservers();
}

// Null and duplicates are left out, so an observer added twice hears each begin once. The result
// is 0 either way.
int PlayDesktopSharedManager::AddTrack(ITrackObserver* observer) {
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
  return 0;
}

int PlayDesktopSharedManager::RemoveTrack(ITrackObserver* observer) {
  observers_.RemoveObserver(observer);
  return 0;
}

int PlayDesktopSharedManager::OnSessionBegin(uint32_t session_id,
                                             int32_t kind,
                                             int32_t sub_flag,
                                             const std::string& first_name,
                                             const std::string& second_name) {
  for (ITrackObserver& observer : observers_)
    observer.OnTrackBegin(session_id, kind, sub_flag, first_name, second_name);
  // Asked after the observers have been told of the track, since data may follow on another
  // thread.
  NeedMoreData(session_id, kind);
  return 0;
}

void PlayDesktopSharedManager::OnSessionEnd(uint32_t session_id,
                                            int32_t kind,
                                            int32_t sub_flag) {
  for (ITrackObserver& observer : observers_)
    observer.OnTrackEnd(session_id, kind, sub_flag);
}

void PlayDesktopSharedManager::OnSessionData(uint32_t session_id,
                                             int32_t /*kind*/,
                                             int32_t /*sub_flag*/,
                                             const uint8_t* data,
                                             uint32_t length,
                                             uint8_t key) {
  base::AutoLock lock(lock_);
  // Asked before the early returns, so a dropped object does not stall the session. PlayController
  // frees its own lock before it calls a manager, so asking under this one keeps a single lock
  // order.
  NeedMoreData(session_id, kKindDesktopShare);
  if (!viewer_ || !data || length < 4)
    return;
  // Big-endian: the bytes 00 00 00 01 give 1, an encoded picture. An object of exactly 4 bytes
  // passes on with a payload length of 0.
  const uint32_t word = (uint32_t{data[0]} << 24) | (uint32_t{data[1]} << 16) |
                        (uint32_t{data[2]} << 8) | uint32_t{data[3]};
  if (word == kIgnoredWord)
    return;
  const uint8_t* payload = data + 4;
  const uint32_t payload_length = length - 4;
  if (word != kFrameWord) {
    decoder_->DecodeVideo(payload, static_cast<int>(payload_length), key != 0);
    return;
  }
  std::unique_ptr<ss::DesktopFrame> frame;
  try {
    frame = ss::ParseDesktopFrame(payload, payload_length);
  } catch (base::ByteStream::Exception* e) {
    // The exception is thrown as a pointer, so the handler owns it and deletes it after logging
    // its text.
    DLOG(WARNING) << "played share: a frame is dropped: " << e->ToString();
    delete e;
    return;
  }
  if (frame)
    decoder_->Decode(std::move(frame), key != 0);
}

bool PlayDesktopSharedManager::Attach(int32_t /*value*/,
                                      ss::DecoderObserver* viewer) {
  base::AutoLock lock(lock_);
  if (viewer_ || !viewer)
    return false;
  decoder_ = ss::CreateDesktopFrameDecoder();
  viewer_ = viewer;
  decoder_->AddObserver(viewer_);
  return true;
}

void PlayDesktopSharedManager::Detach(int32_t /*value*/) {
  base::AutoLock lock(lock_);
  if (!viewer_)
    return;
  // The viewer is unhooked while the decoder still exists. A second Detach finds no viewer and
  // returns.
  decoder_->RemoveObserver(viewer_);
  viewer_ = nullptr;
  decoder_.reset();
}

}  // namespace play
