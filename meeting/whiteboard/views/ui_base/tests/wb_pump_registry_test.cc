/*
 * Checks the default Fill of the image pump interface and the process-wide registry of pump
 * factories. An image pump over plain memory serves both: the fill test inspects its bytes
 * directly, and the registry test has it made by a registered factory. The registry stores the
 * pointers it is given, so a test must clear them before its factories go out of scope.
 */
#include "meeting/whiteboard/views/ui_base/wb_pump_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace wb {
namespace uibase {
namespace {

// An image pump over memory the test owns, so the interface's own Fill is
// the one under test.
class MemoryImagePump : public WbImagePump {
 public:
  // A zero or negative size gives an empty buffer instead of a huge unsigned count. Every byte
  // starts as 0xAB, so a byte that Fill left alone can be recognised.
  MemoryImagePump(int width, int height, int row_bytes)
      : width_(width),
        height_(height),
        row_bytes_(row_bytes),
        bytes_(static_cast<size_t>(row_bytes > 0 ? row_bytes : 0) *
                   static_cast<size_t>(height > 0 ? height : 0),
               0xAB) {}

  // The caller owns the returned handle, but the handle only points at this pump's bytes and must
  // not be used after the pump is gone. The const_cast is needed because the method is const and
  // the handle takes a mutable pointer.
  WbNativeHandle* GetNativeHandle() const override {
    return new WbNativeHandle{const_cast<uint8_t*>(bytes_.data()), kind_};
  }
  int GetKind() const override { return kind_; }
  gfx::Point GetOffset() const override { return gfx::Point(); }
  gfx::Size GetSize() const override { return gfx::Size(width_, height_); }
  uint8_t* GetPixels() override {
    // An empty image hands out null, so Fill also meets a null pixel pointer, in the row without
    // rows.
    return bytes_.empty() ? nullptr : bytes_.data();
  }
  const uint8_t* GetConstPixels() const override {
    return bytes_.empty() ? nullptr : bytes_.data();
  }
  int GetRowBytes() const override { return row_bytes_; }

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  const int kind_ = 3;
  int width_;
  int height_;
  int row_bytes_;
  std::vector<uint8_t> bytes_;
};

TEST(WbImagePumpTest, DefaultFillWritesEveryPixelAndNoPadding) {
  // The row length is given apart from the width: 3 pixels in a 20 byte row leave 8 bytes of
  // padding, which must survive the fill.
  const struct {
    std::string name;
    int width;
    int height;
    int row_bytes;
    bool filled;
  } kCases[] = {
      {"tight rows", 7, 5, 28, true},
      {"padded rows", 3, 4, 20, true},
      {"one pixel", 1, 1, 4, true},
      {"no rows", 6, 0, 24, false},
      {"no columns", 0, 3, 8, false},
      // Rows too short for the width: filling would run into the next row.
      {"rows shorter than the width", 4, 3, 12, false},
  };
  // All four bytes differ, so a wrong byte order or a partly written pixel is noticed.
  const WbColor color(0x80112233u);
  for (const auto& c : kCases) {
    MemoryImagePump image(c.width, c.height, c.row_bytes);
    image.Fill(color);
    const std::vector<uint8_t>& bytes = image.bytes();
    // With height 0 the loop does not run; that row only shows that Fill returns without using the
    // null pointer.
    for (int y = 0; y < c.height; ++y) {
      // Walks the whole row in steps of 4 bytes, padding included. For 20 byte rows x reaches 4,
      // and with width 3 the steps 3 and 4 must still hold 0xAB.
      for (int x = 0; x * 4 < c.row_bytes; ++x) {
        const uint8_t* p = bytes.data() + y * c.row_bytes + x * 4;
        // Where no fill is expected, every byte has to be untouched: 4 pixels in 12 byte rows must
        // not even be filled in part.
        const bool inside = c.filled && x < c.width;
        if (inside) {
          // Native-endian 0xAARRGGBB: blue, green, red, alpha in memory.
          uint32_t word = 0;
          // Copying the bytes reads the word without assuming alignment.
          std::memcpy(&word, p, 4);
          EXPECT_EQ(word, color.argb()) << c.name << " " << x << "," << y;
          // Blue first and alpha last holds on a little-endian machine; the word comparison above
          // holds on either.
          EXPECT_EQ(p[0], 0x33) << c.name;
          EXPECT_EQ(p[3], 0x80) << c.name;
        } else {
          // The second bound keeps the check inside the row if its length is not a multiple of 4.
          for (int i = 0; i < 4 && x * 4 + i < c.row_bytes; ++i)
            EXPECT_EQ(p[i], 0xAB) << c.name << " " << x << "," << y;
        }
      }
    }
  }
}

// Like the other Null factories, it is registered only to have its address compared. Nothing here
// asks it to create anything, so null results are enough.
class NullCanvasFactory : public WbCanvasPumpFactory {
 public:
  std::unique_ptr<WbCanvasPump> CreateCanvas(
      std::unique_ptr<WbNativeHandle>) override {
    return nullptr;
  }
  std::unique_ptr<WbCanvasPump> CreateCanvasOnImage(WbImagePump&) override {
    return nullptr;
  }
};

class NullPathFactory : public WbPathPumpFactory {
 public:
  std::unique_ptr<WbPathPump> CreatePathAt(int, const gfx::PointF&) override {
    return nullptr;
  }
  std::unique_ptr<WbPathPump> CreatePath(int) override { return nullptr; }
  std::unique_ptr<WbPathPump> CopyPath(const WbPathPump&) override {
    return nullptr;
  }
};

class NullRegionFactory : public WbRegionPumpFactory {
 public:
  std::unique_ptr<WbRegionPump> CreateRegionFromPolygon(
      const std::vector<gfx::Point>&,
      int) override {
    return nullptr;
  }
  std::unique_ptr<WbRegionPump> CreateRegionFromRect(const gfx::Rect&,
                                                     int) override {
    return nullptr;
  }
  std::unique_ptr<WbRegionPump> CopyRegion(const WbRegionPump&) override {
    return nullptr;
  }
};

// Makes images over memory, so that a registered factory is seen to serve.
class MemoryImageFactory : public WbImagePumpFactory {
 public:
  std::unique_ptr<WbImagePump> CreateImage(const gfx::Size& size) override {
    // Rows are exactly width * 4 bytes, the shortest length that Fill accepts.
    return std::make_unique<MemoryImagePump>(size.width(), size.height(),
                                             size.width() * 4);
  }
};

class NullFontMetricsFactory : public WbFontMetricsPumpFactory {
 public:
  std::unique_ptr<WbFontMetricsPump> CreateFontMetrics(const WbFont&) override {
    return nullptr;
  }
  std::unique_ptr<WbFontMetricsPump> CopyFontMetrics(
      const WbFontMetricsPump&) override {
    return nullptr;
  }
};

// Run at the start, in case an earlier test left a factory behind, and at the end, while the
// factories still exist.
void ClearRegistry() {
  SetCanvasPumpFactory(nullptr);
  SetPathPumpFactory(nullptr);
  SetRegionPumpFactory(nullptr);
  SetImagePumpFactory(nullptr);
  SetFontMetricsPumpFactory(nullptr);
}

TEST(WbPumpRegistryTest, EmptyUntilSetAndEmptyAgainWhenCleared) {
  ClearRegistry();
  EXPECT_EQ(GetCanvasPumpFactory(), nullptr);
  EXPECT_EQ(GetPathPumpFactory(), nullptr);
  EXPECT_EQ(GetRegionPumpFactory(), nullptr);
  EXPECT_EQ(GetImagePumpFactory(), nullptr);
  EXPECT_EQ(GetFontMetricsPumpFactory(), nullptr);

  // These live on the stack and the registry keeps their addresses, so they must outlast their
  // registration.
  NullCanvasFactory canvas;
  NullPathFactory path;
  NullRegionFactory region;
  MemoryImageFactory image;
  NullFontMetricsFactory metrics;
  // Each setter fills only its own pointer.
  SetImagePumpFactory(&image);
  EXPECT_EQ(GetImagePumpFactory(), &image);
  EXPECT_EQ(GetCanvasPumpFactory(), nullptr);
  EXPECT_EQ(GetPathPumpFactory(), nullptr);
  EXPECT_EQ(GetRegionPumpFactory(), nullptr);
  EXPECT_EQ(GetFontMetricsPumpFactory(), nullptr);
  SetCanvasPumpFactory(&canvas);
  SetPathPumpFactory(&path);
  SetRegionPumpFactory(&region);
  SetFontMetricsPumpFactory(&metrics);
  EXPECT_EQ(GetCanvasPumpFactory(), &canvas);
  EXPECT_EQ(GetPathPumpFactory(), &path);
  EXPECT_EQ(GetRegionPumpFactory(), &region);
  EXPECT_EQ(GetFontMetricsPumpFactory(), &metrics);

  // Goes through the registry's pointer rather than the local object, to show that the registered
  // factory can be used.
  std::unique_ptr<WbImagePump> made =
      GetImagePumpFactory()->CreateImage(gfx::Size(2, 3));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetSize(), gfx::Size(2, 3));
  made->Fill(WbColor::Named(7));
  uint32_t first = 0;
  // Reads the first pixel as one word: colour 7 is opaque red.
  std::memcpy(&first, made->GetConstPixels(), 4);
  EXPECT_EQ(first, 0xFFFF0000u);
  // Takes over the handle, which GetNativeHandle allocated anew for its caller.
  std::unique_ptr<WbNativeHandle> handle(made->GetNativeHandle());
  EXPECT_EQ(handle->object, made->GetConstPixels());
  EXPECT_EQ(handle->kind, made->GetKind());

  ClearRegistry();
  EXPECT_EQ(GetCanvasPumpFactory(), nullptr);
  EXPECT_EQ(GetPathPumpFactory(), nullptr);
  EXPECT_EQ(GetRegionPumpFactory(), nullptr);
  EXPECT_EQ(GetImagePumpFactory(), nullptr);
  EXPECT_EQ(GetFontMetricsPumpFactory(), nullptr);
}

}  // namespace
}  // namespace uibase
}  // namespace wb
