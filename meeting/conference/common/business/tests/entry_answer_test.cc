// The entry answer parser: the optional tail of votes and group, and
// bodies that end early or claim more than they hold.
#include "meeting/conference/common/business/entry_answer.h"

#include <string>

#include <gtest/gtest.h>
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/tests/support/business_test_client.h"

namespace conf {
namespace {

// Gives an accepted answer that ends after the run state. The writer's calls can be chained, so
// each test appends the tail it needs.
BusinessBodyWriter AcceptedEntry(const std::string& own_account) {
  ConfAttendee own;
  own.mutable_base()->set_account(own_account);
  return AcceptedEntryAnswer(own);
}

// The parser takes the body alone, so the first 8 bytes of the packet are cut off. The copy in
// `bytes` has to live until the call returns, since the parser reads through a pointer into it.
bool Parse(const BusinessBodyWriter& body, EntryAnswerBody* answer) {
  const std::string bytes = body.packet().substr(8);
  std::string error;
  return ParseEntryAnswer(reinterpret_cast<const uint8_t*>(bytes.data()),
                          bytes.size(), answer, &error);
}

// The tail is a vote count, that many votes, a group flag and, if the flag is true, the group. It
// may end before the count or before the flag, but a count or flag that promises more than follows
// fails the parse: 1000 votes with no bytes behind them, for instance.
TEST(BusinessEntryAnswerTest, VotesAndGroupOnlyWhenBytesRemain) {
  ConfVote vote;
  vote.set_vote_id(7);
  ConfGroup group;
  group.set_allow_return(true);
  struct Case {
    const char* name;
    BusinessBodyWriter body;
    bool parses;
    size_t votes;
    bool has_group;
  } kCases[] = {
      {"nothing after the run state", AcceptedEntry("a"), true, 0, false},
      {"no votes, no group", AcceptedEntry("a").I32(0).Bool(false), true, 0,
       false},
      {"a vote and a group",
       AcceptedEntry("a").I32(1).Record(vote).Bool(true).Record(group), true, 1,
       true},
      {"votes only", AcceptedEntry("a").I32(1).Record(vote), true, 1, false},
      {"group flag without group", AcceptedEntry("a").I32(0).Bool(true), false,
       0, false},
      {"more votes than bytes", AcceptedEntry("a").I32(1000), false, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EntryAnswerBody answer;
    // A marker value that shows whether a failed parse wrote to the answer.
    answer.result = 99;
    ASSERT_EQ(Parse(c.body, &answer), c.parses);
    if (!c.parses) {
      // Nothing of a body that does not parse reaches the caller.
      EXPECT_EQ(answer.result, 99);
      continue;
    }
    EXPECT_EQ(answer.own.base().account(), "a");
    EXPECT_EQ(answer.votes.size(), c.votes);
    EXPECT_EQ(answer.has_group, c.has_group);
    if (c.has_group) {
      EXPECT_TRUE(answer.group.allow_return());
    }
  }
}

TEST(BusinessEntryAnswerTest, RelocationCarriesTheNewList) {
  BusinessBodyWriter body;
  // With this result the body holds just the address list, without the attendee record of an
  // accepted entry, and still parses.
  body.I32(-2048).Str("[10.0.0.1]:8000");
  EntryAnswerBody answer;
  ASSERT_TRUE(Parse(body, &answer));
  EXPECT_EQ(answer.result, -2048);
  EXPECT_EQ(answer.relocation, "[10.0.0.1]:8000");
}

}  // namespace
}  // namespace conf
