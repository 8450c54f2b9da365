#include "meeting/conference/ui/brivantel_wrapper/file_share/file_share_row_records.h"

namespace conf {

void RegisterFileShareRowRecords() {
  qRegisterMetaType<tag_StoreFile>("tag_StoreFile");
  qRegisterMetaType<tag_TaskFile>("tag_TaskFile");
}

}  // namespace conf
