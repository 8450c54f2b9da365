// WbDoc: the view side of one open whiteboard document. For every page it
// keeps the UI items that mirror the page's drawn (non-content) items in the
// page's stacking order, with their selection and text-editing marks and the
// page's download progress, and it owns the document's renderer, which
// paints the page backgrounds. Edits go to the engine page as commands; the
// mirror changes only when the engine reports the change back through the
// events below, which the view controller forwards. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_DOC_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_DOC_H_

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/file_path.h"
#include "base/observer_list.h"
#include "base/weak_ptr.h"
#include "gfx/point.h"
#include "gfx/rect.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "meeting/whiteboard/common/wb_client_observer.h"
#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "meeting/whiteboard/renderer/wb_renderer.h"
#include "meeting/whiteboard/views/ui_base/wb_ink_grid.h"
#include "meeting/whiteboard/views/ui_base/wb_paint_state.h"

namespace base {
class ImageBuffer;
class Thread;
}  // namespace base

namespace wb {
namespace uibase {

class WbCanvas;
class WbImage;
class WbItem;

// Where a page still on its way shows its placeholder.
struct WbPlaceholderLayout {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  // The width of the download ring.
  int32_t margin = 0;
  // Pixel size of the text.
  int32_t fontSize = 0;
};

struct WbDocItemEntry {
  std::unique_ptr<WbItem> item;
  bool selected = false;
  // The UI item is a text editor while the text is being edited.
  bool editing = false;
  // Where its bounds are in the page record's `bounds`.
  size_t boundsIndex = 0;
  // Grows from the bottom of the page to the top, with gaps, so that the
  // entries an area meets can be put back in their stacking order without
  // a walk of the list.
  uint64_t order = 0;
};

// What a rectangle selection needs of one entry's item, kept so that it
// need not ask the item (which reads the engine item on every call): the
// document sets them whenever it makes the UI item or hears of a change to
// its engine item. The item's paint bounds and the edges of its hit reach
// (page coordinates, right and bottom outside; an empty reach meets no
// rectangle, and where there is none the edges meet every rectangle),
// whether its hit area is the whole reach, and what its own test answers
// for a rectangle holding the reach whole: 1 or 0, -1 until first asked, -2
// where the reach cannot be trusted for that, -3 where there is no reach to
// go by (also while the item is edited: the editor is always asked, and
// its paint bounds read). With a copy of the entry's selection mark, so
// that a selection reads the entries only to change them.
struct WbDocEntryBounds {
  WbDocItemEntry* entry = nullptr;
  gfx::Rect paintBounds;
  int reachLeft = 0;
  int reachTop = 0;
  int reachRight = 0;
  int reachBottom = 0;
  bool selected = false;
  bool hitReachWhole = false;
  bool editing = false;
  int8_t wholeHit = -3;
  // Where the item's pixels may lie: its paint bounds, grown for a text's
  // glyphs (page coordinates).
  gfx::Rect inkBounds;
  // A copy of the entry's order.
  uint64_t order = 0;
};

struct WbDocPageRecord {
  // Both 0 when no download is under way.
  int32_t received = 0;
  int32_t total = 0;
  // Lowest first, as the engine page stacks them.
  std::list<WbDocItemEntry> entries;
  // One for each entry, in no order: a selection goes through them one
  // after another in memory rather than along the list.
  std::vector<WbDocEntryBounds> bounds;
  // Each entry by its engine item.
  std::unordered_map<IWBItem*, std::list<WbDocItemEntry>::iterator> index;
  // The entries by their bounds' ink (an edited one everywhere): an area
  // finds the entries near it without a walk of them all.
  InkGrid<WbDocItemEntry> grid;
  // While a move, an update, a deletion, a text edit or an order is told:
  // where the changed items' pixels were before it and are after it.
  gfx::Rect changedArea;
};

class WbDoc {
 public:
  // Items are passed as engine items; the page index is the engine page's.
  class Observer {
   public:
    virtual void OnPageDownloadProgress(int32_t page,
                                        int32_t received,
                                        int32_t total,
                                        bool flag) = 0;
    virtual void OnPageLoaded(int32_t page) = 0;
    virtual void OnItemAdded(int32_t page, IWBItem* anchor, IWBItem* item) = 0;
    // Only for the document's current page.
    virtual void OnItemsMoving(int32_t page,
                               IWBItem* const* items,
                               size_t count) = 0;
    virtual void OnItemsMoved(int32_t page,
                              IWBItem* const* items,
                              size_t count) = 0;
    // Only for the current page.
    virtual void OnItemsMoveFinished(int32_t page) = 0;
    // Only for the current page.
    virtual void OnItemsDeleting(int32_t page,
                                 IWBItem* const* items,
                                 size_t count) = 0;
    // The removed UI items still exist during the call.
    virtual void OnItemsDeleted(int32_t page,
                                IWBItem* const* items,
                                size_t count) = 0;
    // Only for the current page.
    virtual void OnItemsDeleteFinished(int32_t page) = 0;
    virtual void OnItemsUpdated(int32_t page,
                                IWBItem* const* items,
                                size_t count,
                                uint32_t mask) = 0;
    virtual void OnTextEdited(int32_t page,
                              IWBItem* item,
                              const WBTextEdit& edit) = 0;
    virtual void OnItemOrdered(int32_t page,
                               IWBItem* anchor,
                               IWBItem* item) = 0;

   protected:
    ~Observer() = default;
  };

  // Both outlive the UI document. The renderer is made for the document's
  // kind; the second form takes one (tests drive its completions).
  WbDoc(IWBClient* engine, IWBDoc* doc);
  WbDoc(IWBClient* engine, IWBDoc* doc, std::unique_ptr<IWBRenderer> renderer);
  WbDoc(const WbDoc&) = delete;
  WbDoc& operator=(const WbDoc&) = delete;
  ~WbDoc();

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  IWBDoc* GetDoc() const { return doc_; }
  IWBRenderer* renderer() const { return renderer_.get(); }

  // Engine events, as the view controller forwards them.
  void OnItemsAdded(IWBPage* page, IWBItem* anchor, IWBItem* item);
  void OnItemsMoved(IWBPage* page, const std::vector<IWBItem*>& items);
  void OnItemsDeleted(IWBPage* page, const std::vector<IWBItem*>& items);
  void OnItemsUpdated(IWBPage* page,
                      const std::vector<IWBItem*>& items,
                      uint32_t mask);
  void OnTextEdited(IWBPage* page, IWBItem* item, const WBTextEdit& edit);
  void OnItemsOrdered(IWBPage* page, IWBItem* anchor, IWBItem* item);
  void OnPageDataChanged(IWBPage* page,
                         int32_t received,
                         int32_t total,
                         bool flag);

  // Document and page queries.
  int32_t GetPageCount() const;
  int32_t GetCurrentPageIndex() const;
  IWBPage* GetPage(int32_t index) const;
  int32_t GetPageWidth(int32_t index) const;
  int32_t GetPageHeight(int32_t index) const;
  bool IsPageLoaded(int32_t index) const;
  bool IsPageWaiting(int32_t index) const;
  int32_t GetDocPageWidth() const;
  int32_t GetDocPageHeight() const;
  WBZoom GetViewSetting() const;
  bool IsDocPlaying() const;
  bool IsDocFullyLoaded() const;
  const WBDocInfo& GetDocInfo() const;
  const std::string& GetDocName() const;
  const std::string& GetDocText() const;
  int32_t GetViewPage() const;
  int32_t GetPreviousPageIndex() const;
  WBDocView GetViewPosition() const;
  int SwitchPage(int32_t index, bool reset_view);
  int SyncDocView(int32_t index, const WBPoint& position);
  bool IsValidPageIndex(int32_t index) const;
  bool HasPlayClient() const { return playClient_ != nullptr; }

  // Editing commands: the mirror changes when the engine reports back. The
  // add operations return the new engine item, or null when it could not be
  // made or the page refused it (the item is then destroyed).
  IWBItem* AddRectItem(int32_t page,
                       uint32_t type,
                       const WBPoint& a,
                       const WBPoint& b,
                       const WBItemDrawConfig& config);
  IWBItem* AddLineItem(int32_t page,
                       uint32_t type,
                       const WBPoint& start,
                       const WBPoint& end,
                       const WBItemDrawConfig& config);
  IWBItem* AddCurveItem(int32_t page,
                        uint32_t type,
                        const std::vector<WBPoint>& points,
                        const WBItemDrawConfig& config);
  IWBItem* AddTextItem(int32_t page,
                       const WBPoint& a,
                       const WBPoint& b,
                       const WBItemDrawConfig& config);
  IWBItem* InsertImagePixels(int32_t page,
                             const uint8_t* pixels,
                             int32_t width,
                             int32_t height,
                             int32_t row_bytes);
  IWBItem* InsertImageFile(int32_t page, const std::string& path);
  int EditItemText(int32_t page, IWBItem* item, const WBTextEdit& edit);
  void UpdateItems(int32_t page,
                   const std::vector<IWBItem*>& items,
                   uint32_t mask,
                   const WBItemDrawConfig& config);
  int OrderItem(int32_t page, IWBItem* item, int32_t order);
  void SetItemCorners(int32_t page,
                      IWBItem* item,
                      const WBPoint& start,
                      const WBPoint& end);
  void MoveSelectedItems(int32_t page, int32_t dx, int32_t dy);
  void DeleteSelectedItems(int32_t page);
  void DeleteItemsInRect(int32_t page,
                         const gfx::Point& a,
                         const gfx::Point& b);
  void ClearAnnotations(int32_t page);

  // Selection and hit tests in page coordinates; the mark changers return
  // the area to repaint.
  gfx::Rect SelectItemsInRect(int32_t page,
                              const gfx::Point& a,
                              const gfx::Point& b,
                              bool toggle);
  gfx::Rect SelectAll(int32_t page);
  // Page -1: every page, and an empty rectangle.
  gfx::Rect ClearSelection(int32_t page);
  gfx::Rect SelectItem(int32_t page, IWBItem* item);
  gfx::Rect DeselectItem(int32_t page, IWBItem* item);
  bool HasSelection(int32_t page) const;
  IWBItem* HitTestItem(int32_t page, const gfx::Point& point) const;
  std::vector<WbItem*> GetSelectedItems(int32_t page) const;
  std::vector<WbItem*> GetSelectionWithBounds(int32_t page,
                                              gfx::Rect* bounds) const;
  // The only selected UI item, whatever its type.
  WbItem* FindSelectedImageItem(int32_t page) const;
  gfx::Rect GetItemPaintBounds(int32_t page, IWBItem* item) const;
  // During the observers' OnItemsMoved, OnItemsDeleted, OnItemsUpdated,
  // OnTextEdited and OnItemOrdered: the page area (page coordinates) whose
  // pixels the change may alter, the old and the new place of every
  // changed item that is drawn. Empty when no drawn item changed, and
  // outside those calls.
  gfx::Rect GetChangedArea(int32_t page) const;

  // The editor takes the place of its item's UI item; false (and the
  // editor deleted) when the item has no entry or is already edited.
  bool BeginTextEdit(int32_t page, std::unique_ptr<WbItem> editor);
  bool EndTextEdit(int32_t page, IWBItem* item);

  void DrawItems(int32_t page,
                 WbCanvas& canvas,
                 bool include_editing,
                 const WbPaintState& base_state) const;
  void DrawItem(int32_t page,
                IWBItem* item,
                WbCanvas& canvas,
                const WbPaintState& base_state) const;
  // The items whose pixels may meet `area` (page coordinates), in their
  // stacking order: what a repaint of that area draws. With `pixel`, the
  // size of a device pixel in page units, and `plain` (drawing over what
  // lies below, as the paint state's default composition does), the items
  // that opaque fills drawn after them paint over wholly within `area` are
  // left out: the area's pixels come out the same. With `thin_ink`, where
  // all the pixels may lie (page coordinates) of those of the items that
  // are not texts and whose pen is at most `thin_width` wide.
  std::vector<const WbItem*> GetItemsShownIn(
      int32_t page,
      const gfx::Rect& area,
      bool include_editing,
      bool plain,
      float pixel,
      float thin_width = 0.0f,
      gfx::Rect* thin_ink = nullptr) const;
  // Draws `items` in their order: those that the thin ink of
  // GetItemsShownIn takes for `thin_width` on `whole`, which holds them
  // whole, and the others on `part`, a canvas on the part of the same
  // pixels that is wanted, where they are cut to it.
  static void DrawShownItems(const std::vector<const WbItem*>& items,
                             WbCanvas& whole,
                             WbCanvas& part,
                             const WbPaintState& base_state,
                             float thin_width);

  // Page rendering through the renderer.
  void LoadPageIntoRenderer(IWBPage* page);
  void RenderPage(int32_t page,
                  bool whole_page,
                  WbImage& target,
                  const gfx::Rect& rect,
                  PageReadyCallback ready,
                  bool* drawn);
  void RequestPageRender(int32_t page,
                         int32_t width,
                         int32_t height,
                         PreparedCallback prepared);
  bool IsPageRequested(int32_t page) const;
  bool AreAllPagesRequested() const;
  bool HasNoPageRequested() const;
  void SetRenderViewport(int32_t width, int32_t height);
  void ClearRenderCache();
  void DrawPagePlaceholder(int32_t page,
                           WbCanvas& canvas,
                           const WbPlaceholderLayout& layout) const;

  // Slide play, forwarded to the renderer and the document.
  void StartSlidePlay(IWBRenderer::PlayClient* client,
                      int32_t width,
                      int32_t height);
  void StopSlidePlay();
  void SetPlayTarget(int32_t width, int32_t height);
  bool IsSlideAnimating() const;
  void PlayPageStep(int32_t page, int32_t step);
  int32_t GetNextStepPageIndex() const;
  void PlayNextStep();
  void RestartPlay();
  void PlayPageFromStart(int32_t page);

  // Saves every page as a picture (JPEG or PNG by the name's extension, one
  // file per page with its number before the extension when there are
  // several) on the "WBSaveDoc" thread, one page written at a time (the
  // next one's background painted meanwhile), telling the listener (may be
  // null) OnDocSaveProgress (page number, count) after each and (-1, count)
  // once when a page cannot be made, encoded or written, which ends the export.
  // Nothing while one runs or without pages.
  void SaveAsImages(const base::FilePath& path, IWBClientObserver* listener);
  // Nothing more is saved or heard. Never waits for the save thread.
  void CancelSave();
  bool IsSaving() const { return saveThread_ != nullptr; }
  base::FilePath MakePageFileName(const base::FilePath& path,
                                  int32_t index) const;

  // Read-only view of the mirror (tests and the windows' walks).
  const std::vector<std::unique_ptr<WbDocPageRecord>>& pages() const {
    return pages_;
  }

 private:
  WbDocPageRecord* RecordOf(IWBPage* page);
  // The UI item of an engine item, which asks the document to draw it again
  // when it would draw otherwise (RedrawItem).
  std::unique_ptr<WbItem> MakeUIItem(IWBItem* item);
  // Tells the windows the item's area changed, as an update does.
  void RedrawItem(IWBItem* item);
  WbDocPageRecord* RecordAt(int32_t index);
  const WbDocPageRecord* RecordAt(int32_t index) const;
  static WbDocItemEntry* FindEntry(WbDocPageRecord& record, IWBItem* item);
  // Entries come and go only through these, which keep the record's bounds
  // one for each entry.
  std::list<WbDocItemEntry>::iterator InsertEntry(
      WbDocPageRecord& record,
      std::list<WbDocItemEntry>::iterator at,
      IWBItem* item);
  static void EraseEntry(WbDocPageRecord& record,
                         std::list<WbDocItemEntry>::iterator it,
                         IWBItem* item);
  static void ClearEntries(WbDocPageRecord& record);
  // Gives the entry at `it`, new or moved in the list, an order between its
  // neighbours' (all entries are numbered again where there is no room).
  static void PlaceOrder(WbDocPageRecord& record,
                         std::list<WbDocItemEntry>::iterator it);
  // Where the entry's pixels may lie now.
  static gfx::Rect InkOf(const WbDocEntryBounds& bounds);
  // Calls `visit` (bounds, where its pixels may lie) for each entry whose
  // pixels may meet `area`, in no order.
  template <typename Visit>
  static void ForItemsIn(const WbDocPageRecord& record,
                         const gfx::Rect& area,
                         bool include_editing,
                         Visit visit);
  // Sets the entry's selection mark and its bounds' copy of it.
  static void Mark(WbDocPageRecord& record,
                   WbDocItemEntry& entry,
                   bool selected);
  // Gives the entry's bounds afresh, after its UI item was made or its
  // engine item changed.
  static void KeepBounds(WbDocPageRecord& record, WbDocItemEntry& entry);
  // Whether the entry's item meets the selection rectangle `rect` (page
  // coordinates, not empty), as its IntersectsRect answers: by the kept
  // bounds where they decide, by the item for those crossing the
  // rectangle's edge.
  struct Edges {
    int left;
    int top;
    int right;
    int bottom;
  };
  static bool MeetsSelection(WbDocEntryBounds& bounds,
                             const gfx::Rect& rect,
                             Edges edges);
  static bool AskItemAboutSelection(WbDocEntryBounds& bounds,
                                    const gfx::Rect& rect);
  static gfx::Rect PaintBoundsOf(const WbDocEntryBounds& bounds);
  static std::list<WbDocItemEntry>::iterator FindEntryIt(
      WbDocPageRecord& record,
      IWBItem* item);
  void AppendEntries(IWBPage* page, WbDocPageRecord& record);
  // Where `item`'s entry belongs: right above the entry of the nearest
  // drawn item below it in the page's order, or at the bottom.
  static std::list<WbDocItemEntry>::iterator
  PlaceAboveDrawnBelow(IWBPage* page, WbDocPageRecord& record, IWBItem* item);
  IWBItem* AddMadeItem(int32_t page, IWBItem* item);
  void DeleteCollected(int32_t page, bool (*pick)(const WbDocItemEntry&));

  bool CanSaveAsPicture(int32_t index) const;
  // Page `index`'s white picture: the spare when it has the page's size,
  // else a new one (null when the memory cannot be had).
  std::unique_ptr<base::ImageBuffer> TakeWhitePicture(int32_t index);
  // Fills the next page's white picture ahead, while the save thread is
  // busy with the page before.
  void PrepareSparePicture();
  // Has the save thread paint page `index`'s background.
  void InternalSave(uint32_t save,
                    int32_t index,
                    const base::FilePath& path,
                    IWBClientObserver* listener);
  void ThreadDrawPageCompleted(uint32_t save,
                               int32_t index,
                               const base::FilePath& path,
                               IWBClientObserver* listener,
                               std::unique_ptr<base::ImageBuffer> picture);
  // Hands the finished picture to the save thread once the page before it
  // is written, with the next page's background painted ahead of it.
  void WriteReadyPage(uint32_t save,
                      const base::FilePath& path,
                      IWBClientObserver* listener);
  void OnPageFileWritten(uint32_t save,
                         int32_t index,
                         const base::FilePath& path,
                         IWBClientObserver* listener,
                         bool written);
  void FailSave(IWBClientObserver* listener);
  // Hands the save thread to its own last task's reply, which stops and
  // deletes it on this thread.
  void DetachSaveThread();
  bool IsCurrentSave(uint32_t save) const {
    return saveThread_ && save == saveNumber_;
  }

  template <typename F>
  void Notify(F&& f) {
    for (Observer& o : observers_)
      f(o);
  }

  IWBClient* const engine_;
  IWBDoc* const doc_;
  IWBRenderer::PlayClient* playClient_ = nullptr;
  // Shared with a page painting in flight on the save thread.
  std::shared_ptr<IWBRenderer> renderer_;
  base::ObserverList<Observer> observers_;
  std::vector<std::unique_ptr<WbDocPageRecord>> pages_;
  std::set<int32_t> requested_;
  std::unique_ptr<base::Thread> saveThread_;
  // Tells the replies of an export from those of a cancelled one.
  uint32_t saveNumber_ = 0;
  // The running export: the next page whose background is to be painted,
  // whether a page is being written, and a page whose items are drawn and
  // which waits for that write (only a written page lets the next be
  // written, so a failure or a cancel leaves no later file).
  int32_t saveNextRender_ = 0;
  bool saveWriting_ = false;
  int32_t saveReadyIndex_ = -1;
  std::unique_ptr<base::ImageBuffer> saveReadyPicture_;
  std::unique_ptr<base::ImageBuffer> saveSparePicture_;
  base::WeakPtrFactory<WbDoc> weakFactory_{this};
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_UI_DOC_H_
