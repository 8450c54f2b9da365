// WbKeptPictures: the decoded pictures that picture items keep between
// draws, within one budget of memory for the open documents. Each item
// keeps at most one; when a new one takes the total over the budget, the
// pictures drawn longest ago are let go (their items decode again when
// next drawn). UI thread only, like the items that draw.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_KEPT_PICTURES_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_KEPT_PICTURES_H_

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

#include "core/jbase/image_buffer.h"

namespace wb {
namespace uibase {

class WbKeptPictures {
 public:
  // 64 pictures of 1024 x 512 pixels.
  static constexpr size_t kBudgetBytes = size_t{128} << 20;

  static WbKeptPictures& Get();

  WbKeptPictures(const WbKeptPictures&) = delete;
  WbKeptPictures& operator=(const WbKeptPictures&) = delete;

  // Keeps `picture` for `owner` in place of what it kept, as just drawn.
  // A picture larger than the whole budget is kept alone.
  void Keep(const void* owner, std::shared_ptr<base::ImageBuffer> picture);
  // The picture kept for `owner`, now the one drawn last; null when it
  // kept none or it was let go.
  std::shared_ptr<base::ImageBuffer> Find(const void* owner);
  void Forget(const void* owner);

  // The pixel memory of every kept picture.
  size_t bytes() const { return bytes_; }
  size_t budget() const { return budget_; }
  void SetBudgetForTesting(size_t bytes);

 private:
  WbKeptPictures();
  ~WbKeptPictures();

  struct Entry {
    const void* owner;
    std::shared_ptr<base::ImageBuffer> picture;
    size_t bytes;
  };
  static size_t BytesOf(const base::ImageBuffer& picture);
  // Lets go of the pictures drawn longest ago until the rest fit.
  void Trim();

  size_t budget_ = kBudgetBytes;
  size_t bytes_ = 0;
  // Drawn last first.
  std::list<Entry> entries_;
  std::unordered_map<const void*, std::list<Entry>::iterator> index_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_KEPT_PICTURES_H_
