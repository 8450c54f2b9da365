// The screen-share module's side of a conference record: one desktop-share
// session per share while a record with screen shares runs, the kept
// pictures, and the objects written for every frame and piece of video sent
// or received.
#include <utility>

#include "base/logging.h"
#include "base/ref_counted_memory.h"
#include "meeting/conference/client/screenshare/client_screenshare_module_impl.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/screenshare/core/desktop_frame.h"

namespace conf {

namespace {

// A block of sent video handed to the recorder by reference.
class WrappedBlock : public base::RefCountedMemory {
 public:
  explicit WrappedBlock(scoped_refptr<base::WrappedMemory> memory)
      : memory_(std::move(memory)),
        data_(memory_->data()),
        size_(static_cast<size_t>(memory_->size())) {}

  const unsigned char* front() const override { return data_.data(); }
  size_t size() const override { return size_; }

 private:
  ~WrappedBlock() override = default;

  const scoped_refptr<base::WrappedMemory> memory_;
  base::ReleasableMemory data_;
  const size_t size_;
};

scoped_refptr<base::RefCountedMemory> KindPrefix(uint32_t kind) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(kind >> 24),
                                  static_cast<unsigned char>(kind >> 16),
                                  static_cast<unsigned char>(kind >> 8),
                                  static_cast<unsigned char>(kind)};
  return base::MakeRefCounted<base::RefCountedBytes>(bytes, sizeof(bytes));
}

}  // namespace

bool ScreenShareModuleImpl::RecordingOn(const RecordedShare& share) const {
  return recorder_ && !record_paused_ && share.session != -1;
}

std::string ScreenShareModuleImpl::DisplayNameOf(
    const std::string& account) const {
  if (!shared_data())
    return std::string();
  if (account == OwnAccount())
    return shared_data()->GetOwnAttendee().Get().name();
  const std::optional<QConfAttendee> attendee =
      shared_data()->FindAttendee(account);
  return attendee ? attendee->Get().name() : std::string();
}

void ScreenShareModuleImpl::RecordObject(
    RecordedShare& share,
    uint32_t kind,
    scoped_refptr<base::RefCountedMemory> block,
    bool key) {
  std::vector<scoped_refptr<base::RefCountedMemory>> buffers;
  buffers.push_back(KindPrefix(kind));
  buffers.push_back(std::move(block));
  recorder_->RecordData(share.session, std::move(buffers), key);
}

void ScreenShareModuleImpl::RecordKeptFrame(RecordedShare& share) {
  if (!share.kept_frame)
    return;
  RecordObject(share, kRecordedFrame, ss::SerializeToMemory(*share.kept_frame),
               true);
  share.last_key_record = Now();
}

void ScreenShareModuleImpl::OpenSession(RecordedShare& share,
                                        const std::string& account,
                                        const std::string& name) {
  if (!recorder_ || share.session != -1)
    return;
  int32_t session = -1;
  recorder_->AddSession(rec::kDesktopShare, 0, account, name, &session);
  if (session < 0) {
    LOG(WARNING) << "screen share: the record took no session for " << account;
    return;
  }
  share.session = session;
}

void ScreenShareModuleImpl::OpenLocalSession() {
  if (!recorder_ || !IsNamed(local_) || local_record_.session != -1)
    return;
  const std::string own = OwnAccount();
  OpenSession(local_record_, own, DisplayNameOf(own));
  if (record_paused_ || local_record_.session == -1)
    return;
  provider_->RequestFrame(true);
  RecordKeptFrame(local_record_);
}

void ScreenShareModuleImpl::OpenViewedSessions() {
  if (!recorder_)
    return;
  for (auto& [account, share] : viewed_) {
    if (!IsNamed(share.sharer) || share.record.session != -1)
      continue;
    OpenSession(share.record, account, DisplayNameOf(account));
    if (!record_paused_ && share.record.session != -1)
      RecordKeptFrame(share.record);
  }
}

void ScreenShareModuleImpl::CloseSession(RecordedShare& share) {
  if (share.session != -1 && recorder_)
    recorder_->RemoveSession(share.session);
  share.session = -1;
}

void ScreenShareModuleImpl::RecordFrame(
    RecordedShare& share,
    const ss::DesktopFrame& frame,
    bool whole,
    std::unique_ptr<ss::DesktopFrame> replacement) {
  if (whole) {
    share.kept_frame = std::move(replacement);
    if (RecordingOn(share))
      RecordKeptFrame(share);
    return;
  }
  if (share.kept_frame)
    share.kept_frame->MergeFrom(frame);
  if (!RecordingOn(share))
    return;
  if (share.kept_frame && Now() - share.last_key_record > kKeyRecordInterval) {
    RecordKeptFrame(share);
    return;
  }
  RecordObject(share, kRecordedFrame, ss::SerializeToMemory(frame), false);
}

void ScreenShareModuleImpl::RecordSentVideo(
    const scoped_refptr<base::WrappedMemory>& image,
    bool key) {
  if (RecordingOn(local_record_)) {
    RecordObject(local_record_, kRecordedVideo,
                 base::MakeRefCounted<WrappedBlock>(image), key);
  }
}

// ---- record module ----

void ScreenShareModuleImpl::OnConfRecordStart(
    const scoped_refptr<rec::IRecorder>& recorder,
    int32_t /*mode*/,
    const std::vector<std::string>& /*accounts*/,
    int32_t flags) {
  Locked lock(this);
  if (recorder_ || !recorder || !(flags & RecordModule::kRecordSharedContent))
    return;
  recorder_ = recorder;
  record_paused_ = false;
  OpenLocalSession();
  OpenViewedSessions();
}

void ScreenShareModuleImpl::OnConfRecordStop() {
  Locked lock(this);
  CloseSession(local_record_);
  for (auto& [account, share] : viewed_)
    CloseSession(share.record);
  recorder_ = nullptr;
  record_paused_ = true;
}

void ScreenShareModuleImpl::OnConfRecordPause() {
  Locked lock(this);
  if (recorder_)
    record_paused_ = true;
}

void ScreenShareModuleImpl::OnConfRecordContinue() {
  Locked lock(this);
  if (!recorder_)
    return;
  record_paused_ = false;
  if (local_record_.session != -1) {
    provider_->RequestFrame(true);
    RecordKeptFrame(local_record_);
  }
  for (auto& [account, share] : viewed_) {
    if (share.record.session != -1)
      RecordKeptFrame(share.record);
  }
}

}  // namespace conf
