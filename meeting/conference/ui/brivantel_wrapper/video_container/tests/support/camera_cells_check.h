// The picture check of the video area in a room: a panel in the four-cell
// layout shows chair's, bob's and carl's cameras in its first three cells
// and keeps the fourth empty. Each cell's central half must hold its
// camera's mean chroma (and never another camera's), the empty one the
// theme's background picture, on images that `grab` takes (the panel's
// own rendering, or the real framebuffer) in the panel's coordinates.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_CAMERA_CELLS_CHECK_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_CAMERA_CELLS_CHECK_H_

#include <functional>

#include <QImage>

namespace conf {

class VideoAreaRoom;

// Runs the check with a panel of `width` x `height` at the screen's origin;
// reports failures through gtest.
void CheckCameraCells(VideoAreaRoom* room,
                      int width,
                      int height,
                      const std::function<QImage(QWidget* panel)>& grab);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_CAMERA_CELLS_CHECK_H_
