// The hub's media sources: the loopback audio wish with the loopback source
// it gives the voice module, the audio sources other modules hand to the
// voice module, and the files played as cameras.
#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

SharedData::FileVideoSource::FileVideoSource() = default;
SharedData::FileVideoSource::FileVideoSource(FileVideoSource&&) = default;
SharedData::FileVideoSource& SharedData::FileVideoSource::operator=(
    FileVideoSource&&) = default;
SharedData::FileVideoSource::~FileVideoSource() = default;

void SharedData::SetLoopbackAudio(bool enable, const std::string& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (enable == loopback_enabled_)
    return;
  loopback_enabled_ = enable;
  loopback_name_ = name;
  if (!initialized_)
    return;
  if (enable)
    StartLoopbackSource();
  else
    StopLoopbackSource();
}

bool SharedData::IsLoopbackAudioEnabled() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return loopback_enabled_;
}

const std::string& SharedData::loopback_name() const {
  return loopback_name_;
}

bool SharedData::HasLoopbackSource() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return loopback_source_ != nullptr;
}

void SharedData::StartLoopbackSource() {
  HubModule* voice = module(HubModuleKind::kVoice);
  if (!voice || !media_engine_)
    return;
  // A held source is replaced by a new one under the current name.
  StopLoopbackSource();
  loopback_source_ = media_engine_->AcquireLoopbackSource(loopback_name_);
  if (!loopback_source_) {
    LOG(WARNING) << "No loopback audio: the process has no sound";
    return;
  }
  voice->AddVoiceSource(loopback_source_);
}

void SharedData::StopLoopbackSource() {
  if (!loopback_source_)
    return;
  if (HubModule* voice = module(HubModuleKind::kVoice))
    voice->RemoveVoiceSource(loopback_source_);
  loopback_source_ = nullptr;
  media_engine_->ReleaseLoopbackSource();
}

void SharedData::AddVoiceSource(vv::ExternalAudioDeviceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  HubModule* voice = initialized_ ? module(HubModuleKind::kVoice) : nullptr;
  if (voice && source)
    voice->AddVoiceSource(source);
}

void SharedData::RemoveVoiceSource(vv::ExternalAudioDeviceInterface* source) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  HubModule* voice = initialized_ ? module(HubModuleKind::kVoice) : nullptr;
  if (voice && source)
    voice->RemoveVoiceSource(source);
}

bool SharedData::OpenFileCamera(FileVideoSource* entry) {
  HubModule* video = module(HubModuleKind::kVideo);
  if (!video || !media_engine_)
    return false;
  std::unique_ptr<HubFileCamera> camera =
      media_engine_->CreateFileCamera(entry->path, entry->name);
  if (!camera || !video->AddExternalCamera(camera->camera()))
    return false;
  entry->camera = std::move(camera);
  return true;
}

bool SharedData::AddFileVideoSource(const std::string& path,
                                    const std::string& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool listed = std::any_of(
      file_video_sources_.begin(), file_video_sources_.end(),
      [&path](const FileVideoSource& entry) { return entry.path == path; });
  if (listed)
    return false;
  FileVideoSource entry;
  entry.path = path;
  entry.name = name;
  if (initialized_ && !OpenFileCamera(&entry)) {
    LOG(WARNING) << "The file cannot be played as a camera";
    return false;
  }
  file_video_sources_.push_back(std::move(entry));
  return true;
}

void SharedData::RemoveFileVideoSource(const std::string& path) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = std::find_if(
      file_video_sources_.begin(), file_video_sources_.end(),
      [&path](const FileVideoSource& entry) { return entry.path == path; });
  if (it == file_video_sources_.end())
    return;
  if (it->camera) {
    if (HubModule* video = module(HubModuleKind::kVideo))
      video->RemoveExternalCamera(it->camera->camera());
  }
  file_video_sources_.erase(it);
}

std::vector<std::string> SharedData::FileVideoSourcePaths() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<std::string> paths;
  for (const FileVideoSource& entry : file_video_sources_)
    paths.push_back(entry.path);
  return paths;
}

int SharedData::FileCameraCount() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return static_cast<int>(std::count_if(
      file_video_sources_.begin(), file_video_sources_.end(),
      [](const FileVideoSource& entry) { return entry.camera != nullptr; }));
}

void SharedData::AttachMediaSources() {
  // A file that cannot play stays listed without camera.
  for (FileVideoSource& entry : file_video_sources_)
    OpenFileCamera(&entry);
  if (loopback_enabled_)
    StartLoopbackSource();
}

void SharedData::DetachMediaSources() {
  if (loopback_source_) {
    if (HubModule* voice = module(HubModuleKind::kVoice))
      voice->RemoveVoiceSource(loopback_source_);
  }
  HubModule* video = module(HubModuleKind::kVideo);
  for (FileVideoSource& entry : file_video_sources_) {
    if (entry.camera && video)
      video->RemoveExternalCamera(entry.camera->camera());
  }
}

void SharedData::ReleaseMediaSources() {
  for (FileVideoSource& entry : file_video_sources_)
    entry.camera.reset();
  if (loopback_source_) {
    loopback_source_ = nullptr;
    media_engine_->ReleaseLoopbackSource();
  }
}

}  // namespace conf
