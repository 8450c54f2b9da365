// The "dcmtk" plug-in: DicomPlugin instances over DCMTK. A file is read
// whole with all its frames; its size is checked from the data set before
// any pixel is decoded. Monochrome images are output as displayed
// (MONOCHROME1 inverted) through the file's first VOI window, else the
// minimum-maximum window; colour images are turned into grey with DCMTK's
// default weights. Each frame handed out is a new 8-bit copy.
#include <dcmtk/config/osconfig.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcxfer.h>
// DCMTK reads colour images only through the registration object this header
// makes; it is also the plug-in's one use of libdcmimage, without which a
// linker that drops unused libraries leaves the library out.
#include <dcmtk/dcmimage/diregist.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>
#include <dcmtk/oflog/oflog.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "meeting/whiteboard/renderer/dicom_plugin.h"

namespace {

// Rows, columns and frame count as the data set states them; false when
// one is missing or the image is beyond the plug-in's limits.
bool SizeIsAccepted(DcmDataset* dataset) {
  Uint16 rows = 0;
  Uint16 columns = 0;
  if (dataset->findAndGetUint16(DCM_Rows, rows).bad() ||
      dataset->findAndGetUint16(DCM_Columns, columns).bad() || rows == 0 ||
      columns == 0 || rows > kDicomLargestSide || columns > kDicomLargestSide) {
    return false;
  }
  Sint32 frames = 1;
  if (dataset->findAndGetSint32(DCM_NumberOfFrames, frames).bad())
    frames = 1;
  if (frames < 1)
    return false;
  const int64_t pixels = int64_t{rows} * columns * frames;
  if (pixels > kDicomLargestPixelCount)
    return false;
  // Uncompressed pixel data must hold every pixel it claims: DCMTK would
  // otherwise make room for the claim, whatever the file holds.
  if (!DcmXfer(dataset->getOriginalXfer()).isEncapsulated()) {
    Uint16 samples = 1;
    Uint16 bits = 8;
    dataset->findAndGetUint16(DCM_SamplesPerPixel, samples);
    dataset->findAndGetUint16(DCM_BitsAllocated, bits);
    DcmElement* data = nullptr;
    if (dataset->findAndGetElement(DCM_PixelData, data).bad() || !data)
      return false;
    const int64_t needed =
        (pixels * std::max<Uint16>(samples, 1) * std::max<Uint16>(bits, 1) +
         7) /
        8;
    if (int64_t{data->getLength()} < needed)
      return false;
  }
  return true;
}

class DcmtkDicomPlugin final : public DicomPlugin {
 public:
  DcmtkDicomPlugin() = default;
  ~DcmtkDicomPlugin() = default;

  bool Open(const char* path) override {
    Close();
    if (!path)
      return false;
    auto file = std::make_unique<DcmFileFormat>();
    if (file->loadFile(path).bad())
      return false;
    DcmDataset* dataset = file->getDataset();
    if (!dataset || !SizeIsAccepted(dataset))
      return false;
    const E_TransferSyntax syntax = dataset->getOriginalXfer();
    auto image = std::make_unique<DicomImage>(
        file.get(), syntax, CIF_TakeOverExternalDataset, 0, 0);
    file.release();  // The image owns the file now.
    if (image->getStatus() != EIS_Normal || image->getFrameCount() == 0)
      return false;
    if (!image->isMonochrome()) {
      std::unique_ptr<DicomImage> grey(image->createMonochromeImage());
      if (!grey || grey->getStatus() != EIS_Normal)
        return false;
      image = std::move(grey);
    } else if (image->getWindowCount() > 0) {
      image->setWindow(0);
    } else {
      image->setMinMaxWindow(0);
    }
    const unsigned long width = image->getWidth();
    const unsigned long height = image->getHeight();
    if (width == 0 || height == 0 || width > kDicomLargestSide ||
        height > kDicomLargestSide) {
      return false;
    }
    image_ = std::move(image);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    frames_ = static_cast<int>(image_->getFrameCount());
    return true;
  }

  void Close() override {
    image_.reset();
    width_ = 0;
    height_ = 0;
    frames_ = 0;
  }

  bool IsOpen() override { return image_ != nullptr; }
  int GetFrameCount() override { return frames_; }
  int GetWidth() override { return width_; }
  int GetHeight() override { return height_; }

  const uint8_t* GetFrame(int index) override {
    if (!image_ || index < 0 || index >= frames_)
      return nullptr;
    const size_t bytes =
        static_cast<size_t>(width_) * static_cast<size_t>(height_);
    const void* output =
        image_->getOutputData(8, static_cast<unsigned long>(index), 0);
    if (!output || image_->getOutputDataSize(8) < bytes)
      return nullptr;
    uint8_t* copy = new uint8_t[bytes];
    std::memcpy(copy, output, bytes);
    // DCMTK keeps the output buffer until the next frame: give it back now.
    image_->deleteOutputData();
    return copy;
  }

  void ReleaseFrame(const uint8_t* pixels, int) override { delete[] pixels; }

 private:
  std::unique_ptr<DicomImage> image_;
  int width_ = 0;
  int height_ = 0;
  int frames_ = 0;
};

// Whether this plug-in's decoders are in DCMTK's process-wide codec list.
// Changed only by the registry's load and unload, one at a time.
bool g_decoders_registered = false;

void UnregisterDecoders() {
  if (!g_decoders_registered)
    return;
  g_decoders_registered = false;
  DcmRLEDecoderRegistration::cleanup();
  DJLSDecoderRegistration::cleanup();
  DJDecoderRegistration::cleanup();
}

// The registry keeps plug-ins loaded to the process's end without
// unloading them: the decoders are then taken out of DCMTK's list by this
// object's destructor, made at the first load and so run before DCMTK's own
// static objects go (or when the plug-in is unloaded).
struct UnregisterAtEnd {
  ~UnregisterAtEnd() { UnregisterDecoders(); }
};

}  // namespace

extern "C" {

// The decoders of the compressed transfer syntaxes the plug-in reads.
__attribute__((visibility("default"))) bool mtpInitialize() {
  // DCMTK's own messages would go to the standard error of the program.
  OFLog::configure(OFLogger::OFF_LOG_LEVEL);
  static UnregisterAtEnd unregister_at_end;
  if (!g_decoders_registered) {
    DJDecoderRegistration::registerCodecs();
    DJLSDecoderRegistration::registerCodecs();
    DcmRLEDecoderRegistration::registerCodecs();
    g_decoders_registered = true;
  }
  return true;
}

__attribute__((visibility("default"))) void mtpUninitialize() {
  UnregisterDecoders();
}

__attribute__((visibility("default"))) bool mtpGetInterfaceName(int index,
                                                                char* buffer,
                                                                int size) {
  const size_t length = sizeof(kDicomPluginInterface);
  if (index != 0 || !buffer || size < static_cast<int>(length))
    return false;
  std::memcpy(buffer, kDicomPluginInterface, length);
  return true;
}

__attribute__((visibility("default"))) void* mtpCreateInstance(
    const char* interface_name) {
  if (!interface_name || std::strcmp(interface_name, kDicomPluginInterface))
    return nullptr;
  return static_cast<DicomPlugin*>(new DcmtkDicomPlugin);
}

__attribute__((visibility("default"))) void mtpDestroyInstance(void* opaque) {
  delete static_cast<DcmtkDicomPlugin*>(static_cast<DicomPlugin*>(opaque));
}

}  // extern "C"
