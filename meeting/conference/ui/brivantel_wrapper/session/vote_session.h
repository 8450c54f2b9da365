// The room's votes as one object: the votes the room lists, each one's
// state, whether the own user created it, may open, run or answer it, and
// its results as the own user may see them; the requests that create,
// change, start, stop, publish, delete and answer a vote, with the checks
// that come before them; and every vote change of the room, told by a
// signal. The vote windows ask it and follow its signals; it follows the
// business wrapper's vote operations.
//
// The vote records themselves are the data center's (the business wrapper
// keeps them up to date before it tells its observers); the session reads
// them through Room at each question, so it never holds a copy that could
// fall behind.
//
// UI thread only, like the business wrapper whose observer it is.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_VOTE_SESSION_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_VOTE_SESSION_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/session/vote_tally.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_vote_limits.h"

namespace conf {

class VoteSession : public QObject, public ConfBusinessWrapper::Observer {
  Q_OBJECT

 public:
  // What the session reads of the room: the vote records and the own user.
  class Room {
   public:
    // The room's votes in arrival order.
    virtual std::vector<QConfVote> RoomVotes() = 0;
    virtual std::optional<QConfVote> FindRoomVote(uint64_t vote_id) = 0;
    // The vote arrived beyond the limits and is listed as its stub.
    virtual bool IsRoomVoteRefused(uint64_t vote_id) = 0;
    // Empty while the own attendee is unknown.
    virtual std::string OwnAccount() = 0;
    // True when the own attendee exists and has this account.
    virtual bool IsOwnAccount(const std::string& account) = 0;
    // The own user composes and runs votes.
    virtual bool MayManageVotes() = 0;

   protected:
    virtual ~Room() = default;
  };

  // What a vote may hold (conf_vote_limits.h).
  static constexpr int kTopicMaxChars = kVoteTopicMaxChars;
  static constexpr int kDescriptionMaxChars = kVoteDescriptionMaxChars;
  static constexpr int kOptionMaxChars = kVoteOptionMaxChars;
  static constexpr int kMaxOptions = kVoteMaxOptions;

  // A request could not be sent: there is no business module.
  static constexpr int32_t kNoEngine = -2000;
  // The session's own refusals: a ballot that CheckBallot does not pass,
  // and a step that Run does not send (create, change and answer have
  // requests of their own).
  static constexpr int32_t kInvalidBallot = -2002;
  static constexpr int32_t kNotAStep = -2003;
  // A change that differs in nothing from the stored vote is not sent.
  static constexpr int32_t kUnchanged = 1;

  // The own requests, each answered once by answered().
  enum class Step {
    kCreate,
    kModify,
    kDelete,
    kStart,
    kStop,
    kPublish,
    kSubmit,
  };
  Q_ENUM(Step)

  // `business` and `wrapper` may be null (no engine): nothing is sent and
  // nothing is told. `room` must outlive the session; without one the room
  // lists no votes and the own user is unknown.
  VoteSession(Business* business,
              ConfBusinessWrapper* wrapper,
              Room* room,
              QObject* parent = nullptr);
  VoteSession(const VoteSession&) = delete;
  VoteSession& operator=(const VoteSession&) = delete;
  ~VoteSession() override;

  // --- State. ---
  std::vector<QConfVote> votes() const;
  std::optional<QConfVote> FindVote(uint64_t vote_id) const;
  bool IsRefused(uint64_t vote_id) const;
  std::string own_account() const;
  // The own user composes and runs votes.
  bool may_manage() const;
  // The vote's creator is the own account.
  bool IsOwn(const QConfVote& vote) const;
  bool IsOwn(uint64_t vote_id) const;
  // The vote list shows a vote once it started, and a vote not started
  // only to its creator.
  bool IsListed(const QConfVote& vote) const;
  // The state of a vote a page may open: listed, not refused and in one of
  // the four states.
  std::optional<uint32_t> OpenState(uint64_t vote_id) const;
  // The results as the own user may see them, and whether the own user
  // may still answer; an empty tally for a vote not listed.
  ConfVoteTally Tally(uint64_t vote_id) const;
  // The own user may stop, publish, start or delete the vote: a listed,
  // created vote of the own account.
  bool MayRunSteps(uint64_t vote_id) const;
  // The own user may see who chose the option of a counted vote: its
  // creator, or anyone on a named vote.
  bool MaySeeVoters(uint64_t vote_id) const;
  // The vote's ballots hold one of the own account.
  bool HasOwnAnswer(uint64_t vote_id) const;
  // The running votes, refused ones aside, that wait for the own answer.
  int32_t CountAwaitingOwnAnswer() const;

  // --- Decisions. ---
  // A vote as the editing page writes it.
  struct Draft {
    std::string topic;
    std::string description;
    bool multiple = false;
    uint32_t max_choices = 1;
    bool anonymous = false;
    std::vector<std::string> options;
  };
  enum class DraftProblem { kNone, kNoTopic, kTooFewOptions };
  static DraftProblem CheckDraft(const Draft& draft);
  // Sends a new vote of the own account made from the draft; 0 or the
  // refusal. `sent`, when given, takes the vote that was sent.
  int32_t Create(const Draft& draft, QConfVote* sent = nullptr);
  // Sends the fields of `stored` that the draft changes; kUnchanged when
  // it changes none.
  int32_t Modify(const QConfVote& stored, const Draft& draft);
  // Sends a start, stop, publish or delete of the vote; 0 or the refusal.
  // The own-vote check (MayRunSteps) comes before the user's confirmation;
  // the request goes out for the id confirmed, whatever the vote became
  // meanwhile, and the server answers for it.
  int32_t Run(Step step, uint64_t vote_id);

  // Why a ballot cannot be sent.
  enum class Ballot { kValid, kGone, kEmpty, kOverMax };
  Ballot CheckBallot(uint64_t vote_id,
                     const std::vector<int32_t>& choices) const;
  // More options ticked than the vote allows (true for a vote not listed).
  bool IsOverMaxChoice(uint64_t vote_id, size_t ticked) const;
  // Sends the own answer; kInvalidBallot unless CheckBallot is kValid.
  int32_t Submit(uint64_t vote_id, const std::vector<int32_t>& choices);

  // A new vote id: random, never 0.
  static uint64_t NewVoteId();

  // ConfBusinessWrapper::Observer.
  void OnCreateVoteResult(int32_t result, const QConfVote& vote) override;
  void OnVoteCreated(const std::string& account,
                     const QConfVote& vote) override;
  void OnModifyVoteResult(int32_t result, const QConfVote& vote) override;
  void OnVoteModified(const std::string& account,
                      const QConfVote& vote) override;
  void OnDeleteVoteResult(int32_t result, uint64_t vote_id) override;
  void OnVoteDeleted(const std::string& account, uint64_t vote_id) override;
  void OnStartVoteResult(int32_t result,
                         uint64_t vote_id,
                         const base::Time& start_time) override;
  void OnVoteStarted(const std::string& account,
                     uint64_t vote_id,
                     const base::Time& start_time) override;
  void OnStopVoteResult(int32_t result,
                        uint64_t vote_id,
                        const base::Time& end_time) override;
  void OnVoteStopped(const std::string& account,
                     uint64_t vote_id,
                     const base::Time& end_time) override;
  void OnPublishVoteResult(int32_t result, uint64_t vote_id) override;
  void OnVoteResultPublished(const std::string& account,
                             uint64_t vote_id) override;
  void OnSubmitVoteResult(int32_t result,
                          uint64_t vote_id,
                          const std::vector<int32_t>& choices,
                          const base::Time& time) override;
  void OnVoteSubmitted(const std::string& account,
                       uint64_t vote_id,
                       const std::vector<int32_t>& choices,
                       const base::Time& time) override;
  void OnGetVoteListResult(int32_t result,
                           uint64_t value,
                           const std::vector<QConfVote>& votes) override;
  void OnVoteListLoaded(const std::vector<QConfVote>& votes) override;

 signals:
  // The answer to an own request: 0 or the server's refusal, the vote's
  // id, and for a create or change the vote as confirmed.
  void answered(VoteSession::Step step,
                int32_t result,
                uint64_t vote_id,
                const QConfVote& vote);
  // Another attendee's changes.
  void voteAdded(const QConfVote& vote);
  void voteChanged(const QConfVote& vote);
  void voteRemoved(uint64_t vote_id);
  void voteStateChanged(uint64_t vote_id, uint32_t state);
  // An attendee answered: the vote's results changed.
  void voteAnswered(uint64_t vote_id, const QString& account);
  // The server's ballots of a stopped or published vote arrived.
  void ballotsArrived(uint64_t vote_id);
  // The room's list came with the entry: every vote may have changed.
  void votesReset();

 private:
  int32_t Send(const std::function<int32_t(Business*)>& request) const;
  bool HoldsOwnBallot(const QConfVote& vote) const;

  Business* const business_;
  ConfBusinessWrapper* const wrapper_;
  Room* const room_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_VOTE_SESSION_H_
