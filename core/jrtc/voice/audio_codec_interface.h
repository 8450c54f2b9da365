// The send codec of every send channel and the codecs on offer. Any
// thread; a change reaches the channels with their next frame.

#ifndef CORE_JRTC_VOICE_AUDIO_CODEC_INTERFACE_H_
#define CORE_JRTC_VOICE_AUDIO_CODEC_INTERFACE_H_

#include "core/jrtc/voice/codecs/codec_inst.h"

namespace jrtc {

class AudioCodecInterface {
 public:
  // 0: how many codecs are listed.
  virtual int NumOfCodecs() = 0;
  // 1: fills the record of codec |index|; -1 outside the list.
  virtual int GetCodec(int index, CodecInst* codec) = 0;
  // 2, 3: choose the send codec by name (case-insensitive) and packet time,
  // or by record (its name, and its |frame_ms| as the packet time). -1 for a
  // codec that is not listed (iSAC, iLBC), comfort noise or telephone
  // events, or a packet time the codec does not take.
  virtual int SetSendCodec(const char* name, int packet_time_ms) = 0;
  virtual int SetSendCodec(const CodecInst* codec) = 0;
  // 4: the current send codec, with its packet time as |frame_ms|.
  virtual int GetSendCodec(CodecInst* codec) = 0;
  // 5, 6: voice activity detection: frames without voice are not sent.
  virtual int SetVadStatus(bool on) = 0;
  virtual int GetVadStatus(bool* on) = 0;
  // 7, 8: comfort noise: with voice activity detection on, silences are
  // described by comfort-noise packets.
  virtual int SetCnStatus(bool on) = 0;
  virtual int GetCnStatus(bool* on) = 0;

 protected:
  virtual ~AudioCodecInterface() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_AUDIO_CODEC_INTERFACE_H_
