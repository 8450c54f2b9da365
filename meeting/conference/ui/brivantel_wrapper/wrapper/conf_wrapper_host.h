// What the module wrappers need of the conference data center: the own
// account, the per-account information map, the engine, the room's vote
// list and current discussion group that the business wrapper keeps in
// step with the business events, and what answers other participants'
// remote-setting requests (the client's settings and its serial ports). The
// data center implements it; the wrappers never depend on the data center
// itself.
//
// Called on the UI thread only, from inside the wrappers' event handlers.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WRAPPER_HOST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WRAPPER_HOST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/time.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

class Base;
class RemoteSettingControl;
class SerialPortEnumerator;

class ConfWrapperHost {
 public:
  // The own account; empty while there is no own attendee record.
  virtual std::string GetSelfAccount() = 0;
  // Deletes the account's entry of the per-account information map; an
  // account without an entry is skipped.
  virtual void EraseAccountInfo(const std::string& account) = 0;
  // The engine's base interface; null while there is no engine.
  virtual Base* GetEngine() = 0;

  // The vote list, in arrival order. Operations on an id that is not
  // listed change nothing.
  virtual void ClearVotes() = 0;
  // Replaces the record of the listed vote with the same id (keeping its
  // place), or appends the vote.
  virtual void AddOrUpdateVote(const QConfVote& vote) = 0;
  // The listed vote of the id is (or no longer is) a refused stub: a vote
  // that arrived beyond the limits of conf_vote_limits.h.
  virtual void SetVoteRefused(uint64_t vote_id, bool refused) = 0;
  virtual void RemoveVote(uint64_t vote_id) = 0;
  virtual void StartVote(uint64_t vote_id, const base::Time& time) = 0;
  virtual void StopVote(uint64_t vote_id, const base::Time& time) = 0;
  virtual void PublishVote(uint64_t vote_id) = 0;
  virtual void AddVoteRecord(uint64_t vote_id,
                             const std::string& account,
                             const std::vector<int32_t>& choices,
                             const base::Time& time) = 0;
  // The listed vote of the record's id takes the record's ballots
  // (`result_list`) in place of its own.
  virtual void TakeVoteBallots(const ConfVote& record) = 0;

  // Drops the kept group, then keeps a copy of `group` when its creator
  // (`creater`) is not empty.
  virtual void SetCurrentGroup(const QConfGroup& group) = 0;

  // The business wrapper asks for both once, when it is made; both must
  // outlive it.
  virtual RemoteSettingControl* GetRemoteSettingControl() = 0;
  virtual SerialPortEnumerator* GetSerialPortEnumerator() = 0;

 protected:
  ~ConfWrapperHost() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WRAPPER_HOST_H_
