// Arbitrary bytes as one item record, read through the item factory; the UI
// item made for it is drawn on a 256 x 256 image under a scale and an
// offset taken from the bytes after the record, hit-tested, handle-tested
// and decorated. A text item then gets the remaining bytes as key, mouse
// and input-method events in an editor. Nothing may crash or grow without
// bound, every pixel that drawing a shape without arrow heads changes lies
// inside its paint bounds mapped to the image (grown by 2), and every edit
// the editor commits applies to the item's text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/jbase/byte_stream.h"
#include "gfx/safe_integer_conversions.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_clipboard.h"
#include "meeting/whiteboard/views/ui_base/tests/support/recording_native_painter.h"
#include "meeting/whiteboard/views/ui_base/tests/support/skia_backend_scope.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_text_editor.h"

namespace {

using wb::uibase::WbCanvas;
using wb::uibase::WbImage;

constexpr int kSide = 256;
constexpr uint32_t kBackground = 0xFF808080;
constexpr int kMaxEvents = 48;

struct Process {
  Process() { wb::InitWhiteboardRenderer(nullptr); }
  base::MessageLoop loop;
  wb::uibase::testing::SkiaBackendScope backend;
  wb::uibase::testing::QtTestClipboard clipboard;
};

// The bytes after the record, read from the front; 0 when used up.
class Rest {
 public:
  Rest(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int16_t Short() {
    const int high = Byte();
    return static_cast<int16_t>((high << 8) | Byte());
  }
  bool empty() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

int64_t ParseRecord(wb::WBItemImpl& item, const std::vector<uint8_t>& bytes) {
  try {
    return item.Parse(wb::MakeBlock(bytes), 0);
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return -1;
  }
}

uint32_t PixelAt(const WbImage& image, int x, int y) {
  uint32_t pixel = 0;
  std::memcpy(&pixel, image.GetConstPixelRow(y) + 4 * x, 4);
  return pixel;
}

bool IsCheckedShape(const wb::IWBItem& item) {
  switch (item.GetType()) {
    case wb::kItemLine:
      return item.GetArrowType() == 0;
    case wb::kItemCurve:
    case wb::kItemMarker:
    case wb::kItemRectangle:
    case wb::kItemRoundRectangle:
    case wb::kItemRhombus:
    case wb::kItemEllipse:
      return true;
    default:
      return false;
  }
}

// Every changed pixel inside the paint bounds, offset, scaled, grown by 2.
// Bounds that reached the 32-bit limits were cut there and no longer hold
// the whole shape: those are not checked.
void CheckPixels(const WbImage& image,
                 const gfx::Rect& bounds,
                 const gfx::Point& offset,
                 float scale) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  if (bounds.x() == kMin || bounds.y() == kMin || bounds.right() == kMax ||
      bounds.bottom() == kMax || bounds.width() == kMax ||
      bounds.height() == kMax) {
    return;
  }
  const double left = (static_cast<double>(bounds.x()) + offset.x()) * scale;
  const double top = (static_cast<double>(bounds.y()) + offset.y()) * scale;
  const double right =
      (static_cast<double>(bounds.x()) + bounds.width() + offset.x()) * scale;
  const double bottom =
      (static_cast<double>(bounds.y()) + bounds.height() + offset.y()) * scale;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (PixelAt(image, x, y) == kBackground)
        continue;
      if (x < std::floor(left) - 2 || x >= std::ceil(right) + 2 ||
          y < std::floor(top) - 2 || y >= std::ceil(bottom) + 2) {
        __builtin_trap();
      }
    }
  }
}

wb::uibase::WbPageMapping MappingOf(float scale, const gfx::Point& offset) {
  wb::uibase::WbPageMapping mapping;
  const auto to_view = [scale, offset](const gfx::Point& p) {
    return gfx::Point(
        gfx::ClampToInt((static_cast<double>(p.x()) + offset.x()) * scale),
        gfx::ClampToInt((static_cast<double>(p.y()) + offset.y()) * scale));
  };
  const auto to_page = [scale, offset](const gfx::Point& p) {
    return gfx::Point(gfx::ClampToInt(p.x() / scale - offset.x()),
                      gfx::ClampToInt(p.y() / scale - offset.y()));
  };
  const auto rect_to_view = [to_view](const gfx::Rect& r) {
    const gfx::Point a = to_view(r.origin());
    const gfx::Point b = to_view(r.bottom_right());
    return gfx::Rect(a.x(), a.y(), gfx::ClampToInt(int64_t{b.x()} - a.x()),
                     gfx::ClampToInt(int64_t{b.y()} - a.y()));
  };
  mapping.pageToView = base::BindRepeating(to_view);
  mapping.viewToPage = base::BindRepeating(to_page);
  mapping.pageRectToView = base::BindRepeating(rect_to_view);
  mapping.pageRectToViewGrown =
      base::BindRepeating([rect_to_view](const gfx::Rect& r) {
        gfx::Rect grown = rect_to_view(r);
        grown.Inset(-10, -10, -10, -10);
        return grown;
      });
  return mapping;
}

class Key : public wb::uibase::WbKeyEvent {
 public:
  Key(int key, int modifiers, int standard, std::string text)
      : key_(key), modifiers_(modifiers), standard_(standard), text_(text) {}
  int GetKey() const override { return key_; }
  int GetModifiers() const override { return modifiers_; }
  bool Matches(int standard) const override {
    return standard_ != 0 && standard == standard_;
  }
  std::string GetText() const override { return text_; }

 private:
  int key_;
  int modifiers_;
  int standard_;
  std::string text_;
};

class Mouse : public wb::uibase::WbMouseEvent {
 public:
  Mouse(gfx::Point at, int buttons) : at_(at), buttons_(buttons) {}
  gfx::Point GetPosition() const override { return at_; }
  int GetButton() const override { return buttons_ & 1; }
  int GetButtons() const override { return buttons_; }
  int GetModifiers() const override { return 0; }

 private:
  gfx::Point at_;
  int buttons_;
};

class InputMethod : public wb::uibase::WbInputMethodEvent {
 public:
  explicit InputMethod(std::string text) : text_(std::move(text)) {}
  std::string GetCommitString() const override { return text_; }

 private:
  std::string text_;
};

void EditText(wb::WBItemImpl& item,
              const wb::uibase::WbPageMapping& mapping,
              Rest& rest) {
  using namespace wb::uibase;
  WbImage window(kSide, kSide);
  window.Fill(3);
  testing::RecordingNativePainter painter;
  std::unique_ptr<WbTextEditor> editor;
  painter.on_repaint = [&](const gfx::Rect& rect) {
    if (!editor)
      return;
    // A widget paints only what of the area lies on it.
    WbCanvas canvas(window);
    editor->Paint(canvas, gfx::IntersectRects(rect, gfx::Rect(kSide, kSide)));
  };
  editor = std::make_unique<WbTextEditor>(
      &painter, 0, &item, mapping,
      base::BindRepeating([&editor](wb::IWBItem* target,
                                    const wb::WBTextEdit& edit) {
        // As the engine would: apply, then tell the editor.
        if (target->ApplyTextEdit(edit) != 0)
          __builtin_trap();
        if (static_cast<int64_t>(target->GetText().size()) != edit.newLength) {
          __builtin_trap();
        }
        editor->Update(0);
      }));
  const gfx::Rect box = mapping.PageRectToView(editor->GetRect());
  editor->OnMousePress(Mouse(box.CenterPoint(), kMouseButtonLeft));
  static const int kKeys[] = {kKeyLeft,   kKeyRight,  kKeyUp,
                              kKeyDown,   kKeyHome,   kKeyEnd,
                              kKeyInsert, kKeyDelete, kKeyBackspace};
  static const int kStandards[] = {kStandardKeyCut, kStandardKeyCopy,
                                   kStandardKeyPaste, kStandardKeySelectAll};
  static const char* const kTexts[] = {"a", " ", "\r", "\xC3\xA9",
                                       "\xF0\x9F\x98\x80"};
  // Every edit lays the whole text out again and redraws it, and pasting
  // what was copied doubles it: long texts get a few events and none once
  // they have grown past 4096 units, so that one input stays quick.
  for (int i = 0; i < kMaxEvents && !rest.empty(); ++i) {
    const size_t length = item.GetText().size();
    if (length > 4096 || (length > 512 && i >= 4))
      break;
    const uint8_t op = rest.Byte();
    const uint8_t arg = rest.Byte();
    switch (op % 6) {
      case 0:
        editor->OnKeyPress(
            Key(kKeys[arg % 9], (arg & 0x80) ? kModifierShift : 0, 0, ""));
        break;
      case 1:
        editor->OnKeyPress(Key(0x41, 0, 0, kTexts[arg % 5]));
        break;
      case 2:
        editor->OnKeyPress(Key(0x43, 0, kStandards[arg % 4], ""));
        break;
      case 3:
      case 4: {
        const int64_t dx = arg % (int64_t{box.width()} + 1);
        const int64_t dy = rest.Byte() % (int64_t{box.height()} + 1);
        const gfx::Point at(gfx::ClampToInt(box.x() + dx),
                            gfx::ClampToInt(box.y() + dy));
        if (op % 6 == 3)
          editor->OnMousePress(Mouse(at, kMouseButtonLeft));
        else
          editor->OnMouseMove(Mouse(at, arg & 1));
        break;
      }
      default:
        editor->OnInputMethod(InputMethod(arg % 2 ? kTexts[arg % 5] : ""));
        break;
    }
  }
  WbCanvas canvas(window);
  editor->Paint(canvas, gfx::Rect(0, 0, kSide, kSide));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Process* process = new Process();
  // Dead caret timers' tasks leave the loop once due.
  base::RunLoop().RunUntilIdle();
  (void)process;
  if (size < 4)
    return 0;
  const uint32_t type = base::ByteStream::ReadUInt32At(data, 0);
  wb::WBItemFactoryClient factory;
  std::unique_ptr<wb::WBItemImpl> item = factory.Create(type);
  if (!item)
    return 0;
  const int64_t used =
      ParseRecord(*item, std::vector<uint8_t>(data, data + size));
  if (used < 0)
    return 0;
  Rest rest(data + used, size - static_cast<size_t>(used));
  const float scale = 0.125f + rest.Byte() / 64.0f;
  const gfx::Point offset(rest.Short(), rest.Short());
  const wb::uibase::WbPageMapping mapping = MappingOf(scale, offset);

  std::unique_ptr<wb::uibase::WbItem> ui_item =
      wb::uibase::CreateWbItem(item.get());
  WbImage image(kSide, kSide);
  image.Fill(wb::uibase::WbColor(kBackground));
  {
    WbCanvas canvas(image);
    canvas.Scale(scale, scale);
    ui_item->Draw(canvas, offset, wb::uibase::WbPaintState());
  }
  if (IsCheckedShape(*item))
    CheckPixels(image, ui_item->GetPaintBounds(), offset, scale);

  const gfx::Point probe(rest.Short(), rest.Short());
  ui_item->HitTest(probe, mapping);
  ui_item->IntersectsRect(gfx::Rect(probe, gfx::Size(rest.Byte(), rest.Byte())),
                          mapping);
  ui_item->HitTestHandle(probe, mapping);
  ui_item->GetViewPoints(mapping);
  {
    WbCanvas canvas(image);
    ui_item->DrawSelection(canvas, gfx::Rect(0, 0, kSide, kSide), mapping);
  }
  if (type == wb::kItemText) {
    ui_item.reset();
    EditText(*item, mapping, rest);
  }
  return 0;
}
