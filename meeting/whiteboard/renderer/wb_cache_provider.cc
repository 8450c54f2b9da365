#include "meeting/whiteboard/renderer/wb_cache_provider.h"

#include <algorithm>

#include "base/bind.h"
#include "base/location.h"
#include "core/jbase/image_buffer.h"

namespace wb {

namespace {

WBCacheProvider* g_provider = nullptr;

constexpr uint32_t kPaper = 0xFFFFFFFFu;

}  // namespace

WBCacheProvider::Client::Client() = default;
WBCacheProvider::Client::~Client() = default;

WBCacheProvider::WBCacheProvider(
    scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner)
    : thread_("WBCacheManager"), ui_(std::move(ui_task_runner)) {
  head_.next = &head_;
  head_.previous = &head_;
  thread_.Start();
  g_provider = this;
}

WBCacheProvider::~WBCacheProvider() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  while (head_.next != &head_) {
    CacheTaskNode* node = head_.next;
    Unlink(node);
    delete node;
  }
  // The running job finishes; its reply is bound to a weak pointer of ours
  // and so never reaches this object.
  weak_factory_.InvalidateWeakPtrs();
  thread_.Stop();
  if (g_provider == this)
    g_provider = nullptr;
}

// static
WBCacheProvider* WBCacheProvider::GetInstance() {
  return g_provider;
}

// static
void WBCacheProvider::Unlink(CacheTaskNode* node) {
  node->previous->next = node->next;
  node->next->previous = node->previous;
  node->next = nullptr;
  node->previous = nullptr;
}

WBCacheProvider::CacheTaskNode* WBCacheProvider::CreateTask(
    std::unique_ptr<CacheTask> task) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto* node = new CacheTaskNode;
  node->task = std::move(task);
  // Linked at the newest end.
  node->next = head_.next;
  node->previous = &head_;
  head_.next->previous = node;
  head_.next = node;
  if (!busy_) {
    busy_ = true;
    Dispatch(FROM_HERE);
  }
  return node;
}

void WBCacheProvider::Promote(CacheTaskNode* node) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!node || !node->linked() || head_.previous == node)
    return;
  Unlink(node);
  // Linked at the dispatch end.
  node->previous = head_.previous;
  node->next = &head_;
  head_.previous->next = node;
  head_.previous = node;
}

void WBCacheProvider::Cancel(CacheTaskNode* node) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!node || !node->linked())
    return;
  Unlink(node);
  delete node;
}

void WBCacheProvider::Dispatch(const base::Location& from_here) {
  CacheTaskNode* node = head_.previous;
  Unlink(node);
  std::unique_ptr<CacheTask> task = std::move(node->task);
  thread_.task_runner()->PostTaskAndReply(
      from_here,
      base::BindOnce(&WBCacheProvider::Cache, ui_, std::move(task),
                     std::unique_ptr<CacheTaskNode>(node)),
      base::BindOnce(&WBCacheProvider::Relay, weak_factory_.GetWeakPtr()));
}

void WBCacheProvider::Relay() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (head_.next == &head_) {
    busy_ = false;
    return;
  }
  Dispatch(FROM_HERE);
}

// static
void WBCacheProvider::Cache(scoped_refptr<base::SingleThreadTaskRunner> ui,
                            std::unique_ptr<CacheTask> task,
                            std::unique_ptr<CacheTaskNode> node) {
  auto image = std::make_unique<base::ImageBuffer>(task->width, task->height);
  bool drawn = false;
  if (task->renderer && image->pixels()) {
    // A renderer that draws only part of a page (a slide's shapes without
    // its background) leaves paper, never what the memory held before.
    std::fill_n(image->pixels(),
                static_cast<size_t>(image->width()) *
                    static_cast<size_t>(image->height()),
                kPaper);
    drawn = task->renderer->Render(task->page, image.get());
  }
  // A page not drawn is not cached: it is shown as not drawn (white, or its
  // placeholder) and asked for again, instead of as a finished page.
  if (!drawn)
    image.reset();
  ui->PostTask(FROM_HERE,
               base::BindOnce(&WBCacheProvider::Deliver, std::move(image),
                              std::move(node), std::move(task)));
}

// static
void WBCacheProvider::Deliver(std::unique_ptr<base::ImageBuffer> image,
                              std::unique_ptr<CacheTaskNode> node,
                              std::unique_ptr<CacheTask> task) {
  if (Client* client = task->client.get()) {
    client->OnCacheRendered(task->page, std::move(image), task->slotWidth,
                            task->slotHeight, task->done, std::move(node),
                            &task->chunk);
  }
}

}  // namespace wb
