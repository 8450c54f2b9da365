#include "core/vv/video/image_files.h"

#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

#include <map>
#include <vector>

#include "base/file.h"
#include "base/lazy_instance.h"
#include "base/lock.h"
#include "base/memory_mapped_file.h"
#include "base/string_util.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "gfx/size.h"

namespace vv {

namespace {

struct ImageCache {
  base::Lock lock;
  std::map<base::FilePath, scoped_refptr<I420Buffer>> images;
};

base::LazyInstance<ImageCache>::Leaky g_image_cache = LAZY_INSTANCE_INITIALIZER;

// Native 32-bit pixels (blue byte first), rows packed, and their size.
bool DecodeImageFile(const base::FilePath& path,
                     const base::MemoryMappedFile& file,
                     std::vector<uint8_t>* pixels,
                     int* width,
                     int* height) {
  const base::FilePath::StringType extension = path.FinalExtension();
  if (extension == ".png") {
    return base::PngCodec::Decode(file.data(), file.length(),
                                  base::PngCodec::FORMAT_NATIVE, pixels, width,
                                  height);
  }
  if (extension == ".jpg") {
    return base::JpegCodec::Decode(file.data(), file.length(),
                                   base::JpegCodec::FORMAT_NATIVE, pixels,
                                   width, height);
  }
  return false;
}

}  // namespace

scoped_refptr<I420Buffer> LoadImageAsI420(const base::FilePath& path) {
  ImageCache& cache = g_image_cache.Get();
  base::AutoLock lock(cache.lock);
  auto it = cache.images.find(path);
  if (it != cache.images.end())
    return it->second;

  base::MemoryMappedFile file;
  if (!file.Initialize(path))
    return nullptr;
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  if (!DecodeImageFile(path, file, &pixels, &width, &height) || width <= 0 ||
      height <= 0)
    return nullptr;

  scoped_refptr<I420Buffer> buffer = I420Buffer::Create(width, height);
  if (!buffer)
    return nullptr;
  if (libyuv::ARGBToI420(pixels.data(), width * 4, buffer->MutableDataY(),
                         buffer->StrideY(), buffer->MutableDataU(),
                         buffer->StrideU(), buffer->MutableDataV(),
                         buffer->StrideV(), width, height) != 0)
    return nullptr;
  cache.images.emplace(path, buffer);
  return buffer;
}

int SaveI420AsImage(const scoped_refptr<I420Buffer>& buffer,
                    const base::FilePath& path) {
  if (!buffer || buffer->Width() <= 0 || buffer->Height() <= 0)
    return -1;
  const int width = buffer->Width();
  const int height = buffer->Height();
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  if (libyuv::I420ToARGB(buffer->DataY(), buffer->StrideY(), buffer->DataU(),
                         buffer->StrideU(), buffer->DataV(), buffer->StrideV(),
                         pixels.data(), width * 4, width, height) != 0)
    return -1;

  std::vector<uint8_t> encoded;
  bool encoded_ok;
  // A photo named ".JPG" is a JPEG too, whatever the case of its extension.
  if (base::EqualsCaseInsensitiveASCII(path.FinalExtension(), ".jpg")) {
    encoded_ok = base::JpegCodec::Encode(pixels.data(), width, height,
                                         width * 4, 100, &encoded);
  } else {
    encoded_ok = base::PngCodec::Encode(
        pixels.data(), base::PngCodec::FORMAT_NATIVE, gfx::Size(width, height),
        width * 4, false, {}, &encoded);
  }
  if (!encoded_ok)
    return -1;

  base::File file(path,
                  base::File::FLAG_CREATE_ALWAYS | base::File::FLAG_WRITE);
  if (!file.IsValid())
    return -1;
  const int size = static_cast<int>(encoded.size());
  const int written = file.WriteAtCurrentPos(
      reinterpret_cast<const char*>(encoded.data()), size);
  return written == size ? 0 : -1;
}

}  // namespace vv
