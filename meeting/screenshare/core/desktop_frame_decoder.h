// ss::DesktopFrameDecoder: the decoder of one viewed screen share.
//
// - Encoded video goes to the media library's H.264 decoder on the caller's
//   thread; each decoded picture reaches the observers from the thread on
//   which the library reports it. A picture that fails to decode, or gives
//   no picture, may have met a decoder whose state garbage replaced: the
//   decoder is then made anew and a key picture asked for
//   (TakeKeyPictureRequest), at most once per kRecoveryInterval, until
//   pictures come again.
// - Screen-share frames go to the decoder's worker thread,
//   "DesktopFrameDecoder", which paints them into the kept desktop picture
//   (DesktopImagePainter) and hands the picture to the observers. Frames
//   that arrive while the worker is busy are merged into one waiting frame
//   (DesktopFrame::MergeFrom), so memory stays bounded when a machine cannot
//   keep up; a waiting frame of another size, type or pixel order is
//   replaced, as the sharer sends a whole picture after such a change.
//   A frame is checked as it arrives (DesktopImagePainter::Admits): one
//   whose desktop or buffers could make the worker hold more than its
//   picture twice over is refused, counted and logged (the first of each
//   second), and the picture waits for the next frame.
//
// Every notification of both paths happens under one lock, so pictures of
// the two paths never interleave; observers are held by pointer and must be
// removed before they go.
#ifndef MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_DECODER_H_
#define MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_DECODER_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/lock.h"
#include "base/observer_list.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "core/jrtc/api/video_decoder.h"
#include "meeting/screenshare/core/decode_interface.h"

namespace ss {

class DesktopFrameDecoder : public DecodeInterface,
                            public jrtc::DecodedImageCallback {
 public:
  // The media library's codec of encoded video.
  static constexpr int kCodecType = jrtc::kVideoCodecH264;
  // The least time between two resets of the video decoder.
  static constexpr base::TimeDelta kRecoveryInterval =
      base::TimeDelta::FromSeconds(1);

  // `clock` (default: the real monotonic clock) outlives the decoder.
  explicit DesktopFrameDecoder(const base::TickClock* clock = nullptr);
  DesktopFrameDecoder(const DesktopFrameDecoder&) = delete;
  DesktopFrameDecoder& operator=(const DesktopFrameDecoder&) = delete;
  // Joins the worker after it has painted what was handed to it.
  ~DesktopFrameDecoder() override;

  // DecodeInterface:
  void AddObserver(DecoderObserver* observer) override;
  void RemoveObserver(DecoderObserver* observer) override;
  void ClearObservers() override;
  bool HasObservers() override;
  // Drops an image that is not H.264, and everything when the library gave
  // no decoder.
  void DecodeVideo(const uint8_t* data, int size, bool flag) override;
  void Decode(std::unique_ptr<DesktopFrame> frame, bool flag) override;
  bool TakeKeyPictureRequest() override;

  // jrtc::DecodedImageCallback:
  int OnDecodedImage(jrtc::VideoFrame& frame) override;

  bool has_video_decoder() const { return video_decoder_ != nullptr; }

  // What painting screen-share frames took: the frames refused on arrival
  // and the most bytes the painter held at once (its picture and its
  // decoding room). Any thread.
  struct PaintStats {
    uint64_t refused_frames = 0;
    size_t peak_bytes = 0;
  };
  PaintStats paint_stats();

 private:
  class Impl;

  // Under lock_: hands the painted picture to the observers.
  void NotifyPicture(const base::CopyOnWriteBuffer& image,
                     int width,
                     int height);

  scoped_refptr<base::SingleThreadTaskRunner> creating_thread_;
  base::Lock lock_;
  base::ObserverList<DecoderObserver> pixel_observers_;  // guarded by lock_
  base::ObserverList<DecoderObserver> video_observers_;  // guarded by lock_
  std::unique_ptr<Impl> worker_;
  // Opens the video decoder; false when it cannot.
  bool OpenVideoDecoder();
  // On the DecodeVideo thread: a picture did not decode.
  void OnVideoFailure();

  const base::TickClock* const clock_;
  jrtc::VideoDecoder* video_decoder_ = nullptr;
  // Pictures the video decoder handed out; written by OnDecodedImage on the
  // DecodeVideo thread.
  std::atomic<uint64_t> decoded_pictures_{0};
  // The DecodeVideo thread only.
  std::optional<base::TimeTicks> last_recovery_;
  bool key_picture_wanted_ = false;
};

// `clock` as for the constructor.
std::unique_ptr<DecodeInterface> CreateDesktopFrameDecoder(
    const base::TickClock* clock = nullptr);

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_DECODER_H_
