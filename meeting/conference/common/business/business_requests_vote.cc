// The requests of votes, group discussion and shared files. The records go
// out as the user interface filled them; the only guard is the entered
// test.
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

int32_t BusinessHandler::CreateVote(const ConfVote& vote) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdCreateVote, RequestBody().Record(vote));
}

int32_t BusinessHandler::ModifyVote(const ConfVote& vote) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdModifyVote, RequestBody().Record(vote));
}

int32_t BusinessHandler::DeleteVote(uint64_t vote_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdDeleteVote, RequestBody().U64(vote_id));
}

int32_t BusinessHandler::StartVote(uint64_t vote_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdStartVote, RequestBody().U64(vote_id));
}

int32_t BusinessHandler::StopVote(uint64_t vote_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdStopVote, RequestBody().U64(vote_id));
}

int32_t BusinessHandler::PublishVoteResult(uint64_t vote_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdPublishVote, RequestBody().U64(vote_id));
}

int32_t BusinessHandler::SubmitVote(uint64_t vote_id,
                                    const std::vector<int32_t>& choices) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (int32_t error = CheckEntered())
    return error;
  BusinessBodyWriter body = RequestBody();
  body.U64(vote_id).I32(static_cast<int32_t>(choices.size()));
  for (int32_t choice : choices)
    body.I32(choice);
  const int32_t sent = SendBody(kCmdSubmitVote, body);
  if (sent == common::OK)
    submitted_choices_[vote_id] = choices;
  return sent;
}

int32_t BusinessHandler::SendVoteCommand739(uint64_t vote_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdVoteList, RequestBody().U64(vote_id));
}

int32_t BusinessHandler::StartGroupDiscussion(const ConfGroup& group) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdStartGroup, RequestBody().Record(group));
}

int32_t BusinessHandler::StopGroupDiscussion() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdStopGroup, RequestBody());
}

int32_t BusinessHandler::QueryGroupDiscussion() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdQueryGroup, RequestBody());
}

int32_t BusinessHandler::MoveAttendeesToGroups(
    const std::vector<std::pair<std::string, uint32_t>>& moves) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (int32_t error = CheckEntered())
    return error;
  BusinessBodyWriter body = RequestBody();
  body.I32(static_cast<int32_t>(moves.size()));
  for (const auto& [account, group] : moves)
    body.Str(account).U32(group);
  return SendBody(kCmdMoveToGroup, body);
}

int32_t BusinessHandler::AddFileShare(
    const FileStore& file,
    const std::vector<std::string>& receivers) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdAddFileShare,
                     RequestBody().Record(file).StrList(receivers));
}

int32_t BusinessHandler::RemoveFileShare(const FileStore& file) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdRemoveFileShare, RequestBody().Record(file));
}

int32_t BusinessHandler::UpdateFileShare(const FileStore& file) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdUpdateFileShare, RequestBody().Record(file));
}

int32_t BusinessHandler::QueryFileShareList() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdFileShareList, RequestBody());
}

int32_t BusinessHandler::ApplyFileShareDownload(const FileStore& file,
                                                const std::string& first,
                                                const std::string& second) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdDownloadFileShare,
                     RequestBody().Record(file).Str(first).Str(second));
}

int32_t BusinessHandler::ModifyFileShareReceivers(
    const FileStore& file,
    const std::vector<std::string>& receivers) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdModifyFileShareReceivers,
                     RequestBody().Record(file).StrList(receivers));
}

int32_t BusinessHandler::CompleteFileShareDownload(const FileStore& file) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdCompleteFileShareDownload, RequestBody().Record(file));
}

int32_t BusinessHandler::QueryFileShareInfo(const FileStore& file, bool flag) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdFileShareInfo, RequestBody().Record(file).Bool(flag));
}

int32_t BusinessHandler::SendCommand808(uint32_t value,
                                        const std::string& bytes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendEntered(kCmdCommand808, RequestBody().U32(value).Bytes(bytes));
}

}  // namespace conf
