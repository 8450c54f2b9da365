#include "meeting/cp_upgrade/tests/support/upgrade_responder.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/waitable_event.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/service_impl.h"
#include "meeting/common/keepalive_login_protocol.h"
#include "net/ip_endpoint.h"

namespace cp_upgrade {
namespace test {
namespace {

constexpr uint8_t kResponderServiceId = 30;

// Sends `body` as `command` behind the 8 bytes of header room.
void SendBody(const scoped_refptr<aio::Session>& session,
              uint16_t command,
              const std::string& body) {
  std::string bytes(8, '\0');
  bytes += body;
  session->SendBytes(command, bytes.data(), static_cast<int>(body.size()), 0);
}

}  // namespace

aio::EngineOptions NativeOnlyOptions() {
  aio::EngineOptions options;
  options.iocp_drive = 1;
  options.wsa_event_drive = 0;
  return options;
}

UpgradeResponder::UpgradeResponder(ResponderMode mode) : mode_(mode) {
  answer_.set_result(0);
  if (shared_.Initialize(NativeOnlyOptions()))
    registered_ = shared_.RegisterHandler(this, kResponderServiceId, true, 64);
}

UpgradeResponder::~UpgradeResponder() {
  if (registered_)
    shared_.DeRegisterHandler(kResponderServiceId);
  shared_.Uninitialize();
}

void UpgradeResponder::RunOnService(std::function<void()> fn) {
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  runner_->PostTask(FROM_HERE,
                    base::BindOnce(
                        [](std::function<void()>* f, base::WaitableEvent* d) {
                          (*f)();
                          d->Signal();
                        },
                        &fn, &done));
  done.Wait();
}

uint16_t UpgradeResponder::Listen() {
  if (!registered_ || !runner_)
    return 0;
  int port = 0;
  RunOnService([&] {
    listener_ = service_->GetServiceImpl()->CreateSession(
        aio::kDriveNative, true, aio::kSocketTcp, 0);
    if (!listener_ || listener_->ListenOnPort(0, 8) > 0)
      return;
    std::unique_ptr<net::IPEndPoint> local;
    listener_->GetLocalAddress(&local);
    port = local ? local->port() : 0;
  });
  return static_cast<uint16_t>(port);
}

void UpgradeResponder::set_answer(
    const cp_handler::ClientToUC_GetUpgradeInfoRespond& answer) {
  std::lock_guard<std::mutex> hold(mutex_);
  answer_ = answer;
}

void UpgradeResponder::set_preface(
    std::vector<std::pair<uint16_t, std::string>> messages) {
  std::lock_guard<std::mutex> hold(mutex_);
  preface_ = std::move(messages);
}

cp_handler::ClientToUC_GetUpgradeInfoRequest UpgradeResponder::last_request() {
  std::lock_guard<std::mutex> hold(mutex_);
  return last_request_;
}

void UpgradeResponder::OnInitialize(aio::IoEService* service,
                                    aio::ServiceCallbacks* callbacks) {
  service_ = service;
  runner_ = service->GetTaskRunner();
  module_.Initialize(service, nullptr);
  aio::ServiceCallbacks* m = module_.GetCallbacks();
  // The owner of an accept side asks for the first header itself.
  callbacks->on_accepted = base::BindRepeating(
      [](UpgradeResponder* self, const scoped_refptr<aio::Session>& s,
         const net::IPEndPoint* local, const net::IPEndPoint* remote) {
        self->module_.GetCallbacks()->on_accepted.Run(s, local, remote);
        s->NeedMoreData(8, 0);
      },
      this);
  callbacks->on_session_error = m->on_session_error;
  callbacks->on_receive_timeout = m->on_receive_timeout;
  callbacks->on_send_idle = m->on_send_idle;
  callbacks->on_stream_pdu = base::BindRepeating(&UpgradeResponder::OnStreamPdu,
                                                 base::Unretained(this));
}

void UpgradeResponder::OnUninitialize() {
  listener_ = nullptr;
  module_.Uninitialize();
}

bool UpgradeResponder::AcceptsClient(int32_t) {
  return true;
}

bool UpgradeResponder::IsMainServer(int32_t) {
  return true;
}

void UpgradeResponder::OnStreamPdu(const scoped_refptr<aio::Session>& session,
                                   uint16_t command,
                                   const uint8_t* body,
                                   uint32_t* length) {
  if (command == cp_handler::kGetUpgradeInfoRequestCommand) {
    HandleRequest(session, body, *length);
    return;
  }
  if (command == common::kLoginRequestCommand)
    ++logins_;
  module_.GetCallbacks()->on_stream_pdu.Run(session, command, body, length);
}

void UpgradeResponder::HandleRequest(const scoped_refptr<aio::Session>& session,
                                     const uint8_t* body,
                                     uint32_t length) {
  cp_handler::ClientToUC_GetUpgradeInfoRequest request;
  cp_handler::ClientToUC_GetUpgradeInfoRespond answer;
  std::vector<std::pair<uint16_t, std::string>> preface;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    cp_handler::DecodeClientToUCBody(body, length, &request);
    last_request_ = request;
    answer = answer_;
    preface = preface_;
  }
  ++requests_;
  const std::string good = cp_handler::EncodeClientToUCBody(answer);
  switch (mode_) {
    case ResponderMode::kAnswer:
      for (const auto& [command, bytes] : preface)
        SendBody(session, command, bytes);
      SendBody(session, cp_handler::kGetUpgradeInfoRespondCommand, good);
      break;
    case ResponderMode::kClose:
      session->Close();
      return;
    case ResponderMode::kGarbageThenAnswer: {
      // result = -1 (sint32 1), product_id "x", then field key 0 with the
      // invalid wire type 7.
      const std::string message("\x08\x01\x2a\x01x\x07\x07", 7);
      std::string bad("\x00\x00\x00\x07", 4);
      bad += message;
      SendBody(session, cp_handler::kGetUpgradeInfoRespondCommand, bad);
      SendBody(session, cp_handler::kGetUpgradeInfoRespondCommand, good);
      break;
    }
    case ResponderMode::kTruncatedThenAnswer: {
      // Claims 100 bytes and carries 3.
      const std::string bad("\x00\x00\x00\x64\x08\x01\x2a", 7);
      SendBody(session, cp_handler::kGetUpgradeInfoRespondCommand, bad);
      SendBody(session, cp_handler::kGetUpgradeInfoRespondCommand, good);
      break;
    }
    case ResponderMode::kRequestThenAnswer:
      SendBody(session, cp_handler::kGetUpgradeInfoRequestCommand,
               cp_handler::EncodeClientToUCBody(request));
      SendBody(session, cp_handler::kGetUpgradeInfoRespondCommand, good);
      break;
    case ResponderMode::kSilent:
      break;
  }
  session->NeedMoreData(8, 0);
}

}  // namespace test
}  // namespace cp_upgrade
