// Desktop pictures for the screen-share tests: what a capture of a desktop
// looks like (a shaded background, windows with title bars and lines of
// text-like strokes), painted changes, and picture comparison.
#ifndef MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_DESKTOP_IMAGES_H_
#define MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_DESKTOP_IMAGES_H_

#include <cstdint>
#include <memory>

#include "core/jrtc/desktop/desktop_frame.h"

namespace ss::test {

// A desktop of `width` x `height` whose windows follow from `seed`.
std::unique_ptr<jrtc::DesktopFrame> MakeDesktopImage(int width,
                                                     int height,
                                                     uint32_t seed);

// Fills `rect` (clipped to the image) with 0xRRGGBB.
void FillRect(jrtc::DesktopFrame* image,
              const jrtc::DesktopRect& rect,
              uint32_t rgb);

// Draws a window with a title bar and text-like lines into `rect`.
void DrawWindow(jrtc::DesktopFrame* image,
                const jrtc::DesktopRect& rect,
                uint32_t seed);

// The least PSNR a JPEG tile of these desktops keeps at quality 100: the
// codec halves the colour resolution (4:2:0), which costs about 2 dB at the
// coloured edges of windows and title bars (38.5 dB measured).
constexpr double kJpegBestPsnr = 36;

// Peak signal-to-noise ratio in dB over the blue, green and red bytes of two
// 32-bit pictures of `width` x `height`; 99 for identical pictures.
double Psnr(const uint8_t* a,
            int a_stride,
            const uint8_t* b,
            int b_stride,
            int width,
            int height);

}  // namespace ss::test

#endif  // MEETING_SCREENSHARE_CORE_TESTS_SUPPORT_DESKTOP_IMAGES_H_
