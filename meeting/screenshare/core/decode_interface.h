// ss::DecodeInterface: turns what a viewer receives of a screen share
// (encoded video, or screen-share frames) into desktop pictures for its
// observers. Made by ss::CreateDesktopFrameDecoder.
#ifndef MEETING_SCREENSHARE_CORE_DECODE_INTERFACE_H_
#define MEETING_SCREENSHARE_CORE_DECODE_INTERFACE_H_

#include <cstdint>
#include <memory>

#include "meeting/screenshare/core/decoder_observer.h"
#include "meeting/screenshare/core/desktop_frame.h"

namespace ss {

class DecodeInterface {
 public:
  virtual ~DecodeInterface() = default;

  // Any thread. An observer is held once per form it asks for.
  virtual void AddObserver(DecoderObserver* observer) = 0;
  virtual void RemoveObserver(DecoderObserver* observer) = 0;
  virtual void ClearObservers() = 0;
  virtual bool HasObservers() = 0;

  // Decodes one encoded video image on the calling thread; `flag` is not
  // used. The bytes are read during the call only.
  virtual void DecodeVideo(const uint8_t* data, int size, bool flag) = 0;
  // Hands a screen-share frame to the decoder's worker and returns at once;
  // `flag` is not used.
  virtual void Decode(std::unique_ptr<DesktopFrame> frame, bool flag) = 0;

  // True once after the video path gave up on what it had (a picture that
  // did not decode): the caller asks the sharer for a key picture. On the
  // thread calling DecodeVideo.
  virtual bool TakeKeyPictureRequest() { return false; }
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DECODE_INTERFACE_H_
