/*
 * Turns what a client document does in a test into values that can be compared. Commands it sends
 * land in CommandLog and its events become lines in EventLog; ClientContext attaches both to one
 * engine context. LoadDoc empties both after loading, so a test reads only what follows.
 * MakeNewDoc supplies the document to load, PageDataCommands turns a filled page into chunks that
 * another document can take in, and ItemDigest tells whether two pages hold the same records in
 * the same order.
 */
#include "meeting/whiteboard/client/tests/support/client_test_support.h"

#include <sstream>

#include "base/rand_util.h"
#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_command_factory.h"

namespace wb::test {

namespace {

int32_t PageNumber(IWBPage* page) {
  return page ? page->GetId().number : -1;
}

int32_t ItemNumber(IWBItem* item) {
  return item ? item->GetKey().id.number : -1;
}

// Joins the ids with commas in list order: items 3 and 7 give "3,7", and an empty list gives an
// empty string.
std::string Numbers(const std::vector<IWBItem*>& items) {
  std::string out;
  for (IWBItem* item : items)
    out += (out.empty() ? "" : ",") + std::to_string(ItemNumber(item));
  return out;
}

// A reset view hides its coordinates, so two reset views with different x and y read the same.
// Otherwise x 3 and y 4 give "3:4".
std::string ViewText(const WBDocView& view) {
  return view.reset ? "reset"
                    : std::to_string(view.x) + ":" + std::to_string(view.y);
}

}  // namespace

CommandLog::CommandLog() = default;
CommandLog::~CommandLog() = default;

// The entry owns a command rebuilt from bytes, so it stays valid after the caller's command is
// gone. Commands with send false are kept too, with the flag beside them.
void CommandLog::SendCommand(const WBCommand& command, bool send) {
  scoped_refptr<WBCommandEntry> entry = SerializeCommand(command);
  // Stays in scope across ReadCommand, which reads through its pointer.
  base::ReleasableMemory bytes = entry->data->data();
  entries.push_back({send, ReadCommand(bytes.data(), entry->data->size())});
}

// Types in the order of sending. At casts without a check, so compare these before reading an
// entry as a particular command.
std::vector<uint16_t> CommandLog::Types() const {
  std::vector<uint16_t> types;
  for (const Entry& entry : entries)
    types.push_back(entry.command->type);
  return types;
}

EventLog::EventLog() = default;
EventLog::~EventLog() = default;

// Old value first, as in the other lines that show a change: mode 1 at 100 going to mode 2 at 150
// gives "zoom 1/100 2/150".
void EventLog::OnDocZoomChanged(IWBDoc*, const WBZoom& a, const WBZoom& b) {
  lines.push_back("zoom " + std::to_string(a.mode) + "/" +
                  std::to_string(a.value) + " " + std::to_string(b.mode) + "/" +
                  std::to_string(b.value));
}

void EventLog::OnDocRotationChanged(IWBDoc*, int32_t a, int32_t b) {
  lines.push_back("rotation " + std::to_string(a) + " " + std::to_string(b));
}

void EventLog::OnDocSceneChanged(IWBDoc*,
                                 const WBDocScene&,
                                 const WBDocScene&) {
  // Neither scene is written, so the line shows that a change was reported, not what changed.
  lines.push_back("scene");
}

void EventLog::OnDocNameChanged(IWBDoc*, const std::string& name) {
  lines.push_back("name " + name);
}

void EventLog::OnPlaySlideChanged(IWBDoc*,
                                  IWBPage* old_page,
                                  const WBPlayState& old_state,
                                  IWBPage* new_page,
                                  const WBPlayState& new_state) {
  lines.push_back("play " + std::to_string(PageNumber(old_page)) + " " +
                  std::to_string(old_state.playing) + " " +
                  std::to_string(PageNumber(new_page)) + " " +
                  std::to_string(new_state.playing));
}

void EventLog::OnDocViewChanged(IWBDoc*,
                                IWBPage* old_page,
                                const WBDocView& old_view,
                                IWBPage* new_page,
                                const WBDocView& new_view) {
  lines.push_back("view " + std::to_string(PageNumber(old_page)) + " " +
                  ViewText(old_view) + " " +
                  std::to_string(PageNumber(new_page)) + " " +
                  ViewText(new_view));
}

void EventLog::OnPageDataProgress(IWBDoc*,
                                  IWBPage* page,
                                  int32_t received,
                                  int32_t size,
                                  bool downloading) {
  lines.push_back("progress " + std::to_string(PageNumber(page)) + " " +
                  std::to_string(received) + "/" + std::to_string(size) +
                  (downloading ? " down" : " local"));
}

// With no page before, a switch to page 101 reads "switched -1 101".
void EventLog::OnPageSwitched(IWBDoc*, IWBPage* old_page, IWBPage* page) {
  lines.push_back("switched " + std::to_string(PageNumber(old_page)) + " " +
                  std::to_string(PageNumber(page)));
}

void EventLog::OnSlideSwitched(IWBDoc*,
                               IWBPage* old_page,
                               const WBSlideStep& old_step,
                               IWBPage* page,
                               const WBSlideStep& step) {
  lines.push_back("slide " + std::to_string(PageNumber(old_page)) + " " +
                  std::to_string(old_step.current) + " " +
                  std::to_string(PageNumber(page)) + " " +
                  std::to_string(step.current));
}

// The anchor comes before the new item: item 7 added without an anchor gives "added -1 7".
void EventLog::OnItemAdded(IWBDoc*, IWBPage*, IWBItem* anchor, IWBItem* item) {
  lines.push_back("added " + std::to_string(ItemNumber(anchor)) + " " +
                  std::to_string(ItemNumber(item)));
}

void EventLog::OnItemsDeleted(IWBDoc*,
                              IWBPage*,
                              const std::vector<IWBItem*>& items) {
  // Only the count is written, so the line cannot show which items went.
  lines.push_back("deleted " + std::to_string(items.size()));
}

void EventLog::OnItemsMoved(IWBDoc*,
                            IWBPage*,
                            const std::vector<IWBItem*>& items) {
  lines.push_back("moved " + Numbers(items));
}

void EventLog::OnItemsUpdated(IWBDoc*,
                              IWBPage*,
                              const std::vector<IWBItem*>& items,
                              uint32_t mask) {
  // The mask is printed in decimal: mask 0x12 on items 3 and 7 gives "updated 18 3,7".
  lines.push_back("updated " + std::to_string(mask) + " " + Numbers(items));
}

void EventLog::OnItemOrdered(IWBDoc*,
                             IWBPage*,
                             IWBItem* anchor,
                             IWBItem* item) {
  lines.push_back("ordered " + std::to_string(ItemNumber(anchor)) + " " +
                  std::to_string(ItemNumber(item)));
}

void EventLog::OnTextEdited(IWBDoc*,
                            IWBPage*,
                            IWBItem* item,
                            const WBTextEdit&) {
  lines.push_back("text " + std::to_string(ItemNumber(item)));
}

// The context is given pointers to members of this object and a callback that captures it, so the
// object must stay at one address while the context is in use.
ClientContext::ClientContext(const std::string& user) {
  context.set_user_id(user);
  context.set_command_observer(&log);
  context.observers().Add(&events);
  context.set_id_source_for_testing([this]() -> int32_t {
    // Queued ids are used up first, then draws turn random: with 5 and 9 queued, the third draw is
    // random. Queue enough ids when a test expects exact numbers.
    if (ids.empty())
      return base::RandInt(0, 2147483647);
    const int32_t id = ids.front();
    ids.pop_front();
    return id;
  });
}

// Members are destroyed in reverse order, so events goes before context; removing it here keeps
// the observer list from holding a dead pointer.
ClientContext::~ClientContext() {
  context.observers().Remove(&events);
}

NewDocCommand ClientContext::MakeNewDoc(int32_t pages,
                                        int32_t first_number,
                                        const std::string& owner) {
  NewDocCommand command;
  command.info.doc = WBID(first_number, owner);
  command.info.kind = 1;
  command.info.value2 = 800;
  command.info.value3 = 600;
  command.info.name = "board";
  for (int32_t i = 0; i < pages; ++i) {
    WBPageInfo page;
    // Pages follow the document's number: first_number 100 with three pages gives document 100 and
    // pages 101, 102 and 103.
    page.page = WBID(first_number + 1 + i, owner);
    page.slideStepCount = 1;
    page.slideStep = -1;
    page.width = 800;
    page.height = 600;
    command.pages.push_back(page);
  }
  return command;
}

std::unique_ptr<WBClientDoc> ClientContext::LoadDoc(
    const NewDocCommand& new_doc,
    bool local) {
  // The document is built on this object's context, so release it before the ClientContext. When
  // Load fails the result is null and both logs keep what was recorded.
  auto doc = std::make_unique<WBClientDoc>(&context, new_doc.info);
  if (!doc->Load(new_doc, local, true))
    return nullptr;
  log.Clear();
  events.lines.clear();
  return doc;
}

// The target ids are parameters, so one page's content can be addressed to a page of another
// document.
std::vector<PostPageDataCommand> PageDataCommands(const WBClientPage& page,
                                                  const WBID& doc,
                                                  const WBID& page_id,
                                                  const std::string& sender) {
  WBPageDataBuilder builder(page.SerializeItems());
  // Must come before the cut, since the chunks are slices of these bytes and would otherwise lack
  // the item count.
  builder.PrependCount();
  std::vector<PostPageDataCommand> commands;
  for (WBPageData& chunk : builder.CutAll(doc, page_id)) {
    PostPageDataCommand command;
    command.sender = sender;
    command.chunk = std::move(chunk);
    commands.push_back(std::move(command));
  }
  return commands;
}

// Covers the item records alone, not the page's id or size, so empty pages share one digest and
// swapping two differing items changes it.
std::string ItemDigest(const WBClientPage& page) {
  std::vector<uint8_t> bytes;
  for (const auto& item : page.items()) {
    const std::vector<uint8_t> record = RecordOf(*item);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return Sha256Hex(bytes);
}

}  // namespace wb::test
