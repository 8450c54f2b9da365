// What a single-point recording is made of: each participant's media goes
// into a media record file of their own through a single-point recorder,
// which takes the encoded video frames of one packet source and mixes any
// number of audio sources.
//
// The video side is a packet source (a stream's record stream device)
// that hands whole encoded frames to its receivers; the recorder is one
// such receiver. The file is what the recorder writes into; the record
// module chooses which files exist (tests give files that keep what they
// get).
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_INTERFACES_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_INTERFACES_H_

#include <cstdint>
#include <string>

#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "core/vv/include/media_record.h"

namespace media {
class AudioBus;
}  // namespace media

namespace vv {

class AudioSourceInterface;

class VideoPacketReceiver {
 public:
  // Called on the source's feeding thread, under the source's lock: a
  // receiver must not call back into its source from here.
  virtual void OnVideoFrame(const EncodedVideoFrame& frame) = 0;

 protected:
  virtual ~VideoPacketReceiver() = default;
};

class VideoPacketSource {
 public:
  // A receiver added while frames are stored gets them at once, from the
  // last key frame on, so that what it records starts with a key frame.
  // Adding one already there changes nothing.
  virtual void AddPacketReceiver(VideoPacketReceiver* receiver) = 0;
  // Once this returns the source no longer calls `receiver`.
  virtual void RemovePacketReceiver(VideoPacketReceiver* receiver) = 0;

 protected:
  virtual ~VideoPacketSource() = default;
};

// The settings of a recording's output file: its path (UTF-8), then the
// recording's integer settings. `single_point` is the one-byte flag that
// single-point recording sets on each participant's copy.
struct SinglePointRecordFileParams {
  std::string path;
  int32_t record_kind = 0;
  int32_t file_format = 0;
  uint8_t single_point = 0;
  int32_t sample_rate = 48000;
  int32_t channels = 2;
};

// One output file of a recording. Open comes before any write and Close
// after the last; the writes come from media threads (video from the
// packet source's thread, audio from the mixer's), so an implementation
// takes care of its own locking. The video writes arrive with the stream
// owners' locks held: a file that does slow work (encoding, disk) queues
// it to a thread of its own and returns.
class SinglePointRecordFile
    : public base::RefCountedThreadSafe<SinglePointRecordFile> {
 public:
  // False when the file cannot be made; the recorder then writes nothing
  // to it.
  virtual bool Open() = 0;
  virtual void WriteVideoFrame(const EncodedVideoFrame& frame) = 0;
  // One buffer of the recorder's mix, lent for the call.
  virtual void WriteAudio(const media::AudioBus& audio) = 0;
  virtual void Close() = 0;

 protected:
  friend class base::RefCountedThreadSafe<SinglePointRecordFile>;
  virtual ~SinglePointRecordFile() = default;
};

// One participant's recorder. Lives on the thread that made it (the
// record module's); its frames and mixed audio go to its files on the
// media threads.
class SinglePointMediaRecordInterface
    : public base::RefCountedThreadSafe<SinglePointMediaRecordInterface> {
 public:
  // Adds `file` unless it is there; a running recorder opens it at once.
  virtual void AddFile(scoped_refptr<SinglePointRecordFile> file) = 0;
  // With a source while none is attached: takes that source's frames.
  // With a source while one is attached: nothing. With null: lets go of
  // the attached source.
  virtual void SetPacketSource(VideoPacketSource* source) = 0;
  // The recorder's own audio mix; sources are not owned and are removed
  // before they die. Adding one already there (or removing one that is
  // not) changes nothing.
  virtual void AddAudioSource(AudioSourceInterface* source) = 0;
  virtual void RemoveAudioSource(AudioSourceInterface* source) = 0;
  // Start opens the files; Stop lets go of every source and closes them.
  // A stopped recorder stays stopped.
  virtual void Start() = 0;
  virtual void Stop() = 0;

 protected:
  friend class base::RefCountedThreadSafe<SinglePointMediaRecordInterface>;
  virtual ~SinglePointMediaRecordInterface() = default;
};

}  // namespace vv

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_INTERFACES_H_
