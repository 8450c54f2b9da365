// The picture behind the cells of every mixed recording: a process-wide
// path that the program sets once its images are in place, and that the
// record module hands to each mixing recorder it makes. Empty until set
// (the recorders then fill with their plain background). Any thread.
#ifndef MEETING_CONFERENCE_RECORD_MIX_BACKGROUND_IMAGE_H_
#define MEETING_CONFERENCE_RECORD_MIX_BACKGROUND_IMAGE_H_

#include "base/file_path.h"

namespace conf {

void SetMixBackgroundImage(const base::FilePath& path);
base::FilePath MixBackgroundImage();

}  // namespace conf

#endif  // MEETING_CONFERENCE_RECORD_MIX_BACKGROUND_IMAGE_H_
