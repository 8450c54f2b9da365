// The look check's pictures in the build tree: one PNG per window, theme,
// language and screen size, and a gallery page beside them that shows them
// all, a row per window, so that a person can look at the whole program in
// a minute.
#ifndef TESTS_LOOK_LOOK_GALLERY_H_
#define TESTS_LOOK_LOOK_GALLERY_H_

#include <QImage>
#include <QString>

namespace look {

// Writes `picture` as "<theme>_<language>_<size>_<window>.png" in `dir`.
bool SavePicture(const QString& dir,
                 const QString& theme,
                 const QString& language,
                 const QString& size,
                 const QString& window,
                 const QImage& picture);

// Writes "index.html" in `dir` over every picture there, through a file of
// its own renamed over the old page, so that processes writing pictures
// at the same time each leave a whole page.
bool WriteGalleryPage(const QString& dir);

}  // namespace look

#endif  // TESTS_LOOK_LOOK_GALLERY_H_
