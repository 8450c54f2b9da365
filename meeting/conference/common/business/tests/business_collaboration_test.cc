// Votes, group discussion and shared files between three clients of the
// loopback access server: each step's request reaches the server, the
// requester's callback gets the answer and the others' the push.
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/business/tests/support/room_steps.h"

namespace conf {
namespace {

using BusinessCollaborationTest = ThreeClientRoomTest;

// Three options, of which up to two may be chosen. No id is set: the server gives the new vote the
// id 1, and the later steps rely on that number. In "vote1/lunch/000" there is one digit for each
// option.
ConfVote LunchVote() {
  ConfVote vote;
  vote.set_topic("lunch");
  vote.add_option_list("soup");
  vote.add_option_list("salad");
  vote.add_option_list("pie");
  vote.set_max_choices(2);
  return vote;
}

// A step names its client by number, 0 for the host, 1 for the guest and 2 for the third; then
// come the answer with its text and the push with its text, where 0 and nullptr mean no push. The
// steps walk one vote through its states, so their order is fixed. Submitting fails with -2304
// both before the start and after the stop.
TEST_F(BusinessCollaborationTest, AVoteIsCreatedCastClosedAndCounted) {
  const RoomStep kSteps[] = {
      {"create", 0,
       [](BusinessHandler* h) { return h->CreateVote(LunchVote()); }, 719,
       "vote-create 0 vote1/lunch/000", 720,
       "vote-create-push host vote1/lunch/000"},
      {"submit before the start", 1,
       [](BusinessHandler* h) { return h->SubmitVote(1, {1}); }, 737,
       "vote-submit -2304 1 t []", 0, nullptr},
      {"modify", 0,
       [](BusinessHandler* h) {
         // A change sends the whole vote again, so this starts from the full lunch vote and adds
         // to it. The id picks the vote to replace. From here on there are four options, which
         // makes 5 the first number past the last.
         ConfVote vote = LunchVote();
         vote.set_vote_id(1);
         vote.add_option_list("cake");
         return h->ModifyVote(vote);
       },
       722, "vote-modify 0 vote1/lunch/0000", 723,
       "vote-modify-push host vote1/lunch/0000"},
      {"start", 0, [](BusinessHandler* h) { return h->StartVote(1); }, 728,
       "vote-start 0 1 t", 729, "vote-start-push host 1 t"},
      {"modify while running", 0,
       [](BusinessHandler* h) {
         // Lacks the "cake" added before. The refused answer repeats the three options sent, but
         // the stored vote keeps its four, as the four digits of the results show.
         ConfVote vote = LunchVote();
         vote.set_vote_id(1);
         return h->ModifyVote(vote);
       },
       722, "vote-modify -2305 vote1/lunch/000", 0, nullptr},
      {"guest votes twice", 1,
       [](BusinessHandler* h) {
         // Two choices are exactly the maximum and are accepted. With the third client's vote for
         // option 3 the counts become 1, 0, 2 and 0, which the results list as "1020".
         return h->SubmitVote(1, {1, 3});
       },
       737, "vote-submit 0 1 t [1,3]", 738, "vote-submit-push guest 1 t"},
      {"third votes once", 2,
       [](BusinessHandler* h) { return h->SubmitVote(1, {3}); }, 737,
       "vote-submit 0 1 t [3]", 738, "vote-submit-push third 1 t"},
      {"a second submit", 1,
       [](BusinessHandler* h) { return h->SubmitVote(1, {2}); }, 737,
       "vote-submit -2305 1 t []", 0, nullptr},
      // Options count from 1: there is no option 0, nor one past the last.
      {"option 0", 0, [](BusinessHandler* h) { return h->SubmitVote(1, {0}); },
       737, "vote-submit -2305 1 t []", 0, nullptr},
      {"option past the last", 0,
       [](BusinessHandler* h) { return h->SubmitVote(1, {5}); }, 737,
       "vote-submit -2305 1 t []", 0, nullptr},
      {"more than the maximum", 0,
       [](BusinessHandler* h) {
         // Each of the three options exists, so only their number breaks the rule, the maximum
         // being 2. The host has not voted yet, so the refusal cannot come from a second submit
         // either.
         return h->SubmitVote(1, {1, 2, 3});
       },
       737, "vote-submit -2305 1 t []", 0, nullptr},
      {"no choice", 0, [](BusinessHandler* h) { return h->SubmitVote(1, {}); },
       737, "vote-submit -2305 1 t []", 0, nullptr},
      {"publish while running", 0,
       [](BusinessHandler* h) { return h->PublishVoteResult(1); }, 734,
       "vote-publish -2305 1", 0, nullptr},
      {"stop", 0, [](BusinessHandler* h) { return h->StopVote(1); }, 731,
       "vote-stop 0 1 t", 732, "vote-stop-push host 1 t"},
      {"submit after the stop", 0,
       [](BusinessHandler* h) { return h->SubmitVote(1, {2}); }, 737,
       "vote-submit -2304 1 t []", 0, nullptr},
      {"publish", 0, [](BusinessHandler* h) { return h->PublishVoteResult(1); },
       734, "vote-publish 0 1", 735, "vote-publish-push host 1"},
      // The results: soup once, salad never, pie twice, cake never.
      {"results", 2,
       [](BusinessHandler* h) { return h->SendVoteCommand739(7); }, 740,
       "vote-list 0 7 [vote1/lunch/1020]", 0, nullptr},
      {"delete", 0, [](BusinessHandler* h) { return h->DeleteVote(1); }, 725,
       "vote-delete 0 1", 726, "vote-delete-push host 1"},
      {"delete again", 0, [](BusinessHandler* h) { return h->DeleteVote(1); },
       725, "vote-delete -2303 1", 0, nullptr},
      {"empty list", 1,
       [](BusinessHandler* h) { return h->SendVoteCommand739(0); }, 740,
       "vote-list 0 0 []", 0, nullptr},
  };
  Run(kSteps, std::size(kSteps));
}

// The steps move one discussion from its start to its end. Querying or stopping while none is
// running gives -2601. In the expected text the name of the one who started it comes first, then
// each group as its name, "=" and its members.
TEST_F(BusinessCollaborationTest, AGroupDiscussionStartsMovesAndEnds) {
  const RoomStep kSteps[] = {
      {"query before", 1,
       [](BusinessHandler* h) { return h->QueryGroupDiscussion(); }, 748,
       "group-query -2601 group:", 0, nullptr},
      {"start unprivileged", 1,
       [](BusinessHandler* h) {
         // The guest may not start a discussion. The answer shows the group as it was sent, with
         // neither a starter nor a name: "group:/=".
         ConfGroup group;
         group.add_grouping_list()->set_group_id(1);
         return h->StartGroupDiscussion(group);
       },
       742, "group-start -2027 group:/=", 0, nullptr},
      {"start", 0,
       [](BusinessHandler* h) {
         // The ids 1 and 2 are what the moves below refer to; the names only show in the texts.
         // Starting again with an empty group is refused, and that answer carries this running
         // discussion, not the empty one.
         ConfGroup group;
         // The group owns the grouping; the pointer is only for filling it in.
         ConfGroup::Grouping* red = group.add_grouping_list();
         red->set_group_id(1);
         red->set_name("red");
         ConfGroup::Grouping* blue = group.add_grouping_list();
         blue->set_group_id(2);
         blue->set_name("blue");
         return h->StartGroupDiscussion(group);
       },
       742, "group-start 0 group:host/red=/blue=", 743,
       "group-start-push host group:host/red=/blue="},
      {"start again", 0,
       [](BusinessHandler* h) { return h->StartGroupDiscussion(ConfGroup()); },
       742, "group-start -2602 group:host/red=/blue=", 0, nullptr},
      {"move guest", 0,
       [](BusinessHandler* h) {
         // The move is reported as 750 to the host and to the guest. The next step picks up the
         // guest's own 750, although the request it makes is a query.
         return h->MoveAttendeesToGroups({{"guest", 1}});
       },
       750, "group-move guest 1", 0, nullptr},
      {"guest hears of its group", 1,
       [](BusinessHandler* h) { return h->QueryGroupDiscussion(); }, 750,
       "group-move guest 1", 0, nullptr},
      {"move guest on and third", 0,
       [](BusinessHandler* h) {
         // Two moves give two 750 commands, and a step takes just one of them. The next step
         // therefore sends an empty list and picks up the second. The guest moves from group 1 to
         // 2, so the later query must show it in blue and no longer in red.
         return h->MoveAttendeesToGroups({{"third", 1}, {"guest", 2}});
       },
       750, "group-move third 1", 0, nullptr},
      {"the second move", 0,
       [](BusinessHandler* h) { return h->MoveAttendeesToGroups({}); }, 750,
       "group-move guest 2", 0, nullptr},
      {"query", 2, [](BusinessHandler* h) { return h->QueryGroupDiscussion(); },
       748, "group-query 0 group:host/red=third;/blue=guest;", 0, nullptr},
      {"stop", 0, [](BusinessHandler* h) { return h->StopGroupDiscussion(); },
       745, "group-stop 0", 746, "group-stop-push host"},
      {"stop again", 0,
       [](BusinessHandler* h) { return h->StopGroupDiscussion(); }, 745,
       "group-stop -2601", 0, nullptr},
  };
  Run(kSteps, std::size(kSteps));
}

// No sharer is set; the server fills it in, which turns "file:a.txt/" into "file:a.txt/guest". A
// refused request shows the file without a sharer, as some of the steps below expect.
FileStore File(const std::string& name) {
  FileStore file;
  file.set_filename(name);
  file.set_file_size(1000);
  return file;
}

// The guest is the sharer throughout. The file stays known by its name until the remove step:
// adding it again gives -2506, and the host's attempt to update it gives -2509 while the guest's
// own succeeds.
TEST_F(BusinessCollaborationTest, AFileIsSharedDownloadedAndRemoved) {
  const RoomStep kSteps[] = {
      {"add", 1,
       [](BusinessHandler* h) {
         // The list in brackets holds the receivers, here only the host. It is kept with the file
         // and comes back in the info step.
         return h->AddFileShare(File("a.txt"), {"host"});
       },
       785, "file-add 0 file:a.txt/guest [host]", 786,
       "file-add-push file:a.txt/guest [host]"},
      {"add again", 1,
       [](BusinessHandler* h) { return h->AddFileShare(File("a.txt"), {}); },
       785, "file-add -2506 file:a.txt/ []", 0, nullptr},
      {"download", 0,
       [](BusinessHandler* h) {
         // The two strings come back to the one who asked, but the push for the others leaves them
         // out and names only the file.
         return h->ApplyFileShareDownload(File("a.txt"), "x", "y");
       },
       796, "file-download 0 file:a.txt/guest x y", 797,
       "file-download-push file:a.txt/guest"},
      {"complete", 0,
       [](BusinessHandler* h) {
         // Unlike the request for the download, its completion is answered but not pushed to
         // anybody.
         return h->CompleteFileShareDownload(File("a.txt"));
       },
       802, "file-complete 0 file:a.txt/guest", 0, nullptr},
      {"info", 0,
       [](BusinessHandler* h) {
         // The receivers are still the "host" given when the file was added; the download in
         // between has not changed them.
         return h->QueryFileShareInfo(File("a.txt"), true);
       },
       804, "file-info 0 file:a.txt/guest 1 0 [host]", 0, nullptr},
      {"update by another", 0,
       [](BusinessHandler* h) { return h->UpdateFileShare(File("a.txt")); },
       791, "file-update -2509 file:a.txt/", 0, nullptr},
      {"update", 1,
       [](BusinessHandler* h) { return h->UpdateFileShare(File("a.txt")); },
       791, "file-update 0 file:a.txt/guest", 792,
       "file-update-push file:a.txt/guest"},
      {"receivers", 1,
       [](BusinessHandler* h) {
         // The list is the complete new one, so "host" is named again along with "third". The push
         // names the guest twice, once as the one who made the change and once as the sharer.
         return h->ModifyFileShareReceivers(File("a.txt"), {"host", "third"});
       },
       799, "file-receivers 0 file:a.txt/guest", 800,
       "file-receivers-push guest file:a.txt/guest [host,third]"},
      {"list", 2, [](BusinessHandler* h) { return h->QueryFileShareList(); },
       794, "file-list 0 [file:a.txt/guest]", 0, nullptr},
      {"remove", 1,
       [](BusinessHandler* h) { return h->RemoveFileShare(File("a.txt")); },
       788, "file-remove 0 file:a.txt/guest", 789,
       "file-remove-push guest file:a.txt/guest"},
      {"info of a removed file", 2,
       [](BusinessHandler* h) {
         // The file is gone, so the answer is -2507 with neither a sharer nor receivers.
         return h->QueryFileShareInfo(File("a.txt"), true);
       },
       804, "file-info -2507 file:a.txt/ 1 0 []", 0, nullptr},
  };
  Run(kSteps, std::size(kSteps));
  // Only the sharer's modules hear that its file is wanted.
  auto applied = [](const BusinessTestClient& client) {
    // Counts events with exactly this text, so a repeated event shows as 2 and other events do not
    // disturb the count.
    return std::count(client.observer.events.begin(),
                      client.observer.events.end(), "download applied a.txt");
  };
  EXPECT_EQ(applied(guest_), 1);
  EXPECT_EQ(applied(third_), 0);
  // The host asked for the download itself, and this must not raise the event on its own side.
  EXPECT_EQ(applied(host_), 0);
}

TEST_F(BusinessCollaborationTest, NotEnteredNothingIsSent) {
  // A client of its own that never enters a room; the three clients of the fixture are in one and
  // could not show this state.
  BusinessTestClient idle;
  // Most arguments are empty or made up. That is enough, because the missing room has to be
  // noticed before a request looks at them: an empty vote must give the same error as a filled
  // one.
  const RoomRequest kRequests[] = {
      [](BusinessHandler* h) { return h->CreateVote(ConfVote()); },
      [](BusinessHandler* h) { return h->ModifyVote(ConfVote()); },
      [](BusinessHandler* h) { return h->DeleteVote(1); },
      [](BusinessHandler* h) { return h->StartVote(1); },
      [](BusinessHandler* h) { return h->StopVote(1); },
      [](BusinessHandler* h) { return h->PublishVoteResult(1); },
      [](BusinessHandler* h) { return h->SubmitVote(1, {1}); },
      [](BusinessHandler* h) { return h->SendVoteCommand739(1); },
      [](BusinessHandler* h) { return h->StartGroupDiscussion(ConfGroup()); },
      [](BusinessHandler* h) { return h->StopGroupDiscussion(); },
      [](BusinessHandler* h) { return h->QueryGroupDiscussion(); },
      [](BusinessHandler* h) {
        return h->MoveAttendeesToGroups({{"a", 1}});
      },
      [](BusinessHandler* h) { return h->AddFileShare(FileStore(), {}); },
      [](BusinessHandler* h) { return h->RemoveFileShare(FileStore()); },
      [](BusinessHandler* h) { return h->UpdateFileShare(FileStore()); },
      [](BusinessHandler* h) { return h->QueryFileShareList(); },
      [](BusinessHandler* h) {
        return h->ApplyFileShareDownload(FileStore(), "", "");
      },
      [](BusinessHandler* h) {
        return h->ModifyFileShareReceivers(FileStore(), {});
      },
      [](BusinessHandler* h) {
        return h->CompleteFileShareDownload(FileStore());
      },
      [](BusinessHandler* h) { return h->QueryFileShareInfo(FileStore(), 1); },
      [](BusinessHandler* h) { return h->SendCommand808(1, "ab"); },
  };
  for (size_t i = 0; i < std::size(kRequests); ++i) {
    // The requests have no names, so a failure is found by its index from 0; index 7, for example,
    // is SendVoteCommand739.
    SCOPED_TRACE(i);
    EXPECT_EQ(kRequests[i](&idle.handler), common::ENTRY_CONFERENCE_STATE);
  }
  // The error code alone would not show that nothing went out. The check after the loop covers all
  // the requests at once.
  EXPECT_TRUE(idle.connector.sent().empty());
}

}  // namespace
}  // namespace conf
