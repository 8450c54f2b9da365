// Feeds the business handler's dispatch arbitrary messages, once while it
// is entering and once after a valid entry answer: every answer and push
// id (577 to 832) and ids around that range, with any body. No crash, no
// hang, no allocation beyond the input; a message that does not parse
// leaves the handler as it was. The byte ranges that the relay answers and
// answer 809 hand on lie within their message, and layouts and texts go
// to a local recording.
//
// Input: messages of [u16 big-endian command - 576][u16 big-endian
// length][body].
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace {

// Answers nothing by itself; the fuzzer hands the handler its resolution,
// test report and connect outcome.
class FuzzConnector : public conf::BusinessConnector {
 public:
  int32_t ResolveHosts(const std::vector<std::string>&) override { return 1; }
  void CancelResolve(int32_t) override {}
  int32_t StartSpeedTest(const std::vector<conf::BusinessServer>&,
                         int32_t,
                         int32_t,
                         bool) override {
    return 2;
  }
  void CancelSpeedTest(int32_t) override {}
  bool Connect(const conf::BusinessServer&, bool) override { return true; }
  bool Send(uint16_t, const std::string&, int) override { return true; }
  void Close() override {}
  std::string LocalAddresses() override { return "[127.0.0.1]:0"; }
};

class FuzzStore : public conf::BasicConfSharedData {
 public:
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override {
    return nullptr;
  }
  bool IsInConference() const override { return IsEntered(); }
  std::vector<std::string> ResolveHost(const std::string&) override {
    return {};
  }
};

// The message being handled; lent byte ranges must lie within it.
const uint8_t* g_message_begin = nullptr;
const uint8_t* g_message_end = nullptr;

void CheckLent(const uint8_t* bytes, size_t size) {
  if (size == 0)
    return;
  if (bytes < g_message_begin || bytes + size > g_message_end)
    abort();
  // Touch every byte, so that a range beyond the input is caught.
  volatile uint8_t sum = 0;
  for (size_t i = 0; i < size; ++i)
    sum = static_cast<uint8_t>(sum + bytes[i]);
}

class FuzzRecordSink : public conf::BusinessRecordSink {
 public:
  void Write(int32_t,
             scoped_refptr<base::RefCountedMemory> block,
             int32_t) override {
    if (!block || block->size() == 0)
      abort();
  }
};

conf::BusinessCallbacks LentRangeChecks() {
  conf::BusinessCallbacks callbacks;
  callbacks.on_relay_to_one = [](const std::string&, const std::string&,
                                 const uint8_t* bytes,
                                 size_t size) { CheckLent(bytes, size); };
  callbacks.on_relay_to_all = [](const std::string&, const uint8_t* bytes,
                                 size_t size) { CheckLent(bytes, size); };
  callbacks.on_command808_answer = [](uint32_t, const uint8_t* bytes,
                                      size_t size) { CheckLent(bytes, size); };
  return callbacks;
}

std::string EntryAnswer() {
  conf::BusinessBodyWriter body;
  conf::ConfAttendee own;
  own.mutable_base()->set_account("fuzz");
  own.set_role(2);
  conf::ConfAttendee other;
  other.mutable_base()->set_account("other");
  other.set_flags(0x100020);
  body.I32(0).Record(own).I32(1).Record(other);
  body.Record(conf::ConfStartupOptions())
      .Record(conf::ConfAttribute())
      .Record(conf::ConfRunState())
      .Record(conf::ConfSyncState());
  body.I32(0).I32(0).I32(0).Record(conf::ConfAccessServerRunState());
  body.I32(0).Bool(false);
  return body.packet().substr(8);
}

void Feed(conf::BusinessHandler* handler,
          FuzzStore* store,
          const uint8_t* data,
          size_t size) {
  size_t at = 0;
  while (at + 4 <= size) {
    const uint16_t command = static_cast<uint16_t>(
        576 + ((static_cast<unsigned>(data[at]) << 8) | data[at + 1]));
    size_t length = (static_cast<size_t>(data[at + 2]) << 8) | data[at + 3];
    at += 4;
    if (length > size - at)
      length = size - at;
    const bool entered = handler->IsEntered();
    const int32_t attendees = store->GetAttendeeCount();
    g_message_begin = data + at;
    g_message_end = data + at + length;
    handler->OnPdu(command, data + at, length);
    // Only the entry, the leave and the arrival or leave of an attendee
    // may change these.
    if (command != 577 && command != 580 && command != 578 && command != 581 &&
        (entered != handler->IsEntered() ||
         attendees != store->GetAttendeeCount())) {
      abort();
    }
    at += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const bool enter : {false, true}) {
    base::SimpleTestTickClock clock;
    FuzzConnector connector;
    FuzzStore store;
    conf::BusinessHandler handler(&store, &connector, &clock,
                                  conf::BusinessSettings());
    FuzzRecordSink sink;
    handler.SetRecorder(&sink, 1, 2);
    handler.SetCallbacks(LentRangeChecks());
    conf::EntryConfInfo info;
    info.server_addresses = "[127.0.0.1]:8000";
    info.token = "0123456789abcdef";
    info.account = "fuzz";
    if (handler.EntryConference(info) != 0)
      abort();
    conf::BusinessResolvedHost host;
    host.host = "127.0.0.1";
    host.addresses.push_back("127.0.0.1");
    handler.OnHostResolved(1, {host});
    conf::BusinessTestResult result;
    result.sent = 8;
    result.server.address = "127.0.0.1";
    result.server.port = 8000;
    handler.OnTestSpeed(2, {result}, 0, 0);
    handler.OnConnect(0);
    if (handler.session_state() != conf::kBusinessSessionConnected)
      abort();
    if (enter) {
      const std::string answer = EntryAnswer();
      handler.OnPdu(577, reinterpret_cast<const uint8_t*>(answer.data()),
                    answer.size());
      if (!handler.IsEntered() || store.GetAttendeeCount() != 1)
        abort();
    }
    Feed(&handler, &store, data, size);
  }
  return 0;
}
