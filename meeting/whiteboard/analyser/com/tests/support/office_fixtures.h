// Office documents for tests, made by LibreOffice itself: flat ODF files
// written as text (a text document of three pages, each filled red, green
// and blue; a workbook of three sheets of red, green and blue cells, the
// last larger than a printed page; a presentation of 960 x 540 points with
// three slides coloured red, green and blue), converted on first use to the
// asked format, once per test program, into a folder the program removes at
// its exit.
#ifndef MEETING_WHITEBOARD_ANALYSER_COM_TESTS_SUPPORT_OFFICE_FIXTURES_H_
#define MEETING_WHITEBOARD_ANALYSER_COM_TESTS_SUPPORT_OFFICE_FIXTURES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_path.h"

namespace wb {
namespace test {

// The colours of the three pages, sheets and slides, as 0xRRGGBB.
extern const uint32_t kFixtureColours[3];

// "text", "workbook" or "presentation" converted to |extension| (".docx",
// ".doc", ".xlsx", ".csv", ".pptx", ".ppt", or the flat ".fodt", ".fods",
// ".fodp" as written); fails the calling test and answers an empty path
// when LibreOffice cannot make it.
base::FilePath OfficeFixture(const std::string& kind,
                             const std::string& extension);

// The centre pixel of a PNG as 0xRRGGBB, or 0xFFFFFFFF when it cannot be
// decoded; |size| receives the picture's size when given.
uint32_t PngCentre(const std::vector<uint8_t>& png, int* width, int* height);

// Whether |colour| is within a small distance of |expected| on each channel.
bool NearColour(uint32_t colour, uint32_t expected);

// Whether a live process of process group |group| remains (members killed
// with their group may linger as zombies until their new parent reaps them).
bool ProcessGroupAlive(int group);

// Writes an executable shell script |body| at |path| (a stand-in program).
bool WriteScript(const base::FilePath& path, const std::string& body);

// A fake installation under |root|: program/soffice from |script| (none when
// empty) and the registry files of |modules|.
bool MakeFakeInstallation(const base::FilePath& root,
                          const std::string& script,
                          const std::vector<std::string>& modules);

}  // namespace test
}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_COM_TESTS_SUPPORT_OFFICE_FIXTURES_H_
