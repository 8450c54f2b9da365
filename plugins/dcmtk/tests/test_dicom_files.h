// DICOM files for tests, written with DCMTK's library and changed with
// DCMTK's tools (dcmcjpls, dcmcrle, img2dcm).
#ifndef PLUGINS_DCMTK_TESTS_TEST_DICOM_FILES_H_
#define PLUGINS_DCMTK_TESTS_TEST_DICOM_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace wb {
namespace testing {

struct DicomImageLayout {
  int width = 64;
  int height = 48;
  // Frames as the data set states them; the pixel data holds `values`.
  std::string frames = "1";
  int bits = 8;
  int samples = 1;
  std::string photometric = "MONOCHROME2";
  // One value per sample, frames one after another.
  std::vector<uint16_t> values;
  // A VOI window when width > 0.
  double window_center = 0;
  double window_width = 0;
};

// Writes `layout` as a DICOM file (explicit little endian); false on failure.
bool WriteDicom(const std::string& path, const DicomImageLayout& layout);

// The stored grey value of pixel (x, y) of frame f of the three-frame
// file: 0 at (0, 0), 255 at (1, 0), a pattern of its own in every frame
// elsewhere.
uint8_t FramePattern(int x, int y, int frame);
// An 8-bit MONOCHROME2 file of three 64 x 48 frames of FramePattern.
DicomImageLayout ThreeFrameLayout();
std::vector<uint8_t> ThreeFrameFile(const std::string& folder);

// Runs a DCMTK tool with `arguments`; true when it exits with 0.
bool RunDicomTool(const std::string& tool,
                  const std::vector<std::string>& arguments);

// The bytes of a file (empty when it cannot be read).
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace testing
}  // namespace wb

#endif  // PLUGINS_DCMTK_TESTS_TEST_DICOM_FILES_H_
