// The upgrade client's decoder of the answer command: any body either
// reaches the observer as one whole answer or is refused with the byte
// stream's exception, never more.
//
// An input whose first byte has the high bit set goes over the connection
// instead: a client logged in at a loopback responder asks for the newest
// build, and the responder sends the input's messages of the upgrade
// command group before its honest answer. The honest answer must still
// reach the observer and the client stay logged in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/stubs/logging.h>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/common/aio_session_wrapper.h"
#include "meeting/cp_upgrade/client_to_uc_client_handler.h"
#include "meeting/cp_upgrade/tests/support/upgrade_responder.h"
#include "meeting/cp_upgrade/upgrade.h"
#include "meeting/cp_upgrade/upgrade_connector.h"
#include "meeting/redovarovazod/common/protocol/client_to_uc_handler.h"

namespace {

class CountingObserver : public cp_upgrade::ClientToUC_ClientHandler::Observer {
 public:
  void OnGetUpgradeInfoRespond(const scoped_refptr<aio::Session>&,
                               uint64_t,
                               uint64_t,
                               int32_t,
                               uint64_t,
                               const std::string& product_id,
                               uint32_t,
                               uint32_t,
                               const std::string& build_version,
                               const cp_db_data::upgrade_info& info) override {
    ++answers;
    bytes +=
        product_id.size() + build_version.size() + info.description().size();
  }
  int answers = 0;
  size_t bytes = 0;
};

// Counts the answers that reach the client's observer.
class AnswerObserver : public cp_upgrade::Upgrade::Observer {
 public:
  void OnConnected(int32_t result) override {
    if (result == 0)
      connected = true;
  }
  void OnDisconnected(int32_t) override { connected = false; }
  void OnUpgradeInfo(int32_t,
                     uint64_t,
                     const std::string&,
                     uint32_t,
                     uint32_t,
                     const std::string&,
                     const std::string& display_version,
                     const std::string&,
                     const std::string&,
                     const std::string&,
                     const std::string&,
                     uint64_t id_1,
                     uint64_t) override {
    ++answers;
    if (display_version == "2.1" && id_1 == 11)
      honest = true;
  }
  bool connected = false;
  bool honest = false;
  int answers = 0;
};

bool RunUntil(const std::function<bool()>& condition, base::TimeDelta timeout) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  while (!condition() && base::TimeTicks::Now() < deadline) {
    base::RunLoop loop;
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, loop.QuitClosure(), base::TimeDelta::FromMilliseconds(1));
    loop.Run();
  }
  return condition();
}

cp_handler::ClientToUC_GetUpgradeInfoRespond HonestAnswer() {
  cp_handler::ClientToUC_GetUpgradeInfoRespond answer;
  answer.set_result(0);
  answer.set_id_1(11);
  answer.set_id_2(12);
  answer.set_org_id(7);
  answer.set_product_id("brivantel");
  answer.set_build_version("2.0.1");
  cp_db_data::upgrade_info* info = answer.mutable_info();
  info->set_product_id("brivantel");
  info->set_display_version("2.1");
  info->set_build_version("2.1.0");
  return answer;
}

// The client and its responder live across inputs; logging in once is
// enough.
struct Connection {
  Connection() : responder(cp_upgrade::test::ResponderMode::kAnswer) {
    responder.set_answer(HonestAnswer());
    const uint16_t port = responder.Listen();
    if (port == 0)
      __builtin_trap();
    cp_upgrade::UpgradeSettings settings;
    settings.engine_options = cp_upgrade::test::NativeOnlyOptions();
    settings.tick_interval = base::TimeDelta::FromMilliseconds(50);
    client =
        std::make_unique<cp_upgrade::Upgrade>(nullptr, &observer, settings);
    if (client->start_result() != 0 ||
        client->Connect("[127.0.0.1]:" + std::to_string(port)) != 0 ||
        !RunUntil([this] { return observer.connected; },
                  base::TimeDelta::FromSeconds(8))) {
      __builtin_trap();
    }
  }

  base::MessageLoop loop;
  cp_upgrade::test::UpgradeResponder responder;
  AnswerObserver observer;
  std::unique_ptr<cp_upgrade::Upgrade> client;
};

void OverTheConnection(const uint8_t* data, size_t size) {
  static Connection* connection = new Connection;
  // Records of (command byte, length byte, body); 0xFF is the request
  // command, any other byte a command of the upgrade group.
  std::vector<std::pair<uint16_t, std::string>> messages;
  size_t at = 0;
  while (at + 2 <= size && messages.size() < 8) {
    const uint8_t code = data[at];
    const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    const uint16_t command =
        code == 0xFF
            ? cp_handler::kGetUpgradeInfoRequestCommand
            : static_cast<uint16_t>(cp_handler::kGetUpgradeInfoRespondCommand +
                                    code % 64);
    messages.emplace_back(
        command,
        std::string(reinterpret_cast<const char*>(data + at + 2), length));
    at += 2 + length;
  }
  const size_t sent = messages.size();
  connection->responder.set_preface(std::move(messages));
  AnswerObserver& observer = connection->observer;
  observer.honest = false;
  observer.answers = 0;
  if (connection->client->GetUpgradeInfo(7, "brivantel", "2.0.1") != 0)
    __builtin_trap();
  if (!RunUntil([&] { return observer.honest; },
                base::TimeDelta::FromSeconds(5))) {
    __builtin_trap();
  }
  if (static_cast<size_t>(observer.answers) > sent + 1 || !observer.connected ||
      connection->client->connector()->wrapper()->state !=
          common::kWrapperLoggedIn) {
    __builtin_trap();
  }
}

}  // namespace

// Refused messages are the point: protobuf need not report them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  google::protobuf::SetLogHandler(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  if (data[0] & 0x80) {
    OverTheConnection(data + 1, size - 1);
    return 0;
  }
  cp_upgrade::ClientToUC_ClientHandler handler;
  CountingObserver observer;
  handler.AddObserver(&observer);
  // The first byte picks the command and is not part of the body, so both
  // the request and the answer path see every body.
  const uint16_t command = (data[0] & 1) ? 4034 : 4672;
  ++data;
  --size;
  try {
    handler.HandlePdu(nullptr, command, data, static_cast<uint32_t>(size));
  } catch (base::ByteStream::Exception* e) {
    delete e;
  }
  handler.RemoveObserver(&observer);
  if (observer.answers > 1 || observer.bytes > size)
    __builtin_trap();
  return 0;
}
