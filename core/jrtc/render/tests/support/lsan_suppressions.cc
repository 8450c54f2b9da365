// Qt's offscreen platform (its screens among them) and fontconfig keep
// objects for the life of the process, and so does libdbus for the
// session-bus connection that Qt's xcb platform tries; that is not this
// code's memory. Linked once into every test program of the folder and of
// the folders whose test support keeps it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:libdbus-1.so\n"
         "leak:QScreen::QScreen\nleak:QPlatformScreen::QPlatformScreen\n";
}

#include "core/jrtc/render/tests/support/lsan_suppressions.h"

namespace jrtc {
namespace testing {
void KeepLeakSuppressions() {}
}  // namespace testing
}  // namespace jrtc
