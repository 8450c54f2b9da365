/*
 * Caches a document's rendered pages in shared memory and serves them back as views onto that
 * memory. SetPageCount has to come before SetSize, which sizes the chunks by the number of page
 * entries; after that, Prepare queues a page with the provider once MarkPageReady has been called
 * for it. The provider hands the pixels to OnCacheRendered, which copies them into the page's slot
 * and runs the callbacks GetPage collected. pending_ ties both ends together: a result counts only
 * while its node is the one recorded there.
 */
#include "meeting/whiteboard/renderer/wb_cache_manager.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/bind.h"
#include "core/jbase/image_buffer.h"

namespace wb {

namespace {

// Asked of the system once and then remembered; 4096 stands in when sysconf fails, so SlotBytes
// never divides by zero or less.
int64_t PageSize() {
  static const int64_t size = [] {
    const long value = sysconf(_SC_PAGESIZE);
    return value > 0 ? static_cast<int64_t>(value) : int64_t{4096};
  }();
  return size;
}

// Keeps a slot's mapping alive as long as the view onto it.
template <typename Mapping>
void Release(scoped_refptr<Mapping>) {}

}  // namespace

WBCacheManager::WBCacheManager(
    scoped_refptr<WBCacheProvider::CacheRenderer> renderer)
    : renderer_(std::move(renderer)) {
  pending_.max_load_factor(1.0f);
  pending_.rehash(8);
}

// Takes this manager's queued tasks out of the provider, which would otherwise still render them
// for nobody.
WBCacheManager::~WBCacheManager() {
  Clear();
}

// static
int64_t WBCacheManager::SlotBytes(int width, int height) {
  if (width <= 0 || height <= 0)
    return 0;
  // Widened before multiplying: 30000 x 30000 pixels need 3,600,000,000 bytes, more than an int
  // holds.
  const int64_t raw = int64_t{width} * height * 4;
  const int64_t page = PageSize();
  // With 4096-byte pages, 100 x 100 pixels take 40,000 bytes and round up to 40,960; 1920 x 1080
  // take 8,294,400, already 2025 whole pages, and stay as they are.
  const int64_t rounded = (raw + page - 1) / page * page;
  return rounded > kMaxChunkBytes ? 0 : rounded;
}

void WBCacheManager::SetPageCount(int count, int, int) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!pages_.empty() || count <= 0)
    return;
  pages_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    pages_.push_back(std::make_unique<PageEntry>());
}

// Replays a Prepare that came before the page was ready, from the size and callback it left in the
// entry. Without chunks only the flag is set, and a later Prepare has to ask.
void WBCacheManager::MarkPageReady(int page) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!InRange(page) || pages_[page]->ready)
    return;
  PageEntry& entry = *pages_[page];
  entry.ready = true;
  if (!renderer_ || chunks_.empty())
    return;
  entry.requestSlotWidth = slotWidth_;
  entry.requestSlotHeight = slotHeight_;
  if (entry.wantedWidth >= 1 && entry.wantedHeight >= 1) {
    RequestRender(page, entry.wantedWidth, entry.wantedHeight, entry.prepared,
                  entry.waiter);
  }
}

bool WBCacheManager::SetSize(int width, int height) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!renderer_ || (width == slotWidth_ && height == slotHeight_))
    return false;
  const int64_t slot = SlotBytes(width, height);
  if (slot == 0)
    return false;
  // Only the manager's own references go. A page cached at the earlier size holds its chunk
  // through its entry, so GetPage can go on showing it until the new rendering replaces it.
  kept_.clear();
  chunks_.clear();
  int64_t total = static_cast<int64_t>(pages_.size()) * slot;
  // The largest whole number of slots that fits a region, so no slot straddles two chunks. Slots
  // of 8,294,400 bytes give 258 a chunk; 300 pages then make one chunk of 258 slots and one of 42.
  const int64_t largest = kMaxChunkBytes - kMaxChunkBytes % slot;
  while (total > 0) {
    const int64_t bytes = std::min(total, largest);
    auto region = base::overrides::WritableSharedMemoryRegion::Create(
        static_cast<size_t>(bytes));
    if (!region.IsValid()) {
      chunks_.clear();
      return false;
    }
    chunks_.push_back(base::MakeRefCounted<CacheChunk>(
        static_cast<size_t>(slot), std::move(region)));
    total -= bytes;
  }
  slotWidth_ = width;
  slotHeight_ = height;
  // Requests for the former slot size are void. Cancel removes those still queued; one already
  // running is ignored there, and its result later finds no matching entry in pending_.
  for (auto& [page, request] : pending_) {
    if (WBCacheProvider* provider = WBCacheProvider::GetInstance())
      provider->Cancel(request->node);
    std::vector<PageReadyCallback> waiters = std::move(request->waiters);
    for (PageReadyCallback& waiter : waiters) {
      if (waiter)
        waiter.Run(page, nullptr, true);
    }
  }
  ResetPending();
  return true;
}

void WBCacheManager::Prepare(int page,
                             int width,
                             int height,
                             PreparedCallback prepared) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!renderer_ || chunks_.empty() || !InRange(page))
    return;
  PageEntry& entry = *pages_[page];
  if (!entry.ready) {
    // Clamped to the slot, as the rendered pixels must fit into it.
    entry.wantedWidth = std::min(width, slotWidth_);
    entry.wantedHeight = std::min(height, slotHeight_);
    entry.prepared = std::move(prepared);
    return;
  }
  auto found = pending_.find(page);
  if (found != pending_.end()) {
    // Already requested for this slot size: the running request stands, and the new size and
    // callback are dropped.
    if (entry.requestSlotWidth == slotWidth_ &&
        entry.requestSlotHeight == slotHeight_) {
      return;
    }
    // Its result will be discarded on arrival.
    pending_.erase(found);
  }
  entry.requestSlotWidth = slotWidth_;
  entry.requestSlotHeight = slotHeight_;
  entry.wantedWidth = std::min(width, slotWidth_);
  entry.wantedHeight = std::min(height, slotHeight_);
  if (entry.wantedWidth < 1 || entry.wantedHeight < 1)
    return;
  // The waiter is copied, not moved: one that GetPage left in the entry also joins later requests,
  // until GetPage stores another.
  RequestRender(page, entry.wantedWidth, entry.wantedHeight,
                std::move(prepared), entry.waiter);
}

void WBCacheManager::RequestRender(int page,
                                   int width,
                                   int height,
                                   PreparedCallback prepared,
                                   PageReadyCallback waiter) {
  WBCacheProvider* provider = WBCacheProvider::GetInstance();
  if (!provider || chunks_.empty())
    return;
  // The first chunk is never smaller than the others, so its slot count gives the chunk index: at
  // 258 a chunk, page 258 falls into chunk 1.
  const size_t perChunk =
      static_cast<size_t>(chunks_[0]->region.GetSize() / chunks_[0]->slotBytes);
  const size_t index = static_cast<size_t>(page) / perChunk;
  if (index >= chunks_.size())
    return;
  auto task = std::make_unique<WBCacheProvider::CacheTask>();
  task->page = page;
  task->slotWidth = slotWidth_;
  task->slotHeight = slotHeight_;
  task->width = width;
  task->height = height;
  task->done = std::move(prepared);
  task->client = GetWeakPtr();
  task->renderer = renderer_;
  task->chunk = chunks_[index];
  auto request = std::make_unique<PendingRequest>();
  // The provider owns the node; the pointer kept here serves to promote, cancel and recognise the
  // request. Delivery is posted to the UI thread, so pending_ is filled before the result can
  // arrive.
  request->node = provider->CreateTask(std::move(task));
  request->waiters.push_back(std::move(waiter));
  pending_[page] = std::move(request);
}

void WBCacheManager::CancelPending() {
  if (WBCacheProvider* provider = WBCacheProvider::GetInstance()) {
    for (auto& entry : pending_)
      provider->Cancel(entry.second->node);
  }
}

void WBCacheManager::ResetPending() {
  pending_.clear();
  pending_.rehash(8);
}

// Page entries and their ready flags survive, while pending waiters are dropped without being run.
// The slot size returns to 0 so that the next SetSize is accepted even at the former size.
void WBCacheManager::Clear() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!renderer_)
    return;
  CancelPending();
  ResetPending();
  for (auto& entry : pages_)
    entry->cached.reset();
  kept_.clear();
  chunks_.clear();
  slotWidth_ = 0;
  slotHeight_ = 0;
}

// static
size_t WBCacheManager::OffsetIn(const CacheChunk& chunk, int page) {
  // Counts the slots of this very chunk, which may be a shorter last one. In one of 42 slots
  // holding pages 258 to 299, page 258 gets slot 6 and page 299 slot 5; consecutive pages still
  // never share a slot.
  const size_t slotCount = chunk.region.GetSize() / chunk.slotBytes;
  return (static_cast<size_t>(page) % slotCount) * chunk.slotBytes;
}

scoped_refptr<WBCacheManager::SlotMapping> WBCacheManager::MapSlot(
    const scoped_refptr<CacheChunk>& chunk,
    int page) {
  const size_t offset = OffsetIn(*chunk, page);
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if ((*it)->chunk == chunk && (*it)->offset == offset) {
      scoped_refptr<SlotMapping> found = *it;
      // Moved to the end, as the front is what gets evicted.
      kept_.erase(it);
      kept_.push_back(found);
      return found;
    }
  }
  auto slot = base::MakeRefCounted<SlotMapping>(
      chunk, offset,
      chunk->region.MapAt(static_cast<off_t>(offset), chunk->slotBytes));
  if (!slot->mapping.IsValid())
    return nullptr;
  // A chunk of an earlier size lives only as long as the pages cached in
  // it; keeping its slots mapped would keep it.
  if (std::find(chunks_.begin(), chunks_.end(), chunk) != chunks_.end()) {
    kept_.push_back(slot);
    if (kept_.size() > kKeptSlots)
      kept_.erase(kept_.begin());
  }
  return slot;
}

std::unique_ptr<base::ImageBuffer> WBCacheManager::GetPage(
    int page,
    PageReadyCallback waiter) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!InRange(page))
    return nullptr;
  PageEntry& entry = *pages_[page];
  auto found = pending_.find(page);
  // A pending page is moved ahead in the queue because someone now waits for it. With nothing
  // pending or cached, the waiter stays in the entry for the next request.
  if (found != pending_.end()) {
    found->second->waiters.push_back(std::move(waiter));
    if (WBCacheProvider* provider = WBCacheProvider::GetInstance())
      provider->Promote(found->second->node);
  } else if (!entry.cached) {
    entry.waiter = std::move(waiter);
  }
  if (!entry.cached || !entry.cached->chunk)
    return nullptr;
  scoped_refptr<SlotMapping> slot = MapSlot(entry.cached->chunk, page);
  const int width = entry.cached->width;
  const int height = entry.cached->height;
  // Keeps the view from reaching past the mapped slot.
  if (!slot || int64_t{width} * height * 4 >
                   static_cast<int64_t>(slot->mapping.size())) {
    return nullptr;
  }
  auto* pixels = static_cast<uint32_t*>(slot->mapping.memory());
  auto image =
      std::make_unique<base::ImageBuffer>(pixels, width, height, width * 4);
  image->SetReleaseClosure(
      base::BindOnce(&Release<SlotMapping>, std::move(slot)));
  return image;
}

void WBCacheManager::OnCacheRendered(
    int page,
    std::unique_ptr<base::ImageBuffer> image,
    int slot_width,
    int slot_height,
    PreparedCallback done,
    std::unique_ptr<WBCacheProvider::CacheTaskNode> node,
    scoped_refptr<CacheChunk>* chunk) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!InRange(page))
    return;
  auto found = pending_.find(page);
  // Comparing addresses is enough: the delivered node is still alive here, so no newer request can
  // have the same one.
  const bool current =
      found != pending_.end() && found->second->node == node.get();
  if (!image) {
    // Not drawn: nothing is cached, so the page shows as not drawn and a
    // later Prepare asks for it again; its waiters learn that nothing
    // comes of this request.
    if (!current)
      return;
    std::vector<PageReadyCallback> waiters = std::move(found->second->waiters);
    pending_.erase(found);
    for (PageReadyCallback& waiter : waiters) {
      if (waiter)
        waiter.Run(page, nullptr, true);
    }
    return;
  }
  if (chunks_.empty()) {
    if (current)
      pending_.erase(found);
    return;
  }
  if (slot_width != slotWidth_ || slot_height != slotHeight_ || !current)
    return;
  // Taken out before any callback runs, so a waiter that calls back into the manager finds this
  // request gone.
  std::vector<PageReadyCallback> waiters = std::move(found->second->waiters);
  pending_.erase(found);
  PageEntry& entry = *pages_[page];
  if (entry.cached && entry.cached->width == image->width() &&
      entry.cached->height == image->height()) {
    return;
  }
  if (!entry.cached)
    entry.cached = std::make_unique<CachedPage>();
  entry.cached->chunk = chunk ? *chunk : nullptr;
  entry.cached->width = image->width();
  entry.cached->height = image->height();
  if (!entry.cached->chunk)
    return;
  scoped_refptr<SlotMapping> slot = MapSlot(entry.cached->chunk, page);
  // Whole rows are copied by stride, while GetPage reads rows of width * 4 bytes; the image must
  // arrive with that stride.
  const int64_t bytes = int64_t{image->stride()} * image->height();
  if (!slot || !image->pixels() ||
      bytes > static_cast<int64_t>(slot->mapping.size())) {
    return;
  }
  std::memcpy(slot->mapping.memory(), image->pixels(),
              static_cast<size_t>(bytes));
  // The pixels are in the slot by now, so a waiter may call GetPage. The image passed to it is
  // destroyed when this method returns.
  for (PageReadyCallback& waiter : waiters) {
    if (waiter)
      waiter.Run(page, image.get(), false);
  }
  if (done)
    done.Run(page);
}

std::vector<size_t> WBCacheManager::chunk_sizes() const {
  std::vector<size_t> sizes;
  for (const auto& chunk : chunks_)
    sizes.push_back(chunk->region.GetSize());
  return sizes;
}

bool WBCacheManager::SlotOf(int page, size_t* chunk, size_t* offset) const {
  if (!InRange(page) || chunks_.empty())
    return false;
  // The same division as in RequestRender; the two must agree.
  const size_t perChunk = chunks_[0]->region.GetSize() / chunks_[0]->slotBytes;
  *chunk = static_cast<size_t>(page) / perChunk;
  if (*chunk >= chunks_.size())
    return false;
  *offset = OffsetIn(*chunks_[*chunk], page);
  return true;
}

}  // namespace wb
