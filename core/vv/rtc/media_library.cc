#include "core/vv/rtc/media_library.h"

#include <atomic>

namespace vv::rtc {

namespace {

std::atomic<MediaLibrary*> g_media_library{nullptr};

}  // namespace

MediaLibrary* SetMediaLibrary(MediaLibrary* library) {
  return g_media_library.exchange(library);
}

MediaLibrary* GetMediaLibrary() {
  return g_media_library.load();
}

}  // namespace vv::rtc
