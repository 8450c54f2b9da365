#include "tests/integration/tests/support/played_whiteboard.h"

#include <cstddef>

#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "core/jbase/wrapped_memory.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_records.h"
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
  Keep(doc);
  // Every page's data: no items (the count alone), so the document is ready
  // and can be saved.
  for (const wb::WBPageInfo& page : doc.pages) {
    wb::PostPageDataCommand data;
    data.chunk.doc = doc.info.doc;
    data.chunk.page = page.page;
    data.chunk.kind = 2;
    data.chunk.total = 4;
    data.chunk.endOffset = 4;
    std::vector<unsigned char> count(4, 0);
    data.chunk.data =
        base::WrapRefCountedMemory(base::RefCountedBytes::TakeVector(&count));
    Keep(data);
  }
  RestoreDocument();
}

void PlayedWhiteboard::Keep(const wb::WBCommand& command) {
  const scoped_refptr<wb::WBCommandEntry> entry =
      wb::StampCommand(command, kOwner, -1);
  base::ReleasableMemory bytes = entry->data->data();
  const auto* raw = static_cast<const uint8_t*>(bytes.data());
  played_.emplace_back(raw, raw + entry->data->size());
}

void PlayedWhiteboard::RestoreDocument() {
  if (player_.GetEngine()->FindDocument(wb::WBID(kDocNumber, kOwner)))
    return;
  for (const std::vector<uint8_t>& command : played_)
    player_.PlayData(command.data(), command.size());
}

PlayedWhiteboard::~PlayedWhiteboard() = default;

int32_t PlayedWhiteboard::Release() {
  return 0;
}

wb::IWBClientEngine* PlayedWhiteboard::GetEngine() {
  return player_.GetEngine();
}

}  // namespace integration
