/*
 * Converts upgrade-query messages to and from their length-prefixed bodies, and sends the query.
 * Incoming data goes from HandlePdu through DecodeClientToUCBody to a virtual hook that a derived
 * handler overrides. Outgoing requests are filled by MakeGetUpgradeInfoRequest and written into a
 * packet buffer for the session. Nothing here keeps state between calls.
 */
#include "meeting/redovarovazod/common/protocol/client_to_uc_handler.h"

#include "core/aio/packet_buffer.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace cp_handler {

int ClientToUCHandler::HandlePdu(const scoped_refptr<aio::Session>& session,
                                 uint16_t command,
                                 const uint8_t* body,
                                 uint32_t length) {
  switch (command) {
    case kGetUpgradeInfoRequestCommand: {
      ClientToUC_GetUpgradeInfoRequest request;
      DecodeClientToUCBody(body, length, &request);
      return base_io::kPduNotHandled;
    }
    case kGetUpgradeInfoRespondCommand: {
      // Decoding is not guarded here: a truncated body throws out of HandlePdu before the hook is
      // reached.
      ClientToUC_GetUpgradeInfoRespond respond;
      DecodeClientToUCBody(body, length, &respond);
      return OnGetUpgradeInfoRespond(session, respond);
    }
    default:
      return base_io::kPduNotHandled;
  }
}

int ClientToUCHandler::OnGetUpgradeInfoRequest(
    const scoped_refptr<aio::Session>&,
    const ClientToUC_GetUpgradeInfoRequest&) {
  return base_io::kPduNotHandled;
}

int ClientToUCHandler::OnGetUpgradeInfoRespond(
    const scoped_refptr<aio::Session>&,
    const ClientToUC_GetUpgradeInfoRespond&) {
  return base_io::kPduNotHandled;
}

std::string EncodeClientToUCBody(const google::protobuf::MessageLite& message) {
  base::MemoryStream stream;
  base::WriteProtobufMessage(stream, message);
  return std::string(reinterpret_cast<const char*>(stream.buffer()),
                     stream.size());
}

// Reads the 4-byte length first and then that many bytes. A length of 0 is valid and yields a
// message with default values.
void DecodeClientToUCBody(const uint8_t* body,
                          uint32_t length,
                          google::protobuf::MessageLite* message) {
  base::ByteStream stream(body, length);
  const uint32_t size = base::ReadProtobufSize(stream);
  base::ReadProtobufBody(stream, size, message);
}

// Fields left at zero or empty do not appear in the encoded body, so the two ids set to 0 add no
// bytes.
ClientToUC_GetUpgradeInfoRequest MakeGetUpgradeInfoRequest(
    uint64_t org_id,
    const std::string& product_id,
    const std::string& build_version) {
  ClientToUC_GetUpgradeInfoRequest request;
  request.set_id_1(0);
  request.set_id_2(0);
  request.set_org_id(org_id);
  request.set_product_id(product_id);
  request.set_type_1(2);
  request.set_type_2(1);
  request.set_build_version(build_version);
  return request;
}

int SendGetUpgradeInfoRequest(const scoped_refptr<aio::Session>& session,
                              const ClientToUC_GetUpgradeInfoRequest& request) {
  // Checked before the buffer is created, so this return has nothing to release.
  if (!session)
    return kNoSession;
  aio::IoEPacketBuffer* buffer = aio::CreatePacketBuffer(4096);
  // Stays -1 if writing the request throws before Send is reached.
  int result = -1;
  try {
    base::ByteStream* stream = buffer->GetStream();
    // The length prefix and message start at offset 8 of the buffer.
    stream->Skip(8);
    base::ProtobufReadIterator<google::protobuf::MessageLite> writer(&request);
    *stream << writer;
    result = session->Send(kGetUpgradeInfoRequestCommand, buffer, 0);
  } catch (base::ByteStream::Exception* e) {
    // The stream throws its exceptions as heap pointers, so the catcher must delete them.
    delete e;
  }
  // Reached both after Send and after a caught stream exception, so this function's reference is
  // given back either way.
  buffer->Release();
  return result;
}

int SendGetUpgradeInfoRequest(const scoped_refptr<aio::Session>& session,
                              uint64_t org_id,
                              const std::string& product_id,
                              const std::string& build_version) {
  return SendGetUpgradeInfoRequest(
      session, MakeGetUpgradeInfoRequest(org_id, product_id, build_version));
}

}  // namespace cp_handler
