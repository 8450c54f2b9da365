// What the look check's suites share: the private X server under openbox
// with one screen of the size the process's cases ask for (1280 x 800 or
// 1920 x 1080: each case runs as a process of its own, and a case of the
// other size in the same process is skipped), the theme, language and
// size of a case, the English texts a Chinese case must not show with the
// names allowed to, and the gallery folder in the build tree.
#ifndef TESTS_LOOK_LOOK_RUN_H_
#define TESTS_LOOK_LOOK_RUN_H_

#include <QSet>
#include <QString>

#include <string>

#include <gtest/gtest.h>

#include "tests/look/look_checks.h"

class QImage;
class QScreen;

namespace look {

struct Look {
  const char* theme;
  const char* language;
  const char* size;  // "1280x800" or "1920x1080"
};

// Every theme in every language at both sizes.
testing::internal::ParamGenerator<Look> EveryLook();
std::string LookName(const testing::TestParamInfo<Look>& info);

// True once the X server and its window manager run.
bool DisplayReady();
// Whether the display's screen has the case's size; a case of the other
// size skips.
bool ScreenFits(const Look& look);

// The case's options for the checks: the English texts in a Chinese case.
Options OptionsFor(const Look& look);

// "1280x800" for the screen's size.
QString SizeName(const QScreen* screen);

// Saves `picture` of `window` for the gallery.
void SaveForGallery(const Look& look,
                    const QScreen* screen,
                    const std::string& window,
                    const QImage& picture);
// Renews the gallery page over every picture saved so far.
void RenewGallery();

}  // namespace look

#endif  // TESTS_LOOK_LOOK_RUN_H_
