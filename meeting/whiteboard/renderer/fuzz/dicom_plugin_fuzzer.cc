// Arbitrary bytes as a DICOM file opened by the "dcmtk" plug-in beside the
// fuzzer (every frame fetched, read whole and released), and their first 16
// bytes as the extension text of a document's attributes, from which the
// DICOM renderer names its copy. Frames are width x height bytes within the
// plug-in's limits (AddressSanitizer checks the reads); the copy's path
// always lies directly inside the scratch folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/file_path.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/component_registry.h"
#include "meeting/whiteboard/renderer/dicom_plugin_holder.h"
#include "meeting/whiteboard/renderer/wb_dicom_renderer.h"

namespace {

void Check(bool condition) {
  if (!condition)
    std::abort();
}

struct Scratch {
  Scratch() {
    Check(folder.CreateUniqueTempDir());
    Check(base::RegisterComponent(base::COMPONENT_DCMTK, "dcmtk"));
  }
  base::ScopedTempDir folder;
};

void CheckCopyPath(const Scratch& scratch, const uint8_t* data, size_t size) {
  wb::WBDocAttributes attributes;
  std::memcpy(attributes.bytes + wb::WBDocAttributes::kExtensionOffset, data,
              std::min(size, wb::WBDocAttributes::kExtensionSize));
  const base::FilePath folder = scratch.folder.GetPath();
  const base::FilePath path =
      wb::WBDicomRenderer::MakeCopyPath(folder, attributes);
  Check(!path.empty());
  Check(path.DirName() == folder);
  const std::string name = path.BaseName().value();
  Check(name.find('/') == std::string::npos && name != "." && name != "..");
}

void OpenFrames(const Scratch& scratch, const uint8_t* data, size_t size) {
  const std::string path = scratch.folder.GetPath().value() + "/input.dcm";
  FILE* out = fopen(path.c_str(), "wb");
  Check(out != nullptr);
  if (size > 0)
    Check(fwrite(data, 1, size, out) == size);
  Check(fclose(out) == 0);
  wb::DicomPluginHolder holder;
  DicomPlugin* plugin = holder.get();
  Check(plugin != nullptr);
  if (!plugin->Open(path.c_str())) {
    Check(plugin->GetFrameCount() == 0);
    Check(plugin->GetFrame(0) == nullptr);
    unlink(path.c_str());
    return;
  }
  const int frames = plugin->GetFrameCount();
  const int width = plugin->GetWidth();
  const int height = plugin->GetHeight();
  Check(frames > 0);
  Check(width > 0 && width <= kDicomLargestSide);
  Check(height > 0 && height <= kDicomLargestSide);
  Check(int64_t{width} * height * frames <= kDicomLargestPixelCount);
  const size_t bytes = static_cast<size_t>(width) * height;
  for (int i = 0; i < frames; ++i) {
    const uint8_t* frame = plugin->GetFrame(i);
    if (!frame)
      continue;
    unsigned sum = 0;
    for (size_t b = 0; b < bytes; ++b)
      sum += frame[b];
    volatile unsigned keep = sum;
    (void)keep;
    plugin->ReleaseFrame(frame, i);
  }
  Check(plugin->GetFrame(frames) == nullptr);
  plugin->Close();
  unlink(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch* scratch = new Scratch;
  CheckCopyPath(*scratch, data, size);
  OpenFrames(*scratch, data, size);
  return 0;
}
