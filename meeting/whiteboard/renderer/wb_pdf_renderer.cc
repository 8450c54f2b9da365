#include "meeting/whiteboard/renderer/wb_pdf_renderer.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/logging.h"
#include "base/string_util.h"
#include "core/jbase/image_buffer.h"

namespace wb {

namespace {

// The text of `size` bytes at `offset`, ending at the first NUL.
std::string FieldText(const WBDocAttributes& attributes,
                      size_t offset,
                      size_t size) {
  const char* begin = reinterpret_cast<const char*>(attributes.bytes) + offset;
  const char* end = std::find(begin, begin + size, '\0');
  return std::string(begin, end);
}

std::atomic<int64_t> g_budget_ms{0};
std::function<void(pid_t)>* g_started_hook = nullptr;
std::function<void()>* g_child_hook = nullptr;
// How many budgets of wall time a draw may take before it is ended whatever
// processor time it has used.
constexpr int64_t kWallBudgets = 10;
// A drawing copy found asleep this many times in a row, this many
// milliseconds apart, without using the processor in between, is stuck; a
// page is tried in this many copies before it shows the placeholder.
constexpr int kStuckLooks = 3;
constexpr int64_t kLookMs = 100;
constexpr int kDrawAttempts = 3;

int64_t BudgetMs() {
  const int64_t ms = g_budget_ms.load();
  return ms > 0 ? ms : WBPdfRenderer::kRenderBudget.InMilliseconds();
}

// What a page over the budget shows inside |area| of |target|: a plain grey
// field.
void DrawPlaceholder(const gfx::Rect& area, base::ImageBuffer* target) {
  gfx::Rect filled = area;
  filled.Intersect(gfx::Rect(target->width(), target->height()));
  uint8_t* rows = reinterpret_cast<uint8_t*>(target->pixels());
  for (int y = filled.y(); y < filled.bottom(); ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(rows + static_cast<int64_t>(y) *
                                                           target->stride());
    std::fill(row + filled.x(), row + filled.right(),
              WBPdfRenderer::kPlaceholderColour);
  }
}

// The milliseconds of processor time `child` has used, or -1 when its clock
// cannot be read.
int64_t CpuMs(clockid_t clock) {
  timespec used{};
  if (clock_gettime(clock, &used) != 0)
    return -1;
  return static_cast<int64_t>(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

// Whether `child` is asleep (the kernel's state 'S'): a copy drawing a page
// runs, waits for the processor or reads a file, but never sleeps unless on
// a lock, and a lock in a copy of one thread can only be one that another
// thread held at the fork, which nobody will release there.
bool Asleep(pid_t child) {
  char path[32];
  snprintf(path, sizeof(path), "/proc/%d/stat", static_cast<int>(child));
  char text[512];
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const ssize_t got = read(fd, text, sizeof(text) - 1);
  close(fd);
  if (got <= 0)
    return false;
  text[got] = '\0';
  // "pid (name) S ...": the name may hold spaces and parentheses.
  const char* closing = strrchr(text, ')');
  return closing && closing[1] == ' ' && closing[2] == 'S';
}

// How a copy drawing a page ended.
enum class Outcome { kEnded, kOverBudget, kStuck };

// Waits for `child` (watched through its pidfd `exited`) to end within
// `budget_ms` of its own processor time. The budget counts the child's
// work, so a busy machine that starves it does not turn a plain page grey;
// a child asleep without progress for a while is stuck, and one that gets
// nowhere for many budgets of wall time (a machine that gives it no time
// at all) is over the budget too.
Outcome WaitWithinBudget(pid_t child, int exited, int64_t budget_ms) {
  clockid_t clock;
  const bool counted = clock_getcpuclockid(child, &clock) == 0;
  const base::TimeTicks start = base::TimeTicks::Now();
  const int64_t wall_ms = counted ? budget_ms * kWallBudgets : budget_ms;
  pollfd watched = {exited, POLLIN, 0};
  int64_t last_used = -1;
  int asleep = 0;
  for (;;) {
    const int64_t waited = (base::TimeTicks::Now() - start).InMilliseconds();
    const int64_t used = counted ? CpuMs(clock) : waited;
    if (used < 0 || used >= budget_ms || waited >= wall_ms)
      return poll(&watched, 1, 0) > 0 ? Outcome::kEnded : Outcome::kOverBudget;
    asleep = counted && used == last_used && Asleep(child) ? asleep + 1 : 0;
    if (asleep >= kStuckLooks)
      return poll(&watched, 1, 0) > 0 ? Outcome::kEnded : Outcome::kStuck;
    last_used = used;
    // Waking when the budget would be spent at full speed, or for the next
    // look at a sleeping child.
    const int64_t wait = std::max<int64_t>(
        1, std::min({budget_ms - used, wall_ms - waited, kLookMs}));
    const int ready = poll(&watched, 1, static_cast<int>(wait));
    if (ready > 0)
      return Outcome::kEnded;
    if (ready < 0 && errno != EINTR)
      return Outcome::kOverBudget;
  }
}

}  // namespace

constexpr char WBPdfRenderer::kVersion[];
constexpr base::TimeDelta WBPdfRenderer::kRenderBudget;
constexpr uint32_t WBPdfRenderer::kPlaceholderColour;

// static
void WBPdfRenderer::SetRenderBudgetForTesting(base::TimeDelta budget) {
  g_budget_ms.store(budget.InMilliseconds());
}

// static
void WBPdfRenderer::SetRenderStartedHookForTesting(
    std::function<void(pid_t)> hook) {
  delete g_started_hook;
  g_started_hook =
      hook ? new std::function<void(pid_t)>(std::move(hook)) : nullptr;
}

// static
void WBPdfRenderer::SetRenderChildHookForTesting(std::function<void()> hook) {
  delete g_child_hook;
  g_child_hook = hook ? new std::function<void()>(std::move(hook)) : nullptr;
}

WBPdfRenderer::PDFCacheRenderer::PDFCacheRenderer()
    : engine_(jpdf::PDFEngine::Create()) {}

WBPdfRenderer::PDFCacheRenderer::~PDFCacheRenderer() {
  // Normally gone already (the renderer deletes it); the engine must go
  // before the bytes it reads.
  if (engine_)
    jpdf::PDFEngine::Delete(engine_);
}

bool WBPdfRenderer::PDFCacheRenderer::IsReady() {
  base::AutoLock hold(lock_);
  return engine_ != nullptr;
}

bool WBPdfRenderer::PDFCacheRenderer::Render(int page,
                                             base::ImageBuffer* image) {
  return DrawBudgeted(page, nullptr, image);
}

int WBPdfRenderer::PDFCacheRenderer::ReadBlock(unsigned position,
                                               void* destination,
                                               unsigned count) {
  lock_.AssertAcquired();
  if (!data_ || uint64_t{position} + count > size_ || !destination)
    return 0;
  const base::ReleasableMemory bytes = data_->data();
  if (!bytes.data())
    return 0;
  std::memcpy(destination, bytes.data() + position, count);
  return 1;
}

unsigned WBPdfRenderer::PDFCacheRenderer::GetSize() {
  lock_.AssertAcquired();
  return size_;
}

const void* WBPdfRenderer::PDFCacheRenderer::GetData() {
  lock_.AssertAcquired();
  return nullptr;
}

int WBPdfRenderer::PDFCacheRenderer::Load(
    const scoped_refptr<base::WrappedMemory>& data,
    const std::string& password) {
  // The previous bytes stay alive until the engine has dropped the
  // document that reads them, which Load does first.
  scoped_refptr<base::WrappedMemory> previous_data;
  int result = jpdf::PDFEngine::kLoadFailed;
  {
    base::AutoLock hold(lock_);
    previous_data = std::move(data_);
    data_ = data;
    size_ = 0;
    if (data_) {
      const int32_t size = data_->size();
      size_ = size > 0 ? static_cast<unsigned>(size) : 0;
    }
    EndRunningLocked();
    if (engine_)
      result = engine_->Load(this, password);
  }
  return result;
}

void WBPdfRenderer::PDFCacheRenderer::Draw(int page,
                                           const gfx::Rect* clip,
                                           base::ImageBuffer* target) {
  DrawBudgeted(page, clip, target);
}

bool WBPdfRenderer::PDFCacheRenderer::DrawBudgeted(int page,
                                                   const gfx::Rect* clip,
                                                   base::ImageBuffer* target) {
  if (!target || !target->pixels() || target->width() <= 0 ||
      target->height() <= 0 || target->stride() < target->width() * 4) {
    return false;
  }
  const gfx::Rect whole(target->width(), target->height());
  const gfx::Rect area = clip ? *clip : whole;
  const size_t bytes = static_cast<size_t>(target->stride()) *
                       static_cast<size_t>(target->height());
  // The child draws into pages shared with this process, seeded with the
  // target so that what lies outside the clip stays as it was.
  void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED)
    return false;
  bool drawn = false;
  for (int attempt = 1; attempt <= kDrawAttempts; ++attempt) {
    std::memcpy(shared, target->pixels(), bytes);
    const Attempt tried =
        DrawInCopy(page, whole, area, target->stride(), shared);
    if (tried == Attempt::kStuck && attempt < kDrawAttempts) {
      LOG(WARNING) << "PDF page " << page
                   << ": its drawing copy is stuck, drawing it again";
      continue;
    }
    if (tried == Attempt::kDrawn) {
      std::memcpy(target->pixels(), shared, bytes);
      drawn = true;
    } else if (tried == Attempt::kOverBudget || tried == Attempt::kStuck) {
      LOG(WARNING) << "PDF page " << page
                   << (tried == Attempt::kStuck ? " could not be drawn"
                                                : " is over the render budget");
      DrawPlaceholder(area, target);
      drawn = true;
    } else if (tried == Attempt::kPlaceholder) {
      DrawPlaceholder(area, target);
      drawn = true;
    }
    break;
  }
  munmap(shared, bytes);
  return drawn;
}

WBPdfRenderer::PDFCacheRenderer::Attempt
WBPdfRenderer::PDFCacheRenderer::DrawInCopy(int page,
                                            const gfx::Rect& whole,
                                            const gfx::Rect& area,
                                            int stride,
                                            void* shared) {
  pid_t child = -1;
  {
    base::AutoLock hold(lock_);
    // Without a document (page 0 not arrived, a file the engine cannot
    // open, a wrong password) the engine draws nothing at all.
    if (!engine_ || page < 0 || page >= engine_->GetPageCount())
      return Attempt::kNothing;
    if (over_budget_.count(page))
      return Attempt::kPlaceholder;
    // Poppler cannot be stopped inside a page: the page is drawn by a
    // copy of this process, which the budget can end. The copy holds the
    // engine as it is now; nothing here waits on it under the lock.
    child = fork();
    if (child == 0) {
      if (g_child_hook)
        (*g_child_hook)();
      engine_->RenderPage(page, whole, area, stride, 0, shared);
      _exit(0);
    }
    if (child > 0)
      running_.insert(child);
  }
  if (child < 0)
    return Attempt::kNothing;
  if (g_started_hook)
    (*g_started_hook)(child);
  const int exited = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  Outcome outcome = Outcome::kEnded;
  if (exited >= 0) {
    outcome = WaitWithinBudget(child, exited, BudgetMs());
    close(exited);
  }
  if (outcome != Outcome::kEnded)
    kill(child, SIGKILL);
  int status = 0;
  pid_t reaped;
  while ((reaped = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  {
    base::AutoLock hold(lock_);
    running_.erase(child);
    // Its document went while it ran: nothing of it is shown.
    if (ended_.erase(child) > 0)
      return Attempt::kNothing;
    if (outcome == Outcome::kOverBudget)
      over_budget_.insert(page);
  }
  if (outcome == Outcome::kOverBudget)
    return Attempt::kOverBudget;
  if (outcome == Outcome::kStuck)
    return Attempt::kStuck;
  return reaped == child && WIFEXITED(status) && WEXITSTATUS(status) == 0
             ? Attempt::kDrawn
             : Attempt::kNothing;
}

void WBPdfRenderer::PDFCacheRenderer::EndRunningLocked() {
  lock_.AssertAcquired();
  for (pid_t child : running_) {
    kill(child, SIGKILL);
    ended_.insert(child);
  }
  over_budget_.clear();
}

void WBPdfRenderer::PDFCacheRenderer::DeleteEngine() {
  base::AutoLock hold(lock_);
  EndRunningLocked();
  if (engine_)
    jpdf::PDFEngine::Delete(engine_);
  engine_ = nullptr;
}

WBPdfRenderer::WBPdfRenderer()
    : cacheRenderer_(base::MakeRefCounted<PDFCacheRenderer>()) {
  SetCacheManager(std::make_unique<WBCacheManager>(cacheRenderer_));
}

WBPdfRenderer::~WBPdfRenderer() {
  // Render jobs still queued keep the cache renderer alive and find no
  // engine.
  cacheRenderer_->DeleteEngine();
  cacheRenderer_ = nullptr;
}

// static
std::string WBPdfRenderer::VersionText(const WBDocAttributes& attributes) {
  return FieldText(attributes, WBDocAttributes::kVersionOffset,
                   WBDocAttributes::kVersionSize);
}

// static
std::string WBPdfRenderer::PasswordText(const WBDocAttributes& attributes) {
  return FieldText(attributes, WBDocAttributes::kPasswordOffset,
                   WBDocAttributes::kPasswordSize);
}

bool WBPdfRenderer::SetPageData(
    int page,
    const scoped_refptr<base::WrappedMemory>& data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (page != 0) {
    if (cache_manager())
      cache_manager()->MarkPageReady(page);
    return true;
  }
  if (!base::EqualsCaseInsensitiveASCII(VersionText(attributes()), kVersion))
    return false;
  if (!data)
    return false;
  const int result = cacheRenderer_->Load(data, PasswordText(attributes()));
  if (cache_manager())
    cache_manager()->MarkPageReady(0);
  return result == jpdf::PDFEngine::kLoadOk;
}

void WBPdfRenderer::SynchronousRender(int page,
                                      const gfx::Rect* rect,
                                      base::ImageBuffer* target) {
  cacheRenderer_->Draw(page, rect, target);
}

}  // namespace wb
