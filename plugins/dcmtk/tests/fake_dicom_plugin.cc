// A stand-in "dcmtk" plug-in for the tests of what no real file can give.
// The file an instance opens is a line of text:
//   FAKE <frames> <width> <height> <grey bytes in hex> <frame given as null>
// Every call is written to a log that the tests read through
// fakeDicomLog() and empty with fakeDicomClearLog().
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "meeting/whiteboard/renderer/dicom_plugin.h"

namespace {

std::mutex g_lock;
std::string g_log;

void Log(const std::string& call) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (!g_log.empty())
    g_log += ' ';
  g_log += call;
}

class FakeDicomPlugin final : public DicomPlugin {
 public:
  bool Open(const char* path) override {
    Log("Open");
    open_ = false;
    std::ifstream in(path ? path : "");
    std::string magic;
    std::string hex;
    if (!(in >> magic >> frames_ >> width_ >> height_ >> hex >> null_frame_) ||
        magic != "FAKE") {
      frames_ = width_ = height_ = 0;
      return false;
    }
    grey_.clear();
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      grey_.push_back(
          static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    open_ = true;
    return true;
  }
  void Close() override {
    Log("Close");
    open_ = false;
  }
  bool IsOpen() override {
    Log("IsOpen");
    return open_;
  }
  int GetFrameCount() override {
    Log("GetFrameCount");
    return open_ ? frames_ : 0;
  }
  int GetWidth() override {
    Log("GetWidth");
    return width_;
  }
  int GetHeight() override {
    Log("GetHeight");
    return height_;
  }
  const uint8_t* GetFrame(int index) override {
    Log("GetFrame(" + std::to_string(index) + ")");
    if (!open_ || index < 0 || index >= frames_ || index == null_frame_)
      return nullptr;
    uint8_t* copy = new uint8_t[grey_.size()];
    std::memcpy(copy, grey_.data(), grey_.size());
    return copy;
  }
  void ReleaseFrame(const uint8_t* pixels, int index) override {
    Log("ReleaseFrame(" + std::to_string(index) + ")");
    delete[] pixels;
  }

 private:
  bool open_ = false;
  int frames_ = 0;
  int width_ = 0;
  int height_ = 0;
  int null_frame_ = -1;
  std::vector<uint8_t> grey_;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) bool mtpInitialize() {
  return true;
}
__attribute__((visibility("default"))) void mtpUninitialize() {}
__attribute__((visibility("default"))) bool mtpGetInterfaceName(int index,
                                                                char* buffer,
                                                                int size) {
  if (index != 0 || !buffer ||
      size < static_cast<int>(sizeof(kDicomPluginInterface)))
    return false;
  std::memcpy(buffer, kDicomPluginInterface, sizeof(kDicomPluginInterface));
  return true;
}
__attribute__((visibility("default"))) void* mtpCreateInstance(const char*) {
  Log("Create");
  return static_cast<DicomPlugin*>(new FakeDicomPlugin);
}
__attribute__((visibility("default"))) void mtpDestroyInstance(void* opaque) {
  Log("Destroy");
  delete static_cast<FakeDicomPlugin*>(static_cast<DicomPlugin*>(opaque));
}

// Copies the log into `buffer` (`size` bytes, NUL-terminated) and empties it.
__attribute__((visibility("default"))) void fakeDicomTakeLog(char* buffer,
                                                             int size) {
  std::lock_guard<std::mutex> hold(g_lock);
  std::snprintf(buffer, static_cast<size_t>(size), "%s", g_log.c_str());
  g_log.clear();
}

}  // extern "C"
