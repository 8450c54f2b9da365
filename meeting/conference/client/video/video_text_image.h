// conf::VideoTextImage: a preview's text, drawn once with Qt for one picture
// size and kept as I420 planes with an alpha plane, so that laying it over
// each picture is a blend of the few rows it covers, never a new text
// layout. The text is drawn in the style's face (the default face when it
// names none), at the style's pixel size (a twentieth of the picture height,
// at least 12, when it gives none), in its text colour over a one-pixel
// shadow in its second colour. Placement codes: 0 top left, 1 top right,
// 2 bottom left, 3 bottom right, 4 centre; the offsets move the text inwards
// (from the centre for code 4). The box lies inside the picture, on even
// coordinates.
//
// Drawing needs a Qt GUI application (fonts); without one Render makes
// nothing. Render may run on any thread; an image is read-only once made.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_TEXT_IMAGE_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_TEXT_IMAGE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/vv/video/text_style.h"
#include "core/vv/video/video_frame_buffer.h"

namespace conf {

class VideoTextImage {
 public:
  // Null for an empty text, a picture smaller than 2 x 2, a text that
  // draws no box, or without a Qt GUI application.
  static std::unique_ptr<VideoTextImage> Render(
      const std::string& text,
      const vv::TextStyle& style,
      const vv::OverlayPosition& position,
      int picture_width,
      int picture_height);

  VideoTextImage(const VideoTextImage&) = delete;
  VideoTextImage& operator=(const VideoTextImage&) = delete;
  ~VideoTextImage();

  // The picture size it was drawn for, and its box in that picture.
  int picture_width() const { return picture_width_; }
  int picture_height() const { return picture_height_; }
  int x() const { return x_; }
  int y() const { return y_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Lays the text over `picture`, which must have the size it was drawn
  // for (nothing happens otherwise).
  void BlendOnto(vv::I420Buffer* picture) const;

 private:
  VideoTextImage(int picture_width, int picture_height);

  const int picture_width_;
  const int picture_height_;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> y_plane_;
  std::vector<uint8_t> u_plane_;
  std::vector<uint8_t> v_plane_;
  std::vector<uint8_t> alpha_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_TEXT_IMAGE_H_
