// Room descriptions from JSON: every key, the defaults, and the refusals of
// text that is not a room.
#include <string>

#include <gtest/gtest.h>
#include "tests/server/room.h"
#include "tests/server/room_description.h"

namespace testserver {
namespace {

// Sets keys at both levels to values that can be told apart: max_attendees is 3 for the room and 8
// for its data server, so a mix-up of the two would show.
TEST(RoomDescriptionParseTest, ReadsEveryKey) {
  const std::string json = R"({
    "conference_id": 4000000000, "name": "R", "token": "t", "password": "p",
    "admin_code": "c",
    "max_attendees": 3, "locked": true, "waiting_room": true,
    "free_speech": true, "wait_answers": 2, "relocate_to": "[h]:1",
    "refuse": {"x": -2019}, "roles": {"chair": 2},
    "data_servers": [{"kind": 4, "id": 9, "name": "files",
                      "max_attendees": 8}]
  })";
  RoomDescription room;
  std::string error;
  ASSERT_TRUE(ParseRoomDescription(json, &room, &error)) << error;
  // 4000000000 is above the signed 32-bit maximum of 2147483647, so this fails if the id passes
  // through a signed int on its way.
  EXPECT_EQ(room.conference_id, 4000000000u);
  EXPECT_EQ(room.name, "R");
  EXPECT_EQ(room.token, "t");
  EXPECT_EQ(room.password, "p");
  EXPECT_EQ(room.admin_code, "c");
  EXPECT_EQ(room.max_attendees, 3u);
  EXPECT_TRUE(room.locked);
  EXPECT_TRUE(room.waiting_room);
  EXPECT_TRUE(room.free_speech);
  EXPECT_EQ(room.wait_answers, 2);
  EXPECT_EQ(room.relocate_to, "[h]:1");
  EXPECT_EQ(room.refuse.at("x"), -2019);
  EXPECT_EQ(room.roles.at("chair"), 2u);
  ASSERT_EQ(room.data_servers.size(), 1u);
  // The JSON gives the kind as a number, and 4 stands for the file-share server.
  EXPECT_EQ(room.data_servers[0].kind, kFileShareServer);
  EXPECT_EQ(room.data_servers[0].id, 9u);
  EXPECT_EQ(room.data_servers[0].max_attendees, 8u);
}

// 4294967295 is the largest 32-bit unsigned value and has to be accepted whole, while -1 has to be
// refused and not wrapped round to that same value.
TEST(RoomDescriptionParseTest, ReadsTheWhiteboardLimits) {
  RoomDescription room;
  std::string error;
  ASSERT_TRUE(ParseRoomDescription(
      R"({"conference_id": 1, "whiteboard_max_documents": 7,
          "whiteboard_max_document_mb": 4294967295})",
      &room, &error))
      << error;
  EXPECT_EQ(room.whiteboard_max_documents, 7u);
  EXPECT_EQ(room.whiteboard_max_document_mb, 4294967295u);
  EXPECT_FALSE(ParseRoomDescription(
      R"({"conference_id": 1, "whiteboard_max_documents": -1})", &room,
      &error));
  // The message must name the key at fault, so that whoever wrote the room file can find it.
  EXPECT_NE(error.find("whiteboard_max_documents"), std::string::npos) << error;
}

// The modules a room leaves out reach the clients as its start-up options.
TEST(RoomDescriptionParseTest, ReadsTheModulesTheRoomLeavesOut) {
  // The three flags are the values expected in the start-up options. The last case sets one key
  // alone, which would uncover flags wired to each other's options.
  struct Case {
    const char* json;
    bool whiteboard, file_share, media_player;
  } const kCases[] = {
      {R"({"conference_id": 1})", false, false, false},
      {R"({"conference_id": 1, "disable_whiteboard": true,
           "disable_file_share": true, "disable_media_player": true})",
       true, true, true},
      {R"({"conference_id": 1, "disable_file_share": true})", false, true,
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.json);
    RoomDescription description;
    std::string error;
    ASSERT_TRUE(ParseRoomDescription(c.json, &description, &error)) << error;
    // The options are checked on a Room built from the description, so both steps are covered:
    // JSON to description and description to start-up options.
    const Room room(description);
    EXPECT_EQ(room.startup_options.disable_whiteboard(), c.whiteboard);
    EXPECT_EQ(room.startup_options.disable_file_share(), c.file_share);
    EXPECT_EQ(room.startup_options.disable_media_player(), c.media_player);
    // None of the cases names screen sharing, so its option must stay off even when the other
    // three are on.
    EXPECT_FALSE(room.startup_options.disable_screen_share());
  }
  RoomDescription description;
  std::string error;
  // The number 1 is not taken for true; these keys accept only JSON booleans.
  EXPECT_FALSE(
      ParseRoomDescription(R"({"conference_id": 1, "disable_whiteboard": 1})",
                           &description, &error));
  EXPECT_NE(error.find("disable_whiteboard"), std::string::npos) << error;
}

TEST(RoomDescriptionParseTest, DefaultsToOneServerOfEachKind) {
  RoomDescription room;
  std::string error;
  ASSERT_TRUE(ParseRoomDescription(R"({"conference_id": 5})", &room, &error));
  EXPECT_EQ(room.conference_id, 5u);
  EXPECT_TRUE(room.password.empty());
  // Asserted before the loop because the loop indexes the list by kind.
  ASSERT_EQ(room.data_servers.size(), 5u);
  for (int kind = 0; kind < kDataServerKindCount; ++kind) {
    EXPECT_EQ(room.data_servers[kind].kind, kind);
    // Default ids are the kind plus one: kinds 0 to 4 get ids 1 to 5, so none of them is 0.
    EXPECT_EQ(room.data_servers[kind].id, static_cast<uint32_t>(kind + 1));
  }
}

// Each text breaks one rule, and `error` is a fragment that the message must contain. The ids 0,
// 5000000000 and 1.5 fall below, above and between the whole numbers a 32-bit id can take. Errors
// inside nested values carry their path, with list positions counted from 0: the second of two
// servers that share kind 0 and id 2 is reported as data_servers[1].
TEST(RoomDescriptionParseTest, RefusesWhatIsNotARoom) {
  struct Case {
    const char* json;
    const char* error;
  } const kCases[] = {
      {"", "not JSON"},
      {"[1]", "must be a JSON object"},
      {R"({"name": "x"})", "conference_id is required"},
      {R"({"conference_id": 0})", "conference_id must be"},
      {R"({"conference_id": 5000000000})", "conference_id must be"},
      {R"({"conference_id": 1.5})", "conference_id must be"},
      {R"({"conference_id": 1, "locked": 1})", "locked must be true"},
      {R"({"conference_id": 1, "name": 3})", "name must be a string"},
      {R"({"conference_id": 1, "wait_answers": 10})", "wait_answers must be"},
      {R"({"conference_id": 1, "colour": "red"})", "unknown key \"colour\""},
      {R"({"conference_id": 1, "refuse": {"a": 5}})", "refuse.a must be"},
      {R"({"conference_id": 1, "roles": []})", "roles must be an object"},
      {R"({"conference_id": 1, "data_servers": {}})", "must be a list"},
      {R"({"conference_id": 1, "data_servers": [{"id": 1}]})",
       "data_servers[0].kind is required"},
      {R"({"conference_id": 1, "data_servers": [{"kind": 5}]})",
       "data_servers[0].kind must be"},
      {R"({"conference_id": 1, "data_servers": [{"kind": 0, "port": 1}]})",
       "data_servers[0].unknown key"},
      {R"({"conference_id": 1, "data_servers": [{"kind": 0, "id": 2},
                                                 {"kind": 0, "id": 2}]})",
       "data_servers[1].kind and id repeat"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.json);
    RoomDescription room;
    // Set beforehand to show that parsing is all or nothing. The case {"name": "x"} has a valid
    // name and fails only for its missing id, so a parser that wrote fields as it went would leave
    // "x" here.
    room.name = "kept";
    std::string error;
    EXPECT_FALSE(ParseRoomDescription(c.json, &room, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // A refused text leaves the description as it was.
    EXPECT_EQ(room.name, "kept");
  }
}

}  // namespace
}  // namespace testserver
