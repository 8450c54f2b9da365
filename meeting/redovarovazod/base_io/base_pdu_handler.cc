/*
 * Serialises protobuf messages into packet buffers for a sender, while both HandlePdu bases
 * decline every command offered to them.
 */
#include "meeting/redovarovazod/base_io/base_pdu_handler.h"

#include <limits>

#include "core/jbase/byte_stream.h"

namespace base_io {

int BasePduHandler::HandlePdu(const scoped_refptr<aio::Session>&,
                              uint16_t,
                              const uint8_t*,
                              uint32_t,
                              int32_t) {
  return kPduNotHandled;
}

int BasePduHandler::Send(int32_t a,
                         int32_t b,
                         const google::protobuf::MessageLite& message,
                         int32_t c) {
  const size_t size = message.ByteSizeLong();
  // Keeps size + 8 within int32_t, so the cast to int below cannot overflow.
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 8)
    return kSerializeFailed;
  aio::IoEPacketBuffer* buffer = aio::CreatePacketBuffer(4096);
  if (!buffer)
    return kSerializeFailed;
  // Remains the answer when the stream throws or serialisation fails, as neither path reaches the
  // sender.
  int result = kSerializeFailed;
  try {
    base::ByteStream* stream = buffer->GetStream();
    // A 300-byte message takes 308 bytes here, and its body starts at offset 8.
    stream->Skip(size + 8);
    uint8_t* body = buffer->mutable_data() + 8;
    if (message.SerializeToArray(body, static_cast<int>(size)))
      result = sender_ ? sender_->SendPdu(a, b, buffer, c) : -1;
  } catch (base::ByteStream::Exception* e) {
    delete e;
  }
  // Reached after sending, after a failed serialisation and after a caught stream exception alike.
  buffer->Release();
  return result;
}

int BasePduHandlerEx::HandlePdu(const scoped_refptr<aio::Session>&,
                                uint16_t,
                                const uint8_t*,
                                uint32_t) {
  return kPduNotHandled;
}

}  // namespace base_io
