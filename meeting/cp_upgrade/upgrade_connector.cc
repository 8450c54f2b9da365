#include "meeting/cp_upgrade/upgrade_connector.h"

#include <utility>

#include "base/bind.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/logging_time.h"
#include "meeting/common/aio_master_slave_connection.h"
#include "meeting/common/aio_master_slave_types.h"
#include "meeting/redovarovazod/common/protocol/client_to_uc_handler.h"

namespace cp_upgrade {

UpgradeConnector::UpgradeConnector(Observer* observer)
    : observer_(observer),
      wrapper_(std::make_unique<common::AioSessionWrapper>()) {
  callbacks_.on_stream_pdu = base::BindRepeating(
      &UpgradeConnector::OnStreamMessage, base::Unretained(this));
  callbacks_.on_session_error = base::BindRepeating(
      &UpgradeConnector::OnSessionError, base::Unretained(this));
  handlers_.push_back(&client_handler_);
  client_handler_.AddObserver(this);
}

UpgradeConnector::~UpgradeConnector() {
  client_handler_.RemoveObserver(this);
  handlers_.clear();
  wrapper_.reset();
}

void UpgradeConnector::Initialize(aio::IoEService*,
                                  aio::SessionForker* forker) {
  session_forker_ = forker;
}

void UpgradeConnector::Uninitialize() {
  CloseOwnSession();
  session_forker_ = nullptr;
}

void UpgradeConnector::OnTick(const base::TimeDelta&, int32_t) {}

std::unique_ptr<aio::SessionKey> UpgradeConnector::CreateSessionKey(
    uint16_t command,
    const uint8_t*,
    int32_t,
    uint16_t* command_out) {
  if (command / 64 != kUpgradeCommandGroup)
    return nullptr;
  if (command_out)
    *command_out = command;
  return std::make_unique<aio::ZeroSessionKey<1>>(kUpgradeSessionKeyId);
}

void UpgradeConnector::OnMasterServerConnectStateChanged(
    common::AioMasterSlaveConnection* connection,
    int32_t result) {
  end_reported_ = false;
  if (result == 0) {
    if (!session_forker_ || !connection)
      return;
    scoped_refptr<aio::Session> session = session_forker_->Fork(
        this,
        std::make_unique<common::AioForkPolicy>(connection->options(), false),
        std::make_unique<aio::ZeroSessionKey<1>>(kUpgradeSessionKeyId));
    // No session: nothing is reported; the caller's own wait ends it.
    if (!session)
      return;
    // A session held from an earlier login is closed, not just dropped, so
    // no conversation of this module is left open without an owner.
    if (wrapper_->session() && wrapper_->session() != session)
      CloseOwnSession();
    wrapper_->SetSession(session);
    wrapper_->BindSession();
    wrapper_->state = common::kWrapperLoggedIn;
  }
  if (observer_)
    observer_->OnConnected(result);
}

void UpgradeConnector::OnMasterServerDisconnected(
    common::AioMasterSlaveConnection*,
    int32_t error) {
  const bool reported = end_reported_;
  end_reported_ = false;
  CloseOwnSession();
  if (!reported && observer_)
    observer_->OnDisconnected(error);
}

void UpgradeConnector::OnGetUpgradeInfoRespond(
    const scoped_refptr<aio::Session>&,
    uint64_t id_1,
    uint64_t id_2,
    int32_t result,
    uint64_t org_id,
    const std::string& product_id,
    uint32_t type_1,
    uint32_t type_2,
    const std::string& build_version,
    const cp_db_data::upgrade_info& info) {
  if (!observer_)
    return;
  observer_->OnUpgradeInfo(
      result, org_id, product_id, type_1, type_2, build_version,
      info.display_version(), info.build_version(), info.min_build_version(),
      info.description(), info.download_info(), id_1, id_2);
}

int UpgradeConnector::GetUpgradeInfo(uint64_t org_id,
                                     const std::string& product_id,
                                     const std::string& build_version) {
  if (!wrapper_->session())
    return cp_handler::kNoSession;
  return cp_handler::SendGetUpgradeInfoRequest(wrapper_->session(), org_id,
                                               product_id, build_version);
}

void UpgradeConnector::OnStreamMessage(
    const scoped_refptr<aio::Session>& session,
    uint16_t command,
    const uint8_t* body,
    uint32_t* length) {
  if (!session)
    return;
  // The handlers may close sessions; the reference stays ours until done.
  const scoped_refptr<aio::Session> keep(session);
  const uint32_t size = length ? *length : 0;
  try {
    for (base_io::BasePduHandlerEx* handler : handlers_) {
      if (handler && handler->HandlePdu(keep, command, body, size) !=
                         base_io::kPduNotHandled) {
        break;
      }
    }
  } catch (base::ByteStream::Exception* e) {
    LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY, "tryCatch")
        << "Command=" << command << " Info:" << e->ToString();
    delete e;
  } catch (...) {
    LOGGING_TIME(logging::LOG_WARNING, loggingtime::ROTATION_DAILY, "tryCatch")
        << "Command=" << command;
  }
  keep->NeedMoreData(8, 0);
}

void UpgradeConnector::OnSessionError(
    int32_t error,
    const scoped_refptr<aio::Session>& session) {
  // Only the end of the own session is the client's business; a stray
  // conversation the dispatcher opened for an unasked command is not.
  if (!session || session != wrapper_->session())
    return;
  end_reported_ = true;
  CloseOwnSession();
  if (observer_)
    observer_->OnDisconnected(error);
}

void UpgradeConnector::CloseOwnSession() {
  wrapper_->Close();
  wrapper_->state = common::kWrapperIdle;
}

}  // namespace cp_upgrade
