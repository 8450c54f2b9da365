// The UI document's picture export: each page's background painted by the
// renderer and the picture encoded and written on the "WBSaveDoc" thread,
// the picture filled white before and the items drawn on top on the UI
// thread. One page is written at a time; the next page's background is
// painted just before, so that this thread draws its items while the save
// thread, which is what the export waits on, encodes and writes. The white
// picture of the page after that is filled here while the save thread is
// busy, so that handing a page over never waits for a fill.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task_runner_util.h"
#include "base/thread.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "meeting/whiteboard/client/wb_save_file.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_retiring_thread.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_image_item.h"

namespace wb {
namespace uibase {

namespace {

// The picture starts opaque white, so that a renderer drawing nothing
// leaves no stale memory in a file the user may pass on. Null when the
// memory cannot be had.
std::unique_ptr<base::ImageBuffer> MakeWhitePicture(int32_t width,
                                                    int32_t height) {
  auto picture = std::make_unique<base::ImageBuffer>(width, height);
  if (!picture->pixels() || picture->width() != width ||
      picture->height() != height)
    return nullptr;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(
        reinterpret_cast<uint8_t*>(picture->pixels()) +
        static_cast<size_t>(y) * static_cast<size_t>(picture->stride()));
    std::fill(row, row + width, 0xFFFFFFFFu);
  }
  return picture;
}

// On the save thread.
std::unique_ptr<base::ImageBuffer> RenderPageForSave(
    IWBRenderer* renderer,
    int32_t index,
    std::unique_ptr<base::ImageBuffer> picture) {
  if (picture && renderer) {
    const gfx::Rect destination(picture->width(), picture->height());
    renderer->SynchronousRender(index, &destination, picture.get());
  }
  return picture;
}

// On the save thread. A name that is neither JPEG nor PNG writes nothing
// and is no failure; an encoder or a file that fails is.
bool WritePageFile(const base::FilePath& name,
                   std::unique_ptr<base::ImageBuffer> picture) {
  const bool jpeg = name.MatchesExtension(".jpg");
  const bool png = name.MatchesExtension(".png");
  if (!jpeg && !png)
    return true;
  if (!picture || !picture->pixels())
    return false;
  const auto* pixels = reinterpret_cast<const uint8_t*>(picture->pixels());
  std::vector<uint8_t> bytes;
  const bool encoded =
      jpeg
          ? base::JpegCodec::Encode(pixels, picture->width(), picture->height(),
                                    picture->stride(), 100, &bytes)
          : base::PngCodec::Encode(
                pixels, base::PngCodec::FORMAT_NATIVE,
                gfx::Size(picture->width(), picture->height()),
                picture->stride(), true, {}, &bytes);
  picture.reset();
  if (!encoded || bytes.empty()) {
    LOG(ERROR) << "cannot encode the page picture " << name.value();
    return false;
  }
  // Renamed over the name only when complete: an earlier picture there is
  // never left half overwritten.
  std::unique_ptr<WBSaveFile> file = WBSaveFile::Create(name);
  if (!file) {
    LOG(ERROR) << "cannot create " << name.value();
    return false;
  }
  try {
    file->stream().WriteBytes(bytes.data(), bytes.size());
  } catch (base::ByteStream::Exception* e) {
    LOG(ERROR) << "cannot write " << name.value() << ": " << e->ToString();
    delete e;
    return false;
  }
  return file->Flush() && file->Commit();
}

// The reply that stops the save thread: the holder stops and joins it as
// it goes.
void StopThread(WbRetiringThread) {}

}  // namespace

void WbDoc::SaveAsImages(const base::FilePath& path,
                         IWBClientObserver* listener) {
  if (pages_.empty() || saveThread_)
    return;
  auto thread = std::make_unique<base::Thread>("WBSaveDoc");
  if (!thread->Start()) {
    FailSave(listener);
    return;
  }
  saveThread_ = std::move(thread);
  ++saveNumber_;
  InternalSave(saveNumber_, 0, path, listener);
  PrepareSparePicture();
}

void WbDoc::CancelSave() {
  DetachSaveThread();
}

void WbDoc::DetachSaveThread() {
  if (!saveThread_)
    return;
  ++saveNumber_;
  saveNextRender_ = 0;
  saveWriting_ = false;
  saveReadyIndex_ = -1;
  saveReadyPicture_.reset();
  saveSparePicture_.reset();
  // Stopping here would wait for the save thread, which may be waiting for
  // a painting on this thread. Its last task's reply stops it instead; the
  // tasks before it keep what they use.
  scoped_refptr<base::SingleThreadTaskRunner> runner =
      saveThread_->task_runner();
  runner->PostTaskAndReply(
      FROM_HERE, base::DoNothing(),
      base::BindOnce(&StopThread, WbRetiringThread(std::move(saveThread_))));
}

void WbDoc::FailSave(IWBClientObserver* listener) {
  DetachSaveThread();
  if (listener)
    listener->OnDocSaveProgress(doc_, -1, static_cast<int>(pages_.size()));
}

base::FilePath WbDoc::MakePageFileName(const base::FilePath& path,
                                       int32_t index) const {
  const size_t count = pages_.size();
  if (count == 1)
    return path;
  const std::string digits = std::to_string(count);
  std::string number = std::to_string(static_cast<int64_t>(index) + 1);
  if (number.size() < digits.size())
    number.insert(0, digits.size() - number.size(), '0');
  return path.InsertBeforeExtensionASCII(number);
}

bool WbDoc::CanSaveAsPicture(int32_t index) const {
  const int32_t width = GetPageWidth(index);
  const int32_t height = GetPageHeight(index);
  // The codecs take no larger pictures.
  return width >= 1 && height >= 1 && width <= kMaxPictureSide &&
         height <= kMaxPictureSide;
}

std::unique_ptr<base::ImageBuffer> WbDoc::TakeWhitePicture(int32_t index) {
  std::unique_ptr<base::ImageBuffer> picture = std::move(saveSparePicture_);
  if (picture && picture->width() == GetPageWidth(index) &&
      picture->height() == GetPageHeight(index)) {
    return picture;
  }
  return MakeWhitePicture(GetPageWidth(index), GetPageHeight(index));
}

void WbDoc::PrepareSparePicture() {
  if (!saveThread_ || saveSparePicture_ ||
      saveNextRender_ >= static_cast<int32_t>(pages_.size()) ||
      !CanSaveAsPicture(saveNextRender_)) {
    return;
  }
  saveSparePicture_ = MakeWhitePicture(GetPageWidth(saveNextRender_),
                                       GetPageHeight(saveNextRender_));
}

void WbDoc::InternalSave(uint32_t save,
                         int32_t index,
                         const base::FilePath& path,
                         IWBClientObserver* listener) {
  const int32_t width = GetPageWidth(index);
  const int32_t height = GetPageHeight(index);
  if (!CanSaveAsPicture(index)) {
    LOG(ERROR) << "page " << index << " of " << width << " x " << height
               << " cannot be saved as a picture";
    FailSave(listener);
    return;
  }
  saveNextRender_ = index + 1;
  // The reply keeps the renderer, so that it goes on this thread even when
  // the document went first.
  base::PostTaskAndReplyWithResult(
      saveThread_->task_runner().get(), FROM_HERE,
      base::BindOnce(&RenderPageForSave, renderer_.get(), index,
                     TakeWhitePicture(index)),
      base::BindOnce(
          [](base::WeakPtr<WbDoc> doc, std::shared_ptr<IWBRenderer>,
             uint32_t save, int32_t index, base::FilePath path,
             IWBClientObserver* listener,
             std::unique_ptr<base::ImageBuffer> picture) {
            if (doc)
              doc->ThreadDrawPageCompleted(save, index, path, listener,
                                           std::move(picture));
          },
          weakFactory_.GetWeakPtr(), renderer_, save, index, path, listener));
}

void WbDoc::ThreadDrawPageCompleted(
    uint32_t save,
    int32_t index,
    const base::FilePath& path,
    IWBClientObserver* listener,
    std::unique_ptr<base::ImageBuffer> picture) {
  if (!IsCurrentSave(save))
    return;
  if (!picture) {
    FailSave(listener);
    return;
  }
  {
    WbImage view = WbImage::MakeView(*picture);
    WbCanvas canvas(view);
    // The file holds every picture whole, never a placeholder.
    WbScopedWholePictures whole;
    DrawItems(index, canvas, true, WbPaintState());
  }
  saveReadyIndex_ = index;
  saveReadyPicture_ = std::move(picture);
  WriteReadyPage(save, path, listener);
  PrepareSparePicture();
}

void WbDoc::WriteReadyPage(uint32_t save,
                           const base::FilePath& path,
                           IWBClientObserver* listener) {
  if (saveWriting_ || !saveReadyPicture_)
    return;
  const int32_t index = saveReadyIndex_;
  // Painted ahead, posted before the write: the save thread paints it and
  // then encodes this page while this thread draws the next page's items.
  // A page that cannot be a picture fails only in its turn, after the pages
  // before it are written.
  const int32_t next = index + 1;
  if (saveNextRender_ == next && next < static_cast<int32_t>(pages_.size()) &&
      CanSaveAsPicture(next)) {
    InternalSave(save, next, path, listener);
  }
  saveWriting_ = true;
  saveReadyIndex_ = -1;
  base::PostTaskAndReplyWithResult(
      saveThread_->task_runner().get(), FROM_HERE,
      base::BindOnce(&WritePageFile, MakePageFileName(path, index),
                     std::move(saveReadyPicture_)),
      base::BindOnce(&WbDoc::OnPageFileWritten, weakFactory_.GetWeakPtr(), save,
                     index, path, listener));
}

void WbDoc::OnPageFileWritten(uint32_t save,
                              int32_t index,
                              const base::FilePath& path,
                              IWBClientObserver* listener,
                              bool written) {
  if (!IsCurrentSave(save))
    return;
  saveWriting_ = false;
  if (!written) {
    FailSave(listener);
    return;
  }
  const int32_t count = static_cast<int32_t>(pages_.size());
  if (index + 1 >= count)
    DetachSaveThread();
  if (listener)
    listener->OnDocSaveProgress(doc_, index + 1, count);
  // The listener may have cancelled.
  if (index + 1 >= count || !IsCurrentSave(save))
    return;
  if (saveNextRender_ == index + 1)
    InternalSave(save, index + 1, path, listener);
  else
    WriteReadyPage(save, path, listener);
  PrepareSparePicture();
}

}  // namespace uibase
}  // namespace wb
