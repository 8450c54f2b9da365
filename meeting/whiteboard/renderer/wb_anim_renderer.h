// WBAnimRenderer: the animation face of a presentation renderer, which the
// slide play manager steps. NextFrame runs on "DrawAnimated" under the play
// manager's lock; its result travels to the UI thread inside a posted task
// and reaches ApplyFrame through a weak pointer, so a renderer destroyed in
// between simply drops it.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_ANIM_RENDERER_H_
#define MEETING_WHITEBOARD_RENDERER_WB_ANIM_RENDERER_H_

#include <memory>

#include "base/weak_ptr.h"
#include "core/jbase/image_buffer.h"
#include "gfx/rect.h"

namespace wb {

// One step's changed area of the frame canvas.
struct AnimFrame {
  std::unique_ptr<base::ImageBuffer> image;
  gfx::Rect rect;
};

class WBAnimRenderer {
 public:
  WBAnimRenderer();
  WBAnimRenderer(const WBAnimRenderer&) = delete;
  WBAnimRenderer& operator=(const WBAnimRenderer&) = delete;
  virtual ~WBAnimRenderer();

  // "DrawAnimated": advances the running effect when its interval has
  // passed; `done` says the effect has no step left.
  virtual void NextFrame(std::unique_ptr<AnimFrame>* frame,
                         int play_id,
                         bool* done) = 0;
  // UI thread.
  virtual void ApplyFrame(int play_id,
                          bool done,
                          std::unique_ptr<AnimFrame> frame) = 0;

  // "DrawAnimated", under the play manager's lock: one next frame, handed
  // to the UI thread whatever it gave.
  void RunAnimFunc(int play_id, bool* done, base::WeakPtr<WBAnimRenderer> self);

  base::WeakPtr<WBAnimRenderer> GetAnimWeakPtr() const {
    return weakFactory_.GetWeakPtr();
  }

 protected:
  void InvalidateAnimWeakPtrs() { weakFactory_.InvalidateWeakPtrs(); }

 private:
  base::WeakPtrFactory<WBAnimRenderer> weakFactory_{this};
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_ANIM_RENDERER_H_
