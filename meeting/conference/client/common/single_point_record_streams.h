// conf::SinglePointRecordStreams: the stream list that the video and voice
// single-point record managers share. Each entry is one stream (an account,
// a tag that tells the account's streams apart, and the stream's source);
// while a recording's context is held, every stream that the record-user
// selection takes holds its participant's entry of the context and its
// source is attached to the participant's recorder. The manager says how a
// source is attached and detached and how a change is reported (posted,
// never called inside the operation), through its Delegate.
//
// Not locked: the owning manager guards it.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_STREAMS_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_STREAMS_H_

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/location.h"
#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/client/common/single_point_record_context.h"

namespace conf {

template <typename Source>
class SinglePointRecordStreams {
 public:
  struct Entry {
    bool recording = false;
    std::string account;
    uint64_t tag = 0;
    Source* source = nullptr;
    RecordUserHandle handle;
  };

  class Delegate {
   public:
    virtual void Attach(vv::SinglePointMediaRecordInterface* recorder,
                        Source* source) = 0;
    virtual void Detach(vv::SinglePointMediaRecordInterface* recorder,
                        Source* source) = 0;
    virtual void Report(const base::Location& from,
                        const Entry& entry,
                        bool started) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  // `shared_data` (may be null) and `delegate` outlive the list.
  SinglePointRecordStreams(const ConfSharedDataInterface* shared_data,
                           Delegate* delegate)
      : shared_data_(shared_data), delegate_(delegate) {}
  SinglePointRecordStreams(const SinglePointRecordStreams&) = delete;
  SinglePointRecordStreams& operator=(const SinglePointRecordStreams&) = delete;

  // A second stream with the same account and tag is ignored.
  void Add(const std::string& account,
           uint64_t tag,
           Source* source,
           const base::Location& from) {
    if (Find(account, tag) != entries_.end())
      return;
    auto entry = std::make_unique<Entry>();
    entry->account = account;
    entry->tag = tag;
    entry->source = source;
    if (context_ && filter_.ShouldRecord(shared_data_, account))
      Join(entry.get(), from);
    entries_.push_back(std::move(entry));
  }

  void Remove(const std::string& account,
              uint64_t tag,
              const base::Location& from) {
    auto it = Find(account, tag);
    if (it == entries_.end())
      return;
    if ((*it)->recording)
      Leave(it->get(), from);
    entries_.erase(it);  // releases the hold
  }

  // Nothing while a context is held.
  void Start(SinglePointRecordContext* context,
             int32_t mode,
             const std::vector<std::string>& accounts,
             const base::Location& from) {
    if (context_ || !context)
      return;
    context_ = context;
    filter_.Set(mode, accounts);
    for (const std::unique_ptr<Entry>& entry : entries_) {
      if (filter_.ShouldRecord(shared_data_, entry->account))
        Join(entry.get(), from);
    }
  }

  // Every source out, then every hold released: the record module tears
  // the context down next.
  void Stop(const base::Location& from) {
    if (!context_)
      return;
    for (const std::unique_ptr<Entry>& entry : entries_) {
      if (entry->recording)
        Leave(entry.get(), from);
    }
    for (const std::unique_ptr<Entry>& entry : entries_)
      entry->handle.Reset();
    context_ = nullptr;
  }

  // The first stream of the account follows the selection. Letting go
  // keeps the hold, so the participant's file stays open.
  void OnApplySpeak(const std::string& account, const base::Location& from) {
    if (!context_)
      return;
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const std::unique_ptr<Entry>& entry) {
                             return entry->account == account;
                           });
    if (it == entries_.end())
      return;
    const bool wanted = filter_.ShouldRecord(shared_data_, account);
    if ((*it)->recording && !wanted)
      Leave(it->get(), from);
    else if (!(*it)->recording && wanted)
      Join(it->get(), from);
  }

  // The manager's end: detaches what is attached, reports nothing, and
  // releases the holds.
  void Clear() {
    for (const std::unique_ptr<Entry>& entry : entries_) {
      if (entry->recording && entry->handle && entry->source)
        delegate_->Detach(entry->handle.recorder(), entry->source);
    }
    entries_.clear();
  }

  bool running() const { return context_ != nullptr; }
  bool IsRecording(const std::string& account, uint64_t tag) const {
    auto it =
        std::find_if(entries_.begin(), entries_.end(),
                     [&](const std::unique_ptr<Entry>& entry) {
                       return entry->account == account && entry->tag == tag;
                     });
    return it != entries_.end() && (*it)->recording;
  }

 private:
  using Entries = std::vector<std::unique_ptr<Entry>>;

  typename Entries::iterator Find(const std::string& account, uint64_t tag) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [&](const std::unique_ptr<Entry>& entry) {
                          return entry->account == account && entry->tag == tag;
                        });
  }

  void Join(Entry* entry, const base::Location& from) {
    entry->recording = true;
    if (!entry->handle)
      entry->handle = context_->AcquireUser(entry->account);
    if (entry->handle && entry->source)
      delegate_->Attach(entry->handle.recorder(), entry->source);
    delegate_->Report(from, *entry, true);
  }

  void Leave(Entry* entry, const base::Location& from) {
    if (entry->handle && entry->source)
      delegate_->Detach(entry->handle.recorder(), entry->source);
    entry->recording = false;
    delegate_->Report(from, *entry, false);
  }

  const ConfSharedDataInterface* const shared_data_;
  Delegate* const delegate_;
  SinglePointRecordContext* context_ = nullptr;
  RecordUserFilter filter_;
  Entries entries_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_STREAMS_H_
