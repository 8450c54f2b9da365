// Feeds the business handler's dispatch arbitrary messages, once while it
// is entering and once after a valid entry answer: every answer and push
// id (576 to 832) with any body. No crash, no hang, no allocation beyond
// the input; a message that does not parse leaves the handler as it was.
//
// Input: messages of [u8 command offset][u16 big-endian length][body].
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/simple_test_tick_clock.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace {

class NullConnector : public conf::BusinessConnector {
 public:
  bool Connect(const std::string&, int32_t) override { return true; }
  bool Send(uint16_t, const std::string&, int) override { return true; }
  void Close() override {}
  std::string LocalAddresses() override { return "[127.0.0.1]:0"; }
};

std::string EntryAnswer() {
  conf::BusinessBodyWriter body;
  conf::ConfAttendee own;
  own.mutable_base()->set_account("fuzz");
  own.set_role(2);
  body.I32(0).Record(own).I32(0);
  body.Record(conf::ConfStartupOptions())
      .Record(conf::ConfAttribute())
      .Record(conf::ConfRunState())
      .Record(conf::ConfSyncState());
  body.I32(0).I32(0).I32(0).Record(conf::ConfAccessServerRunState());
  body.I32(0).Bool(false);
  return body.packet().substr(8);
}

void Feed(conf::BusinessHandler* handler, const uint8_t* data, size_t size) {
  size_t at = 0;
  while (at + 3 <= size) {
    const uint16_t command = static_cast<uint16_t>(576 + data[at]);
    size_t length = (static_cast<size_t>(data[at + 1]) << 8) | data[at + 2];
    at += 3;
    if (length > size - at)
      length = size - at;
    const bool entered = handler->IsEntered();
    const size_t attendees = handler->attendees().size();
    handler->OnPdu(command, data + at, length);
    // Only the entry, the leave and the arrival or leave of an attendee
    // may change these.
    if (command != 577 && command != 580 && command != 578 && command != 581 &&
        (entered != handler->IsEntered() ||
         attendees != handler->attendees().size())) {
      abort();
    }
    at += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const bool enter : {false, true}) {
    base::SimpleTestTickClock clock;
    NullConnector connector;
    conf::BusinessHandler handler(&connector, &clock, conf::BusinessSettings());
    conf::EntryConfInfo info;
    info.server_addresses = "[127.0.0.1]:8000";
    info.token = "0123456789abcdef";
    info.account = "fuzz";
    if (handler.EntryConference(info) != 0)
      abort();
    handler.OnConnect(0);
    if (enter) {
      const std::string answer = EntryAnswer();
      handler.OnPdu(577, reinterpret_cast<const uint8_t*>(answer.data()),
                    answer.size());
      if (!handler.IsEntered())
        abort();
    }
    Feed(&handler, data, size);
  }
  return 0;
}
