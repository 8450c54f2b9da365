// The records the two file-share tables keep in the user-role data of each
// row's first item: the shared-file table the room's file record, the task
// table its task (direction, module id, file record and, once finished,
// the local file).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_FILE_SHARE_ROW_RECORDS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_FILE_SHARE_ROW_RECORDS_H_

#include <QMetaType>

#include "base/file_path.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/engine_interfaces.h"

struct tag_StoreFile {
  conf::QFileStore file;
};

struct tag_TaskFile {
  bool finished = false;
  bool is_upload = false;
  conf::FileShare::TaskId task_id = -1;
  conf::QFileStore file;
  // For an upload the shared local file, for a download its final path;
  // empty until finished.
  base::FilePath path;
};

Q_DECLARE_METATYPE(tag_StoreFile)
Q_DECLARE_METATYPE(tag_TaskFile)

namespace conf {

// Registers both records with Qt's type system under their names.
void RegisterFileShareRowRecords();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_FILE_SHARE_FILE_SHARE_ROW_RECORDS_H_
