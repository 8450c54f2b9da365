// Fuzzer-made commands fed through a command handler into an engine that
// holds a three-page document of another user (its first page loaded):
// nothing may crash, no exception may leave OnReceiveData, and after every
// command each page has unique item ids and a state from 0 to 4, a loaded
// page keeps no received chunks, and the active document is open.
//
// Input: a sequence of commands, each a u16 length and that many bytes of
// one serialised command (the seeds are commands recorded from a room).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/message_loop.h"
#include "core/jbase/byte_stream.h"
#include "meeting/whiteboard/client/tests/support/client_test_support.h"
#include "meeting/whiteboard/client/tests/support/wb_room.h"
#include "meeting/whiteboard/client/wb_client_engine.h"
#include "meeting/whiteboard/common/page_side_tables.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"

namespace {

void Check(bool condition) {
  if (!condition)
    abort();
}

void CheckInvariants(const wb::WBClientEngine& engine) {
  std::vector<wb::IWBDoc*> docs;
  engine.GetDocuments(&docs);
  Check(docs.size() <= 256);
  wb::IWBDoc* active = engine.GetActiveDocument();
  Check(!active || std::find(docs.begin(), docs.end(), active) != docs.end());
  for (wb::IWBDoc* doc : docs) {
    for (wb::IWBPage* page : doc->GetPages()) {
      auto* client_page = static_cast<wb::WBClientPage*>(page);
      const int32_t state = page->GetState();
      Check(state >= 0 && state <= 4);
      if (state == wb::kPageLoaded) {
        Check(!wb::PageSideTables::GetReceivedPageData(client_page->side_key(),
                                                       false));
      }
      std::set<std::pair<int32_t, std::string>> ids;
      for (wb::IWBItem* item : page->GetItems()) {
        Check(ids.insert({item->GetKey().id.number, item->GetKey().id.owner})
                  .second);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::MessageLoop* loop = [] {
    // The handler's warning for every malformed command would dominate.
    logging::SetMinLogLevel(logging::LOG_ERROR);
    return new base::MessageLoop;
  }();
  (void)loop;
  wb::test::CommandLog sink;
  // Commands need no analysers: the engine is not initialised, only given
  // its command sink.
  wb::WBClientEngine engine(0, -1);
  engine.SetUserId("alice");
  engine.context().set_command_observer(&sink);
  engine.Start();
  engine.HandleCommand(wb::SyncWBCommand());
  wb::NewDocCommand new_doc =
      wb::test::ClientContext::MakeNewDoc(3, 100, "bob");
  new_doc.flags = 1;
  Check(engine.HandleCommand(new_doc) == 0);
  wb::WBClientDoc* doc = engine.FindClientDoc(new_doc.info.doc);
  Check(doc != nullptr);
  {
    wb::test::ClientContext source("bob");
    auto source_doc = source.LoadDoc(new_doc, true);
    auto* page = static_cast<wb::WBClientPage*>(source_doc->GetPage(0));
    page->AddItem(wb::test::MakeSampleItem(10, 1, true, 300).release());
    page->AddItem(wb::test::MakeSampleItem(0, 2, false).release());
    for (const auto& chunk : wb::test::PageDataCommands(*page, new_doc.info.doc,
                                                        page->GetId(), "bob")) {
      Check(engine.HandleCommand(chunk) == 0);
    }
  }
  wb::test::CountingHandler handler;
  handler.set_user_id("alice");
  handler.set_engine(&engine);

  size_t at = 0;
  while (at + 2 <= size) {
    size_t length = base::ByteStream::ReadUInt16At(data, at);
    at += 2;
    length = std::min(length, size - at);
    // The guard catches what does not decode; anything else escaping is a
    // fault the fuzzer reports.
    handler.OnReceiveData(data + at, length);
    at += length;
    CheckInvariants(engine);
    // The sink's copies are not needed.
    sink.Clear();
  }
  return 0;
}
