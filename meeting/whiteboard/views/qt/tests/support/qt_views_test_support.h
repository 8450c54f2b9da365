// Helpers of the Qt back end's tests: the one QApplication of a test
// process, waiting on the event loop, pixel reading, test cases run again
// in a child process of their own, paint states built in one line, and
// the text a tool tip shows.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_QT_VIEWS_TEST_SUPPORT_H_
#define MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_QT_VIEWS_TEST_SUPPORT_H_

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meeting/whiteboard/views/ui_base/wb_paint_state.h"

namespace wb {
namespace qttest {

inline constexpr uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr uint32_t kRed = 0xFFFF0000u;
inline constexpr uint32_t kGreen = 0xFF00FF00u;
inline constexpr uint32_t kBlue = 0xFF0000FFu;
inline constexpr uint32_t kBlack = 0xFF000000u;

// Makes the QApplication (on the platform QT_QPA_PLATFORM names, offscreen
// when unset) on the first call; it lives to the end of the process.
void EnsureApplication();

// Runs the application's events until `done` answers true, at most about
// `milliseconds`; whether it did.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 15000);

// The pixel as 0xAARRGGBB, not premultiplied.
uint32_t PixelAt(const QImage& image, int x, int y);

// Runs this test program (or the copy of it at `program`) again with only
// `test` (Suite.Case), with `name` set to "1" in its environment, and
// answers its exit status (-1 when it did not end normally). The child's
// output goes to this one's.
int RunChildTest(const std::string& test,
                 const std::string& name,
                 const std::string& program = std::string());
// The path of this test program.
std::string ProgramPath();
// Whether this process is such a child for `name`.
bool IsChild(const std::string& name);

// A solid brush in the colour, a solid pen of the width in the other.
uibase::WbPaintState FillAndOutline(uint32_t fill, uint32_t line, float width);
uibase::WbPaintState FillOnly(uint32_t fill);
uibase::WbPaintState OutlineOnly(uint32_t line, float width);

// The text a tool tip (or a label) shows: rich text as Qt lays it out,
// plain text as it is.
QString ShownText(const QString& tool_tip);

}  // namespace qttest
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_TESTS_SUPPORT_QT_VIEWS_TEST_SUPPORT_H_
