/*
 * Keeps one path for the whole process behind a lock; the setter and the getter each copy it while
 * holding that lock.
 */
#include "meeting/conference/record/mix_background_image.h"

#include "base/lock.h"

namespace conf {

namespace {

struct MixBackground {
  base::Lock lock;
  base::FilePath path;
};

MixBackground& Background() {
  // Never destroyed: read up to the process's end.
  static MixBackground* const background = new MixBackground;
  return *background;
}

}  // namespace

void SetMixBackgroundImage(const base::FilePath& path) {
  MixBackground& background = Background();
  base::AutoLock hold(background.lock);
  background.path = path;
}

base::FilePath MixBackgroundImage() {
  MixBackground& background = Background();
  base::AutoLock hold(background.lock);
  // The result is copied before |hold| unlocks, so a concurrent set cannot tear it.
  return background.path;
}

}  // namespace conf
