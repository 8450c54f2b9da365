// The notes as a picture: "Save notes" writes the screen area of the share
// target, over which the notes lie, into the screen snapshot folder and
// offers to open that folder; "Send notes to whiteboard" writes it into
// the user's temporary folder and has the whiteboard open it as a new
// document. Both do nothing while no notes window is open, and both take the
// first free name of the time-made one and create it exclusively, so two
// pictures of one second never overwrite each other or a user's file.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_NOTEPADS_SNAPSHOT_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_NOTEPADS_SNAPSHOT_H_

#include "base/file_path.h"
#include "base/time.h"

class QPixmap;

namespace conf {

// Failures show a toast: "Save notepads failure!".
void SaveNotepadsToFile(base::Time now = base::Time::Now());
// "Send notepads to whiteboard successful!" or "... failure!".
void SendNotepadsToWhiteboard(base::Time now = base::Time::Now());

// Writes `picture` as PNG to `path`, or to its first free " (n)" name when
// taken, creating the file exclusively (an existing file is never
// replaced, nor a file another writer made meanwhile). The path written,
// or empty (nothing left behind) when no name was free or writing failed.
base::FilePath SavePictureAsNewFile(const QPixmap& picture,
                                    const base::FilePath& path);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_NOTEPADS_SNAPSHOT_H_
