#include "core/aio/drive/native/select_event_list.h"

#include <utility>

#include "base/logging.h"

namespace aio {

namespace {

void InitHead(SelectEventRecord* head) {
  head->prev = head;
  head->next = head;
}

}  // namespace

SelectEventList::SelectEventList() {
  InitHead(&waiting_);
  InitHead(&polled_);
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

SelectEventList::~SelectEventList() {
  // The drive thread has ended; the destroying thread takes what is left.
  DETACH_FROM_SEQUENCE(sequence_checker_);
  Clear();
}

void SelectEventList::PushFront(SelectEventRecord* head,
                                SelectEventRecord* record) {
  record->prev = head;
  record->next = head->next;
  head->next->prev = record;
  head->next = record;
}

void SelectEventList::PushBack(SelectEventRecord* head,
                               SelectEventRecord* record) {
  record->next = head;
  record->prev = head->prev;
  head->prev->next = record;
  head->prev = record;
}

void SelectEventList::Unlink(SelectEventRecord* record) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (record->place == SelectEventRecord::kNowhere)
    return;
  record->prev->next = record->next;
  record->next->prev = record->prev;
  record->prev = nullptr;
  record->next = nullptr;
  record->place = SelectEventRecord::kNowhere;
}

void SelectEventList::Insert(SelectEventRecord* record) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DCHECK_EQ(record->place, SelectEventRecord::kNowhere);
  if (record->front)
    PushFront(&waiting_, record);
  else
    PushBack(&waiting_, record);
  record->place = SelectEventRecord::kWaiting;
}

bool SelectEventList::TakeForPolling(std::vector<pollfd>* fds, short events) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const size_t first = fds->size();
  SelectEventRecord* record = waiting_.next;
  while (record != &waiting_) {
    SelectEventRecord* next = record->next;
    const int fd = static_cast<int>(record->socket());
    bool present = false;
    for (size_t i = first; i < fds->size(); ++i) {
      if ((*fds)[i].fd == fd) {
        present = true;
        break;
      }
    }
    if (!present) {
      if (fds->size() - first >= kMaxSocketsPerPass)
        break;
      pollfd entry = {};
      entry.fd = fd;
      entry.events = events;
      fds->push_back(entry);
    }
    Unlink(record);
    PushBack(&polled_, record);
    record->place = SelectEventRecord::kPolled;
    record = next;
  }
  return waiting_.next != &waiting_;
}

std::vector<SelectEventRecord*> SelectEventList::CollectPolled() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<SelectEventRecord*> out;
  for (SelectEventRecord* record = polled_.next; record != &polled_;
       record = record->next) {
    out.push_back(record);
  }
  return out;
}

void SelectEventList::RestorePolled() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  while (polled_.next != &polled_) {
    SelectEventRecord* record = polled_.next;
    Unlink(record);
    Insert(record);
  }
}

SelectEventRecord* SelectEventList::FindIn(SelectEventRecord* head,
                                           SocketHandle socket) {
  for (SelectEventRecord* record = head->next; record != head;
       record = record->next) {
    if (record->socket() == socket)
      return record;
  }
  return nullptr;
}

SelectEventRecord* SelectEventList::FindBySocket(SocketHandle socket) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SelectEventRecord* found = FindIn(&polled_, socket);
  if (!found)
    found = FindIn(&waiting_, socket);
  if (found)
    Unlink(found);
  return found;
}

void SelectEventList::Clear() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (SelectEventRecord* head : {&polled_, &waiting_}) {
    while (head->next != head) {
      SelectEventRecord* record = head->next;
      Unlink(record);
      delete record;
    }
  }
}

bool SelectEventList::empty() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return waiting_.next == &waiting_ && polled_.next == &polled_;
}

SelectRecordPool::SelectRecordPool() {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

SelectRecordPool::~SelectRecordPool() {
  for (SelectEventRecord* record : spare_)
    delete record;
}

SelectEventRecord* SelectRecordPool::Take(scoped_refptr<IoEContext> context,
                                          int32_t front) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SelectEventRecord* record;
  if (spare_.empty()) {
    record = new SelectEventRecord();
  } else {
    record = spare_.front();
    spare_.pop_front();
  }
  record->context = std::move(context);
  record->front = front;
  record->active = 1;
  record->place = SelectEventRecord::kNowhere;
  return record;
}

void SelectRecordPool::Give(SelectEventRecord* record) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  record->context = nullptr;
  if (spare_.size() >= kMaxPooledRecords) {
    delete record;
    return;
  }
  spare_.push_back(record);
}

}  // namespace aio
