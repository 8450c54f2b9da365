// The whiteboard steps of the headless client, on the engine's whiteboard
// (conf::Whiteboard) and the client face of its engine (wb::IWBClient).
// Documents are named by their id, {"number": n, "owner": account}, pages
// by their index in the document, items by their id as the item lines
// give it ({"number", "owner"}; other fields are not read). Points are
// [x, y]; colours 32-bit ARGB numbers.
//
//   wb_state          connected, authority, locked, sync_mode, sync_user
//                     {state, slot, user}, active (a document id or null),
//                     documents [{id, name, kind, pages, width, height,
//                     ready, local, active_page}] and, with the whiteboard
//                     module, received_bytes and sent_bytes: the 1030
//                     bodies so far
//   wb_new_document   name, width, height, pages: a blank document; "id"
//                     names the coming document (OnNewDoc tells when the
//                     room took it)
//   wb_open_document  path, [password]: a file imported as a document;
//                     "id" as above
//   wb_close_document doc;  wb_activate doc
//   wb_switch_page    doc, index, [reset_view (false)]
//   wb_add_item       doc, page, type (0 to 8, or 10: a picture of width
//                     x height pixels of one ARGB colour "argb", or with
//                     "noise" true of opaque noise seeded by "argb", or
//                     the picture file "file"),
//                     [corners [[x, y], [x, y]], points [[x, y], ...],
//                     pen {color, width, style}, brush {color, style},
//                     arrow, font {family, weight, size, bold, italic,
//                     underline, strike_out}, text]: "item" names it
//   wb_move_items     doc, page, items [ids], dx, dy
//   wb_set_corners    doc, page, item, corners [[x, y], [x, y]]
//   wb_update_items   doc, page, items, mask, config {pen, brush, arrow,
//                     font as above}
//   wb_delete_items   doc, page, items
//   wb_order_item     doc, page, item, kind (0 top, 1 bottom, 2 up, 3
//                     down)
//   wb_edit_text      doc, page, item, edit_op (0 insert, 1 delete, 2
//                     replace, 3 set), position, [end, text, new_length,
//                     before, after]: the last three, when left out, are taken
//                     from the item's text as it is
//   wb_render         doc, page, width, height, [points [[x, y], ...]]: the
//                     document's renderer, made and fed as the views' UI
//                     document does, draws the page at width x height
//                     through its cache: drawn, sha256 of the pixels and
//                     argb [one per point]
//   wb_play_slide     doc, page, step, width, height, [points]: this
//                     client's presentation renderer of the document (one
//                     a document, fed as the views' UI document feeds it)
//                     plays slide page at step into a view of width x
//                     height; the answer comes when no effect runs:
//                     frames (paints of the view), changed (their union,
//                     [x, y, width, height]), played, sha256 of the played
//                     picture and argb [one per point]
//   wb_item           doc, page, item: what the item holds: type, corners
//                     [[x, y], [x, y]], points, pen {color, width, style},
//                     brush {color, style}, arrow, font {family, size},
//                     text
//   wb_digest         doc: the document's digest (whiteboard_digest.h);
//                     [player (false)]: of the played board instead
//   wb_save           doc, path: the save starts; OnDocSaveProgress lines
//                     follow
//   wb_cancel_save    doc
//   wb_record_start   path: a recording of the whiteboard into the file
//                     (whiteboard_record_file.h), snapshot first; the
//                     engine is locked until the snapshot is written
//                     (OnLockChanged false)
//   wb_record_stop    the recording ends and the file is closed;
//                     "objects" tells how many it holds
//   wb_play           path: a player replays such a file in this client,
//                     into an engine of its own; "records", "refused"
//                     (records the player did not take) and "documents",
//                     the played board's digests
// Every event of the engine is printed as a "wb" line
// (whiteboard_event_lines.h).
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <openssl/sha.h>
#include "base/string16.h"
#include "base/utf_string_conversions.h"

#include "base/bind.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/image_buffer.h"
#include "meeting/conference/client/whiteboard/whiteboard_module_impl.h"
#include "meeting/whiteboard/common/wb_doc_attributes.h"
#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/common/wb_page_interface.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "meeting/whiteboard/common/wb_text_edit.h"
#include "meeting/whiteboard/renderer/wb_renderer_factory.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"
#include "tests/integration/step_ops.h"
#include "tests/integration/whiteboard_digest.h"
#include "tests/integration/whiteboard_event_lines.h"
#include "tests/integration/whiteboard_record_file.h"
#include "tests/integration/whiteboard_state.h"

namespace integration {

namespace {

using nlohmann::json;

// A picture step makes at most this many pixels a side.
constexpr int32_t kMaxPictureSide = 2048;
// Points of one item.
constexpr size_t kMaxPoints = 100000;

WhiteboardState* StateOf(const StepContext& c) {
  if (!c.whiteboard || !c.whiteboard->whiteboard)
    throw StepError("this client has no whiteboard interface");
  return c.whiteboard;
}

wb::IWBClientEngine* EngineOf(const StepContext& c) {
  wb::IWBClientEngine* engine = StateOf(c)->Engine();
  if (!engine)
    throw StepError("this client has no whiteboard engine");
  return engine;
}

wb::WBID IdOf(const json& value, const char* name) {
  if (!value.is_object())
    throw StepError(std::string(name) + " is an id {number, owner}");
  return wb::WBID(WholeNumber<int32_t>(value.at("number"), name),
                  value.at("owner").get<std::string>());
}

wb::IWBDoc* DocOf(wb::IWBClientEngine* engine, const json& args) {
  const wb::WBID id = IdOf(args.at("doc"), "doc");
  wb::IWBDoc* doc = engine->FindDocument(id);
  if (!doc)
    throw StepError("no document " + std::to_string(id.number) + " of " +
                    id.owner);
  return doc;
}

wb::IWBPage* PageOf(wb::IWBDoc* doc, const json& args) {
  const int32_t index = Number(args, "page");
  wb::IWBPage* page = doc->GetPage(index);
  if (!page)
    throw StepError("no page " + std::to_string(index));
  return page;
}

wb::IWBItem* ItemOf(wb::IWBPage* page, const json& value) {
  const wb::WBID id = IdOf(value, "item");
  for (wb::IWBItem* item : page->GetItems()) {
    if (item->GetKey().id == id)
      return item;
  }
  throw StepError("no item " + std::to_string(id.number) + " of " + id.owner);
}

std::vector<wb::IWBItem*> ItemsOf(wb::IWBPage* page, const json& args) {
  std::vector<wb::IWBItem*> items;
  for (const json& id : args.at("items"))
    items.push_back(ItemOf(page, id));
  return items;
}

wb::WBPoint PointOf(const json& value) {
  if (!value.is_array() || value.size() != 2)
    throw StepError("a point is [x, y]");
  return {WholeNumber<int32_t>(value[0], "x"),
          WholeNumber<int32_t>(value[1], "y")};
}

std::pair<wb::WBPoint, wb::WBPoint> CornersOf(const json& value) {
  if (!value.is_array() || value.size() != 2)
    throw StepError("corners are [[x, y], [x, y]]");
  return {PointOf(value[0]), PointOf(value[1])};
}

// ARGB, given as an unsigned 32-bit number or as its signed form.
int32_t ColorOf(const json& value, const char* name) {
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    return WholeNumber<int32_t>(value, name);
  }
  return static_cast<int32_t>(WholeNumber<uint32_t>(value, name));
}

uint8_t FontFlag(const json& font, const char* name) {
  return font.value(name, false) ? 1 : 0;
}

// The attributes that `from` gives, and the mask of them.
wb::WBItemDrawConfig ConfigOf(const json& from, uint32_t* given) {
  wb::WBItemDrawConfig config;
  *given = 0;
  if (from.contains("pen")) {
    const json& pen = from.at("pen");
    if (pen.contains("color")) {
      config.penColor = ColorOf(pen.at("color"), "pen color");
      *given |= wb::kDrawPenColor;
    }
    if (pen.contains("width")) {
      config.penWidth = pen.at("width").get<float>();
      *given |= wb::kDrawPenWidth;
    }
    if (pen.contains("style")) {
      config.penStyle = WholeNumber<int32_t>(pen.at("style"), "pen style");
      *given |= wb::kDrawPenStyle;
    }
  }
  if (from.contains("brush")) {
    const json& brush = from.at("brush");
    if (brush.contains("color")) {
      config.brushColor = ColorOf(brush.at("color"), "brush color");
      *given |= wb::kDrawBrushColor;
    }
    if (brush.contains("style")) {
      config.brushStyle =
          WholeNumber<int32_t>(brush.at("style"), "brush style");
      *given |= wb::kDrawBrushStyle;
    }
  }
  if (from.contains("arrow")) {
    config.arrowType = WholeNumber<int32_t>(from.at("arrow"), "arrow");
    *given |= wb::kDrawArrowType;
  }
  if (from.contains("font")) {
    const json& font = from.at("font");
    if (!font.is_object())
      throw StepError("font is an object");
    config.font.family = font.value("family", std::string());
    config.font.weight = font.contains("weight")
                             ? WholeNumber<int32_t>(font.at("weight"), "weight")
                             : 50;
    config.font.pixelSize = font.value("size", 16.0f);
    config.font.bold = FontFlag(font, "bold");
    config.font.italic = FontFlag(font, "italic");
    config.font.underline = FontFlag(font, "underline");
    config.font.strikeOut = FontFlag(font, "strike_out");
    *given |= wb::kDrawFont;
  }
  return config;
}

json DocumentsOf(wb::IWBClient* engine, const std::string& own) {
  std::vector<wb::IWBDoc*> docs;
  engine->GetDocuments(&docs);
  json list = json::array();
  for (wb::IWBDoc* doc : docs) {
    list.push_back({{"id", IdJson(doc->GetId())},
                    {"name", doc->GetInfo().name},
                    {"kind", doc->GetKind()},
                    {"pages", doc->GetPageCount()},
                    {"width", doc->GetWidth()},
                    {"height", doc->GetHeight()},
                    {"ready", doc->IsReady()},
                    {"local", doc->GetId().owner == own},
                    {"active_page", doc->GetActivePageIndex()}});
  }
  return list;
}

StepAnswer WbState(const StepContext& c, const json&) {
  // The client face (the meeting's face has some of the same names).
  wb::IWBClient* engine = EngineOf(c);
  const wb::WBSyncUser user = engine->GetSyncUser();
  StepAnswer answer;
  answer.fields["connected"] = engine->IsConnected();
  answer.fields["authority"] = engine->HasAuthority();
  answer.fields["locked"] = engine->IsLocked();
  answer.fields["sync_mode"] = engine->GetSyncMode();
  answer.fields["sync_user"] = {{"state", user.syncState},
                                {"slot", user.userSlot},
                                {"user", user.userId}};
  answer.fields["active"] = DocJson(engine->GetActiveDocument());
  answer.fields["documents"] =
      DocumentsOf(engine, c.base->GetOwnAttendee().Get().base().account());
  if (const conf::WhiteboardModuleImpl* module = c.whiteboard->module) {
    answer.fields["received_bytes"] = module->received_total();
    answer.fields["sent_bytes"] = module->sent_total();
  }
  return answer;
}

StepAnswer IdAnswer(int result, const wb::WBID& id) {
  StepAnswer answer = Result(result);
  answer.fields["id"] = result == 0 ? IdJson(id) : json();
  return answer;
}

StepAnswer WbNewDocument(const StepContext& c, const json& args) {
  const std::string name = Text(args, "name");
  const int32_t width = Number(args, "width");
  const int32_t height = Number(args, "height");
  const int32_t pages = Number(args, "pages");
  wb::WBID id;
  const int result =
      EngineOf(c)->NewDocument(name, name, width, height, pages, &id);
  return IdAnswer(result, id);
}

StepAnswer WbOpenDocument(const StepContext& c, const json& args) {
  const std::string path = Text(args, "path");
  const std::string password = args.value("password", std::string());
  bool virtual_printer = false;
  wb::WBID id;
  const int result =
      EngineOf(c)->OpenDocument(path, password, &virtual_printer, 0, &id);
  return IdAnswer(result, id);
}

StepAnswer WbCloseDocument(const StepContext& c, const json& args) {
  wb::IWBClientEngine* engine = EngineOf(c);
  return Result(engine->CloseDocument(DocOf(engine, args), nullptr));
}

StepAnswer WbActivate(const StepContext& c, const json& args) {
  wb::IWBClientEngine* engine = EngineOf(c);
  return Result(engine->SetActiveDocument(DocOf(engine, args)));
}

StepAnswer WbSwitchPage(const StepContext& c, const json& args) {
  const int32_t index = Number(args, "index");
  const bool reset_view = args.value("reset_view", false);
  return Result(DocOf(EngineOf(c), args)->SwitchPage(index, reset_view));
}

// A picture of one colour: 32-bit pixels, bytes blue, green, red, alpha.
std::vector<uint8_t> FilledPixels(int32_t width, int32_t height, int32_t argb) {
  const auto colour = static_cast<uint32_t>(argb);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<uint8_t>(colour);
    pixels[i + 1] = static_cast<uint8_t>(colour >> 8);
    pixels[i + 2] = static_cast<uint8_t>(colour >> 16);
    pixels[i + 3] = static_cast<uint8_t>(colour >> 24);
  }
  return pixels;
}

// A picture of opaque noise from `seed`, which no picture coding makes much
// smaller: a large page's data from a small step.
std::vector<uint8_t> NoisePixels(int32_t width, int32_t height, uint32_t seed) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  uint32_t state = seed | 1u;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    state = state * 1664525u + 1013904223u;
    pixels[i] = static_cast<uint8_t>(state >> 24);
    pixels[i + 1] = static_cast<uint8_t>(state >> 16);
    pixels[i + 2] = static_cast<uint8_t>(state >> 8);
    pixels[i + 3] = 0xff;
  }
  return pixels;
}

StepAnswer WbAddItem(const StepContext& c, const json& args) {
  const uint32_t type = WholeNumber<uint32_t>(args.at("type"), "type");
  if (type > wb::kItemText && type != wb::kItemImage)
    throw StepError("type is 0 to 8 or 10");
  std::optional<std::pair<wb::WBPoint, wb::WBPoint>> corners;
  if (args.contains("corners"))
    corners = CornersOf(args.at("corners"));
  std::vector<wb::WBPoint> points;
  if (args.contains("points")) {
    const json& list = args.at("points");
    if (!list.is_array() || list.size() > kMaxPoints)
      throw StepError("points are at most " + std::to_string(kMaxPoints) +
                      " [x, y]");
    for (const json& point : list)
      points.push_back(PointOf(point));
  }
  uint32_t mask = 0;
  const wb::WBItemDrawConfig config = ConfigOf(args, &mask);
  const bool has_text = args.contains("text");
  const base::string16 text =
      base::UTF8ToUTF16(args.value("text", std::string()));
  int32_t width = 0;
  int32_t height = 0;
  int32_t argb = 0;
  const std::string file = args.value("file", std::string());
  if (type == wb::kItemImage && file.empty()) {
    width = Number(args, "width");
    height = Number(args, "height");
    if (width < 1 || height < 1 || width > kMaxPictureSide ||
        height > kMaxPictureSide) {
      throw StepError("a picture is 1 to " + std::to_string(kMaxPictureSide) +
                      " pixels a side");
    }
    argb = args.contains("argb") ? ColorOf(args.at("argb"), "argb")
                                 : static_cast<int32_t>(0xff808080u);
    if (args.contains("noise") && !args.at("noise").is_boolean())
      throw StepError("noise is true or false");
  }

  wb::IWBClientEngine* engine = EngineOf(c);
  wb::IWBPage* page = PageOf(DocOf(engine, args), args);
  wb::IWBItem* item = nullptr;
  if (type == wb::kItemImage && !file.empty()) {
    item = engine->CreateImageItemFromFile(file);
  } else if (type == wb::kItemImage) {
    const std::vector<uint8_t> pixels =
        args.value("noise", false)
            ? NoisePixels(width, height, static_cast<uint32_t>(argb))
            : FilledPixels(width, height, argb);
    item = engine->CreateImageItem(pixels.data(), width, height, width * 4);
  } else {
    item = engine->CreateItem(type);
  }
  if (!item)
    return Result(-1);
  if (corners)
    item->SetCorners(corners->first, corners->second);
  if (!points.empty())
    item->SetPoints(std::move(points));
  if (mask)
    item->SetDrawConfig(mask, config);
  if (has_text) {
    wb::WBTextEdit edit;
    edit.op = wb::kTextSet;
    edit.newLength = static_cast<int32_t>(text.size());
    edit.newText = text;
    item->ApplyTextEdit(edit);
  }
  const int result = page->AddItem(item);
  if (result != 0) {
    engine->DestroyItem(&item);
    return Result(result);
  }
  StepAnswer answer = Result(0);
  answer.fields["item"] = ItemJson(item);
  return answer;
}

StepAnswer WbMoveItems(const StepContext& c, const json& args) {
  const int32_t dx = Number(args, "dx");
  const int32_t dy = Number(args, "dy");
  wb::IWBPage* page = PageOf(DocOf(EngineOf(c), args), args);
  return Result(page->MoveItems(ItemsOf(page, args), dx, dy));
}

StepAnswer WbSetCorners(const StepContext& c, const json& args) {
  const auto corners = CornersOf(args.at("corners"));
  wb::IWBPage* page = PageOf(DocOf(EngineOf(c), args), args);
  return Result(page->MoveItem(ItemOf(page, args.at("item")), corners.first,
                               corners.second));
}

StepAnswer WbUpdateItems(const StepContext& c, const json& args) {
  const uint32_t mask = WholeNumber<uint32_t>(args.at("mask"), "mask");
  uint32_t given = 0;
  const wb::WBItemDrawConfig config = ConfigOf(args.at("config"), &given);
  wb::IWBPage* page = PageOf(DocOf(EngineOf(c), args), args);
  return Result(page->UpdateItems(ItemsOf(page, args), mask, config));
}

StepAnswer WbDeleteItems(const StepContext& c, const json& args) {
  wb::IWBPage* page = PageOf(DocOf(EngineOf(c), args), args);
  return Result(page->DeleteItems(ItemsOf(page, args)));
}

StepAnswer WbOrderItem(const StepContext& c, const json& args) {
  const int32_t kind = Number(args, "kind");
  wb::IWBPage* page = PageOf(DocOf(EngineOf(c), args), args);
  return Result(page->OrderItem(ItemOf(page, args.at("item")), kind));
}

// The unit at `index` of `text`, 0 outside it.
uint16_t UnitAt(const base::string16& text, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(text.size()))
    return 0;
  return static_cast<uint16_t>(text[static_cast<size_t>(index)]);
}

StepAnswer WbEditText(const StepContext& c, const json& args) {
  wb::WBTextEdit edit;
  edit.op = Number(args, "edit_op");
  if (edit.op < wb::kTextInsert || edit.op > wb::kTextSet)
    throw StepError("edit_op is 0 to 3");
  edit.position = Number(args, "position");
  edit.end = args.contains("end") ? Number(args, "end") : edit.position;
  edit.newText = base::UTF8ToUTF16(args.value("text", std::string()));
  wb::IWBPage* page = PageOf(DocOf(EngineOf(c), args), args);
  wb::IWBItem* item = ItemOf(page, args.at("item"));
  const base::string16& now = item->GetText();
  const int64_t length = static_cast<int64_t>(now.size());
  const int64_t inserted = static_cast<int64_t>(edit.newText.size());
  int64_t new_length = inserted;
  if (edit.op == wb::kTextInsert)
    new_length = length + inserted;
  else if (edit.op == wb::kTextDelete)
    new_length = length - (int64_t{edit.end} - edit.position);
  else if (edit.op == wb::kTextReplace)
    new_length = length - (int64_t{edit.end} - edit.position) + inserted;
  edit.newLength = args.contains("new_length")
                       ? Number(args, "new_length")
                       : static_cast<int32_t>(new_length);
  edit.charBefore = args.contains("before")
                        ? WholeNumber<uint16_t>(args.at("before"), "before")
                        : UnitAt(now, int64_t{edit.position} - 1);
  edit.charAfter =
      args.contains("after")
          ? WholeNumber<uint16_t>(args.at("after"), "after")
          : UnitAt(now, edit.op == wb::kTextInsert ? edit.position : edit.end);
  return Result(page->EditText(item, edit));
}

// The attributes as the client engine keeps them in the document's
// description.
wb::WBDocAttributes AttributesOf(const wb::WBDocInfo& info) {
  wb::WBDocAttributes attributes;
  std::memcpy(attributes.bytes + wb::WBDocAttributes::kVersionOffset,
              info.firstBlock.data(), wb::WBDocAttributes::kVersionSize);
  std::memcpy(attributes.bytes + wb::WBDocAttributes::kExtensionOffset,
              info.secondBlock.data(), wb::WBDocAttributes::kExtensionSize);
  std::memcpy(attributes.bytes + wb::WBDocAttributes::kPasswordOffset,
              info.thirdBlock.data(), wb::WBDocAttributes::kPasswordSize);
  attributes.set_source_size(info.number);
  return attributes;
}

// The points a step asks about, each inside width x height.
std::vector<std::pair<int32_t, int32_t>> PointsIn(const json& args,
                                                  int32_t width,
                                                  int32_t height) {
  std::vector<std::pair<int32_t, int32_t>> points;
  if (!args.contains("points"))
    return points;
  const json& list = args.at("points");
  if (!list.is_array() || list.size() > kMaxPoints)
    throw StepError("points are at most " + std::to_string(kMaxPoints) +
                    " [x, y]");
  for (const json& point : list) {
    const wb::WBPoint p = PointOf(point);
    const int32_t x = static_cast<int32_t>(p.x);
    const int32_t y = static_cast<int32_t>(p.y);
    if (x < 0 || y < 0 || x >= width || y >= height)
      throw StepError("a point lies inside the rendering");
    points.emplace_back(x, y);
  }
  return points;
}

// Feeds a new renderer the document as the UI document does: its figures,
// then each page's background item's picture (a presentation's slide
// record) with the page's step count.
void Feed(wb::IWBRenderer* renderer, wb::IWBDoc* doc, int32_t kind) {
  const wb::WBDocAttributes attributes = AttributesOf(doc->GetInfo());
  renderer->Initialize(doc->GetPageCount(), doc->GetWidth(), doc->GetHeight(),
                       &attributes);
  for (wb::IWBPage* page : doc->GetPages()) {
    const int32_t at = page->GetIndex();
    wb::IWBItem* background =
        page->GetItemCount() > 0 ? page->GetItemAt(0) : nullptr;
    if (kind != 1 && background) {
      const wb::WBItemPayloadInfo info = background->GetPayloadInfo();
      // Later pages of PDF and DICOM documents draw from page 0's file.
      if (!info.primaryData) {
        if (kind == 3 || kind == 5)
          renderer->SetPageData(at, nullptr);
        continue;
      }
      const int32_t steps =
          kind == 4 ? std::max(page->GetSlideSteps().count, 1) : 1;
      renderer->SetPageInfo(at, page->GetWidth(), page->GetHeight(), steps,
                            info.primaryFormat, info.width, info.height,
                            info.stride);
      renderer->SetPageData(at, info.primaryData);
    } else if (kind == 1) {
      renderer->SetPageData(at, nullptr);
    }
  }
}

std::string Sha256Hex(const std::vector<uint32_t>& pixels) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(pixels.data()),
         pixels.size() * 4, digest);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 15]);
  }
  return hex;
}

StepAnswer WbRender(const StepContext& c, const json& args) {
  wb::IWBClientEngine* engine = EngineOf(c);
  wb::IWBDoc* doc = DocOf(engine, args);
  const int32_t index = Number(args, "page");
  const int32_t width = Number(args, "width");
  const int32_t height = Number(args, "height");
  if (width < 1 || height < 1 || width > kMaxPictureSide ||
      height > kMaxPictureSide) {
    throw StepError("a rendering is 1 to " + std::to_string(kMaxPictureSide) +
                    " pixels a side");
  }
  const std::vector<std::pair<int32_t, int32_t>> points =
      PointsIn(args, width, height);
  if (!doc->GetPage(index))
    throw StepError("no page " + std::to_string(index));
  if (!wb::IsWhiteboardRendererInitialized())
    throw StepError("the renderers are not started");
  const int32_t kind = doc->GetKind() == -1 ? 2 : doc->GetKind();
  std::unique_ptr<wb::IWBRenderer> renderer = wb::CreateRenderer(kind);
  if (!renderer)
    return Result(-1);
  Feed(renderer.get(), doc, kind);
  renderer->SetCacheSize(width, height);
  bool arrived = false;
  base::RunLoop wait;
  renderer->PreparePage(index, width, height,
                        base::BindRepeating(
                            [](bool* flag, base::RunLoop* loop, int) {
                              *flag = true;
                              loop->Quit();
                            },
                            &arrived, &wait));
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
  base::ImageBuffer target(pixels.data(), width, height, width * 4);
  const gfx::Rect rect(0, 0, width, height);
  bool drawn = false;
  renderer->Render(index, &rect, &target, wb::PageReadyCallback(), &drawn);
  if (!drawn) {
    if (!arrived) {
      base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
          FROM_HERE, wait.QuitClosure(), base::TimeDelta::FromSeconds(20));
      wait.Run();
    }
    renderer->Render(index, &rect, &target, wb::PageReadyCallback(), &drawn);
  }
  const std::string hex = Sha256Hex(pixels);
  json argb = json::array();
  for (const auto& [x, y] : points)
    argb.push_back(pixels[static_cast<size_t>(y) * width + x]);
  StepAnswer answer = Result(0);
  answer.fields["drawn"] = drawn;
  answer.fields["sha256"] = hex;
  answer.fields["argb"] = argb;
  return answer;
}

}  // namespace

// One document's slide play: its presentation renderer, fed as the UI
// document feeds it, and the play view it paints into, which records the
// rectangle of every paint.
struct WhiteboardState::SlidePlay : wb::IWBRenderer::PlayClient {
  base::ImageBuffer* BeginPaint(int) override {
    return new base::ImageBuffer(view.data(), width, height, width * 4);
  }
  void EndPaint(int,
                base::ImageBuffer* image,
                const gfx::Rect* dirty) override {
    delete image;
    paints.push_back(dirty && !dirty->IsEmpty() ? *dirty
                                                : gfx::Rect(width, height));
  }

  std::unique_ptr<wb::IWBRenderer> renderer;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> view;
  std::vector<gfx::Rect> paints;
};

namespace {

StepAnswer WbPlaySlide(const StepContext& c, const json& args) {
  WhiteboardState* state = StateOf(c);
  wb::IWBDoc* doc = DocOf(EngineOf(c), args);
  const int32_t index = Number(args, "page");
  const int32_t step = Number(args, "step");
  const int32_t width = Number(args, "width");
  const int32_t height = Number(args, "height");
  if (width < 1 || height < 1 || width > kMaxPictureSide ||
      height > kMaxPictureSide) {
    throw StepError("a play view is 1 to " + std::to_string(kMaxPictureSide) +
                    " pixels a side");
  }
  const std::vector<std::pair<int32_t, int32_t>> points =
      PointsIn(args, width, height);
  if (!doc->GetPage(index))
    throw StepError("no page " + std::to_string(index));
  if (doc->GetKind() != 4)
    throw StepError("the document holds no presentation");
  if (!wb::IsWhiteboardRendererInitialized())
    throw StepError("the renderers are not started");
  const wb::WBID id = doc->GetId();
  std::unique_ptr<WhiteboardState::SlidePlay>& play =
      state->slidePlays[{id.number, id.owner}];
  if (!play) {
    play = std::make_unique<WhiteboardState::SlidePlay>();
    play->renderer = wb::CreateRenderer(4);
    if (!play->renderer)
      return Result(-1);
    Feed(play->renderer.get(), doc, 4);
  }
  if (play->width != width || play->height != height) {
    play->width = width;
    play->height = height;
    play->view.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    if (play->renderer->IsPlaying())
      play->renderer->SetPlaySize(width, height);
    else
      play->renderer->StartPlay(play.get(), width, height);
  }
  play->paints.clear();
  play->renderer->PlayStep(index, step, 1);
  // The effect runs on the renderers' play thread; its frames arrive here.
  for (int round = 0; play->renderer->IsAnimating(); ++round) {
    if (round == 4000)
      throw StepError("the slide effect never ended");
    base::RunLoop wait;
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, wait.QuitClosure(), base::TimeDelta::FromMilliseconds(5));
    wait.Run();
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
  base::ImageBuffer target(pixels.data(), width, height, width * 4);
  const gfx::Rect rect(0, 0, width, height);
  bool drawn = false;
  play->renderer->RenderPlay(&rect, &target, wb::PageReadyCallback(), &drawn);
  gfx::Rect changed;
  for (const gfx::Rect& paint : play->paints)
    changed.Union(paint);
  json argb = json::array();
  for (const auto& [x, y] : points)
    argb.push_back(pixels[static_cast<size_t>(y) * width + x]);
  StepAnswer answer = Result(0);
  answer.fields["frames"] = play->paints.size();
  answer.fields["changed"] = {changed.x(), changed.y(), changed.width(),
                              changed.height()};
  answer.fields["played"] = play->renderer->HasPlayContent();
  answer.fields["sha256"] = Sha256Hex(pixels);
  answer.fields["argb"] = argb;
  return answer;
}

json PointJson(const wb::WBPoint& point) {
  return json::array({point.x, point.y});
}

StepAnswer WbItem(const StepContext& c, const json& args) {
  const wb::IWBItem* item =
      ItemOf(PageOf(DocOf(EngineOf(c), args), args), args.at("item"));
  json points = json::array();
  for (const wb::WBPoint& point : item->GetPoints())
    points.push_back(PointJson(point));
  StepAnswer answer;
  answer.fields["type"] = item->GetType();
  answer.fields["corners"] = json::array(
      {PointJson(item->GetStartPoint()), PointJson(item->GetEndPoint())});
  answer.fields["points"] = std::move(points);
  answer.fields["pen"] = {{"color", static_cast<uint32_t>(item->GetPenColor())},
                          {"width", item->GetPenWidth()},
                          {"style", item->GetPenStyle()}};
  answer.fields["brush"] = {
      {"color", static_cast<uint32_t>(item->GetBrushColor())},
      {"style", item->GetBrushStyle()}};
  answer.fields["arrow"] = item->GetArrowType();
  answer.fields["font"] = {{"family", item->GetFont().family},
                           {"size", item->GetFont().pixelSize}};
  answer.fields["text"] = base::UTF16ToUTF8(item->GetText());
  return answer;
}

StepAnswer WbDigest(const StepContext& c, const json& args) {
  WhiteboardState* state = StateOf(c);
  wb::IWBClientEngine* engine = nullptr;
  if (args.value("player", false)) {
    if (!state->player)
      throw StepError("nothing was played");
    engine = state->player->GetEngine();
  } else {
    engine = EngineOf(c);
  }
  StepAnswer answer;
  answer.fields["digest"] = DocumentDigest(*DocOf(engine, args));
  return answer;
}

StepAnswer WbSave(const StepContext& c, const json& args) {
  const std::string path = Text(args, "path");
  return Result(DocOf(EngineOf(c), args)->Save(path));
}

StepAnswer WbCancelSave(const StepContext& c, const json& args) {
  DocOf(EngineOf(c), args)->CancelSave();
  return Result(0);
}

conf::WhiteboardModuleImpl* ModuleOf(const StepContext& c) {
  WhiteboardState* state = StateOf(c);
  if (!state->module)
    throw StepError("this client has no whiteboard module to record");
  return state->module;
}

StepAnswer WbRecordStart(const StepContext& c, const json& args) {
  const std::string path = Text(args, "path");
  conf::WhiteboardModuleImpl* module = ModuleOf(c);
  WhiteboardState* state = StateOf(c);
  if (state->recorder)
    throw StepError("a recording runs");
  scoped_refptr<WhiteboardRecordFile> recorder =
      WhiteboardRecordFile::Create(path);
  if (!recorder)
    throw StepError("cannot create " + path);
  const int result = module->meeting()->StartRecord(recorder);
  if (result == 0)
    state->recorder = std::move(recorder);
  return Result(result);
}

StepAnswer WbRecordStop(const StepContext& c, const json&) {
  conf::WhiteboardModuleImpl* module = ModuleOf(c);
  WhiteboardState* state = StateOf(c);
  if (!state->recorder)
    throw StepError("no recording runs");
  const int result = module->meeting()->StopRecord();
  state->recorder->Close();
  StepAnswer answer = Result(state->recorder->failed() ? -1 : result);
  answer.fields["objects"] = state->recorder->objects();
  state->recorder = nullptr;
  return answer;
}

StepAnswer WbPlay(const StepContext& c, const json& args) {
  const std::string path = Text(args, "path");
  WhiteboardState* state = StateOf(c);
  std::string error;
  const auto objects = ReadWhiteboardRecordFile(path, &error);
  if (!objects)
    throw StepError(error);
  state->player.reset();
  state->player = std::make_unique<wb::WBPlayerImpl>();
  size_t refused = 0;
  for (const std::vector<uint8_t>& object : *objects) {
    if (state->player->PlayData(object.data(), object.size()) != 0)
      ++refused;
  }
  std::vector<wb::IWBDoc*> docs;
  state->player->GetEngine()->GetDocuments(&docs);
  json digests = json::array();
  for (const wb::IWBDoc* doc : docs)
    digests.push_back(DocumentDigest(*doc));
  StepAnswer answer = Result(0);
  answer.fields["records"] = objects->size();
  answer.fields["refused"] = refused;
  answer.fields["documents"] = std::move(digests);
  return answer;
}

const StepOp kWhiteboardOps[] = {
    {"wb_state", &WbState},
    {"wb_new_document", &WbNewDocument},
    {"wb_open_document", &WbOpenDocument},
    {"wb_close_document", &WbCloseDocument},
    {"wb_activate", &WbActivate},
    {"wb_switch_page", &WbSwitchPage},
    {"wb_add_item", &WbAddItem},
    {"wb_move_items", &WbMoveItems},
    {"wb_set_corners", &WbSetCorners},
    {"wb_update_items", &WbUpdateItems},
    {"wb_delete_items", &WbDeleteItems},
    {"wb_order_item", &WbOrderItem},
    {"wb_edit_text", &WbEditText},
    {"wb_render", &WbRender},
    {"wb_play_slide", &WbPlaySlide},
    {"wb_item", &WbItem},
    {"wb_digest", &WbDigest},
    {"wb_save", &WbSave},
    {"wb_cancel_save", &WbCancelSave},
    {"wb_record_start", &WbRecordStart},
    {"wb_record_stop", &WbRecordStop},
    {"wb_play", &WbPlay},
};

}  // namespace

WhiteboardState::WhiteboardState(LineSink sink) : events(std::move(sink)) {}

WhiteboardState::~WhiteboardState() {
  slidePlays.clear();
  player.reset();
  if (whiteboard && observed && whiteboard->GetEngine() == observed)
    observed->RemoveObserver(&events);
}

wb::IWBClientEngine* WhiteboardState::Engine() {
  wb::IWBClientEngine* engine = whiteboard ? whiteboard->GetEngine() : nullptr;
  if (engine && engine != observed) {
    engine->AddObserver(&events);
    observed = engine;
  }
  return engine;
}

const StepOp* FindWhiteboardOp(std::string_view name) {
  return FindStepOp(kWhiteboardOps, name);
}

}  // namespace integration
