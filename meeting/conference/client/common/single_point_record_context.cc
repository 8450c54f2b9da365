#include "meeting/conference/client/common/single_point_record_context.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/bind.h"
#include "base/file_path.h"
#include "base/file_util.h"
#include "base/hash.h"
#include "base/logging.h"
#include "core/vv/include/media_record_interface.h"
#include "core/vv/record/media_record_file.h"
#include "meeting/conference/client/common/single_point_media_recorder.h"

namespace conf {

namespace {

// Whether `name` ends as a made name does, in '_' and eight hex digits: such
// an account is made a name as well, so that it never meets another
// account's made name.
bool NamesFile(const std::string& path) {
  const std::string name = base::FilePath(path).BaseName().value();
  return !(name.empty() || name == "/" || name == "." || name == "..");
}

bool LooksHashed(const std::string& name) {
  constexpr size_t kTail = 9;
  if (name.size() < kTail || name[name.size() - kTail] != '_')
    return false;
  for (size_t i = name.size() - kTail + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

}  // namespace

// static
std::string SinglePointRecordContext::AccountFileName(
    const std::string& account) {
  std::string name = account;
  bool changed = name == "." || name == ".." || LooksHashed(name);
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) {
      c = '_';
      changed = true;
    }
  }
  if (!changed)
    return name;
  char hash[9];
  std::snprintf(hash, sizeof(hash), "%08x", base::PersistentHash(account));
  return name + "_" + hash;
}

RecordUserHandle::RecordUserHandle() = default;

RecordUserHandle::RecordUserHandle(
    base::WeakPtr<SinglePointRecordContext> context,
    Node node,
    vv::SinglePointMediaRecordInterface* recorder)
    : context_(std::move(context)), node_(node), recorder_(recorder) {}

RecordUserHandle::RecordUserHandle(RecordUserHandle&& other) noexcept
    : context_(std::move(other.context_)),
      node_(other.node_),
      recorder_(std::exchange(other.recorder_, nullptr)) {}

RecordUserHandle& RecordUserHandle::operator=(
    RecordUserHandle&& other) noexcept {
  if (this != &other) {
    Reset();
    context_ = std::move(other.context_);
    node_ = other.node_;
    recorder_ = std::exchange(other.recorder_, nullptr);
  }
  return *this;
}

RecordUserHandle::~RecordUserHandle() {
  Reset();
}

void RecordUserHandle::Reset() {
  if (!recorder_)
    return;
  recorder_ = nullptr;
  if (SinglePointRecordContext* context = context_.get())
    context->Release(node_);
  context_.reset();
}

size_t SinglePointRecordContext::Fnv1aHash::operator()(
    const std::string& account) const {
  return base::PersistentHash(account);
}

SinglePointRecordContext::Entry::Entry() = default;
SinglePointRecordContext::Entry::Entry(Entry&&) = default;
SinglePointRecordContext::Entry::~Entry() = default;

// static
SinglePointRecordContext::FileFactory SinglePointRecordContext::RecordFiles() {
  return base::BindRepeating([](const vv::MediaRecordFileParams& params)
                                 -> std::unique_ptr<vv::MediaRecordSink> {
    return vv::CreateMediaRecordFile(params);
  });
}

// static
std::unique_ptr<SinglePointRecordContext> SinglePointRecordContext::Create(
    const std::string& path,
    const vv::MediaRecordFileParams& params,
    const vv::MediaRecordFormat& format,
    FileFactory file_factory) {
  const base::FilePath file(path);
  if (ParticipantPath(path, std::string()).empty() || !file_factory) {
    LOG(ERROR) << "single_point_record: no file name or no file maker";
    return nullptr;
  }
  const std::string folder = file.DirName().value();
  if (!vv::IsValidMediaRecordFormat(format)) {
    LOG(ERROR) << "single_point_record: a format no recording can have";
    return nullptr;
  }
  if (!base::CreateDirectory(base::FilePath(folder))) {
    LOG(ERROR) << "single_point_record: cannot make folder " << folder;
    return nullptr;
  }
  return std::unique_ptr<SinglePointRecordContext>(new SinglePointRecordContext(
      path, params, format, std::move(file_factory)));
}

SinglePointRecordContext::SinglePointRecordContext(
    std::string path,
    const vv::MediaRecordFileParams& params,
    const vv::MediaRecordFormat& format,
    FileFactory file_factory)
    : path_(std::move(path)),
      params_(params),
      format_(format),
      file_factory_(std::move(file_factory)) {
  entries_.max_load_factor(1.0f);
}

SinglePointRecordContext::~SinglePointRecordContext() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Handles still out do nothing from here on.
  weak_factory_.InvalidateWeakPtrs();
  for (auto& entry : entries_)
    Finish(entry.first, &entry.second);
  refs_.clear();
  entries_.clear();
}

std::string SinglePointRecordContext::PathFor(
    const std::string& account) const {
  return ParticipantPath(path_, account);
}

// static
std::string SinglePointRecordContext::ParticipantPath(
    const std::string& path,
    const std::string& account) {
  if (account.empty())
    return NamesFile(path) ? path : std::string();
  if (!NamesFile(path))
    return std::string();
  // "rec/" names the file "rec": the participant's file goes beside it.
  const base::FilePath file = base::FilePath(path).StripTrailingSeparators();
  return file.InsertBeforeExtensionASCII(AccountFileName(account)).value();
}

RecordUserHandle SinglePointRecordContext::AcquireUser(
    const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = entries_.find(account);
  if (it == entries_.end()) {
    vv::MediaRecordFileParams params = params_;
    params.path = PathFor(account);
    // The participant's frames arrive encoded: the file copies them and
    // encodes only the sound.
    params.no_writer = 0;
    params.encoded_video = 1;
    // A participant back after its entry went goes on after its last file.
    auto index = file_indexes_.find(account);
    if (index != file_indexes_.end())
      params.file_index = index->second;
    std::unique_ptr<vv::MediaRecordSink> file = file_factory_.Run(params);
    if (!file) {
      LOG(ERROR) << "single_point_record: no file for " << params.path;
      return RecordUserHandle();
    }
    Entry entry;
    entry.first_index = params.file_index + 1;
    entry.file = std::move(file);
    entry.recorder = vv::CreateSinglePointMediaRecorder();
    entry.recorder->AddSink(entry.file.get());
    // Checked at Create: the recorder takes the format.
    entry.recorder->Start(format_);
    it = entries_.emplace(account, std::move(entry)).first;
  }
  ++it->second.use_count;
  refs_.push_back(account);
  return RecordUserHandle(weak_factory_.GetWeakPtr(), std::prev(refs_.end()),
                          it->second.recorder.get());
}

void SinglePointRecordContext::Release(RecordUserHandle::Node node) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = entries_.find(*node);
  refs_.erase(node);
  if (it == entries_.end() || --it->second.use_count > 0)
    return;
  // The last hold: the participant's file is finished.
  const std::string account = it->first;
  Entry entry = std::move(it->second);
  entries_.erase(it);
  Finish(account, &entry);
}

void SinglePointRecordContext::Finish(const std::string& account,
                                      Entry* entry) {
  if (!entry->recorder)
    return;
  // The number of the last file the entry's file wrote; a sink that does
  // not count its files took the first one.
  int32_t last = entry->first_index;
  if (auto* file =
          dynamic_cast<vv::MediaRecordFileInterface*>(entry->file.get()))
    last = std::max(last, file->GetParams().file_index);
  file_indexes_[account] = last;
  entry->recorder->Stop();
  entry->recorder->SetMediaStream(nullptr);
  entry->recorder->RemoveSink(entry->file.get());
  entry->recorder.reset();
  entry->file.reset();
}

int SinglePointRecordContext::UseCount(const std::string& account) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = entries_.find(account);
  return it == entries_.end() ? 0 : it->second.use_count;
}

vv::SinglePointMediaRecordInterface* SinglePointRecordContext::RecorderOf(
    const std::string& account) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = entries_.find(account);
  return it == entries_.end() ? nullptr : it->second.recorder.get();
}

vv::MediaRecordSink* SinglePointRecordContext::FileOf(
    const std::string& account) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = entries_.find(account);
  return it == entries_.end() ? nullptr : it->second.file.get();
}

}  // namespace conf
