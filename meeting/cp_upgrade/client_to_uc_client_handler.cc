#include "meeting/cp_upgrade/client_to_uc_client_handler.h"

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace cp_upgrade {

void ClientToUC_ClientHandler::Observer::OnGetUpgradeInfoRespond(
    const scoped_refptr<aio::Session>&,
    uint64_t,
    uint64_t,
    int32_t,
    uint64_t,
    const std::string&,
    uint32_t,
    uint32_t,
    const std::string&,
    const cp_db_data::upgrade_info&) {}

ClientToUC_ClientHandler::ClientToUC_ClientHandler() = default;

ClientToUC_ClientHandler::~ClientToUC_ClientHandler() {
  observers_.Clear();
}

int ClientToUC_ClientHandler::HandlePdu(
    const scoped_refptr<aio::Session>& session,
    uint16_t command,
    const uint8_t* body,
    uint32_t length) {
  if (command != cp_handler::kGetUpgradeInfoRespondCommand)
    return cp_handler::ClientToUCHandler::HandlePdu(session, command, body,
                                                    length);
  base::ByteStream stream(body, length);
  // Throws when the body is shorter than 4 bytes or than its length.
  const uint32_t size = base::ReadProtobufSize(stream);
  cp_handler::ClientToUC_GetUpgradeInfoRespond respond;
  if (!respond.ParseFromArray(body + 4, static_cast<int>(size))) {
    throw new base::ByteStream::Exception("ParseProtobuf", "%s of %u bytes",
                                          respond.GetTypeName().c_str(), size);
  }
  return OnGetUpgradeInfoRespond(session, respond);
}

int ClientToUC_ClientHandler::OnGetUpgradeInfoRespond(
    const scoped_refptr<aio::Session>& session,
    const cp_handler::ClientToUC_GetUpgradeInfoRespond& respond) {
  // The generated getter answers the empty default record without field 9.
  const cp_db_data::upgrade_info& info = respond.info();
  for (Observer& observer : observers_) {
    observer.OnGetUpgradeInfoRespond(
        session, respond.id_1(), respond.id_2(), respond.result(),
        respond.org_id(), respond.product_id(), respond.type_1(),
        respond.type_2(), respond.build_version(), info);
  }
  return 0;
}

void ClientToUC_ClientHandler::AddObserver(Observer* observer) {
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
}

void ClientToUC_ClientHandler::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

}  // namespace cp_upgrade
