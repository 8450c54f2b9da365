/*
 * Mirrors the engine document's pages as lists of UI items and keeps the mirror in step with the
 * engine. Commands go to the engine's pages and leave the lists alone; the On... handlers then
 * change the entries and tell the observers. Each page record holds the entries in drawing order,
 * a lookup by engine item, a flat array of bounds for fast scans and a grid for area queries.
 * These four must change together, which is why entries are added, moved, marked and removed only
 * through the small helpers. Selection and text editing are states of the entries.
 */
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "base/thread.h"
#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/common/wb_doc_attributes.h"
#include "meeting/whiteboard/renderer/wb_renderer_factory.h"
#include "meeting/whiteboard/views/ui_base/wb_cover_grid.h"
#include "meeting/whiteboard/views/ui_base/wb_page_mapping.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_item.h"

namespace wb {
namespace uibase {

namespace {

// The flag masks of the add commands: pen colour, width and style with the
// brush for closed shapes, with the arrow for lines, pen colour and width
// for strokes, colours, brush style and font for text boxes.
constexpr uint32_t kRectConfigMask = 31;
// 39 is 32 + 4 + 2 + 1: the three low bits of the closed shapes' 31, with 32 in place of 8 and 16.
constexpr uint32_t kLineConfigMask = 39;
constexpr uint32_t kCurveConfigMask = 3;
// 89 is 64 + 16 + 8 + 1, so unlike the other masks it leaves out bit 2.
constexpr uint32_t kTextConfigMask = 89;

constexpr uint32_t kTextType = 8;

// Takes the corners in any order: (10, 20) and (4, 50) give (4, 20, 6, 30). The differences are
// taken in 64 bits because two ints can lie further apart than an int can hold; such a span is cut
// to INT32_MAX.
gfx::Rect SpannedRect(const gfx::Point& a, const gfx::Point& b) {
  const int x = std::min(a.x(), b.x());
  const int y = std::min(a.y(), b.y());
  const int64_t w = static_cast<int64_t>(std::max(a.x(), b.x())) - x;
  const int64_t h = static_cast<int64_t>(std::max(a.y(), b.y())) - y;
  return gfx::Rect(x, y, static_cast<int>(std::min<int64_t>(w, INT32_MAX)),
                   static_cast<int>(std::min<int64_t>(h, INT32_MAX)));
}

// Places an inserted picture on a page of `width` x `height`: one larger
// than the page on either axis is scaled down, keeping its proportions,
// until it fits; then it is centred. The engine's own fit squeezes each
// axis apart, which turns a circle into an ellipse.
void FitPicture(IWBItem* item, int32_t width, int32_t height) {
  // Bounds may have a negative width or height, so the sizes are absolute values, taken in 64 bits
  // where the lowest int still has one.
  const WBRect bounds = item->GetBounds();
  const int64_t w = std::abs(int64_t{bounds.width});
  const int64_t h = std::abs(int64_t{bounds.height});
  // A picture that already fits, an empty one or a page without a size is left to the item's own
  // FitInto; past this point no division is by zero.
  if (width <= 0 || height <= 0 || w == 0 || h == 0 ||
      (w <= width && h <= height)) {
    item->FitInto(width, height);
    return;
  }
  // The smaller ratio fits both axes: 2000 x 1000 on a page of 800 x 600 gives min(0.4, 0.6) =
  // 0.4, so 800 x 400, placed from (0, 100) to (800, 500).
  const double scale =
      std::min(static_cast<double>(width) / w, static_cast<double>(height) / h);
  // A very flat picture must not vanish: 10000 x 5 on 100 x 100 scales by 0.01, its height rounds
  // to 0 and is raised to 1. The upper limit keeps rounding from passing the page's edge.
  const int32_t fitted_w = static_cast<int32_t>(
      std::clamp<int64_t>(std::llround(w * scale), 1, width));
  const int32_t fitted_h = static_cast<int32_t>(
      std::clamp<int64_t>(std::llround(h * scale), 1, height));
  const int32_t x = (width - fitted_w) / 2;
  const int32_t y = (height - fitted_h) / 2;
  item->SetCorners({x, y}, {x + fitted_w, y + fitted_h});
}

// Kind -1 takes the renderer of kind 2; every other kind is passed on as it is.
std::unique_ptr<IWBRenderer> MakeRenderer(const IWBDoc& doc) {
  const int32_t kind = doc.GetInfo().kind;
  return CreateRenderer(kind == -1 ? 2 : kind);
}

// A hit reach this far inside the int range came out of its item's geometry
// without being clamped anywhere, so the item's answer for one rectangle
// holding it whole holds for every other.
constexpr int kTrustedReach = 1 << 30;

bool IsTrustedReach(const gfx::Rect& reach) {
  return reach.x() > -kTrustedReach && reach.y() > -kTrustedReach &&
         reach.right() < kTrustedReach && reach.bottom() < kTrustedReach;
}

// The states of an entry's `wholeHit` besides the stored answers 0 and 1. They must stay negative,
// since MeetsSelection takes any value from 0 up as an answer it may use without asking the item.
constexpr int8_t kWholeHitUnknown = -1;
constexpr int8_t kWholeHitUntrusted = -2;
constexpr int8_t kNoHitReach = -3;

// The item's own test in page coordinates. The mapping is made only here:
// made for every entry of a page, its callbacks cost more than the bounds
// tests.
bool ItemMeets(const WbItem& item, const gfx::Rect& rect) {
  return item.IntersectsRect(rect, WbPageMapping());
}

// Lets tests be joined with & and |, which evaluate both sides and need no jump.
unsigned Bit(bool b) {
  return static_cast<unsigned>(b);
}

// How far past its paint bounds an item's pixels may reach: the edge pixels
// of anti-aliased drawing, and for a text the glyphs, which the back end
// draws from the line's baseline without cutting them to the line's box
// (accents above, tails below, overhangs at both ends): a font size.
constexpr int kInkMargin = 2;

// `rect` grown by `margin` on every side, within the int range.
gfx::Rect Grown(const gfx::Rect& rect, int64_t margin) {
  // An item that paints nothing stays empty; grown, it would become a small area that queries
  // could meet.
  if (rect.IsEmpty())
    return rect;
  const auto clamp = [](int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(
        v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  gfx::Rect grown;
  grown.SetByBounds(clamp(int64_t{rect.x()} - margin),
                    clamp(int64_t{rect.y()} - margin),
                    clamp(int64_t{rect.right()} + margin),
                    clamp(int64_t{rect.bottom()} + margin));
  return grown;
}

// Whether the item has a pen no wider than `pen_width` (texts draw no
// lines with theirs).
bool IsThin(const WbItem& item, float pen_width) {
  const IWBItem* engine_item = item.engine_item();
  if (!engine_item || engine_item->GetType() == kItemText)
    return false;
  // NaN and negative widths draw as the thinnest pen.
  return !(engine_item->GetPenWidth() > pen_width);
}

gfx::Rect InkOfItem(const WbItem& item) {
  // A text of size 20 gets 2 + 20 + 1 = 23 pixels on each side. Sizes that are zero, negative, NaN
  // or from a million up get 2 + 64, which also keeps the cast to an integer in range.
  int64_t margin = kInkMargin;
  const IWBItem* engine_item = item.engine_item();
  if (engine_item && engine_item->GetType() == kItemText) {
    const float size = engine_item->GetFont().pixelSize;
    // A text without a size of its own is drawn at the default one.
    margin += size > 0.0f && size < 1e6f ? static_cast<int64_t>(size) + 1 : 64;
  }
  return Grown(item.GetPaintBounds(), margin);
}

// The union of rectangles, as gfx::Rect::Union gathers them one by one
// (empty ones left out, the width and height clamped to the int range at
// the end, which is where the clamps of a union one by one leave them too;
// taking one twice changes nothing), without a call or a branch per
// rectangle.
class BoundsUnion {
 public:
  void AddIf(bool add, const gfx::Rect& r) {
    // An empty rectangle is dropped even when asked for; its position would otherwise stretch the
    // union.
    const bool take = Bit(add) & Bit(!r.IsEmpty());
    any_ |= take;
    left_ = take ? std::min(left_, r.x()) : left_;
    top_ = take ? std::min(top_, r.y()) : top_;
    right_ = take ? std::max(right_, r.right()) : right_;
    bottom_ = take ? std::max(bottom_, r.bottom()) : bottom_;
  }
  void Add(const gfx::Rect& r) { AddIf(true, r); }
  gfx::Rect Get() const {
    gfx::Rect united;
    if (any_)
      united.SetByBounds(left_, top_, right_, bottom_);
    return united;
  }

 private:
  // The edges start inverted, so the first rectangle taken sets all four. `any_` keeps Get from
  // building a rectangle out of the inverted start when nothing was taken.
  bool any_ = false;
  int left_ = std::numeric_limits<int>::max();
  int top_ = std::numeric_limits<int>::max();
  int right_ = std::numeric_limits<int>::min();
  int bottom_ = std::numeric_limits<int>::min();
};

}  // namespace

// `doc` must not be null: its info picks the renderer before the other constructor runs.
WbDoc::WbDoc(IWBClient* engine, IWBDoc* doc)
    : WbDoc(engine, doc, MakeRenderer(*doc)) {}

WbDoc::WbDoc(IWBClient* engine,
             IWBDoc* doc,
             std::unique_ptr<IWBRenderer> renderer)
    : engine_(engine), doc_(doc), renderer_(std::move(renderer)) {
  const WBDocInfo& info = doc_->GetInfo();
  const int32_t count = std::max(0, doc_->GetPageCount());
  // The renderer may be null, and the document then works without one here. It is initialised
  // before the loop, which loads pages into it.
  if (renderer_) {
    const WBDocAttributes attributes = MakeWBDocAttributes(info);
    renderer_->Initialize(count, info.value2, info.value3, &attributes);
  }
  pages_.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // A page that is not loaded gets a record too, so a record's place in `pages_` is the page's
    // index. OnPageDataChanged fills the record when the data is complete.
    pages_.push_back(std::make_unique<WbDocPageRecord>());
    IWBPage* page = doc_->GetPage(i);
    if (!page || !page->IsLoaded())
      continue;
    AppendEntries(page, *pages_.back());
    LoadPageIntoRenderer(page);
    Notify([&](Observer& o) { o.OnPageLoaded(i); });
  }
}

// Weak pointers are cut before the pages and the renderer go, so a task bound to one finds no
// document instead of one half taken down. The UI items are freed with the pages, while the
// renderer still exists.
WbDoc::~WbDoc() {
  DetachSaveThread();
  weakFactory_.InvalidateWeakPtrs();
  requested_.clear();
  pages_.clear();
  renderer_.reset();
}

// Null and an observer already in the list are ignored, so an observer is told once per event.
void WbDoc::AddObserver(Observer* observer) {
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void WbDoc::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

// The request carries the engine item and not the entry. RedrawItem looks it up on each call, so a
// request for an item that has left the mirror does nothing.
std::unique_ptr<WbItem> WbDoc::MakeUIItem(IWBItem* item) {
  std::unique_ptr<WbItem> ui_item = CreateWbItem(item);
  // The document owns its UI items: it outlives their requests.
  ui_item->SetRedrawRequest([this, item] { RedrawItem(item); });
  return ui_item;
}

// The request does not know its page, so the records are searched in turn and the first that has
// the item is used. Observers get an ordinary update of one item with mask 0, with the changed
// area set for the length of that call.
void WbDoc::RedrawItem(IWBItem* item) {
  for (size_t index = 0; index < pages_.size(); ++index) {
    WbDocPageRecord& record = *pages_[index];
    WbDocItemEntry* entry = FindEntry(record, item);
    if (!entry)
      continue;
    record.changedArea = InkOf(record.bounds[entry->boundsIndex]);
    const int32_t page = static_cast<int32_t>(index);
    Notify([&](Observer& o) { o.OnItemsUpdated(page, &item, 1, 0); });
    record.changedArea = gfx::Rect();
    return;
  }
}

WbDocPageRecord* WbDoc::RecordOf(IWBPage* page) {
  return page ? RecordAt(page->GetIndex()) : nullptr;
}

WbDocPageRecord* WbDoc::RecordAt(int32_t index) {
  return IsValidPageIndex(index) ? pages_[static_cast<size_t>(index)].get()
                                 : nullptr;
}

const WbDocPageRecord* WbDoc::RecordAt(int32_t index) const {
  return IsValidPageIndex(index) ? pages_[static_cast<size_t>(index)].get()
                                 : nullptr;
}

// Null and unknown items both give end(), so callers need a single test.
std::list<WbDocItemEntry>::iterator WbDoc::FindEntryIt(WbDocPageRecord& record,
                                                       IWBItem* item) {
  if (!item)
    return record.entries.end();
  auto found = record.index.find(item);
  return found == record.index.end() ? record.entries.end() : found->second;
}

WbDocItemEntry* WbDoc::FindEntry(WbDocPageRecord& record, IWBItem* item) {
  auto it = FindEntryIt(record, item);
  return it == record.entries.end() ? nullptr : &*it;
}

// The bounds row must exist before PlaceOrder and KeepBounds, which both reach it through
// `boundsIndex`. The row keeps a pointer to the entry and the index an iterator; both stay good
// while other entries come and go, because list nodes do not move.
std::list<WbDocItemEntry>::iterator WbDoc::InsertEntry(
    WbDocPageRecord& record,
    std::list<WbDocItemEntry>::iterator at,
    IWBItem* item) {
  auto it = record.entries.emplace(at);
  it->item = MakeUIItem(item);
  it->boundsIndex = record.bounds.size();
  record.bounds.emplace_back().entry = &*it;
  // The first entry of an item counts, as the walk of the list found it.
  record.index.emplace(item, it);
  PlaceOrder(record, it);
  KeepBounds(record, *it);
  return it;
}

void WbDoc::PlaceOrder(WbDocPageRecord& record,
                       std::list<WbDocItemEntry>::iterator it) {
  // Room for a million entries added on top before the numbers run out, and
  // for twenty placed between the same two before they are numbered again.
  constexpr uint64_t kGap = uint64_t{1} << 20;
  // The end of the list counts as the largest number and the start as 0. The first entry gets
  // 1048576 and one appended after it 2097152; one put between them gets 1048576 + 524288 =
  // 1572864.
  constexpr uint64_t kLast = std::numeric_limits<uint64_t>::max();
  const bool first = it == record.entries.begin();
  const uint64_t below = first ? 0 : std::prev(it)->order;
  const auto next = std::next(it);
  const uint64_t above = next == record.entries.end() ? kLast : next->order;
  // A free number between the neighbours needs a difference of at least 2. The first comparison
  // guards the unsigned subtraction, which would wrap if the neighbours' numbers were not rising.
  if (above > below && above - below >= 2) {
    it->order = below + std::min(kGap, (above - below) / 2);
    record.bounds[it->boundsIndex].order = it->order;
    return;
  }
  // No number is free, so the whole list is numbered again in its order, one gap apart. Each
  // number is written to the bounds row as well, since GetItemsShownIn sorts by that copy.
  uint64_t order = 0;
  for (WbDocItemEntry& e : record.entries) {
    order += kGap;
    e.order = order;
    record.bounds[e.boundsIndex].order = order;
  }
}

// `item` is passed in because OnItemsDeleted has already moved the UI item out of the entry;
// nothing here may use `it->item`.
void WbDoc::EraseEntry(WbDocPageRecord& record,
                       std::list<WbDocItemEntry>::iterator it,
                       IWBItem* item) {
  // The last bounds take the place of the erased entry's.
  const size_t index = it->boundsIndex;
  // Done first, while the row still has the bounds and the editing flag that the entry was put
  // into the grid with.
  record.grid.Remove(&*it, record.bounds[index].inkBounds,
                     record.bounds[index].editing);
  // Erasing row 1 of 4 copies row 3 into it and sets that entry's `boundsIndex` to 1. The order of
  // the rows therefore means nothing; `order` tells which item is above. The last row needs no
  // move.
  if (index + 1 != record.bounds.size()) {
    record.bounds[index] = record.bounds.back();
    record.bounds[index].entry->boundsIndex = index;
  }
  record.bounds.pop_back();
  // The lookup is dropped only if it leads to this very entry, not to another one of the same
  // item.
  auto known = record.index.find(item);
  if (known != record.index.end() && known->second == it)
    record.index.erase(known);
  record.entries.erase(it);
}

// The entries go last, because the grid, the rows and the index all refer to them.
void WbDoc::ClearEntries(WbDocPageRecord& record) {
  record.grid.Clear();
  record.bounds.clear();
  record.index.clear();
  record.entries.clear();
}

// The flag is kept twice and both copies must agree: the plain selection loop reads only the rows,
// while moving, deleting and listing the selection read the entries. Change it through here, or
// write both.
void WbDoc::Mark(WbDocPageRecord& record,
                 WbDocItemEntry& entry,
                 bool selected) {
  entry.selected = selected;
  record.bounds[entry.boundsIndex].selected = selected;
}

// Must run after any change to the item, its UI item or `editing`, since scans trust the row. The
// grid is told to remove the entry by the old bounds before they are overwritten. For a new entry
// this comes before the first Insert, so the grid has to accept an entry it does not hold.
void WbDoc::KeepBounds(WbDocPageRecord& record, WbDocItemEntry& entry) {
  WbDocEntryBounds& bounds = record.bounds[entry.boundsIndex];
  record.grid.Remove(&entry, bounds.inkBounds, bounds.editing);
  bounds.paintBounds = entry.item->GetPaintBounds();
  bounds.editing = entry.editing;
  // An editor can change without passing here, so while editing no reach is kept and the item is
  // asked each time.
  const std::optional<WbHitReach> reach =
      entry.editing ? std::nullopt : entry.item->GetHitReach();
  if (!reach) {
    // An unknown reach covers the whole int range, so the overlap test lets the entry through to
    // the item's own test.
    bounds.reachLeft = std::numeric_limits<int>::min();
    bounds.reachTop = std::numeric_limits<int>::min();
    bounds.reachRight = std::numeric_limits<int>::max();
    bounds.reachBottom = std::numeric_limits<int>::max();
  } else if (reach->bounds.IsEmpty()) {
    // An empty reach is stored inverted, which no rectangle can overlap, so such an item is never
    // asked and never selected by a rectangle.
    bounds.reachLeft = std::numeric_limits<int>::max();
    bounds.reachTop = std::numeric_limits<int>::max();
    bounds.reachRight = std::numeric_limits<int>::min();
    bounds.reachBottom = std::numeric_limits<int>::min();
  } else {
    bounds.reachLeft = reach->bounds.x();
    bounds.reachTop = reach->bounds.y();
    bounds.reachRight = reach->bounds.right();
    bounds.reachBottom = reach->bounds.bottom();
  }
  // When set, overlapping the reach is the whole answer and the item need not be asked.
  bounds.hitReachWhole = reach && reach->whole;
  if (!reach)
    bounds.wholeHit = kNoHitReach;
  else if (IsTrustedReach(reach->bounds))
    bounds.wholeHit = kWholeHitUnknown;
  else
    bounds.wholeHit = kWholeHitUntrusted;
  // Computed from the item as it is now, then used for the new place in the grid; the next removal
  // passes the same stored value.
  bounds.inkBounds = InkOfItem(*entry.item);
  record.grid.Insert(&entry, bounds.inkBounds, bounds.editing);
}

// An entry being edited is measured anew on every call, as its stored bounds are only as fresh as
// the last KeepBounds.
gfx::Rect WbDoc::InkOf(const WbDocEntryBounds& bounds) {
  return bounds.editing ? InkOfItem(*bounds.entry->item) : bounds.inkBounds;
}

// Whether the reach lies wholly inside the (not empty) rectangle.
bool Holds(const WbDocEntryBounds& bounds, const gfx::Rect& rect) {
  return bounds.reachLeft >= rect.x() && bounds.reachRight <= rect.right() &&
         bounds.reachTop >= rect.y() && bounds.reachBottom <= rect.bottom();
}

// As gfx::Rect::Intersects and Contains answer for the reach and the (not
// empty) selection, without a call and with no branch on them: whether an
// item far from the selection meets it is as good as random, and only the
// item's own test is rare. Nothing of the item is outside its reach.
inline bool WbDoc::MeetsSelection(WbDocEntryBounds& bounds,
                                  const gfx::Rect& rect,
                                  Edges edges) {
  // The comparisons are strict, so rectangles that only touch do not meet: a reach ending at 20
  // does not overlap a selection starting at 20.
  const unsigned overlaps = Bit(edges.left < bounds.reachRight) &
                            Bit(edges.right > bounds.reachLeft) &
                            Bit(edges.top < bounds.reachBottom) &
                            Bit(edges.bottom > bounds.reachTop);
  const unsigned holds = Bit(bounds.reachLeft >= edges.left) &
                         Bit(bounds.reachRight <= edges.right) &
                         Bit(bounds.reachTop >= edges.top) &
                         Bit(bounds.reachBottom <= edges.bottom);
  // The answer is known without the item if overlap alone decides, or if an answer for a reach
  // wholly inside is stored and this selection does hold the reach.
  const unsigned known =
      Bit(bounds.hitReachWhole) | (Bit(bounds.wholeHit >= 0) & holds);
  if (overlaps & ~known & 1u)
    return AskItemAboutSelection(bounds, rect);
  // Here either there is no overlap, which gives false, or the answer is known: true for a whole
  // reach or a stored 1, false for a stored 0.
  return overlaps & (Bit(bounds.hitReachWhole) | Bit(bounds.wholeHit == 1));
}

// Kept out of line: it is rare, and the mapping it makes would weigh on the
// loop over every entry.
[[gnu::noinline]] bool WbDoc::AskItemAboutSelection(WbDocEntryBounds& bounds,
                                                    const gfx::Rect& rect) {
  // The stored answer lasts until KeepBounds resets it. An untrusted or missing reach never stores
  // one, so those items are asked again each time.
  const bool meets = ItemMeets(*bounds.entry->item, rect);
  // Wholly inside, the answer is the same for every such rectangle (false
  // only for an item whose area is empty).
  if (bounds.wholeHit == kWholeHitUnknown && Holds(bounds, rect))
    bounds.wholeHit = meets ? 1 : 0;
  return meets;
}

gfx::Rect WbDoc::PaintBoundsOf(const WbDocEntryBounds& bounds) {
  return bounds.editing ? bounds.entry->item->GetPaintBounds()
                        : bounds.paintBounds;
}

// Goes through the page's items from the lowest up and appends each, so the list gets the page's
// order without its null and content items.
void WbDoc::AppendEntries(IWBPage* page, WbDocPageRecord& record) {
  for (IWBItem* item : page->GetItems()) {
    if (!item || item->IsContent())
      continue;
    InsertEntry(record, record.entries.end(), item);
  }
}

// Events ------------------------------------------------------------------

void WbDoc::OnItemsAdded(IWBPage* page, IWBItem* anchor, IWBItem* item) {
  WbDocPageRecord* record = RecordOf(page);
  // Content items are painted by the renderer; a page loaded later would
  // not show them either.
  if (!record || !item || item->IsContent())
    return;
  // One entry for an item: told twice, the mirror keeps the first.
  if (record->index.count(item))
    return;
  // A received add goes right above its anchor, which need not be the top
  // item; the entry takes the same place among the drawn items.
  auto& entries = record->entries;
  // Without an anchor the new item goes on top. OnItemsOrdered reads a null anchor the other way,
  // as the bottom.
  auto to = entries.end();
  if (anchor) {
    auto below = FindEntryIt(*record, anchor);
    if (below != entries.end())
      to = std::next(below);
    else
      to = PlaceAboveDrawnBelow(page, *record, item);
  }
  InsertEntry(*record, to, item);
  // Observers are told after the insertion, so they can already find the item in the document.
  const int32_t index = page->GetIndex();
  Notify([&](Observer& o) { o.OnItemAdded(index, anchor, item); });
}

void WbDoc::OnItemsMoved(IWBPage* page, const std::vector<IWBItem*>& items) {
  WbDocPageRecord* record = RecordOf(page);
  if (!record)
    return;
  const int32_t index = page->GetIndex();
  // Read once, so that the notices before and after stay a pair even if an observer switches the
  // page in between.
  const bool current = page->IsCurrent();
  if (current)
    Notify([&](Observer& o) {
      o.OnItemsMoving(index, items.data(), items.size());
    });
  BoundsUnion changed;
  for (IWBItem* item : items) {
    // Items without an entry, such as content items, are skipped here but stay in the list that
    // observers get.
    if (WbDocItemEntry* entry = FindEntry(*record, item)) {
      // The area joins the ink before and after: an item moved from x 0..10 to 100..110 gives
      // 0..110, so its old place is repainted too. The first Add has to come before Update and
      // KeepBounds.
      changed.Add(InkOf(record->bounds[entry->boundsIndex]));
      entry->item->Update(0);
      KeepBounds(*record, *entry);
      changed.Add(InkOf(record->bounds[entry->boundsIndex]));
    }
  }
  // Set just for the notification, where observers read it through GetChangedArea, and emptied
  // right after.
  record->changedArea = changed.Get();
  Notify(
      [&](Observer& o) { o.OnItemsMoved(index, items.data(), items.size()); });
  record->changedArea = gfx::Rect();
  if (current)
    Notify([&](Observer& o) { o.OnItemsMoveFinished(index); });
}

void WbDoc::OnItemsDeleted(IWBPage* page, const std::vector<IWBItem*>& items) {
  WbDocPageRecord* record = RecordOf(page);
  if (!record)
    return;
  const int32_t index = page->GetIndex();
  const bool current = page->IsCurrent();
  if (current)
    Notify([&](Observer& o) {
      o.OnItemsDeleting(index, items.data(), items.size());
    });
  // Keeps the UI items alive until the method returns, so a pointer that an observer still holds
  // stays good while it is being told.
  std::vector<std::unique_ptr<WbItem>> removed;
  BoundsUnion changed;
  for (IWBItem* item : items) {
    auto it = FindEntryIt(*record, item);
    if (it == record->entries.end())
      continue;
    // Measured before the move below, because InkOf asks the UI item itself when the entry is
    // being edited.
    changed.Add(InkOf(record->bounds[it->boundsIndex]));
    removed.push_back(std::move(it->item));
    EraseEntry(*record, it, item);
  }
  record->changedArea = changed.Get();
  Notify([&](Observer& o) {
    o.OnItemsDeleted(index, items.data(), items.size());
  });
  record->changedArea = gfx::Rect();
  if (current)
    Notify([&](Observer& o) { o.OnItemsDeleteFinished(index); });
}

void WbDoc::OnItemsUpdated(IWBPage* page,
                           const std::vector<IWBItem*>& items,
                           uint32_t mask) {
  WbDocPageRecord* record = RecordOf(page);
  if (!record)
    return;
  BoundsUnion changed;
  for (IWBItem* item : items) {
    if (WbDocItemEntry* entry = FindEntry(*record, item)) {
      changed.Add(InkOf(record->bounds[entry->boundsIndex]));
      // The item gets the same mask as the observers. The bounds are taken again whatever the mask
      // says.
      entry->item->Update(static_cast<int>(mask));
      KeepBounds(*record, *entry);
      changed.Add(InkOf(record->bounds[entry->boundsIndex]));
    }
  }
  const int32_t index = page->GetIndex();
  record->changedArea = changed.Get();
  Notify([&](Observer& o) {
    o.OnItemsUpdated(index, items.data(), items.size(), mask);
  });
  record->changedArea = gfx::Rect();
}

// The path of OnItemsUpdated for one item, except that an item without an entry is not reported to
// the observers.
void WbDoc::OnTextEdited(IWBPage* page, IWBItem* item, const WBTextEdit& edit) {
  WbDocPageRecord* record = RecordOf(page);
  WbDocItemEntry* entry = record ? FindEntry(*record, item) : nullptr;
  if (!entry)
    return;
  BoundsUnion changed;
  changed.Add(InkOf(record->bounds[entry->boundsIndex]));
  entry->item->Update(0);
  KeepBounds(*record, *entry);
  changed.Add(InkOf(record->bounds[entry->boundsIndex]));
  const int32_t index = page->GetIndex();
  record->changedArea = changed.Get();
  Notify([&](Observer& o) { o.OnTextEdited(index, item, edit); });
  record->changedArea = gfx::Rect();
}

std::list<WbDocItemEntry>::iterator WbDoc::PlaceAboveDrawnBelow(
    IWBPage* page,
    WbDocPageRecord& record,
    IWBItem* item) {
  auto& entries = record.entries;
  // The item itself is left out, so it can never be chosen as its own lower neighbour.
  std::set<IWBItem*> drawn;
  for (const WbDocItemEntry& e : entries) {
    if (e.item->engine_item() != item)
      drawn.insert(e.item->engine_item());
  }
  IWBItem* nearest = nullptr;
  // The last drawn item met before `item` wins: with page order background, A, X, B and entries
  // for A and B, X goes right after A. With no drawn item below, it goes to the front of the list,
  // which is the bottom.
  for (IWBItem* candidate : page->GetItems()) {
    if (candidate == item)
      break;
    if (drawn.count(candidate))
      nearest = candidate;
  }
  if (!nearest)
    return entries.begin();
  return std::next(FindEntryIt(record, nearest));
}

void WbDoc::OnItemsOrdered(IWBPage* page, IWBItem* anchor, IWBItem* item) {
  WbDocPageRecord* record = RecordOf(page);
  if (!record)
    return;
  auto& entries = record->entries;
  auto it = FindEntryIt(*record, item);
  if (it == entries.end())
    return;
  // The entry goes above the nearest drawn item below it in the page. That
  // is the anchor's entry when the anchor has one; a content anchor (the
  // page background, or a peer's content item over the drawn ones) has
  // none, and only the page's order says where the entry belongs.
  auto below = anchor ? FindEntryIt(*record, anchor) : entries.end();
  // An item given as its own anchor counts as an anchor without an entry, so the page's order
  // decides.
  if (below == it)
    below = entries.end();
  // A null anchor sends the item to the bottom.
  auto to = below == entries.end() ? entries.begin() : std::next(below);
  if (below == entries.end() && anchor)
    to = PlaceAboveDrawnBelow(page, *record, item);
  if (to != it) {
    // The node is relinked and not copied, so the index, the row and the grid still refer to the
    // right entry; only its order number has to be renewed.
    entries.splice(to, entries, it);
    PlaceOrder(*record, it);
  }
  const int32_t index = page->GetIndex();
  // Only where the item lies can the new order show.
  record->changedArea = InkOf(record->bounds[it->boundsIndex]);
  Notify([&](Observer& o) { o.OnItemOrdered(index, anchor, item); });
  record->changedArea = gfx::Rect();
}

void WbDoc::OnPageDataChanged(IWBPage* page,
                              int32_t received,
                              int32_t total,
                              bool flag) {
  WbDocPageRecord* record = RecordOf(page);
  if (!record)
    return;
  // IsPageWaiting reports the page as waiting while this total is 1 or more.
  record->received = received;
  record->total = total;
  const int32_t index = page->GetIndex();
  Notify([&](Observer& o) {
    o.OnPageDownloadProgress(index, received, total, flag);
  });
  // Observers have had the progress notice by now; the mirror is rebuilt only when everything has
  // arrived.
  if (received != total)
    return;
  // Cleared before OnPageLoaded, so observers asking then do not find a download under way. The
  // rebuild below makes new entries, which drops the page's selection and any text editor in it.
  record->received = 0;
  record->total = 0;
  // A page whose data arrives again replaces its mirror rather than
  // doubling it.
  ClearEntries(*record);
  AppendEntries(page, *record);
  LoadPageIntoRenderer(page);
  Notify([&](Observer& o) { o.OnPageLoaded(index); });
}

// Queries -----------------------------------------------------------------

int32_t WbDoc::GetPageCount() const {
  return doc_->GetPageCount();
}

int32_t WbDoc::GetCurrentPageIndex() const {
  return doc_->GetActivePageIndex();
}

// The range is the engine's page count, while RecordAt uses the number of records; methods that
// need both the page and its record test both.
IWBPage* WbDoc::GetPage(int32_t index) const {
  if (index < 0 || index >= doc_->GetPageCount())
    return nullptr;
  return doc_->GetPage(index);
}

int32_t WbDoc::GetPageWidth(int32_t index) const {
  IWBPage* page = GetPage(index);
  return page ? page->GetWidth() : 0;
}

int32_t WbDoc::GetPageHeight(int32_t index) const {
  IWBPage* page = GetPage(index);
  return page ? page->GetHeight() : 0;
}

bool WbDoc::IsPageLoaded(int32_t index) const {
  IWBPage* page = GetPage(index);
  return page && page->IsLoaded();
}

// True while a counted download is running, and otherwise when the engine's state says that the
// page has no content or lacks data.
bool WbDoc::IsPageWaiting(int32_t index) const {
  const WbDocPageRecord* record = RecordAt(index);
  if (record && record->total >= 1)
    return true;
  IWBPage* page = GetPage(index);
  if (!page)
    return false;
  const int32_t state = page->GetState();
  return state == kPageNoContent || state == kPageDataMissing;
}

int32_t WbDoc::GetDocPageWidth() const {
  return doc_->GetInfo().value2;
}

int32_t WbDoc::GetDocPageHeight() const {
  return doc_->GetInfo().value3;
}

WBZoom WbDoc::GetViewSetting() const {
  return GetSceneZoom(doc_->GetScene());
}

bool WbDoc::IsDocPlaying() const {
  return doc_->IsPlaying();
}

bool WbDoc::IsDocFullyLoaded() const {
  return doc_->IsReady();
}

const WBDocInfo& WbDoc::GetDocInfo() const {
  return doc_->GetInfo();
}

const std::string& WbDoc::GetDocName() const {
  return doc_->GetInfo().name;
}

const std::string& WbDoc::GetDocText() const {
  return doc_->GetInfo().text;
}

int32_t WbDoc::GetViewPage() const {
  return doc_->GetViewPageIndex();
}

// On the first page this is -1, which GetPage turns into null.
int32_t WbDoc::GetPreviousPageIndex() const {
  return doc_->GetActivePageIndex() - 1;
}

WBDocView WbDoc::GetViewPosition() const {
  return doc_->GetView();
}

int WbDoc::SwitchPage(int32_t index, bool reset_view) {
  return doc_->SwitchPage(index, reset_view);
}

int WbDoc::SyncDocView(int32_t index, const WBPoint& position) {
  return doc_->SyncDocView(index, position);
}

bool WbDoc::IsValidPageIndex(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < pages_.size();
}

// Editing commands --------------------------------------------------------

IWBItem* WbDoc::AddMadeItem(int32_t index, IWBItem* item) {
  // This method takes over `item`: either the page accepts it or it is destroyed here. Callers
  // must therefore go on with the returned pointer only, which is null on failure.
  IWBPage* page = GetPage(index);
  if (!item)
    return nullptr;
  // The page owns what it accepted; anything else would be lost.
  if (!page || page->AddItem(item) != 0) {
    engine_->DestroyItem(&item);
    return nullptr;
  }
  return item;
}

IWBItem* WbDoc::AddRectItem(int32_t page,
                            uint32_t type,
                            const WBPoint& a,
                            const WBPoint& b,
                            const WBItemDrawConfig& config) {
  IWBItem* item = engine_->CreateItem(type);
  if (!item)
    return nullptr;
  // The corners are sorted, so dragging from (50, 40) to (10, 20) sets (10, 20) and (50, 40).
  item->SetCorners({std::min(a.x, b.x), std::min(a.y, b.y)},
                   {std::max(a.x, b.x), std::max(a.y, b.y)});
  item->SetDrawConfig(kRectConfigMask, config);
  return AddMadeItem(page, item);
}

IWBItem* WbDoc::AddLineItem(int32_t page,
                            uint32_t type,
                            const WBPoint& start,
                            const WBPoint& end,
                            const WBItemDrawConfig& config) {
  IWBItem* item = engine_->CreateItem(type);
  if (!item)
    return nullptr;
  // Unlike a rectangle's corners these are not sorted: the start and the end give the line its
  // direction.
  item->SetCorners(start, end);
  item->SetDrawConfig(kLineConfigMask, config);
  return AddMadeItem(page, item);
}

IWBItem* WbDoc::AddCurveItem(int32_t page,
                             uint32_t type,
                             const std::vector<WBPoint>& points,
                             const WBItemDrawConfig& config) {
  // Tested before the item is made, so there is nothing to destroy on this path.
  if (points.size() < 2)
    return nullptr;
  IWBItem* item = engine_->CreateItem(type);
  if (!item)
    return nullptr;
  item->SetPoints(points);
  item->SetDrawConfig(kCurveConfigMask, config);
  return AddMadeItem(page, item);
}

IWBItem* WbDoc::AddTextItem(int32_t page,
                            const WBPoint& a,
                            const WBPoint& b,
                            const WBItemDrawConfig& config) {
  IWBItem* item = engine_->CreateItem(kTextType);
  if (!item)
    return nullptr;
  item->SetCorners({std::min(a.x, b.x), std::min(a.y, b.y)},
                   {std::max(a.x, b.x), std::max(a.y, b.y)});
  // The item is set up completely before AddMadeItem, so the page never receives one half
  // configured.
  item->SetDrawConfig(kTextConfigMask, config);
  return AddMadeItem(page, item);
}

IWBItem* WbDoc::InsertImagePixels(int32_t page,
                                  const uint8_t* pixels,
                                  int32_t width,
                                  int32_t height,
                                  int32_t row_bytes) {
  // The page is tested first, so no image item is made for a page that does not exist.
  if (!pixels || width < 1 || height < 1 || !GetPage(page))
    return nullptr;
  IWBItem* item = engine_->CreateImageItem(pixels, width, height, row_bytes);
  if (!item)
    return nullptr;
  FitPicture(item, GetPageWidth(page), GetPageHeight(page));
  return AddMadeItem(page, item);
}

IWBItem* WbDoc::InsertImageFile(int32_t page, const std::string& path) {
  if (!GetPage(page))
    return nullptr;
  IWBItem* item = engine_->CreateImageItemFromFile(path);
  if (!item)
    return nullptr;
  FitPicture(item, GetPageWidth(page), GetPageHeight(page));
  return AddMadeItem(page, item);
}

int WbDoc::EditItemText(int32_t page, IWBItem* item, const WBTextEdit& edit) {
  IWBPage* p = GetPage(page);
  // -1 without such a page, otherwise the engine's result. The entry is not touched here;
  // OnTextEdited updates it.
  return p ? p->EditText(item, edit) : -1;
}

void WbDoc::UpdateItems(int32_t page,
                        const std::vector<IWBItem*>& items,
                        uint32_t mask,
                        const WBItemDrawConfig& config) {
  if (IWBPage* p = GetPage(page))
    p->UpdateItems(items, mask, config);
}

int WbDoc::OrderItem(int32_t page, IWBItem* item, int32_t order) {
  IWBPage* p = GetPage(page);
  return p ? p->OrderItem(item, order) : -1;
}

void WbDoc::SetItemCorners(int32_t page,
                           IWBItem* item,
                           const WBPoint& start,
                           const WBPoint& end) {
  WbDocPageRecord* record = RecordAt(page);
  IWBPage* p = GetPage(page);
  // The item must have an entry on this page; content items have none, so they cannot be moved
  // through here.
  if (!record || !p || record->entries.empty() || !FindEntry(*record, item))
    return;
  p->MoveItem(item, start, end);
}

void WbDoc::MoveSelectedItems(int32_t page, int32_t dx, int32_t dy) {
  WbDocPageRecord* record = RecordAt(page);
  IWBPage* p = GetPage(page);
  if (!record || !p || record->entries.empty())
    return;
  // The items are collected before the call, so no loop is running over the entries if the page's
  // events change them.
  std::vector<IWBItem*> items;
  for (const WbDocItemEntry& e : record->entries) {
    if (e.selected)
      items.push_back(e.item->engine_item());
  }
  p->MoveItems(items, dx, dy);
}

// `pick` is a plain function pointer, so the lambdas passed here cannot capture anything. The
// items are gathered first because OnItemsDeleted erases entries from the list that this loop
// walks.
void WbDoc::DeleteCollected(int32_t page, bool (*pick)(const WbDocItemEntry&)) {
  WbDocPageRecord* record = RecordAt(page);
  IWBPage* p = GetPage(page);
  if (!record || !p)
    return;
  std::vector<IWBItem*> items;
  for (const WbDocItemEntry& e : record->entries) {
    if (pick(e) && !e.item->engine_item()->IsContent())
      items.push_back(e.item->engine_item());
  }
  p->DeleteItems(items);
}

void WbDoc::DeleteSelectedItems(int32_t page) {
  DeleteCollected(page, [](const WbDocItemEntry& e) { return e.selected; });
}

void WbDoc::ClearAnnotations(int32_t page) {
  DeleteCollected(page, [](const WbDocItemEntry&) { return true; });
}

void WbDoc::DeleteItemsInRect(int32_t page,
                              const gfx::Point& a,
                              const gfx::Point& b) {
  WbDocPageRecord* record = RecordAt(page);
  IWBPage* p = GetPage(page);
  if (!record || !p)
    return;
  const gfx::Rect r = SpannedRect(a, b);
  // The default mapping makes the items test in page coordinates, which is what `a` and `b` are
  // in.
  const WbPageMapping identity;
  std::vector<IWBItem*> items;
  for (const WbDocItemEntry& e : record->entries) {
    if (!e.item->engine_item()->IsContent() &&
        e.item->IntersectsRect(r, identity))
      items.push_back(e.item->engine_item());
  }
  p->DeleteItems(items);
}

// Selection ---------------------------------------------------------------

gfx::Rect WbDoc::SelectItemsInRect(int32_t page,
                                   const gfx::Point& a,
                                   const gfx::Point& b,
                                   bool toggle) {
  WbDocPageRecord* record = RecordAt(page);
  if (!record)
    return gfx::Rect();
  gfx::Rect r = SpannedRect(a, b);
  // A click or a perfectly straight drag spans no area, so it selects by the one pixel at `a`.
  // This also meets the need of MeetsSelection for a rectangle that is not empty.
  if (r.width() == 0 || r.height() == 0)
    r = gfx::Rect(a.x(), a.y(), 1, 1);
  const Edges edges{r.x(), r.y(), r.right(), r.bottom()};
  BoundsUnion result;
  if (!toggle) {
    // Marked before or now, an item is repainted (its bounds once: a union
    // takes them once or twice alike).
    for (WbDocEntryBounds& bounds : record->bounds) {
      const bool now = MeetsSelection(bounds, r, edges);
      result.AddIf(Bit(bounds.selected) | Bit(now), PaintBoundsOf(bounds));
      // Writes only on a change, and then to both copies, as Mark would. Entries outside the
      // rectangle lose their selection here.
      if (bounds.selected != now) {
        bounds.selected = now;
        bounds.entry->selected = now;
      }
    }
    // The area covers the items that were or are selected, even if the selection stayed the same.
    return result.Get();
  }
  std::set<IWBItem*> old_set;
  std::set<IWBItem*> new_set;
  for (WbDocEntryBounds& bounds : record->bounds) {
    WbDocItemEntry& e = *bounds.entry;
    IWBItem* item = e.item->engine_item();
    const bool was = e.selected;
    if (was)
      old_set.insert(item);
    // Cleared first, then set again where needed. An item that meets the rectangle changes state
    // and any other keeps its own: with A selected and A and B met, A goes off and B on.
    Mark(*record, e, false);
    if (MeetsSelection(bounds, r, edges)) {
      result.Add(PaintBoundsOf(bounds));
      if (!was) {
        Mark(*record, e, true);
        new_set.insert(item);
      }
    } else if (was) {
      Mark(*record, e, true);
      // A selected item outside the rectangle is repainted too, though its state stays.
      result.Add(PaintBoundsOf(bounds));
      new_set.insert(item);
    }
  }
  // Equal sets mean that no item changed state, so there is nothing to repaint.
  return old_set == new_set ? gfx::Rect() : result.Get();
}

gfx::Rect WbDoc::SelectAll(int32_t page) {
  WbDocPageRecord* record = RecordAt(page);
  gfx::Rect result;
  if (!record)
    return result;
  for (WbDocItemEntry& e : record->entries) {
    // Just the items newly selected add to the area; if all were selected already, it is empty.
    if (!e.selected) {
      Mark(*record, e, true);
      result.Union(e.item->GetPaintBounds());
    }
  }
  return result;
}

gfx::Rect WbDoc::ClearSelection(int32_t page) {
  // -1 clears every page and returns an empty area, so the caller has to decide itself what to
  // repaint.
  if (page == -1) {
    for (auto& record : pages_) {
      for (WbDocItemEntry& e : record->entries)
        Mark(*record, e, false);
    }
    return gfx::Rect();
  }
  WbDocPageRecord* record = RecordAt(page);
  gfx::Rect result;
  if (!record)
    return result;
  for (WbDocItemEntry& e : record->entries) {
    if (e.selected) {
      Mark(*record, e, false);
      result.Union(e.item->GetRect());
    }
  }
  return result;
}

gfx::Rect WbDoc::SelectItem(int32_t page, IWBItem* item) {
  WbDocPageRecord* record = RecordAt(page);
  WbDocItemEntry* e = record ? FindEntry(*record, item) : nullptr;
  // Unknown items and items already selected change nothing and give an empty rectangle. Past this
  // line `record` is not null, as `e` came from it.
  if (!e || e->selected)
    return gfx::Rect();
  Mark(*record, *e, true);
  return e->item->GetRect();
}

gfx::Rect WbDoc::DeselectItem(int32_t page, IWBItem* item) {
  WbDocPageRecord* record = RecordAt(page);
  WbDocItemEntry* e = record ? FindEntry(*record, item) : nullptr;
  if (!e || !e->selected)
    return gfx::Rect();
  Mark(*record, *e, false);
  return e->item->GetRect();
}

bool WbDoc::HasSelection(int32_t page) const {
  const WbDocPageRecord* record = RecordAt(page);
  if (!record)
    return false;
  return std::any_of(record->entries.begin(), record->entries.end(),
                     [](const WbDocItemEntry& e) { return e.selected; });
}

IWBItem* WbDoc::HitTestItem(int32_t page, const gfx::Point& point) const {
  const WbDocPageRecord* record = RecordAt(page);
  if (!record)
    return nullptr;
  const WbPageMapping identity;
  for (const WbDocItemEntry& e : record->entries) {
    if (e.item->HitTest(point, identity))
      return e.item->engine_item();
  }
  return nullptr;
}

std::vector<WbItem*> WbDoc::GetSelectedItems(int32_t page) const {
  return GetSelectionWithBounds(page, nullptr);
}

std::vector<WbItem*> WbDoc::GetSelectionWithBounds(int32_t page,
                                                   gfx::Rect* bounds) const {
  // The pointers belong to the entries. They end when an item is deleted or its page reloaded, and
  // also when BeginTextEdit or EndTextEdit replaces the UI item.
  std::vector<WbItem*> items;
  gfx::Rect united;
  if (const WbDocPageRecord* record = RecordAt(page)) {
    for (const WbDocItemEntry& e : record->entries) {
      if (!e.selected)
        continue;
      items.push_back(e.item.get());
      united.Union(e.item->GetPaintBounds());
    }
  }
  if (bounds)
    *bounds = united;
  return items;
}

WbItem* WbDoc::FindSelectedImageItem(int32_t page) const {
  const std::vector<WbItem*> items = GetSelectedItems(page);
  // Gives the one selected item, whatever its type, and null when none or several are selected.
  return items.size() == 1 ? items.front() : nullptr;
}

gfx::Rect WbDoc::GetItemPaintBounds(int32_t page, IWBItem* item) const {
  const WbDocPageRecord* record = RecordAt(page);
  if (!record)
    return gfx::Rect();
  auto found = record->index.find(item);
  return found == record->index.end() ? gfx::Rect()
                                      : found->second->item->GetPaintBounds();
}

// Filled while observers are told of items redrawn, moved, deleted, updated, edited or reordered;
// at other times it is empty.
gfx::Rect WbDoc::GetChangedArea(int32_t page) const {
  const WbDocPageRecord* record = RecordAt(page);
  return record ? record->changedArea : gfx::Rect();
}

// Text editing --------------------------------------------------------------

bool WbDoc::BeginTextEdit(int32_t page, std::unique_ptr<WbItem> editor) {
  WbDocPageRecord* record = RecordAt(page);
  // The entry is found through the editor's own engine item. On failure the editor is destroyed,
  // since this method was given ownership of it.
  WbDocItemEntry* e =
      record && editor ? FindEntry(*record, editor->engine_item()) : nullptr;
  if (!e || e->editing)
    return false;
  // Set before KeepBounds, which stores the flag in the row and then keeps no reach for the entry.
  // The editor takes the place of the former UI item, which is destroyed.
  e->editing = true;
  e->item = std::move(editor);
  KeepBounds(*record, *e);
  return true;
}

bool WbDoc::EndTextEdit(int32_t page, IWBItem* item) {
  WbDocPageRecord* record = RecordAt(page);
  WbDocItemEntry* e = record ? FindEntry(*record, item) : nullptr;
  if (!e)
    return false;
  if (e->editing) {
    e->editing = false;
    // A fresh UI item is made from the engine item, so what the editor held is gone after this.
    // KeepBounds follows because the row still describes an entry being edited.
    e->item = MakeUIItem(item);
    KeepBounds(*record, *e);
  }
  // True means that the item has an entry, even if it was not being edited.
  return true;
}

// Drawing -------------------------------------------------------------------

void WbDoc::DrawItems(int32_t page,
                      WbCanvas& canvas,
                      bool include_editing,
                      const WbPaintState& base_state) const {
  const WbDocPageRecord* record = RecordAt(page);
  if (!record)
    return;
  // List order is drawing order: later entries are painted over earlier ones.
  for (const WbDocItemEntry& e : record->entries) {
    if (e.editing && !include_editing)
      continue;
    e.item->Draw(canvas, gfx::Point(), base_state);
  }
}

void WbDoc::DrawItem(int32_t page,
                     IWBItem* item,
                     WbCanvas& canvas,
                     const WbPaintState& base_state) const {
  const WbDocPageRecord* record = RecordAt(page);
  if (!record)
    return;
  auto found = record->index.find(item);
  if (found != record->index.end())
    found->second->item->Draw(canvas, gfx::Point(), base_state);
}

std::vector<const WbItem*> WbDoc::GetItemsShownIn(int32_t page,
                                                  const gfx::Rect& area,
                                                  bool include_editing,
                                                  bool plain,
                                                  float pixel,
                                                  float thin_width,
                                                  gfx::Rect* thin_ink) const {
  std::vector<const WbItem*> shown;
  // Emptied before the early returns, so the caller never reads an old value.
  if (thin_ink)
    *thin_ink = gfx::Rect();
  const WbDocPageRecord* record = RecordAt(page);
  if (!record || area.IsEmpty())
    return shown;
  struct Met {
    uint64_t order;
    const WbDocItemEntry* entry;
    gfx::Rect ink;
  };
  std::vector<Met> met;
  // The grid promises no order, so each hit is kept with its order number, and with the ink
  // already measured, which for an edited item would cost another measurement.
  ForItemsIn(*record, area, include_editing,
             [&met](const WbDocEntryBounds& b, const gfx::Rect& ink) {
               met.push_back({b.order, b.entry, ink});
             });
  // The few entries that meet the area go back in their order.
  std::sort(met.begin(), met.end(),
            [](const Met& a, const Met& b) { return a.order < b.order; });
  // From the top down, the items that the opaque fills above them paint
  // over wholly within the area are left out: a fill's inside comes out the
  // same whatever lies below, so the picture does too. Only plain drawing
  // over what lies below keeps that true.
  std::vector<bool> hidden(met.size(), false);
  if (pixel > 0.0f && plain) {
    CoverGrid cover(area, pixel);
    // Counts from the last index down to 0. With A, B and C from the bottom up and a fill of C
    // that covers the area, C is kept, the next round finds the cover full, and A and B are both
    // hidden.
    for (size_t i = met.size(); i-- > 0;) {
      if (cover.Full()) {
        std::fill(hidden.begin(), hidden.begin() + static_cast<long>(i) + 1,
                  true);
        break;
      }
      // A covered item adds no fill of its own, since what it could cover is covered already.
      if (cover.Covers(met[i].ink)) {
        hidden[i] = true;
        continue;
      }
      const IWBItem* item = met[i].entry->item->engine_item();
      // An edited entry is drawn by its editor, so the engine item's fill says nothing certain
      // about what is painted.
      if (item && !met[i].entry->editing)
        cover.AddFill(OpaqueFillOf(*item));
    }
  }
  // Only the items drawn need room for their thin lines whole.
  BoundsUnion ink;
  shown.reserve(met.size());
  for (size_t i = 0; i < met.size(); ++i) {
    if (hidden[i])
      continue;
    const WbItem* item = met[i].entry->item.get();
    shown.push_back(item);
    if (thin_ink)
      ink.AddIf(IsThin(*item, thin_width), met[i].ink);
  }
  if (thin_ink)
    *thin_ink = ink.Get();
  return shown;
}

void WbDoc::DrawShownItems(const std::vector<const WbItem*>& items,
                           WbCanvas& whole,
                           WbCanvas& part,
                           const WbPaintState& base_state,
                           float thin_width) {
  // One pass over both canvases keeps the items' order within each. `thin_width` has to be the
  // value given to GetItemsShownIn, or the ink returned there does not match the items drawn on
  // `whole`.
  for (const WbItem* item : items)
    item->Draw(IsThin(*item, thin_width) ? whole : part, gfx::Point(),
               base_state);
}

template <typename Visit>
void WbDoc::ForItemsIn(const WbDocPageRecord& record,
                       const gfx::Rect& area,
                       bool include_editing,
                       Visit visit) {
  // The grid only proposes entries; the exact test against `area` is made here. An edited entry is
  // measured anew, as its stored ink may be out of date.
  record.grid.ForEachMeeting(area, [&](const WbDocItemEntry* entry) {
    const WbDocEntryBounds& b = record.bounds[entry->boundsIndex];
    if (b.editing) {
      if (!include_editing)
        return;
      const gfx::Rect ink = InkOf(b);
      if (ink.Intersects(area))
        visit(b, ink);
    } else if (b.inkBounds.Intersects(area)) {
      visit(b, b.inkBounds);
    }
  });
}

}  // namespace uibase
}  // namespace wb
