// Feeds arbitrary bytes to the relay codec as a received envelope, and as the
// payload of each channel: no crash, no hang, and every dispatched message
// can be answered through the same codec while it is being dispatched.
#include <cstddef>
#include <cstdint>
#include <string>

#include <google/protobuf/stubs/logging.h>
#include "meeting/conference/common/conf_relay_message.h"

namespace {

// Each overridden hook passes what it was handed straight back to the codec that raised it, so
// encoding runs nested inside the decode and any state the two share is exercised.
class Answering : public conf::ConfRelayMessage::Observer {
 public:
  int SendRelayData(const std::string& /*target*/,
                    const std::string& bytes) override {
    // Only the size is used. The bytes are not fed back in, so an answer cannot trigger another
    // answer.
    sent += bytes.size();
    return 0;
  }
  bool IsOwnAccount(const std::string& account) override {
    return account == "self";
  }
  void OnGetRemoteSettingRespond(
      const std::string& sender,
      const conf::ConfRemoteSetting& setting) override {
    codec->SendGetRemoteSettingRespond(sender, setting);
  }
  void OnGetPtzControlInfoRespond(const std::string& sender,
                                  int32_t result,
                                  const conf::PtzPresetInfo& preset_info,
                                  int32_t pan,
                                  int32_t tilt,
                                  int32_t zoom) override {
    codec->SendGetPtzControlInfoRespond(sender, result, preset_info, pan, tilt,
                                        zoom);
  }
  void OnChangeAudioDeviceRequest(const std::string& sender,
                                  bool is_input,
                                  const std::string& device_guid) override {
    codec->SendChangeAudioDeviceRequest(sender, is_input, device_guid);
  }
  void OnSetSerialPTZInfoRequest(const std::string& sender,
                                 uint32_t device_id,
                                 int32_t protocol,
                                 const std::string& com_port,
                                 uint32_t baud_rate,
                                 uint32_t address) override {
    codec->SendSetSerialPTZInfoRequest(sender, device_id, protocol, com_port,
                                       baud_rate, address);
  }
  void OnSetPtzPresetRequest(const std::string& sender,
                             uint32_t device_id,
                             const std::string& token,
                             const std::string& name,
                             bool is_default) override {
    codec->SendSetPtzPresetRequest(sender, device_id, token, name, is_default);
  }

  // Set after construction, because the codec's constructor needs the observer first. The hooks
  // dereference it unchecked, so it must be set before the first Receive.
  conf::ConfRelayMessage* codec = nullptr;
  size_t sent = 0;
};

}  // namespace

// Refused messages are the point: protobuf need not report them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Declared before the codec, which is built with its address, so it is destroyed after the
  // codec.
  Answering observer;
  conf::ConfRelayMessage codec(&observer);
  observer.codec = &codec;
  // The same bytes are tried as a whole envelope and then as a bare payload on channels 1 and 5,
  // so the payload parsers are reached even when the input is no valid envelope. Results are
  // ignored, since refusal is a normal outcome.
  codec.Receive("peer", "self", bytes);
  codec.ReceiveChannel1("peer", conf::kRelayVersion, bytes);
  codec.ReceiveChannel5("peer", conf::kRelayVersion, bytes);
  return 0;
}
