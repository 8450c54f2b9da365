// WBCacheProvider: the one background thread ("WBCacheManager") on which
// every document's pages are rendered ahead for the page cache. Tasks run
// one at a time, oldest first; a cache manager may move the page its user
// waits for to the front, or cancel a task still queued. Each finished page
// goes back to its manager on the UI thread, through a weak pointer, so a
// destroyed manager (or provider) only loses the result.
//
// Everything but the render job runs on the UI thread (the thread that made
// the provider and whose task runner the renderer start-up keeps).
#ifndef MEETING_WHITEBOARD_RENDERER_WB_CACHE_PROVIDER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_CACHE_PROVIDER_H_

#include <memory>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "base/weak_ptr.h"
#include "core/jbase/memory/writable_shared_memory_region.h"
#include "meeting/whiteboard/renderer/wb_renderer_callbacks.h"

namespace base {
class ImageBuffer;
}

namespace wb {

// One shared-memory region of whole page slots of the cache.
struct CacheChunk : public base::RefCountedThreadSafe<CacheChunk> {
  CacheChunk(size_t slot_bytes, base::overrides::WritableSharedMemoryRegion r)
      : slotBytes(slot_bytes), region(std::move(r)) {}
  const size_t slotBytes;
  const base::overrides::WritableSharedMemoryRegion region;

 private:
  friend class base::RefCountedThreadSafe<CacheChunk>;
  ~CacheChunk() = default;
};

class WBCacheProvider {
 public:
  // What a document's pages look like; shared between the UI thread and
  // the provider thread, guarding its own state.
  class CacheRenderer : public base::RefCountedThreadSafe<CacheRenderer> {
   public:
    virtual bool IsReady() = 0;
    // Draws page `page` over the whole of `image`, which holds white paper,
    // and answers whether the page was drawn (false: its picture did not
    // decode, its document is not loaded here, ...); provider thread.
    virtual bool Render(int page, base::ImageBuffer* image) = 0;

   protected:
    friend class base::RefCountedThreadSafe<CacheRenderer>;
    virtual ~CacheRenderer() = default;
  };

  struct CacheTaskNode;

  // Whoever gets finished pages; lives on the UI thread.
  class Client {
   public:
    Client();
    virtual ~Client();
    // One finished page. The client owns the image and the node; `chunk`
    // points into the task, which is destroyed after the call. A page the
    // cache renderer did not draw comes without an image.
    virtual void OnCacheRendered(int page,
                                 std::unique_ptr<base::ImageBuffer> image,
                                 int slot_width,
                                 int slot_height,
                                 PreparedCallback done,
                                 std::unique_ptr<CacheTaskNode> node,
                                 scoped_refptr<CacheChunk>* chunk) = 0;
    base::WeakPtr<Client> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

   private:
    base::WeakPtrFactory<Client> weak_factory_{this};
  };

  struct CacheTask {
    int page = 0;
    int slotWidth = 0;
    int slotHeight = 0;
    // At least 1 each.
    int width = 0;
    int height = 0;
    PreparedCallback done;
    base::WeakPtr<Client> client;
    scoped_refptr<CacheRenderer> renderer;
    scoped_refptr<CacheChunk> chunk;
  };

  struct CacheTaskNode {
    CacheTaskNode* next = nullptr;
    CacheTaskNode* previous = nullptr;
    std::unique_ptr<CacheTask> task;
    bool linked() const { return next != nullptr; }
  };

  // Starts the thread; `ui_task_runner` receives finished pages.
  explicit WBCacheProvider(
      scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner);
  WBCacheProvider(const WBCacheProvider&) = delete;
  WBCacheProvider& operator=(const WBCacheProvider&) = delete;
  // Drops the queued tasks, lets the running job finish and joins.
  ~WBCacheProvider();

  // The process's provider, or null.
  static WBCacheProvider* GetInstance();

  // Queues the task; the node stays valid while it is queued or running.
  CacheTaskNode* CreateTask(std::unique_ptr<CacheTask> task);
  // A queued node becomes the next one; anything else is ignored.
  void Promote(CacheTaskNode* node);
  // A queued node is removed and destroyed; anything else is ignored.
  void Cancel(CacheTaskNode* node);

  bool busy() const { return busy_; }
  // For tests: the thread's task runner.
  scoped_refptr<base::SingleThreadTaskRunner> thread_task_runner() const {
    return thread_.task_runner();
  }

 private:
  void Dispatch(const base::Location& from_here);
  void Relay();
  static void Cache(scoped_refptr<base::SingleThreadTaskRunner> ui,
                    std::unique_ptr<CacheTask> task,
                    std::unique_ptr<CacheTaskNode> node);
  static void Deliver(std::unique_ptr<base::ImageBuffer> image,
                      std::unique_ptr<CacheTaskNode> node,
                      std::unique_ptr<CacheTask> task);
  static void Unlink(CacheTaskNode* node);

  base::Thread thread_;
  const scoped_refptr<base::SingleThreadTaskRunner> ui_;
  bool busy_ = false;
  // The newest node is head_.next, the next to dispatch head_.previous.
  CacheTaskNode head_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<WBCacheProvider> weak_factory_{this};
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_CACHE_PROVIDER_H_
