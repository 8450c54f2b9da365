#include "meeting/whiteboard/views/ui_base/wb_kept_pictures.h"

#include <utility>

namespace wb {
namespace uibase {

// static
WbKeptPictures& WbKeptPictures::Get() {
  // Never destroyed: items may go after static destruction began.
  static WbKeptPictures* const kept = new WbKeptPictures();
  return *kept;
}

WbKeptPictures::WbKeptPictures() = default;
WbKeptPictures::~WbKeptPictures() = default;

// static
size_t WbKeptPictures::BytesOf(const base::ImageBuffer& picture) {
  if (picture.height() <= 0 || picture.stride() <= 0)
    return 0;
  return static_cast<size_t>(picture.stride()) *
         static_cast<size_t>(picture.height());
}

void WbKeptPictures::Keep(const void* owner,
                          std::shared_ptr<base::ImageBuffer> picture) {
  Forget(owner);
  if (!picture)
    return;
  const size_t bytes = BytesOf(*picture);
  entries_.push_front(Entry{owner, std::move(picture), bytes});
  index_[owner] = entries_.begin();
  bytes_ += bytes;
  Trim();
}

std::shared_ptr<base::ImageBuffer> WbKeptPictures::Find(const void* owner) {
  auto found = index_.find(owner);
  if (found == index_.end())
    return nullptr;
  entries_.splice(entries_.begin(), entries_, found->second);
  return found->second->picture;
}

void WbKeptPictures::Forget(const void* owner) {
  auto found = index_.find(owner);
  if (found == index_.end())
    return;
  bytes_ -= found->second->bytes;
  entries_.erase(found->second);
  index_.erase(found);
}

void WbKeptPictures::SetBudgetForTesting(size_t bytes) {
  budget_ = bytes;
  Trim();
}

void WbKeptPictures::Trim() {
  // The picture drawn last stays, even alone over the budget.
  while (bytes_ > budget_ && entries_.size() > 1) {
    const Entry& oldest = entries_.back();
    bytes_ -= oldest.bytes;
    index_.erase(oldest.owner);
    entries_.pop_back();
  }
}

}  // namespace uibase
}  // namespace wb
