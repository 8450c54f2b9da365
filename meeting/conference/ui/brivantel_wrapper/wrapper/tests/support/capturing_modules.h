// The screen-share provider, file-share and playback modules as the wrapper
// tests stand them in: the engine's answers of a missing module, except that
// each keeps the callbacks it is given, as the module does, so that the
// test raises the module's events through them. Every table ever given is
// kept too, standing in for a module that still holds an old copy.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_CAPTURING_MODULES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_CAPTURING_MODULES_H_

#include <cstdint>
#include <vector>

#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/file_share_callbacks.h"
#include "meeting/conference/common/engine/playback_callbacks.h"

namespace conf {

template <typename Base, typename Table>
class Capturing : public Base {
 public:
  int32_t Release() override { return 0; }
  const Table& current() const { return given.back(); }
  std::vector<Table> given;

 protected:
  int32_t Keep(const Table& table) {
    given.push_back(table);
    return 0;
  }
};

class CapturingFileShare final
    : public Capturing<FileShareImpl, FileShareCallbacks> {
 public:
  int32_t SetCallbacks(const FileShareCallbacks& callbacks) override {
    return Keep(callbacks);
  }
};

class CapturingPlayback final
    : public Capturing<PlaybackImpl, PlaybackCallbacks> {
 public:
  int32_t SetCallbacks(const PlaybackCallbacks& callbacks) override {
    return Keep(callbacks);
  }
};

class CapturingSSProvider final
    : public Capturing<SSProviderImpl, ScreenCaptureErrorCallback> {
 public:
  int32_t SetCallback(const ScreenCaptureErrorCallback& callback) override {
    return Keep(callback);
  }
};

// The viewer keeps nothing; only Release differs from the missing module.
class CapturingSSViewer final : public SSViewerImpl {
 public:
  int32_t Release() override { return 0; }
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_CAPTURING_MODULES_H_
