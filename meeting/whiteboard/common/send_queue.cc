/*
 * Holds pending commands in lists nested by whiteboard, document and page, and hands them out
 * again one at a time. AddDoc and AddPages build the entries that Store and PushFront look up
 * through ListFor, so they have to run first or the command is refused with 0. PopFront serves the
 * two upper levels and PopNextPageCommand the pages, each removing what it returns. The sequence
 * checker ties the public calls that touch the lists to one sequence.
 */
#include "meeting/whiteboard/common/send_queue.h"

#include <iterator>

#include "core/jbase/byte_stream.h"
#include "meeting/whiteboard/common/wb_records.h"

namespace wb {

namespace {

// The item id of a pending AddItem entry: the header, then the item
// reference. False when the bytes do not hold one.
bool ItemIdOf(const WBCommandEntry& entry, WBID* id) {
  if (!entry.data)
    return false;
  // The handle has to outlive `stream`, which reads straight from its bytes.
  base::ReleasableMemory data = entry.data->data();
  base::ByteStream stream(data.data(), static_cast<size_t>(entry.data->size()));
  try {
    WBCommand header(kAddItem);
    // The header is read just to move the stream on to the item reference behind it.
    header.Read(stream);
    WBItemRef ref;
    ref.Read(stream);
    *id = ref.item.id;
    return true;
  } catch (base::ByteStream::Exception* e) {
    // The stream throws its exception by pointer, so the handler has to delete it.
    delete e;
    return false;
  }
}

}  // namespace

SendQueue::SendQueue() = default;

SendQueue::~SendQueue() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

std::list<SendQueue::DocEntry>::iterator SendQueue::FindDoc(const WBID& id) {
  for (auto it = docs_.begin(); it != docs_.end(); ++it) {
    if (it->id == id)
      return it;
  }
  return docs_.end();
}

std::list<SendQueue::PageEntry>::iterator SendQueue::FindPage(DocEntry& doc,
                                                              const WBID& id) {
  for (auto it = doc.pages.begin(); it != doc.pages.end(); ++it) {
    if (it->id == id)
      return it;
  }
  return doc.pages.end();
}

// On false the outputs may be half set: with a known document but a missing page, `*doc` is valid
// and `*page` is the end iterator. With an unknown document neither is written.
bool SendQueue::FindDocPage(const WBID& doc_id,
                            const WBID& page_id,
                            DocEntry** doc,
                            std::list<PageEntry>::iterator* page) {
  auto doc_it = FindDoc(doc_id);
  if (doc_it == docs_.end())
    return false;
  *doc = &*doc_it;
  *page = FindPage(**doc, page_id);
  return *page != (*doc)->pages.end();
}

bool SendQueue::AddDoc(const NewDocCommand& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (FindDoc(command.info.doc) != docs_.end())
    return false;
  DocEntry& doc = docs_.emplace_back();
  doc.id = command.info.doc;
  for (const WBPageInfo& page : command.pages)
    doc.pages.push_back({page.page, {}});
  return true;
}

bool SendQueue::RemoveDoc(const CloseDocCommand& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // This runs before the lookup, so the list is pruned even for a document without an entry. A
  // queued CloseDoc stays, to be sent.
  whiteboard_.remove_if([&](const scoped_refptr<WBCommandEntry>& entry) {
    return entry->docId == command.doc && entry->type != kCloseDoc;
  });
  auto doc = FindDoc(command.doc);
  if (doc == docs_.end())
    return false;
  docs_.erase(doc);
  return true;
}

bool SendQueue::AddPages(const InsertPageCommand& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto doc = FindDoc(command.doc);
  if (command.pages.empty() || doc == docs_.end())
    return false;
  // Only the first page is compared, which makes a repeated command a harmless success.
  if (FindPage(*doc, command.pages.front().page) != doc->pages.end())
    return true;
  auto before = FindPage(*doc, command.referencePage);
  if (before == doc->pages.end())
    return false;
  // insert() returns the new entry, and the next page goes in front of that one: A, B before R
  // become B, A, R.
  for (const WBPageInfo& page : command.pages)
    before = doc->pages.insert(before, {page.page, {}});
  return true;
}

bool SendQueue::RemovePage(const DeletePageCommand& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DocEntry* doc;
  std::list<PageEntry>::iterator page;
  if (!FindDocPage(command.doc, command.page, &doc, &page))
    return false;
  doc->pages.erase(page);
  return true;
}

bool SendQueue::RemoveItems(const DeleteItemCommand& command) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DocEntry* doc;
  std::list<PageEntry>::iterator page;
  if (!FindDocPage(command.doc, command.page, &doc, &page))
    return false;
  // Entries of another type stay, and so does an AddItem whose bytes give no id. One item may have
  // several chunks queued, so the whole list is walked.
  page->commands.remove_if([&](const scoped_refptr<WBCommandEntry>& entry) {
    WBID id;
    if (entry->type != kAddItem || !ItemIdOf(*entry, &id))
      return false;
    for (const WBItemKey& key : command.items) {
      if (key.id == id)
        return true;
    }
    return false;
  });
  return true;
}

// The pointer is into the queue itself and is good until the document or page entry is erased;
// callers use it at once.
SendQueue::EntryList* SendQueue::ListFor(const WBCommandEntry& entry) {
  if (IsWhiteboardLevelCommand(entry.type))
    return &whiteboard_;
  if (IsDocLevelCommand(entry.type)) {
    auto doc = FindDoc(entry.docId);
    return doc == docs_.end() ? nullptr : &doc->commands;
  }
  DocEntry* doc;
  std::list<PageEntry>::iterator page;
  return FindDocPage(entry.docId, entry.pageId, &doc, &page) ? &page->commands
                                                             : nullptr;
}

int SendQueue::Store(scoped_refptr<WBCommandEntry> entry) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EntryList* list = ListFor(*entry);
  if (!list)
    return 0;
  // The type is tested before the move, which leaves `entry` null. At the front, the close
  // overtakes whiteboard commands already waiting.
  if (entry->type == kCloseDoc)
    list->push_front(std::move(entry));
  else
    list->push_back(std::move(entry));
  return 1;
}

int SendQueue::PushFront(scoped_refptr<WBCommandEntry> entry) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EntryList* list = ListFor(*entry);
  if (!list)
    return 0;
  list->push_front(std::move(entry));
  return 1;
}

scoped_refptr<WBCommandEntry> SendQueue::PopFront() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EntryList* list = nullptr;
  if (!whiteboard_.empty()) {
    list = &whiteboard_;
  } else {
    // Documents are tried in list order with no turns, so a document's commands wait until those
    // before it have none left.
    for (DocEntry& doc : docs_) {
      if (!doc.commands.empty()) {
        list = &doc.commands;
        break;
      }
    }
  }
  if (!list)
    return nullptr;
  scoped_refptr<WBCommandEntry> entry = std::move(list->front());
  list->pop_front();
  return entry;
}

scoped_refptr<WBCommandEntry> SendQueue::PopNextPageCommand(WBID* cursor) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (docs_.empty()) {
    *cursor = WBID();
    return nullptr;
  }
  // A fresh cursor, or one naming a document closed since the last call, starts again at the first
  // document.
  auto start = cursor->IsNone() ? docs_.end() : FindDoc(*cursor);
  if (start == docs_.end()) {
    start = docs_.begin();
    *cursor = start->id;
  }
  // One full round from the cursor's document, wrapping at the end. With A, B, C, the cursor on B
  // and entries only in C, C's entry is returned and the cursor wraps to A. A round that finds
  // nothing leaves the cursor on the starting document.
  auto doc = start;
  do {
    // Within a document the first page with entries is emptied over successive turns before a
    // later page is served.
    for (PageEntry& page : doc->pages) {
      if (page.commands.empty())
        continue;
      scoped_refptr<WBCommandEntry> entry = std::move(page.commands.front());
      page.commands.pop_front();
      auto next = std::next(doc);
      *cursor = (next == docs_.end() ? docs_.begin() : next)->id;
      return entry;
    }
    if (++doc == docs_.end())
      doc = docs_.begin();
  } while (doc != start);
  return nullptr;
}

// Because the document and page entries survive, Store still finds a place for commands that
// follow.
void SendQueue::Clear() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  whiteboard_.clear();
  for (DocEntry& doc : docs_) {
    doc.commands.clear();
    for (PageEntry& page : doc.pages)
      page.commands.clear();
  }
}

}  // namespace wb
