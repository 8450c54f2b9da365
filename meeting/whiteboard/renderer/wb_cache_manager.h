// WBCacheManager: one document's page cache. It keeps the rendered pixels
// of the pages at the size the view shows them in a few shared-memory
// regions (memfd), one fixed-size slot a page, rounded up to the system's
// page size so that each slot maps on its own. Pages are rendered ahead by
// the cache provider through the document's cache renderer; cached pages
// are handed out as views onto their slots. A manager without a cache
// renderer never caches (its renderer draws every page synchronously).
//
// Lives on the UI thread; the provider delivers there too, so there is no
// lock. Regions are mapped a slot at a time, while a slot is copied in or
// read; the slots of the current chunks last used (at most kKeptSlots)
// stay mapped after that, so that a page drawn again is a copy, not a
// fault for every memory page of its slot. A new size and Clear unmap
// them (views still out keep their own slot mapped until they go).
#ifndef MEETING_WHITEBOARD_RENDERER_WB_CACHE_MANAGER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_CACHE_MANAGER_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/sequence_checker.h"
#include "meeting/whiteboard/renderer/wb_cache_provider.h"

namespace wb {

class WBCacheManager : public WBCacheProvider::Client {
 public:
  // The largest region: 2^31 - 1 bytes.
  static constexpr int64_t kMaxChunkBytes = 0x7FFFFFFF;
  // The slots kept mapped after their last use: the pages a view shows at
  // once, and a few of those rendered ahead. A mapping holds no memory of
  // its own beyond its page tables; the pixels are the region's.
  static constexpr size_t kKeptSlots = 8;

  // `renderer` may be null.
  explicit WBCacheManager(
      scoped_refptr<WBCacheProvider::CacheRenderer> renderer);
  WBCacheManager(const WBCacheManager&) = delete;
  WBCacheManager& operator=(const WBCacheManager&) = delete;
  ~WBCacheManager() override;

  // The slot size in bytes for width x height pixels: 4 bytes a pixel,
  // rounded up to the page size; 0 when a side is below 1 or the slot would
  // exceed kMaxChunkBytes.
  static int64_t SlotBytes(int width, int height);

  // Makes `count` page entries the first time; later calls do nothing.
  void SetPageCount(int count, int, int);
  void MarkPageReady(int page);
  // True when the cache memory was made anew at this slot size. A size of
  // 0 or less, the current size, a slot above 2^31 - 1 bytes or a manager
  // without a cache renderer answer false and change nothing.
  bool SetSize(int width, int height);
  void Prepare(int page, int width, int height, PreparedCallback prepared);
  void Clear();
  // A view onto the page's cached pixels, or null; `waiter` runs when the
  // page (again) arrives, or with cancelled set when the size changes first.
  std::unique_ptr<base::ImageBuffer> GetPage(int page,
                                             PageReadyCallback waiter);

  void OnCacheRendered(int page,
                       std::unique_ptr<base::ImageBuffer> image,
                       int slot_width,
                       int slot_height,
                       PreparedCallback done,
                       std::unique_ptr<WBCacheProvider::CacheTaskNode> node,
                       scoped_refptr<CacheChunk>* chunk) override;

  bool has_cache_renderer() const { return renderer_ != nullptr; }
  int slot_width() const { return slotWidth_; }
  int slot_height() const { return slotHeight_; }
  // For tests: the chunks' sizes in bytes.
  std::vector<size_t> chunk_sizes() const;
  // Chunk index and byte offset of page `page`'s slot.
  bool SlotOf(int page, size_t* chunk, size_t* offset) const;
  int page_count() const { return static_cast<int>(pages_.size()); }
  bool has_pending(int page) const { return pending_.count(page) != 0; }
  // For tests: the slots kept mapped.
  size_t kept_slot_count() const { return kept_.size(); }

 private:
  // One mapped slot, shared by the views onto it and the list of kept
  // slots.
  struct SlotMapping : public base::RefCountedThreadSafe<SlotMapping> {
    SlotMapping(scoped_refptr<CacheChunk> c,
                size_t o,
                base::overrides::WritableSharedMemoryMapping m)
        : chunk(std::move(c)), offset(o), mapping(std::move(m)) {}
    const scoped_refptr<CacheChunk> chunk;
    const size_t offset;
    const base::overrides::WritableSharedMemoryMapping mapping;

   private:
    friend class base::RefCountedThreadSafe<SlotMapping>;
    ~SlotMapping() = default;
  };
  struct CachedPage {
    int width = 0;
    int height = 0;
    scoped_refptr<CacheChunk> chunk;
  };
  struct PageEntry {
    bool ready = false;
    int wantedWidth = 0;
    int wantedHeight = 0;
    int requestSlotWidth = 0;
    int requestSlotHeight = 0;
    PageReadyCallback waiter;
    PreparedCallback prepared;
    std::unique_ptr<CachedPage> cached;
  };
  struct PendingRequest {
    WBCacheProvider::CacheTaskNode* node = nullptr;
    std::vector<PageReadyCallback> waiters;
  };

  bool InRange(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size());
  }
  void RequestRender(int page,
                     int width,
                     int height,
                     PreparedCallback prepared,
                     PageReadyCallback waiter);
  void CancelPending();
  void ResetPending();
  // Offset of the page's slot within a chunk of `chunk`'s layout.
  static size_t OffsetIn(const CacheChunk& chunk, int page);
  // The page's slot in `chunk`, mapped: a kept mapping when there is one,
  // else a new one, kept when the chunk is current. Null when the mapping
  // fails.
  scoped_refptr<SlotMapping> MapSlot(const scoped_refptr<CacheChunk>& chunk,
                                     int page);

  int slotWidth_ = 0;
  int slotHeight_ = 0;
  std::vector<scoped_refptr<CacheChunk>> chunks_;
  // The kept slots, the one used last at the end.
  std::vector<scoped_refptr<SlotMapping>> kept_;
  const scoped_refptr<WBCacheProvider::CacheRenderer> renderer_;
  std::vector<std::unique_ptr<PageEntry>> pages_;
  std::unordered_map<int, std::unique_ptr<PendingRequest>> pending_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_CACHE_MANAGER_H_
