// What the test access server keeps of the room's votes, group discussion,
// shared files and sign-in period, and the command ids of those requests
// and of server recording, media play and playback. The access server's
// thread alone reads and writes it.
#ifndef TESTS_SERVER_ROOM_COLLABORATION_H_
#define TESTS_SERVER_ROOM_COLLABORATION_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "meeting/conference/common/pb/conf_group.pb.h"
#include "meeting/conference/common/pb/conf_vote.pb.h"
#include "meeting/conference/common/pb/file_download_state.pb.h"
#include "meeting/conference/common/pb/file_store.pb.h"
#include "meeting/conference/common/pb/signin_info.pb.h"

namespace testserver {

// Requests; the answer is N + 1 and the push N + 2.
enum CollaborationCommand : uint16_t {
  kMediaPlayRequest = 658,
  kMediaPlayStateRequest = 661,
  kSetSignInRequest = 664,
  kSignInRequest = 667,
  kSignInListRequest = 670,
  kSetSubtitlesRequest = 696,
  kPlaybackRequest = 681,
  kServerRecordingRequest = 702,
  kServerRecording705Request = 705,
  kCreateVoteRequest = 718,
  kModifyVoteRequest = 721,
  kDeleteVoteRequest = 724,
  kStartVoteRequest = 727,
  kStopVoteRequest = 730,
  kPublishVoteRequest = 733,
  kSubmitVoteRequest = 736,
  kVoteListRequest = 739,
  kStartGroupRequest = 741,
  kStopGroupRequest = 744,
  kQueryGroupRequest = 747,
  kMoveToGroupRequest = 749,
  kAddFileShareRequest = 784,
  kRemoveFileShareRequest = 787,
  kUpdateFileShareRequest = 790,
  kFileShareListRequest = 793,
  kDownloadFileShareRequest = 795,
  kModifyFileReceiversRequest = 798,
  kCompleteDownloadRequest = 801,
  kFileShareInfoRequest = 803,
};

// Vote states.
constexpr uint32_t kVoteCreated = 0;
constexpr uint32_t kVoteRunning = 1;
constexpr uint32_t kVoteStopped = 2;
constexpr uint32_t kVotePublished = 3;
// Attendee flag bit of a running media play; run-state bits of the room's
// media play (and its pause) and of server recording.
constexpr uint32_t kFlagMediaPlay = 0x200;
constexpr uint32_t kRoomMediaPlay = 0x100;
constexpr uint32_t kRoomMediaPaused = 0x200;
constexpr uint32_t kRoomServerRecording = 0x800;

struct SharedFile {
  conf::FileStore file;
  std::vector<std::string> receivers;
  std::vector<conf::FileDownloadState> downloads;
};

struct RoomCollaboration {
  RoomCollaboration();
  ~RoomCollaboration();

  // Votes by id.
  std::map<uint64_t, conf::ConfVote> votes;
  uint64_t next_vote_id = 1;
  std::optional<conf::ConfGroup> group;
  // Shared files by name, per room: the main venue and each discussion
  // group (by its room id) share files of their own.
  std::map<uint32_t, std::map<std::string, SharedFile>> files;
  // Whether a sign-in period runs, and who signed in during it.
  bool signing_in = false;
  std::vector<conf::SigninInfo> signins;
};

}  // namespace testserver

#endif  // TESTS_SERVER_ROOM_COLLABORATION_H_
