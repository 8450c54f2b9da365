// What a single-point recording is made of: each participant's media goes
// through a single-point recorder, which takes the encoded video frames of
// one packet source and mixes any number of audio sources, and hands both
// to its record sinks (the participant's recording file).
//
// The video side is a packet source (a stream's record stream device)
// that hands whole encoded frames to its receivers; the recorder is one
// such receiver. The record module chooses which sinks exist (tests give
// sinks that keep what they get).
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_INTERFACES_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_INTERFACES_H_

#include <cstdint>
#include <vector>

#include "core/vv/include/media_record.h"

namespace vv {

class AudioSourceInterface;

class VideoPacketReceiver {
 public:
  // Called on the source's feeding thread, under the source's lock: a
  // receiver must not call back into its source from here. `records` are
  // the 8-byte records that came with the frame, lent for the call.
  virtual void OnVideoFrame(const EncodedVideoFrame& frame,
                            const std::vector<uint64_t>& records) = 0;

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

// One participant's recorder: a record source whose sinks get the
// participant's encoded video (never decoded) from a key frame on and the
// mix of its audio sources. Every operation on the thread that made it,
// which has a task runner.
class SinglePointMediaRecordInterface : public MediaRecordSource {
 public:
  ~SinglePointMediaRecordInterface() override = default;
  // -1 while started or for an invalid format (nothing changes then);
  // otherwise 0, the size rounded down to multiples of 4. The sinks hear
  // OnStart once the packet source has given its first key frame.
  virtual int Start(const MediaRecordFormat& format) = 0;
  // Always 0; the sinks hear OnStop when they heard OnStart. Sources stay
  // attached, and a later Start records again.
  virtual int Stop() = 0;
  virtual MediaRecordFormat GetFormat() = 0;
  // With a source while none is attached: takes that source's frames.
  // With a source while one is attached: nothing. With null: lets go of
  // the attached source. The owner lets go before it deletes the recorder.
  virtual void SetMediaStream(VideoPacketSource* source) = 0;
  // The recorder's own audio mix; sources are not owned and are removed
  // before they die. Adding one already there (or removing one that is
  // not) changes nothing.
  virtual void AddAudioSource(AudioSourceInterface* source) = 0;
  virtual void RemoveAudioSource(AudioSourceInterface* source) = 0;
};

}  // namespace vv

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_SINGLE_POINT_RECORD_INTERFACES_H_
