// The answers and pushes of votes, shared files and group discussion. The
// shared data does not hold these: every row reads its fields and hands
// them to the user interface's callback; vote pushes about an attendee who
// is not in the room are dropped.
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/business_answer_fields.h"

namespace conf {

const BusinessHandler::PduRoute BusinessHandler::kCollaborationRoutes[] = {
    // Votes.
    {719,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_vote_created,
                                       false,
                                       int32_t,
                                       ConfVote>,
     true},
    {720,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_vote_created_push,
                                       true,
                                       IdentityField,
                                       ConfVote>,
     true},
    {722,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_vote_modified,
                                       false,
                                       int32_t,
                                       ConfVote>,
     true},
    {723,
     &BusinessHandler::OnFieldsMessage<
         &BusinessCallbacks::on_vote_modified_push,
         true,
         IdentityField,
         ConfVote>,
     true},
    {725,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_vote_deleted,
                                       false,
                                       int32_t,
                                       uint64_t>,
     true},
    {726,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_vote_deleted_push,
                                       true,
                                       IdentityField,
                                       uint64_t>,
     true},
    {728,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_vote_started,
                                       false,
                                       int32_t,
                                       uint64_t,
                                       TimeField>,
     true},
    {729,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_vote_started_push,
                                       true,
                                       IdentityField,
                                       uint64_t,
                                       TimeField>,
     true},
    {731,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_vote_stopped,
                                       false,
                                       int32_t,
                                       uint64_t,
                                       TimeField>,
     true},
    {732,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_vote_stopped_push,
                                       true,
                                       IdentityField,
                                       uint64_t,
                                       TimeField>,
     true},
    {734,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_vote_published,
                                       false,
                                       int32_t,
                                       uint64_t>,
     true},
    {735,
     &BusinessHandler::OnFieldsMessage<
         &BusinessCallbacks::on_vote_published_push,
         true,
         IdentityField,
         uint64_t>,
     true},
    {737, &BusinessHandler::OnSubmitVoteAnswer, true},
    {738,
     &BusinessHandler::OnFieldsMessage<
         &BusinessCallbacks::on_vote_submitted_push,
         true,
         IdentityField,
         uint64_t,
         TimeField>,
     true},
    {740, &BusinessHandler::OnVoteListAnswer, true},
    // Group discussion.
    {742,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_group_started,
                                       false,
                                       int32_t,
                                       ConfGroup>,
     true},
    {743,
     &BusinessHandler::OnFieldsMessage<
         &BusinessCallbacks::on_group_started_push,
         false,
         std::string,
         ConfGroup>,
     true},
    {745,
     &BusinessHandler::
         OnFieldsMessage<&BusinessCallbacks::on_group_stopped, false, int32_t>,
     true},
    {746,
     &BusinessHandler::OnFieldsMessage<
         &BusinessCallbacks::on_group_stopped_push,
         false,
         std::string>,
     true},
    {748, &BusinessHandler::OnGroupDiscussionAnswer, true},
    {750,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_moved_to_group,
                                       false,
                                       std::string,
                                       uint32_t>,
     true},
    // Shared files.
    {785, &BusinessHandler::OnAddFileShareAnswer, true},
    {786,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_file_added_push,
                                       false,
                                       SkippedIdentityField,
                                       FileStore,
                                       std::vector<std::string>>,
     true},
    {788,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_file_removed,
                                       false,
                                       int32_t,
                                       FileStore>,
     true},
    {789,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_file_removed_push,
                                       false,
                                       IdentityField,
                                       FileStore>,
     true},
    {791,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_file_updated,
                                       false,
                                       int32_t,
                                       FileStore>,
     true},
    {792,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_file_updated_push,
                                       false,
                                       SkippedIdentityField,
                                       FileStore>,
     true},
    {794, &BusinessHandler::OnFileShareListAnswer, true},
    {796,
     &BusinessHandler::OnFieldsMessage<&BusinessCallbacks::on_file_download,
                                       false,
                                       int32_t,
                                       FileStore,
                                       std::string,
                                       std::string>,
     true},
    {797, &BusinessHandler::OnDownloadFileSharePush, true},
    {799,
     &BusinessHandler::OnFieldsMessage<
         &BusinessCallbacks::on_file_receivers_modified,
         false,
         int32_t,
         FileStore>,
     true},
    {800,
     &BusinessHandler::OnFieldsMessage<
         &BusinessCallbacks::on_file_receivers_modified_push,
         false,
         IdentityField,
         FileStore,
         std::vector<std::string>>,
     true},
    {802,
     &BusinessHandler::OnFieldsMessage<
         &BusinessCallbacks::on_file_download_completed,
         false,
         int32_t,
         FileStore>,
     true},
    {804, &BusinessHandler::OnFileShareInfoAnswer, true},
    {0, nullptr, false},
};

void BusinessHandler::OnVoteListAnswer(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  const uint64_t value = reader.U64();
  std::vector<ConfVote> votes;
  if (result == common::OK)
    votes = reader.RecordList<ConfVote>();
  if (callbacks_.on_vote_list)
    callbacks_.on_vote_list(result, value, votes);
}

void BusinessHandler::OnSubmitVoteAnswer(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  const uint64_t vote_id = reader.U64();
  const base::Time time =
      base::Time::FromInternalValue(static_cast<int64_t>(reader.U64()));
  std::vector<int32_t> choices;
  auto sent = submitted_choices_.find(vote_id);
  if (sent != submitted_choices_.end()) {
    if (result == common::OK)
      choices = std::move(sent->second);
    submitted_choices_.erase(sent);
  }
  if (callbacks_.on_vote_submitted)
    callbacks_.on_vote_submitted(result, vote_id, time, choices);
}

void BusinessHandler::OnAddFileShareAnswer(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  FileStore file;
  reader.Record(&file);
  std::vector<std::string> receivers;
  if (result == common::OK)
    receivers = reader.StrList();
  if (callbacks_.on_file_added)
    callbacks_.on_file_added(result, file, receivers);
}

void BusinessHandler::OnFileShareListAnswer(const uint8_t* body,
                                            size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  // The list follows whatever the result says.
  const std::vector<FileStore> files = reader.RecordList<FileStore>();
  if (callbacks_.on_file_list)
    callbacks_.on_file_list(result, files);
}

void BusinessHandler::OnDownloadFileSharePush(const uint8_t* body,
                                              size_t length) {
  BusinessBodyReader reader(body, length);
  ConfAttendeeBase identity;
  reader.Record(&identity);
  FileStore file;
  reader.Record(&file);
  // The file share module serves the downloads of the own files.
  if (file.sharer() == shared_->GetOwnAttendee().Get().base().account()) {
    observers_.Notify(
        [&file](BusinessObserver* o) { o->OnFileDownloadApplied(file); });
  }
  if (callbacks_.on_file_download_push)
    callbacks_.on_file_download_push(file);
}

void BusinessHandler::OnFileShareInfoAnswer(const uint8_t* body,
                                            size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  FileStore file;
  reader.Record(&file);
  const bool first = reader.Bool();
  bool second = false;
  std::vector<FileDownloadState> downloads;
  if (result == common::OK) {
    second = reader.Bool();
    downloads = reader.RecordList<FileDownloadState>();
  }
  if (callbacks_.on_file_info)
    callbacks_.on_file_info(result, file, first, second, downloads);
}

void BusinessHandler::OnGroupDiscussionAnswer(const uint8_t* body,
                                              size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  ConfGroup group;
  if (result == common::OK)
    reader.Record(&group);
  if (callbacks_.on_group_query)
    callbacks_.on_group_query(result, group);
}

}  // namespace conf
