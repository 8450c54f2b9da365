// The client's side of the upgrade-centre protocol: the command ids, the
// decoder of the two commands into typed calls and the request senders.
// Bodies are a 32-bit big-endian length followed by the serialised message.
#ifndef MEETING_REDOVAROVAZOD_COMMON_PROTOCOL_CLIENT_TO_UC_HANDLER_H_
#define MEETING_REDOVAROVAZOD_COMMON_PROTOCOL_CLIENT_TO_UC_HANDLER_H_

#include <cstdint>
#include <string>

#include "base/ref_counted.h"
#include "core/aio/session.h"
#include "meeting/redovarovazod/base_io/base_pdu_handler.h"
#include "meeting/redovarovazod/common/protocol/protocol_client_to_uc.pb.h"

namespace cp_handler {

constexpr uint16_t kGetUpgradeInfoRequestCommand = 4034;
constexpr uint16_t kGetUpgradeInfoRespondCommand = 4672;
// The request senders' answer for an empty session reference.
constexpr int kNoSession = -10009;

class ClientToUCHandler : public base_io::BasePduHandlerEx {
 public:
  ClientToUCHandler() = default;
  ~ClientToUCHandler() override = default;

  // 4034 is parsed and answered 1, 4672 parsed and given to
  // OnGetUpgradeInfoRespond; other commands answer 1. A body shorter than
  // its length prefix throws the byte stream's exception.
  int HandlePdu(const scoped_refptr<aio::Session>& session,
                uint16_t command,
                const uint8_t* body,
                uint32_t length) override;

  // The messages live for the call only. The bases answer 1.
  virtual int OnGetUpgradeInfoRequest(
      const scoped_refptr<aio::Session>& session,
      const ClientToUC_GetUpgradeInfoRequest& request);
  virtual int OnGetUpgradeInfoRespond(
      const scoped_refptr<aio::Session>& session,
      const ClientToUC_GetUpgradeInfoRespond& respond);
};

// The body of command 4034 or 4672 for `message`.
std::string EncodeClientToUCBody(const google::protobuf::MessageLite& message);
// Parses a body into `message`; throws the byte stream's exception when the
// body is shorter than 4 bytes or than its length prefix.
void DecodeClientToUCBody(const uint8_t* body,
                          uint32_t length,
                          google::protobuf::MessageLite* message);

// The request as this client fills it: org id, product id, type 2 and 1,
// build version.
ClientToUC_GetUpgradeInfoRequest MakeGetUpgradeInfoRequest(
    uint64_t org_id,
    const std::string& product_id,
    const std::string& build_version);

// Send command 4034 on `session`: -10009 for an empty reference, else the
// session's send result.
int SendGetUpgradeInfoRequest(const scoped_refptr<aio::Session>& session,
                              const ClientToUC_GetUpgradeInfoRequest& request);
int SendGetUpgradeInfoRequest(const scoped_refptr<aio::Session>& session,
                              uint64_t org_id,
                              const std::string& product_id,
                              const std::string& build_version);

}  // namespace cp_handler

#endif  // MEETING_REDOVAROVAZOD_COMMON_PROTOCOL_CLIENT_TO_UC_HANDLER_H_
