#include "meeting/whiteboard/analyser/wb_image_analyser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "base/bind.h"
#include "base/logging.h"
#include "base/ref_counted_memory.h"
#include "core/jbase/wrapped_memory_mapped_file.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/analyser/image_pages.h"
#include "meeting/whiteboard/analyser/wb_analyser_host.h"
#include "meeting/whiteboard/common/image_kind.h"

namespace wb {

namespace {

constexpr int kImageDocKind = 2;
constexpr int kImageDocKindExtra = 2;
constexpr int kTiffKind = 8;

int64_t g_tiff_pixel_budget = WBImageAnalyser::kTiffPixelBudget;

bool IsRefusedPictureKind(int kind) {
  return kind == 4 || kind == 7 || kind == 9 || kind < 0;
}

void DeleteFile(const std::string& path) {
  unlink(path.c_str());
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written <= 0)
      return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

constexpr int64_t WBImageAnalyser::kTiffPixelBudget;

WBImageAnalyser::WBImageAnalyser() : ProcessWideInstance(this) {}
WBImageAnalyser::~WBImageAnalyser() = default;

// static
void WBImageAnalyser::SetTiffPixelBudgetForTesting(int64_t pixels) {
  g_tiff_pixel_budget = pixels > 0 ? pixels : kTiffPixelBudget;
}

void WBImageAnalyser::StartAnalyse(int task_id,
                                   const base::FilePath& file,
                                   const std::string&,
                                   int,
                                   int,
                                   int) {
  const WBDocAttributes none;
  const int kind = GetImageTypeFromPath(file);
  if (IsRefusedPictureKind(kind)) {
    NotifyTaskBegin(task_id, -1, kImageDocKind, kImageDocKindExtra, &none);
    return;
  }
  WBDocAttributes attributes;
  if (kind == kTiffKind) {
    jgdi::GdiImageHolder holder;
    holder.LoadFile(file.value());
    if (!holder.IsValid()) {
      NotifyTaskBegin(task_id, -1, kImageDocKind, kImageDocKindExtra, &none);
      return;
    }
    struct stat info;
    attributes.set_source_size(
        stat(file.value().c_str(), &info) == 0 ? info.st_size : 0);
    NotifyTaskBegin(task_id, 0, kImageDocKind, kImageDocKindExtra, &attributes);
    NotifyPageNums(task_id, holder.GetFrameCount());
    tiffPixels_ = 0;
    holder.Encode("image/jpeg", this, task_id, 0);
    return;
  }
  auto mapping = base::MakeRefCounted<base::WrappedMemoryMappedFile>(file);
  std::unique_ptr<AnalysedPage> page;
  if (mapping->IsValid())
    page = MakeImagePage(mapping, kind);
  if (!page) {
    NotifyTaskBegin(task_id, -1, kImageDocKind, kImageDocKindExtra, &none);
    return;
  }
  attributes.set_source_size(mapping->size());
  NotifyTaskBegin(task_id, 0, kImageDocKind, kImageDocKindExtra, &attributes);
  NotifyPageNums(task_id, 1);
  page->taskId = task_id;
  NotifyTaskProgress(std::move(page));
  NotifyTaskEnd(task_id, 0);
}

int WBImageAnalyser::OnFrame(int frameCount,
                             int frameIndex,
                             int width,
                             int height,
                             const void* bytes,
                             int byteCount,
                             int user1,
                             int) {
  const int task_id = user1;
  if (!IsCurrent(task_id))
    return -1;
  auto page = std::make_unique<AnalysedPage>();
  page->pageIndex = frameIndex;
  page->taskId = task_id;
  page->pixelWidth = page->width = width;
  page->pixelHeight = page->height = height;
  page->stepCount = 1;
  page->primaryFormat = 1;
  // A frame that could not be encoded (too large, damaged) ends the task.
  bool ok = bytes && byteCount > 0 && width > 0 && height > 0;
  if (ok) {
    tiffPixels_ += int64_t{width} * height;
    if (tiffPixels_ > g_tiff_pixel_budget) {
      LOG(WARNING) << "TIFF import refused at frame " << frameIndex << " of "
                   << frameCount << ": its frames decode to more than "
                   << g_tiff_pixel_budget << " pixels";
      NotifyTaskEnd(task_id, -1);
      return -1;
    }
  }
  const uint8_t* out = static_cast<const uint8_t*>(bytes);
  size_t outSize = ok ? static_cast<size_t>(byteCount) : 0;
  if (ok && (width > kLargestPictureSide || height > kLargestPictureSide)) {
    page->primaryData = base::WrapRefCountedMemory(
        base::MakeRefCounted<base::RefCountedBytes>(out, outSize));
    DownscaleImagePage(*page);
  }
  std::string path;
  WBAnalyserHost* shared = WBAnalyserHost::Get();
  if (ok && shared && !shared->scratch_folder().empty()) {
    path = shared->scratch_folder().value() + "/tiff_frame_XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
      ok = false;
    } else {
      if (page->primaryData) {
        base::ReleasableMemory scaled = page->primaryData->data();
        ok = scaled.data() &&
             WriteAll(fd, scaled.data(),
                      static_cast<size_t>(page->primaryData->size()));
      } else {
        ok = WriteAll(fd, out, outSize);
      }
      ok = close(fd) == 0 && ok;
    }
  } else {
    ok = false;
  }
  scoped_refptr<base::WrappedMemoryMappedFile> mapping;
  if (ok) {
    mapping = base::MakeRefCounted<base::WrappedMemoryMappedFile>(
        base::FilePath(path));
    ok = mapping->IsValid() && mapping->size() > 0;
  }
  if (!ok) {
    if (!path.empty())
      DeleteFile(path);
    NotifyTaskEnd(task_id, -1);
    return -1;
  }
  mapping->set_release_callback(base::BindOnce(&DeleteFile, path));
  // The page holds the only reference, so the frame's file goes with the
  // page, not when this thread returns after the task's end was told.
  page->primaryData = std::move(mapping);
  NotifyTaskProgress(std::move(page));
  if (frameIndex == frameCount - 1)
    NotifyTaskEnd(task_id, 0);
  return 0;
}

WBImageAnalyserWithData::WBImageAnalyserWithData()
    : ProcessWideInstance(this) {}
WBImageAnalyserWithData::~WBImageAnalyserWithData() = default;

int WBImageAnalyserWithData::SetImageData(const void* data,
                                          size_t size,
                                          int image_kind,
                                          int width,
                                          int height) {
  if (!data || size == 0)
    return -1;
  base::AutoLock hold(dataLock_);
  const auto* bytes = static_cast<const uint8_t*>(data);
  bytes_.assign(bytes, bytes + size);
  kind_ = image_kind;
  width_ = width;
  height_ = height;
  return 0;
}

void WBImageAnalyserWithData::StartAnalyse(int task_id,
                                           const base::FilePath&,
                                           const std::string&,
                                           int,
                                           int,
                                           int) {
  const WBDocAttributes none;
  std::vector<uint8_t> bytes;
  int width = 0;
  int height = 0;
  int kind = -1;
  {
    base::AutoLock hold(dataLock_);
    bytes.swap(bytes_);
    width = width_;
    height = height_;
    kind = kind_;
  }
  if (bytes.empty()) {
    NotifyTaskBegin(task_id, -1, kImageDocKind, kImageDocKindExtra, &none);
    return;
  }
  NotifyTaskBegin(task_id, 0, kImageDocKind, kImageDocKindExtra, &none);
  NotifyPageNums(task_id, 1);
  auto page = std::make_unique<AnalysedPage>();
  page->pageIndex = 0;
  page->taskId = task_id;
  page->pixelWidth = page->width = width;
  page->pixelHeight = page->height = height;
  page->stepCount = 1;
  page->primaryFormat = kind;
  page->primaryData =
      base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&bytes));
  NotifyTaskProgress(std::move(page));
  NotifyTaskEnd(task_id, 0);
}

}  // namespace wb
