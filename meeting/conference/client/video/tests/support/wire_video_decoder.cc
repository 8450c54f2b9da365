/*
 * Turns captured message bodies back into decoded pictures, with size and average chroma. A body
 * goes through a length-prefixed protobuf state, AES deciphering, splitting into RTP packets and
 * joining of their VP8 payloads, and then into an FFmpeg decoder kept per layer. The decoders live
 * across calls, so bodies of one layer must be fed in the order they were sent, while the cipher
 * starts afresh with each body. The message log is separate and guarded by its own lock, so it can
 * be filled on one thread and read on another.
 */
#include "meeting/conference/client/video/tests/support/wire_video_decoder.h"

#include <openssl/evp.h>

#include <algorithm>
#include <utility>

#include "meeting/conference/common/pb/stream_state.pb.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

namespace conf {

namespace {

// Wire integers are big-endian: bytes 01 02 give 258.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t U32(const uint8_t* p) {
  // Each high byte is widened to 32 bits before its shift, so a value of 0x80 or more never lands
  // in the sign bit of an int.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
         (uint32_t{p[2]} << 8) | p[3];
}

// The VP8 payload of one RTP packet (RFC 3550 header, RFC 7741
// descriptor); false when the packet does not read.
bool Vp8PayloadOf(const uint8_t* packet,
                  size_t size,
                  bool* starts_frame,
                  std::vector<uint8_t>* out) {
  // Twelve bytes is the fixed RTP header, and the top two bits of the first byte must hold version
  // 2.
  if (size < 12 || (packet[0] >> 6) != 2)
    return false;
  // The low four bits count the 4-byte contributing sources after the fixed header. A first byte
  // of 0x92 has two of them and an extension, so the offset becomes 20; an extension of one word
  // then moves it to 28.
  size_t offset = 12 + 4 * size_t{packet[0] & 0x0fu};
  if (packet[0] & 0x10) {  // header extension
    if (offset + 4 > size)
      return false;
    offset += 4 + 4 * size_t{U16(packet + offset + 2)};
  }
  size_t end = size;
  if (packet[0] & 0x20) {  // padding
    if (end == 0 || packet[end - 1] > end - offset)
      return false;
    // The last byte of a padded packet counts the padding including itself, so dropping that many
    // bytes leaves the payload alone.
    end -= packet[end - 1];
  }
  if (offset >= end)
    return false;
  const uint8_t first = packet[offset++];
  if (first & 0x80) {
    if (offset >= end)
      return false;
    const uint8_t flags = packet[offset++];
    if (flags & 0x80) {
      if (offset >= end)
        return false;
      // The picture id takes 7 or 15 bits; its own top bit says that a second byte follows.
      offset += (packet[offset] & 0x80) ? 2 : 1;
    }
    if (flags & 0x40)
      ++offset;
    // Two optional fields share this byte, so one byte is skipped whether one or both flags are
    // set.
    if (flags & 0x30)
      ++offset;
  }
  if (offset > end)
    return false;
  *starts_frame = (first & 0x10) && (first & 0x07) == 0;
  // Appends instead of replacing, so calls made in packet order build up one whole frame in the
  // same buffer.
  out->insert(out->end(), packet + offset, packet + end);
  return true;
}

}  // namespace

void WireMessageLog::Add(const std::string& account,
                         uint16_t command,
                         const uint8_t* body,
                         size_t length) {
  if (account != account_)
    return;
  std::lock_guard<std::mutex> hold(lock_);
  // The bytes are copied, so the log does not depend on the caller's buffer after this returns.
  messages_.push_back(
      Message{command, std::vector<uint8_t>(body, body + length)});
}

std::vector<WireMessageLog::Message> WireMessageLog::Of(
    uint16_t command) const {
  // Returns copies in arrival order, so the caller can go through them without the lock while more
  // messages come in.
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<Message> out;
  for (const Message& message : messages_) {
    if (message.command == command)
      out.push_back(message);
  }
  return out;
}

// Owns one FFmpeg VP8 decoder with its reusable frame and packet. A null context means the decoder
// was not found or did not open, which DecodeBundle reports as an error.
struct WireVideoDecoder::Codec {
  Codec() {
    const AVCodec* vp8 = avcodec_find_decoder(AV_CODEC_ID_VP8);
    context = vp8 ? avcodec_alloc_context3(vp8) : nullptr;
    if (context && avcodec_open2(context, vp8, nullptr) < 0)
      avcodec_free_context(&context);
    frame = av_frame_alloc();
    packet = av_packet_alloc();
  }
  // FFmpeg's free functions accept null pointers, so a partly built codec is released the same
  // way.
  ~Codec() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
  }
  AVCodecContext* context = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
};

WireVideoDecoder::WireVideoDecoder(const std::string& account,
                                   uint32_t shower_id,
                                   const std::string& token,
                                   const std::string& iv)
    : shower_id_(shower_id), iv_(iv) {
  const std::string text = account + "." + std::to_string(shower_id);
  key_.resize(32);
  // The password is account and shower id joined by a dot, such as "ann.7", and the room token is
  // the salt. The sender must derive its key from the same text, salt and round count or nothing
  // deciphers.
  if (PKCS5_PBKDF2_HMAC_SHA1(text.data(), static_cast<int>(text.size()),
                             reinterpret_cast<const uint8_t*>(token.data()),
                             static_cast<int>(token.size()), 1000,
                             static_cast<int>(key_.size()), key_.data()) != 1) {
    // An empty key marks the failed derivation, and Decipher then refuses every body.
    key_.clear();
  }
}

// Defined here because destroying the map's unique_ptrs needs the complete Codec type, which the
// header only declares.
WireVideoDecoder::~WireVideoDecoder() = default;

bool WireVideoDecoder::Decipher(const uint8_t* data,
                                size_t size,
                                std::vector<uint8_t>* out) {
  // OpenSSL takes key and IV as bare pointers without lengths, so the sizes AES-256-CBC reads are
  // checked first.
  if (key_.size() != 32 || iv_.size() != 16)
    return false;
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  // Decryption may write up to one 16-byte block more than its input while it runs; the buffer is
  // cut to the real length afterwards.
  out->resize(size + 16);
  int written = 0;
  int last = 0;
  // The final step checks the block padding, so a truncated body fails here, and a wrong key
  // nearly always does too.
  const bool ok =
      context &&
      EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, key_.data(),
                         reinterpret_cast<const uint8_t*>(iv_.data())) == 1 &&
      EVP_DecryptUpdate(context, out->data(), &written, data,
                        static_cast<int>(size)) == 1 &&
      EVP_DecryptFinal_ex(context, out->data() + written, &last) == 1;
  EVP_CIPHER_CTX_free(context);
  out->resize(ok ? static_cast<size_t>(written + last) : 0);
  return ok;
}

bool WireVideoDecoder::Decode(const std::vector<uint8_t>& body,
                              std::vector<WirePicture>* pictures,
                              std::string* error) {
  if (body.size() < 4) {
    *error = "no stream state";
    return false;
  }
  const uint32_t state_size = U32(body.data());
  // Subtracting from the body size, known to be at least 4, avoids the overflow that adding 4 to a
  // huge length could cause.
  if (state_size > body.size() - 4) {
    *error = "stream state past the end";
    return false;
  }
  StreamState state;
  if (!state.ParseFromArray(body.data() + 4, static_cast<int>(state_size))) {
    *error = "stream state does not parse";
    return false;
  }
  // Another shower's body counts as read but adds no picture. This comes before deciphering
  // because the key belongs to this shower alone.
  if (state.stream_id() != shower_id_)
    return true;
  // Bits 21 to 24 carry the send layer: flags of 0x400000 give layer 2.
  const auto layer = static_cast<int32_t>((state.flags() >> 21) & 0xFu);
  std::vector<uint8_t> bundle;
  const size_t offset = 4 + state_size;
  if (!Decipher(body.data() + offset, body.size() - offset, &bundle)) {
    *error = "payload does not decipher";
    return false;
  }
  return DecodeBundle(bundle, layer, pictures, error);
}

bool WireVideoDecoder::DecodeBundle(const std::vector<uint8_t>& bundle,
                                    int32_t layer,
                                    std::vector<WirePicture>* pictures,
                                    std::string* error) {
  // count, then per packet: size, number, bytes.
  if (bundle.size() < 2) {
    *error = "empty bundle";
    return false;
  }
  const uint16_t count = U16(bundle.data());
  size_t at = 2;
  std::vector<uint8_t> frame;
  for (uint16_t i = 0; i < count; ++i) {
    if (at + 4 > bundle.size()) {
      *error = "bundle cut in a packet header";
      return false;
    }
    const uint16_t size = U16(bundle.data() + at);
    // Steps over size and number together; packets are joined in bundle order, not sorted by
    // number.
    at += 4;
    if (at + size > bundle.size()) {
      *error = "bundle cut in a packet";
      return false;
    }
    bool starts = false;
    if (!Vp8PayloadOf(bundle.data() + at, size, &starts, &frame)) {
      *error = "packet is no VP8 RTP packet";
      return false;
    }
    if (i == 0 && !starts) {
      *error = "frame does not start with its first partition";
      return false;
    }
    at += size;
  }
  // Made on the layer's first bundle and kept, since VP8 delta frames refer to pictures decoded
  // before them.
  std::unique_ptr<Codec>& codec = codecs_[layer];
  if (!codec)
    codec = std::make_unique<Codec>();
  if (!codec->context) {
    *error = "no VP8 decoder";
    return false;
  }
  // FFmpeg may read past the end of its input, so zeroed padding follows the frame but is left out
  // of the packet size. The packet only borrows this buffer; it holds no reference that would free
  // it.
  std::vector<uint8_t> padded(frame);
  padded.resize(frame.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  codec->packet->data = padded.data();
  codec->packet->size = static_cast<int>(frame.size());
  if (avcodec_send_packet(codec->context, codec->packet) < 0) {
    // A frame that needs a picture the decoder never saw.
    return true;
  }
  while (avcodec_receive_frame(codec->context, codec->frame) == 0) {
    const AVFrame* picture = codec->frame;
    WirePicture decoded{layer, picture->width, picture->height, 0, 0};
    // VP8 decodes to 4:2:0: chroma planes of half the size, rounded up.
    const int chroma_width = (picture->width + 1) / 2;
    const int chroma_height = (picture->height + 1) / 2;
    int64_t sum_u = 0, sum_v = 0;
    for (int y = 0; y < chroma_height; ++y) {
      for (int x = 0; x < chroma_width; ++x) {
        // Rows are linesize bytes apart, which can be more than the chroma width.
        sum_u += picture->data[1][y * picture->linesize[1] + x];
        sum_v += picture->data[2][y * picture->linesize[2] + x];
      }
    }
    // A 320x240 picture has 160 x 120 = 19200 samples per chroma plane; the minimum of 1 keeps the
    // division defined.
    const int64_t samples =
        std::max<int64_t>(1, int64_t{chroma_width} * chroma_height);
    decoded.mean_u = static_cast<int32_t>(sum_u / samples);
    decoded.mean_v = static_cast<int32_t>(sum_v / samples);
    pictures->push_back(decoded);
  }
  return true;
}

// Needs no key, because the stream state travels in the clear before the payload. A body that does
// not read counts as no key frame.
bool WireVideoDecoder::IsKeyFrame(const std::vector<uint8_t>& body) {
  if (body.size() < 4)
    return false;
  const uint32_t state_size = U32(body.data());
  StreamState state;
  return state_size <= body.size() - 4 &&
         state.ParseFromArray(body.data() + 4, static_cast<int>(state_size)) &&
         (state.flags() >> 25) & 1u;
}

int32_t WireVideoDecoder::LayerMaskOf(const std::vector<uint8_t>& body) {
  // conference id, channel, shower record (length and bytes), mask.
  if (body.size() < 12)
    return -1;
  const uint32_t record = U32(body.data() + 8);
  // The first test must come first: it keeps the second subtraction from wrapping. With a 10-byte
  // record the mask starts at byte 22, so the body needs at least 26 bytes.
  if (record > body.size() - 12 || body.size() - 12 - record < 4)
    return -1;
  return static_cast<int32_t>(U32(body.data() + 12 + record));
}

}  // namespace conf
