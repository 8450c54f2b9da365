// What a video data server received, read back without the client's own
// receive path: the 972 bodies of one shower are deciphered with OpenSSL
// (the stream key derived here from the account, shower id and room token),
// their frame bundles split, the RTP packets' VP8 payloads joined and
// decoded by FFmpeg's own VP8 decoder, one decoder per send layer. Also
// reads the layer mask of a 964 body. One thread uses it.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_WIRE_VIDEO_DECODER_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_WIRE_VIDEO_DECODER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace conf {

struct WirePicture {
  int32_t layer = 0;
  int32_t width = 0;
  int32_t height = 0;
  // The mean of the picture's U and V samples.
  int32_t mean_u = 0;
  int32_t mean_v = 0;
};

// Messages of one account kept from a server's tap (any thread).
class WireMessageLog {
 public:
  struct Message {
    uint16_t command = 0;
    std::vector<uint8_t> body;
  };

  explicit WireMessageLog(std::string account) : account_(std::move(account)) {}
  void Add(const std::string& account,
           uint16_t command,
           const uint8_t* body,
           size_t length);
  std::vector<Message> Of(uint16_t command) const;

 private:
  const std::string account_;
  mutable std::mutex lock_;
  std::vector<Message> messages_;
};

class WireVideoDecoder {
 public:
  WireVideoDecoder(const std::string& account,
                   uint32_t shower_id,
                   const std::string& token,
                   const std::string& iv);
  ~WireVideoDecoder();
  WireVideoDecoder(const WireVideoDecoder&) = delete;
  WireVideoDecoder& operator=(const WireVideoDecoder&) = delete;

  // One 972 body; the pictures it decoded to (none for a frame that needs
  // an earlier one, or one of another shower). False when the body does
  // not read, decipher or split: `error` says why.
  bool Decode(const std::vector<uint8_t>& body,
              std::vector<WirePicture>* pictures,
              std::string* error);

  // One deciphered frame bundle of `layer` (as the client's receive path
  // hands it on), decoded like a 972 body's.
  bool DecodeBundle(const std::vector<uint8_t>& bundle,
                    int32_t layer,
                    std::vector<WirePicture>* pictures,
                    std::string* error);

  // The layer mask of a 964 body, -1 when it does not read.
  static int32_t LayerMaskOf(const std::vector<uint8_t>& body);
  // Whether a 972 body's stream state flags a key frame.
  static bool IsKeyFrame(const std::vector<uint8_t>& body);

 private:
  struct Codec;
  bool Decipher(const uint8_t* data, size_t size, std::vector<uint8_t>* out);

  const uint32_t shower_id_;
  std::vector<uint8_t> key_;
  const std::string iv_;
  std::map<int32_t, std::unique_ptr<Codec>> codecs_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_TESTS_SUPPORT_WIRE_VIDEO_DECODER_H_
