// vv::MediaRecordInterface: the conference media recorder. Any number of
// video sources are composed into one picture of the recording's size and
// frame rate, and any number of audio sources mixed into one track of its
// rate and channels; both go to the record sinks. The composed picture is
// also a video source, for a preview of what is recorded.
//
// Every call on the owning thread. Sinks hear OnStart only once a source
// delivered its first frame to a mixer after Start.
#ifndef CORE_VV_INCLUDE_MEDIA_RECORD_INTERFACE_H_
#define CORE_VV_INCLUDE_MEDIA_RECORD_INTERFACE_H_

#include <memory>

#include "base/file_path.h"
#include "core/vv/include/media_record.h"
#include "core/vv/video/video_source_interface.h"

namespace vv {

class AudioSourceInterface;

class MediaRecordInterface : public MediaRecordSource,
                             public VideoSourceInterface {
 public:
  ~MediaRecordInterface() override = default;

  // -1 while started or for an invalid format (nothing changes then);
  // otherwise 0, the size rounded down to multiples of 4.
  virtual int Start(const MediaRecordFormat& format) = 0;
  // Always 0.
  virtual int Stop() = 0;
  virtual MediaRecordFormat GetFormat() = 0;
  // The video mixer's layout types and scale modes.
  virtual void SetLayoutType(int layout_type) = 0;
  virtual void SetScaleMode(int scale_mode) = 0;
  virtual void SetBackgroundImage(const base::FilePath& path) = 0;
  // Sources are not owned; their place in the list is their place in the
  // layout.
  virtual void AddVideoSource(VideoSourceInterface* source) = 0;
  virtual void InsertVideoSource(VideoSourceInterface* source, int index) = 0;
  virtual void MoveVideoSource(VideoSourceInterface* source, int index) = 0;
  virtual void RemoveVideoSource(VideoSourceInterface* source) = 0;
  virtual int GetVideoSourceCount() = 0;
  virtual bool HasVideoSources() = 0;
  virtual VideoSourceInterface* GetVideoSource(int index) = 0;
  virtual bool ContainsVideoSource(VideoSourceInterface* source) = 0;
  virtual int GetVideoSourceIndex(VideoSourceInterface* source) = 0;
  // Adding a source already mixed, or removing one that is not, changes
  // nothing.
  virtual void AddAudioSource(AudioSourceInterface* source) = 0;
  virtual void RemoveAudioSource(AudioSourceInterface* source) = 0;
};

// Whether `format` is one a recording can have.
bool IsValidMediaRecordFormat(const MediaRecordFormat& format);

std::unique_ptr<MediaRecordInterface> CreateMediaRecorder();

}  // namespace vv

#endif  // CORE_VV_INCLUDE_MEDIA_RECORD_INTERFACE_H_
