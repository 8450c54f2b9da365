/*
 * Builds a command of a given type whose fields get values derived from their dotted names, and
 * turns commands into bytes. A name is hashed, and the small helpers cut that hash to the width of
 * a number or put a suffix on the name to fill each member of a record. MakeSampleCommand creates
 * the command through the factory, fills the header, then the ids shared by doc and page commands,
 * then the fields of the one type. The name strings are a contract with the Python script, which
 * derives the same values from them, so renaming one changes the expected bytes.
 */
#include "meeting/whiteboard/common/tests/support/wb_sample_commands.h"

#include <cstring>
#include <string>

#include "base/utf_string_conversions.h"
#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_command_factory.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"

namespace wb {
namespace test {

namespace {

// 32-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^32. Reading
// the characters as unsigned keeps bytes above 0x7F from being sign-extended. An empty name gives
// the starting value.
uint32_t Fnv(const std::string& name) {
  uint32_t h = 0x811C9DC5u;
  for (unsigned char c : name)
    h = (h ^ c) * 0x01000193u;
  return h;
}

uint32_t U32(const std::string& n) {
  return Fnv(n);
}
int32_t I32(const std::string& n) {
  return static_cast<int32_t>(Fnv(n));
}
// Keeps the low 16 bits of the hash.
uint16_t U16(const std::string& n) {
  return static_cast<uint16_t>(Fnv(n));
}
bool Bool(const std::string& n) {
  return Fnv(n) & 1;
}
// Gives quarter steps from 0 to 1023.75, which a float holds exactly, so no rounding can make two
// writers differ. A remainder of 4095 gives 1023.75.
float F32(const std::string& n) {
  return static_cast<float>(Fnv(n) % 4096) / 4;
}
// The upper half is the hash of the name and the lower half that of the name with "+" added, so
// the two halves differ and swapping them would show.
uint64_t U64(const std::string& n) {
  return uint64_t{Fnv(n)} << 32 | Fnv(n + "+");
}
// Bytes count up from the low byte of the hash and wrap at 256: a low byte of 0xFE gives FE, FF,
// 00, 01 and so on. A shifted or reversed block therefore changes the output.
template <size_t N>
std::array<uint8_t, N> Fixed(const std::string& n) {
  std::array<uint8_t, N> bytes;
  for (size_t i = 0; i < N; ++i)
    bytes[i] = static_cast<uint8_t>(Fnv(n) + i);
  return bytes;
}
// Names a list element: At("moves", 1) is "moves[1]".
std::string At(const std::string& n, int i) {
  return n + "[" + std::to_string(i) + "]";
}

// Id("doc") has the number hashed from "doc.n" and the owner string "doc.o".
WBID Id(const std::string& n) {
  return WBID(I32(n + ".n"), n + ".o");
}

// Suffixes pile up through the helpers: the number of the id in Key("anchor") is hashed from
// "anchor.id.n".
WBItemKey Key(const std::string& n) {
  WBItemKey key;
  key.id = Id(n + ".id");
  key.modifier = n + ".modifier";
  key.previousModifier = n + ".previousModifier";
  key.version = I32(n + ".version");
  key.previousVersion = I32(n + ".previousVersion");
  return key;
}

WBItemRef Ref(const std::string& n) {
  return {Key(n + ".item"), Id(n + ".doc"), Id(n + ".page")};
}

WBPageInfo PageInfo(const std::string& n) {
  WBPageInfo info;
  info.page = Id(n + ".page");
  info.slideStep = I32(n + ".slideStep");
  info.slideStepCount = I32(n + ".slideStepCount");
  info.width = I32(n + ".width");
  info.height = I32(n + ".height");
  return info;
}

// Lists get two elements with different names, so both the count and the order of the elements
// affect the bytes.
std::vector<WBPageInfo> PageInfos(const std::string& n) {
  return {PageInfo(At(n, 0)), PageInfo(At(n, 1))};
}

// The assignments follow no wire order; only the names decide the values, so lines can be moved
// freely.
WBDocInfo DocInfo(const std::string& n) {
  WBDocInfo info;
  info.doc = Id(n + ".doc");
  info.kind = I32(n + ".kind");
  info.value1 = I32(n + ".value1");
  info.value2 = I32(n + ".value2");
  info.value3 = I32(n + ".value3");
  info.renamer = n + ".renamer";
  info.renameCounter = U32(n + ".renameCounter");
  info.name = n + ".name";
  info.text = n + ".text";
  info.number = static_cast<int64_t>(U64(n + ".number"));
  info.secondBlock = Fixed<16>(n + ".secondBlock");
  info.thirdBlock = Fixed<64>(n + ".thirdBlock");
  info.firstBlock = Fixed<16>(n + ".firstBlock");
  return info;
}

WBDicomStatus Dicom(const std::string& n) {
  WBDicomStatus status;
  status.value1 = I32(n + ".value1");
  status.value2 = I32(n + ".value2");
  status.bytes = Fixed<6>(n + ".bytes");
  status.value3 = U16(n + ".value3");
  status.value4 = U16(n + ".value4");
  status.value5 = U16(n + ".value5");
  return status;
}

std::vector<WBID> Ids(const std::string& n) {
  return {Id(At(n, 0)), Id(At(n, 1))};
}

std::vector<WBItemKey> Keys(const std::string& n) {
  return {Key(At(n, 0)), Key(At(n, 1))};
}

WBFontDesc Font(const std::string& n) {
  WBFontDesc font;
  font.family = n + ".family";
  font.weight = I32(n + ".weight");
  font.pixelSize = F32(n + ".pixelSize");
  font.bold = Bool(n + ".bold");
  font.italic = Bool(n + ".italic");
  font.strikeOut = Bool(n + ".strikeOut");
  font.underline = Bool(n + ".underline");
  return font;
}

// The block holds the characters of the name itself: Data("data") is the four bytes 64 61 74 61.
scoped_refptr<base::WrappedMemory> Data(const std::string& n) {
  return BlockOf(std::vector<uint8_t>(n.begin(), n.end()));
}

void FillDoc(WBDocCommand& c) {
  c.doc = Id("doc");
}

void FillDocPage(WBDocPageCommand& c) {
  c.doc = Id("doc");
  c.page = Id("page");
}

}  // namespace

// Gives null for a type the factory doesn't know. The result depends on the type alone, so two
// calls with one type give commands with equal bytes; the wire tests rely on this when they build
// a sample again.
std::unique_ptr<WBCommand> MakeSampleCommand(uint16_t type) {
  std::unique_ptr<WBCommand> command = CreateCommand(type);
  if (!command)
    return nullptr;
  command->sender = "header.sender";
  command->sequence = U32("header.sequence");
  // The shift binds tighter than the OR, so the first value becomes the upper 64 bits.
  command->userMask =
      UInt128{U64("header.maskHigh")} << 64 | U64("header.maskLow");
  command->origin = "header.origin";
  WBCommand* c = command.get();
  // The page form is tried first, so that a command which is also a WBDocCommand still gets its
  // page and not just its doc.
  if (auto* doc_page = dynamic_cast<WBDocPageCommand*>(c))
    FillDocPage(*doc_page);
  else if (auto* doc = dynamic_cast<WBDocCommand*>(c))
    FillDoc(*doc);
  // The static_casts below are unchecked: they hold only as long as CreateCommand makes the class
  // that belongs to `type`. A new command type with fields of its own needs a case here, or those
  // fields keep their defaults.
  switch (type) {
    case kNewDoc: {
      auto* cmd = static_cast<NewDocCommand*>(c);
      cmd->info = DocInfo("info");
      cmd->flags = U32("flags");
      cmd->pages = PageInfos("pages");
      break;
    }
    case kInsertPage: {
      auto* cmd = static_cast<InsertPageCommand*>(c);
      cmd->secondPage = Id("secondPage");
      cmd->referencePage = Id("referencePage");
      cmd->pages = PageInfos("pages");
      break;
    }
    case kSwitchPage: {
      auto* cmd = static_cast<SwitchPageCommand*>(c);
      cmd->viewPage = Id("viewPage");
      cmd->viewFlag = Bool("viewFlag");
      cmd->viewX = I32("viewX");
      cmd->viewY = I32("viewY");
      break;
    }
    case kSwitchSlide: {
      auto* cmd = static_cast<SwitchSlideCommand*>(c);
      cmd->slideStep = I32("slideStep");
      cmd->slideStepCount = I32("slideStepCount");
      cmd->slideValue3 = I32("slideValue3");
      cmd->slideValue4 = I32("slideValue4");
      break;
    }
    case kPlaySlide: {
      auto* cmd = static_cast<PlaySlideCommand*>(c);
      cmd->playParamA = I32("playParamA");
      cmd->playMode = I32("playMode");
      cmd->playStartPage = Id("playStartPage");
      cmd->playParamB = I32("playParamB");
      break;
    }
    case kAddItem: {
      auto* cmd = static_cast<AddItemCommand*>(c);
      cmd->item = Ref("item");
      cmd->anchor = Key("anchor");
      cmd->index = I32("index");
      cmd->total = I32("total");
      cmd->endOffset = I32("endOffset");
      cmd->data = Data("data");
      break;
    }
    // Fills two moves, named "moves[0]" and "moves[1]", with each rectangle side hashed from its
    // own name so that swapped sides show.
    case kMoveItem: {
      auto* cmd = static_cast<MoveItemCommand*>(c);
      for (int i = 0; i < 2; ++i) {
        const std::string n = At("moves", i);
        WBItemMove move;
        move.item = Key(n + ".item");
        move.left = I32(n + ".left");
        move.top = I32(n + ".top");
        move.right = I32(n + ".right");
        move.bottom = I32(n + ".bottom");
        cmd->moves.push_back(move);
      }
      break;
    }
    case kDeleteItem:
      static_cast<DeleteItemCommand*>(c)->items = Keys("items");
      break;
    // The pen, brush and arrow styles and hasStyleTail keep their defaults here. A tail that is
    // cut short still decodes, so a sample with one would break EveryShortCommandIsRefused, which
    // needs each shortened sample to fail.
    case kUpdateItem: {
      auto* cmd = static_cast<UpdateItemCommand*>(c);
      cmd->config.brushColor = I32("brushColor");
      cmd->config.penColor = I32("penColor");
      cmd->config.font = Font("font");
      cmd->config.penWidth = F32("penWidth");
      cmd->mask = U32("mask");
      cmd->items = Keys("items");
      break;
    }
    // The members of `edit` are named without an "edit." prefix, unlike the "scene." and "chunk."
    // names below. The text is given as a UTF-16 literal, as newText holds UTF-16.
    case kEditText: {
      auto* cmd = static_cast<EditTextCommand*>(c);
      cmd->item = Ref("item");
      cmd->flag = Bool("flag");
      cmd->edit.op = I32("op");
      cmd->edit.end = I32("end");
      cmd->edit.position = I32("position");
      cmd->edit.charAfter = U16("charAfter");
      cmd->edit.charBefore = U16("charBefore");
      cmd->edit.newLength = I32("newLength");
      cmd->edit.newText = u"newText";
      break;
    }
    case kShowThumbView:
      static_cast<ShowThumbViewCommand*>(c)->shown = Bool("shown");
      break;
    case kUpdateDocName: {
      auto* cmd = static_cast<UpdateDocNameCommand*>(c);
      cmd->renameFlag = Bool("renameFlag");
      cmd->renamer = "renamer";
      cmd->renameCounter = U32("renameCounter");
      cmd->name = "name";
      cmd->text = "text";
      break;
    }
    case kZoomDocView: {
      auto* cmd = static_cast<ZoomDocViewCommand*>(c);
      cmd->zoomMode = I32("zoomMode");
      cmd->zoomScale = I32("zoomScale");
      break;
    }
    case kOrderItem: {
      auto* cmd = static_cast<OrderItemCommand*>(c);
      cmd->orderType = I32("orderType");
      cmd->item = Key("item");
      cmd->neighbour = Key("neighbour");
      break;
    }
    // Nests two docs, two pages in each and two items in each page, eight items in all. The names
    // carry the whole path, such as "docs[1].pages[0].items[1].value", so an element written under
    // the wrong parent changes the bytes.
    case kSyncWB: {
      auto* cmd = static_cast<SyncWBCommand*>(c);
      cmd->value1 = I32("value1");
      cmd->value2 = I32("value2");
      cmd->flag1 = Bool("flag1");
      cmd->flag2 = Bool("flag2");
      for (int d = 0; d < 2; ++d) {
        const std::string dn = At("docs", d);
        WBSyncDoc doc;
        doc.info = DocInfo(dn + ".info");
        for (int p = 0; p < 2; ++p) {
          const std::string pn = At(dn + ".pages", p);
          WBPageSummary page;
          page.flag2 = Bool(pn + ".flag2");
          page.page = Id(pn + ".page");
          page.value = I32(pn + ".value");
          page.flag1 = Bool(pn + ".flag1");
          for (int i = 0; i < 2; ++i) {
            const std::string in = At(pn + ".items", i);
            page.items.push_back(
                {Key(in + ".item"), I32(in + ".value"), Bool(in + ".flag")});
          }
          doc.pages.push_back(page);
        }
        cmd->docs.push_back(doc);
      }
      break;
    }
    case kSyncWBScene: {
      auto* cmd = static_cast<SyncWBSceneCommand*>(c);
      cmd->sceneValue1 = I32("sceneValue1");
      cmd->activeDoc = Id("activeDoc");
      cmd->thumbViewShown = Bool("thumbViewShown");
      cmd->sceneValue2 = I32("sceneValue2");
      cmd->sceneText = "sceneText";
      break;
    }
    // All values are set in the nested scene, under names that begin with "scene.". The scene's
    // doc comes from "scene.doc" and so differs from the command's own doc, which comes from
    // "doc".
    case kSyncDocScene: {
      WBDocScene& s = static_cast<SyncDocSceneCommand*>(c)->scene;
      s.playParamA = I32("scene.playParamA");
      s.playMode = I32("scene.playMode");
      s.playStartPage = Id("scene.playStartPage");
      s.playParamB = I32("scene.playParamB");
      s.currentPage = Id("scene.currentPage");
      s.slideStep = I32("scene.slideStep");
      s.slideStepCount = I32("scene.slideStepCount");
      s.slideValue3 = I32("scene.slideValue3");
      s.slideValue4 = I32("scene.slideValue4");
      s.dicom = Dicom("scene.dicom");
      s.zoomMode = I32("scene.zoomMode");
      s.zoomScale = I32("scene.zoomScale");
      s.doc = Id("scene.doc");
      s.viewPage = Id("scene.viewPage");
      s.viewFlag = Bool("scene.viewFlag");
      s.viewX = I32("scene.viewX");
      s.viewY = I32("scene.viewY");
      s.sceneValue = I32("scene.sceneValue");
      s.sceneText = "scene.sceneText";
      break;
    }
    case kGetPageData: {
      auto* cmd = static_cast<GetPageDataCommand*>(c);
      cmd->flag = Bool("flag");
      cmd->pages = Ids("pages");
      break;
    }
    // The chunk has a doc and page of its own, named apart from those of the command, so mixing up
    // the two pairs changes the bytes.
    case kPostPageData: {
      WBPageData& d = static_cast<PostPageDataCommand*>(c)->chunk;
      d.doc = Id("chunk.doc");
      d.page = Id("chunk.page");
      d.kind = I32("chunk.kind");
      d.total = I32("chunk.total");
      d.endOffset = I32("chunk.endOffset");
      d.index = U32("chunk.index");
      d.data = Data("chunk.data");
      break;
    }
    case kUserSync: {
      auto* cmd = static_cast<UserSyncCommand*>(c);
      cmd->meetingValue = U32("meetingValue");
      cmd->syncMode = I32("syncMode");
      cmd->userId = "userId";
      break;
    }
    case kRejectUserSync:
      static_cast<RejectUserSyncCommand*>(c)->reject = Bool("reject");
      break;
    case kSyncDocView: {
      auto* cmd = static_cast<SyncDocViewCommand*>(c);
      cmd->viewFlag = Bool("viewFlag");
      cmd->viewX = I32("viewX");
      cmd->viewY = I32("viewY");
      cmd->zoomMode = I32("zoomMode");
      cmd->zoomScale = I32("zoomScale");
      cmd->viewValue3 = I32("viewValue3");
      break;
    }
    case kStopDownload:
      static_cast<StopDownloadCommand*>(c)->value = U32("value");
      break;
    case kDocReady:
      static_cast<DocReadyCommand*>(c)->pages = Ids("pages");
      break;
    case kCommitDocPage:
      static_cast<CommitDocPageCommand*>(c)->value = I32("value");
      break;
    case kDicomSyncStatus: {
      auto* cmd = static_cast<DicomSyncStatusCommand*>(c);
      cmd->value = I32("value");
      cmd->status = Dicom("status");
      break;
    }
    case kCustomDoc:
      static_cast<CustomDocCommand*>(c)->content = "content";
      break;
    case kCustomWB:
      static_cast<CustomWBCommand*>(c)->content = "content";
      break;
    case kRotationDocView:
      static_cast<RotationDocViewCommand*>(c)->rotation = I32("rotation");
      break;
    // Reached by the types whose fields are all filled by now: CloseDoc, SwitchDoc and DeletePage
    // carry only the header and their ids.
    default:
      break;
  }
  return command;
}

// EstimatedSize only sizes the stream at the start; the copy ends at the stream's own size, so an
// estimate that is too large adds no bytes.
std::vector<uint8_t> BytesOfCommand(const WBCommand& command) {
  base::MemoryStream stream(command.EstimatedSize());
  command.Write(stream);
  return std::vector<uint8_t>(stream.buffer(), stream.buffer() + stream.size());
}

}  // namespace test
}  // namespace wb
