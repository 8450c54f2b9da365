// SendQueue: the serialised commands this participant has accepted for
// sending but not yet handed to the network. It mirrors the scene: one list
// of whiteboard-level commands, one entry per document with its
// document-level commands, and one entry per page with its page-level
// commands, so that commands that became pointless are dropped (those of a
// closed document or deleted page, the pending AddItem chunks of a deleted
// item) and sending follows priorities: whiteboard level first, then the
// documents' commands, while page-level commands leave one at a time,
// taking turns between the documents. Lives on the UI thread.
#ifndef MEETING_WHITEBOARD_COMMON_SEND_QUEUE_H_
#define MEETING_WHITEBOARD_COMMON_SEND_QUEUE_H_

#include <list>
#include <memory>

#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "meeting/whiteboard/common/wb_command_entry.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_commands.h"

namespace wb {

class SendQueue {
 public:
  using EntryList = std::list<scoped_refptr<WBCommandEntry>>;

  struct PageEntry {
    WBID id;
    EntryList commands;
  };
  struct DocEntry {
    WBID id;
    EntryList commands;
    std::list<PageEntry> pages;
  };

  SendQueue();
  SendQueue(const SendQueue&) = delete;
  SendQueue& operator=(const SendQueue&) = delete;
  virtual ~SendQueue();

  // A document entry with one page entry per page; false when the
  // document is known (its entry and pending commands stay).
  bool AddDoc(const NewDocCommand& command);
  // Drops the document's pending whiteboard-level commands other than
  // CloseDoc, then its entry with everything pending in it; false when
  // there was no entry (the whiteboard list is pruned all the same).
  bool RemoveDoc(const CloseDocCommand& command);
  // New page entries in front of the reference page, the new pages in
  // reverse list order. False for an empty list, a missing document or a
  // missing reference page; true without change when the first new page
  // is known.
  bool AddPages(const InsertPageCommand& command);
  // Drops the page entry and its pending commands.
  bool RemovePage(const DeletePageCommand& command);
  // Drops every pending AddItem chunk of the page for the deleted items.
  bool RemoveItems(const DeleteItemCommand& command);

  // Stores an entry by its type's level, document and page; a CloseDoc
  // goes to the front of the whiteboard list. 0 when its document or page
  // has no entry.
  int Store(scoped_refptr<WBCommandEntry> entry);
  // The same placement at the front, to put back a refused entry.
  int PushFront(scoped_refptr<WBCommandEntry> entry);
  // The front whiteboard-level entry, else the front document-level entry
  // of the first document that has one; never a page-level entry.
  scoped_refptr<WBCommandEntry> PopFront();
  // One page-level entry, taking turns between documents: `cursor` names
  // the document whose turn it is and moves on to the next one.
  scoped_refptr<WBCommandEntry> PopNextPageCommand(WBID* cursor);
  // Drops every pending entry; the document and page entries stay.
  void Clear();

  const EntryList& whiteboard_commands() const { return whiteboard_; }
  const std::list<DocEntry>& docs() const { return docs_; }

 private:
  std::list<DocEntry>::iterator FindDoc(const WBID& id);
  static std::list<PageEntry>::iterator FindPage(DocEntry& doc, const WBID& id);
  // The document's entry and its page's; false when either is missing.
  bool FindDocPage(const WBID& doc_id,
                   const WBID& page_id,
                   DocEntry** doc,
                   std::list<PageEntry>::iterator* page);
  // The list that `entry` belongs in, or null.
  EntryList* ListFor(const WBCommandEntry& entry);

  EntryList whiteboard_;
  std::list<DocEntry> docs_;

  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_SEND_QUEUE_H_
