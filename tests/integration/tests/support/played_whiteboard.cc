#include "tests/integration/tests/support/played_whiteboard.h"

#include <cstddef>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/meeting/wb_meeting_impl.h"

namespace integration {

PlayedWhiteboard::PlayedWhiteboard() {
  wb::NewDocCommand doc;
  doc.info.doc = wb::WBID(kDocNumber, kOwner);
  doc.info.kind = 1;
  doc.info.value2 = 800;
  doc.info.value3 = 600;
  doc.info.name = "board";
  doc.flags = 1;
  for (int32_t i = 0; i < 3; ++i)
    doc.pages.push_back({wb::WBID(2 + i, kOwner), 1, 0, 800, 600});
  const scoped_refptr<wb::WBCommandEntry> entry =
      wb::StampCommand(doc, kOwner, -1);
  base::ReleasableMemory bytes = entry->data->data();
  const auto* raw = static_cast<const uint8_t*>(bytes.data());
  newDoc_.assign(raw, raw + entry->data->size());
  RestoreDocument();
}

void PlayedWhiteboard::RestoreDocument() {
  if (!player_.GetEngine()->FindDocument(wb::WBID(kDocNumber, kOwner)))
    player_.PlayData(newDoc_.data(), newDoc_.size());
}

PlayedWhiteboard::~PlayedWhiteboard() = default;

int32_t PlayedWhiteboard::Release() {
  return 0;
}

wb::IWBClientEngine* PlayedWhiteboard::GetEngine() {
  return player_.GetEngine();
}

}  // namespace integration
