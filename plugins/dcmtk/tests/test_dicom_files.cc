/*
 * Builds the DICOM inputs of tests on disk: a layout's tags and samples go into a DCMTK data set
 * that is saved under a path. DCMTK's tools can then run on such files as child processes, and the
 * result can be read back as raw bytes. The functions share no state but the files themselves, so
 * a file must be written before a tool or a read uses it. Failure comes back as false or as an
 * empty vector.
 */
#include "plugins/dcmtk/tests/test_dicom_files.h"

#include <dcmtk/config/osconfig.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

extern char** environ;

namespace wb {
namespace testing {

// The layout is not checked against itself: `frames` is stored as given, so a file can state more
// frames than `values` fills.
bool WriteDicom(const std::string& path, const DicomImageLayout& layout) {
  DcmFileFormat file;
  DcmDataset* data = file.getDataset();
  char uid[100];
  bool ok =
      data->putAndInsertString(DCM_SOPClassUID,
                               UID_SecondaryCaptureImageStorage)
          .good() &&
      data->putAndInsertString(DCM_SOPInstanceUID,
                               dcmGenerateUniqueIdentifier(uid))
          .good() &&
      data->putAndInsertString(DCM_PhotometricInterpretation,
                               layout.photometric.c_str())
          .good() &&
      data->putAndInsertUint16(DCM_SamplesPerPixel,
                               static_cast<Uint16>(layout.samples))
          .good() &&
      data->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(layout.height))
          .good() &&
      data->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(layout.width))
          .good() &&
      data->putAndInsertUint16(DCM_BitsAllocated,
                               static_cast<Uint16>(layout.bits))
          .good() &&
      data->putAndInsertUint16(DCM_BitsStored, static_cast<Uint16>(layout.bits))
          .good() &&
      data->putAndInsertUint16(DCM_HighBit,
                               static_cast<Uint16>(layout.bits - 1))
          .good() &&
      data->putAndInsertUint16(DCM_PixelRepresentation, 0).good() &&
      data->putAndInsertString(DCM_NumberOfFrames, layout.frames.c_str())
          .good();
  // Planar configuration 0 means interleaved samples, so `values` must run R, G, B for each pixel.
  if (layout.samples == 3)
    ok = ok && data->putAndInsertUint16(DCM_PlanarConfiguration, 0).good();
  if (layout.window_width > 0) {
    ok = ok &&
         data->putAndInsertString(DCM_WindowCenter,
                                  std::to_string(layout.window_center).c_str())
             .good() &&
         data->putAndInsertString(DCM_WindowWidth,
                                  std::to_string(layout.window_width).c_str())
             .good();
  }
  if (layout.bits == 8) {
    std::vector<Uint8> bytes(layout.values.begin(), layout.values.end());
    // DICOM values have even length: a 3 x 3 grey image of 9 bytes is stored as 10.
    if (bytes.size() % 2)
      bytes.push_back(0);
    ok = ok &&
         data->putAndInsertUint8Array(DCM_PixelData, bytes.data(), bytes.size())
             .good();
  } else {
    std::vector<Uint16> words(layout.values.begin(), layout.values.end());
    ok = ok && data->putAndInsertUint16Array(DCM_PixelData, words.data(),
                                             words.size())
                   .good();
  }
  return ok && file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good();
}

uint8_t FramePattern(int x, int y, int frame) {
  if (y == 0 && x == 0)
    return 0;
  if (y == 0 && x == 1)
    return 255;
  // The remainder keeps these values within 1 to 253, so 0 and 255 occur once per frame and fix
  // its minimum and maximum. Pixel (2, 0) is 7, 67 and 127 in frames 0, 1 and 2.
  return static_cast<uint8_t>(1 + (x * 3 + y * 5 + frame * 60) % 253);
}

DicomImageLayout ThreeFrameLayout() {
  DicomImageLayout layout;
  layout.frames = "3";
  for (int f = 0; f < 3; ++f) {
    for (int y = 0; y < layout.height; ++y) {
      for (int x = 0; x < layout.width; ++x)
        layout.values.push_back(FramePattern(x, y, f));
    }
  }
  return layout;
}

std::vector<uint8_t> ThreeFrameFile(const std::string& folder) {
  const std::string path = folder + "/three_frames.dcm";
  if (!WriteDicom(path, ThreeFrameLayout()))
    return {};
  return ReadBytes(path);
}

bool RunDicomTool(const std::string& tool,
                  const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {tool};
  all.insert(all.end(), arguments.begin(), arguments.end());
  // These pointers reach into the strings of `all`, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& argument : all)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, tool.c_str(), nullptr, nullptr, argv.data(),
                   environ) != 0) {
    return false;
  }
  int status = 0;
  // Waiting also reaps the child, and ensures that its output is complete before the caller reads
  // it.
  if (waitpid(child, &status, 0) != child)
    return false;
  // A child ended by a signal counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An unopened stream yields no bytes, so a missing file and an empty one look alike.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing
}  // namespace wb
