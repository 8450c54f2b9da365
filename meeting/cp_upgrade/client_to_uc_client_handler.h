// The upgrade client's decoder of the upgrade centre's commands: it parses
// the answer to an upgrade request and tells its observers the answer's
// values. Runs on the thread of the service whose session delivered the
// command.
#ifndef MEETING_CP_UPGRADE_CLIENT_TO_UC_CLIENT_HANDLER_H_
#define MEETING_CP_UPGRADE_CLIENT_TO_UC_CLIENT_HANDLER_H_

#include <cstdint>
#include <string>

#include "base/observer_list.h"
#include "base/ref_counted.h"
#include "core/aio/session.h"
#include "meeting/redovarovazod/common/data/database/upgrade_info.pb.h"
#include "meeting/redovarovazod/common/protocol/client_to_uc_handler.h"

namespace cp_upgrade {

class ClientToUC_ClientHandler : public cp_handler::ClientToUCHandler {
 public:
  class Observer {
   public:
    // The values of one answer; they live for the call only. `info` is the
    // empty record when the answer carries none.
    virtual void OnGetUpgradeInfoRespond(
        const scoped_refptr<aio::Session>& session,
        uint64_t id_1,
        uint64_t id_2,
        int32_t result,
        uint64_t org_id,
        const std::string& product_id,
        uint32_t type_1,
        uint32_t type_2,
        const std::string& build_version,
        const cp_db_data::upgrade_info& info);
    virtual ~Observer() = default;
  };

  ClientToUC_ClientHandler();
  ~ClientToUC_ClientHandler() override;

  // An answer must parse whole: a body whose message does not parse (bad
  // field encoding, invalid UTF-8, cut-off field) throws the byte stream's
  // exception like a body shorter than its length, so half an answer never
  // reaches the observers. Other commands go to the base.
  int HandlePdu(const scoped_refptr<aio::Session>& session,
                uint16_t command,
                const uint8_t* body,
                uint32_t length) override;

  // Tells every observer; answers 0.
  int OnGetUpgradeInfoRespond(
      const scoped_refptr<aio::Session>& session,
      const cp_handler::ClientToUC_GetUpgradeInfoRespond& respond) override;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  base::ObserverList<Observer> observers_;
};

}  // namespace cp_upgrade

#endif  // MEETING_CP_UPGRADE_CLIENT_TO_UC_CLIENT_HANDLER_H_
