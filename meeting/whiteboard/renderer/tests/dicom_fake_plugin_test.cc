// The DICOM renderer over a stand-in plug-in beside this program: the cases
// no real file can give, with every plug-in call recorded.
#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ref_counted_memory.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"
#include "meeting/whiteboard/renderer/wb_dicom_renderer.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

// Its three low bytes differ, so no opaque grey pixel can equal it: a pixel still holding it was
// not written.
constexpr uint32_t kNotDrawn = 0xFF123456u;

// The calls the plug-in recorded since the last time, emptying its log.
std::string TakeLog() {
  // Found through the running program's own path, so the working directory doesn't matter.
  const fs::path beside =
      fs::read_symlink("/proc/self/exe").parent_path() / "dcmtk.so";
  // RTLD_NOLOAD gives a handle only when the plug-in is already in the process, so the log read is
  // that of the copy the renderer uses.
  void* module = dlopen(beside.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!module)
    return "(the plug-in is not loaded)";
  using Take = void (*)(char*, int);
  auto take = reinterpret_cast<Take>(dlsym(module, "fakeDicomTakeLog"));
  // All zeros, so without the symbol the result is an empty string.
  std::vector<char> buffer(4096, 0);
  if (take)
    take(buffer.data(), static_cast<int>(buffer.size()));
  // Gives back the reference dlopen took; otherwise each call would keep the plug-in loaded.
  dlclose(module);
  return buffer.data();
}

// The block holds the characters of `text` without a terminating NUL.
scoped_refptr<base::WrappedMemory> Block(const std::string& text) {
  return base::WrapRefCountedMemory(base::MakeRefCounted<base::RefCountedBytes>(
      std::vector<uint8_t>(text.begin(), text.end())));
}

size_t FilesIn(const std::string& folder) {
  size_t count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    (void)entry;
    ++count;
  }
  return count;
}

class DicomFakePluginTest : public testing::RendererFixture {
 protected:
  void SetUp() override {
    std::memcpy(attributes_.bytes, "2.0", 3);
    std::memcpy(attributes_.bytes + WBDocAttributes::kExtensionOffset, ".dcm",
                4);
    // The log belongs to the plug-in, not to a test, so calls left by an earlier test are dropped
    // here.
    TakeLog();
  }
  WBDocAttributes attributes_;
};

TEST_F(DicomFakePluginTest, GreyBytesBecomeOpaquePixels) {
  // On the heap, so that the test can destroy it midway and check the calls this makes.
  auto renderer = std::make_unique<WBDicomRenderer>();
  renderer->Initialize(1, 2, 1, &attributes_);
  // The text describes the fake file: 1 frame, 2 by 1 pixels, grey values 00 and c8 in hex, and
  // the index of a frame to withhold, -1 for none.
  ASSERT_TRUE(renderer->SetPageData(0, Block("FAKE 1 2 1 00c8 -1")));
  EXPECT_EQ("Create IsOpen Open GetFrameCount IsOpen", TakeLog());
  uint32_t pixels[2] = {kNotDrawn, kNotDrawn};
  base::ImageBuffer target(pixels, 2, 1, 8);
  const gfx::Rect whole(0, 0, 2, 1);
  renderer->SynchronousRender(0, &whole, &target);
  // Each grey value fills three colour bytes, followed by alpha FF: c8 becomes C8 C8 C8 FF.
  const uint8_t expected[] = {0x00, 0x00, 0x00, 0xFF, 0xC8, 0xC8, 0xC8, 0xFF};
  EXPECT_EQ(0, std::memcmp(expected, pixels, sizeof(expected)));
  EXPECT_EQ("IsOpen GetFrame(0) GetWidth GetHeight ReleaseFrame(0)", TakeLog());
  // Page 0's data again: the open file stays and nothing is written.
  const base::FilePath copy = renderer->temporary_file();
  EXPECT_TRUE(renderer->SetPageData(0, Block("FAKE 1 2 1 00c8 -1")));
  EXPECT_EQ(copy, renderer->temporary_file());
  EXPECT_EQ("IsOpen IsOpen", TakeLog());
  renderer.reset();
  EXPECT_EQ("IsOpen Close Destroy", TakeLog());
  EXPECT_EQ(0u, FilesIn(GetRendererTempDir()));
}

TEST_F(DicomFakePluginTest, AnOpenFileWithoutFramesIsDropped) {
  WBDicomRenderer renderer;
  renderer.Initialize(1, 2, 1, &attributes_);
  // The open succeeds but counts 0 frames, so a Close must follow; Destroy is not logged while the
  // renderer lives.
  EXPECT_FALSE(renderer.SetPageData(0, Block("FAKE 0 2 1 00c8 -1")));
  EXPECT_EQ("Create IsOpen Open GetFrameCount Close", TakeLog());
  EXPECT_TRUE(renderer.temporary_file().empty());
  EXPECT_EQ(0u, FilesIn(GetRendererTempDir()));
}

TEST_F(DicomFakePluginTest, AFrameThatCannotBeGivenDrawsNothing) {
  WBDicomRenderer renderer;
  renderer.Initialize(2, 2, 1, &attributes_);
  // Two frames, of which frame 1 is withheld.
  ASSERT_TRUE(renderer.SetPageData(0, Block("FAKE 2 2 1 00c8 1")));
  // Drops the calls of the opening, leaving those of the render to compare.
  TakeLog();
  uint32_t pixels[2] = {kNotDrawn, kNotDrawn};
  base::ImageBuffer target(pixels, 2, 1, 8);
  const gfx::Rect whole(0, 0, 2, 1);
  renderer.SynchronousRender(1, &whole, &target);
  EXPECT_EQ(kNotDrawn, pixels[0]);
  EXPECT_EQ(kNotDrawn, pixels[1]);
  // Nothing to hand back for a frame not given.
  EXPECT_EQ("IsOpen GetFrame(1)", TakeLog());
  // Pages beyond the document never reach the plug-in.
  renderer.SynchronousRender(2, &whole, &target);
  // With two pages, 2 and -1 lie just outside the valid 0 to 1.
  renderer.SynchronousRender(-1, &whole, &target);
  EXPECT_EQ("IsOpen IsOpen", TakeLog());
}

}  // namespace
}  // namespace wb
