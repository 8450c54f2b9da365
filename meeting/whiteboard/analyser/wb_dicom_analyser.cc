#include "meeting/whiteboard/analyser/wb_dicom_analyser.h"

#include <cstring>
#include <memory>
#include <utility>

#include "base/ref_counted_memory.h"
#include "core/jbase/component_registry.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/wrapped_memory_mapped_file.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/renderer/dicom_frames.h"
#include "meeting/whiteboard/renderer/dicom_plugin_holder.h"

namespace wb {

namespace {

constexpr int kDicomDocKind = 5;
constexpr int kDicomDocKindExtra = 2;
constexpr int kJpegQuality = 100;
constexpr int kJpegFormat = 1;
constexpr char kDicomVersion[] = "2.0";
constexpr char kDicomPluginName[] = "dcmtk";

WBDicomAnalyser::Encoder& EncoderStandIn() {
  static WBDicomAnalyser::Encoder* encoder = new WBDicomAnalyser::Encoder;
  return *encoder;
}

bool Encode(const uint8_t* pixels,
            int width,
            int height,
            int stride,
            std::vector<uint8_t>* out) {
  const WBDicomAnalyser::Encoder& encoder = EncoderStandIn();
  if (encoder)
    return encoder(pixels, width, height, stride, out);
  return base::JpegCodec::Encode(pixels, width, height, stride, kJpegQuality,
                                 out);
}

WBDocAttributes DicomAttributesFor(const base::FilePath& file, int64_t size) {
  WBDocAttributes attributes;
  std::memcpy(attributes.bytes + WBDocAttributes::kVersionOffset, kDicomVersion,
              sizeof(kDicomVersion) - 1);
  const std::string extension =
      CutUtf8(file.Extension(), WBDicomAnalyser::kStoredExtensionBytes);
  std::memcpy(attributes.bytes + WBDocAttributes::kExtensionOffset,
              extension.data(), extension.size());
  attributes.set_source_size(size);
  return attributes;
}

// The frame's picture on `page`, when the plug-in gives the frame.
void AttachPicture(DicomPlugin* plugin, int index, AnalysedPage* page) {
  const uint8_t* grey = plugin->GetFrame(index);
  if (!grey)
    return;
  const int width = plugin->GetWidth();
  const int height = plugin->GetHeight();
  std::vector<uint8_t> pixels = ExpandGreyFrame(grey, width, height);
  // The plug-in's memory goes back before the encoding.
  plugin->ReleaseFrame(grey, index);
  if (pixels.empty())
    return;
  std::vector<uint8_t> jpeg;
  if (!Encode(pixels.data(), width, height, 4 * width, &jpeg) || jpeg.empty())
    return;
  pixels.clear();
  pixels.shrink_to_fit();
  page->pixelWidth = width;
  page->pixelHeight = height;
  page->secondaryFormat = kJpegFormat;
  page->secondaryData = base::WrapRefCountedMemory(
      base::MakeRefCounted<base::RefCountedBytes>(std::move(jpeg)));
}

}  // namespace

constexpr size_t WBDicomAnalyser::kStoredExtensionBytes;

WBDicomAnalyser::WBDicomAnalyser() : ProcessWideInstance(this) {}
WBDicomAnalyser::~WBDicomAnalyser() = default;

bool WBDicomAnalyser::Initialize() {
  return base::RegisterComponent(base::COMPONENT_DCMTK, kDicomPluginName);
}

// static
void WBDicomAnalyser::SetEncoderForTesting(Encoder encoder) {
  EncoderStandIn() = std::move(encoder);
}

void WBDicomAnalyser::StartAnalyse(int task_id,
                                   const base::FilePath& file,
                                   const std::string&,
                                   int,
                                   int,
                                   int) {
  const WBDocAttributes none;
  DicomPluginHolder holder;
  DicomPlugin* plugin = holder.get();
  // Paths are UTF-8 on this system, as the plug-in reads them.
  if (!plugin || !plugin->Open(file.value().c_str())) {
    NotifyTaskBegin(task_id, -1, kDicomDocKind, kDicomDocKindExtra, &none);
    return;
  }
  const int frames = plugin->GetFrameCount();
  if (frames <= 0) {
    NotifyTaskBegin(task_id, -1, kDicomDocKind, kDicomDocKindExtra, &none);
    plugin->Close();
    return;
  }
  auto mapping = base::MakeRefCounted<base::WrappedMemoryMappedFile>(file);
  if (!mapping->IsValid() || mapping->size() <= 0) {
    NotifyTaskBegin(task_id, -1, kDicomDocKind, kDicomDocKindExtra, &none);
    plugin->Close();
    return;
  }
  const WBDocAttributes attributes = DicomAttributesFor(file, mapping->size());
  NotifyTaskBegin(task_id, 0, kDicomDocKind, kDicomDocKindExtra, &attributes);
  NotifyPageNums(task_id, frames);
  for (int i = 0; i < frames; ++i) {
    auto page = std::make_unique<AnalysedPage>();
    page->pageIndex = i;
    page->taskId = task_id;
    page->width = plugin->GetWidth();
    page->height = plugin->GetHeight();
    page->stepCount = 1;
    if (i == 0)
      page->primaryData = mapping;
    AttachPicture(plugin, i, page.get());
    if (!NotifyTaskProgress(std::move(page))) {
      plugin->Close();
      return;
    }
  }
  NotifyTaskEnd(task_id, 0);
  plugin->Close();
}

}  // namespace wb
