// A JPEG file read back through libturbojpeg, as the snapshot tests check
// what a renderer wrote.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_JPEG_PICTURE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_JPEG_PICTURE_H_

#include <QImage>
#include <QString>

namespace conf {

// The picture in RGB, or a null image when the file is no JPEG.
QImage DecodeJpegFile(const QString& path);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VIDEO_CONTAINER_TESTS_SUPPORT_JPEG_PICTURE_H_
