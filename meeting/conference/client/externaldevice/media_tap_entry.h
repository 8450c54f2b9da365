// One tap of the engine client on the conference's media: the video or
// voice it follows and the callback record registered with the video or
// voice module, which hands each unit to the client's media callback with
// the client's two values.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_MEDIA_TAP_ENTRY_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_MEDIA_TAP_ENTRY_H_

#include <cstdint>
#include <string>

#include "meeting/conference/client/video/video_data_callbacks.h"
#include "meeting/conference/client/voice/voice_stream_callback_dispatcher.h"

namespace conf {

struct MediaTapEntry {
  // Remote taps: the attendee's account; local taps: the own one.
  std::string account;
  uint32_t video_id = 0;  // video taps
  bool is_local = false;
  // Video: decoded pictures instead of encoded frames; voice: 16-bit PCM
  // instead of the encoded stream.
  bool raw = false;
  // The filled one is registered.
  VideoDataCallback video;
  VoiceEncodedCallbacks voice;
  VoiceAudioCallbacks pcm;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_MEDIA_TAP_ENTRY_H_
