// The plug-in's operations over real loopback sockets against the test
// camera.
#include "plugins/onvif/onvif_client.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "plugins/onvif/device_service_book.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/test_cameras.h"

namespace onvif {
namespace {

using test::CameraDescription;
using test::CameraLogin;
using test::OnvifTestCamera;
using test::RecordedRequest;

// Shared by all tests of this file: one client on the system transport and helpers that fill a
// block or a search list for it. What a search learns about a camera's device service outlives the
// call, as ADeviceServiceElsewhereIsFoundThroughTheSearch relies on, so that memory is cleared on
// both sides of each test. Otherwise a camera that happens to get the port of an earlier one could
// be asked at the earlier one's path.
class OnvifClientTest : public testing::Test {
 protected:
  void SetUp() override { ForgetDeviceServicesForTesting(); }
  void TearDown() override { ForgetDeviceServicesForTesting(); }

  // Zeroed, with the caller's fields.
  std::unique_ptr<vv::OnvifDeviceInfoBlock> Block(const std::string& host,
                                                  int port,
                                                  const std::string& user,
                                                  const std::string& password) {
    // make_unique value-initialises the block, so the fields the client fills in start as zero
    // too. The checks after a failed call, profile_count 0 and an empty name, need that start.
    auto block = std::make_unique<vv::OnvifDeviceInfoBlock>();
    block->port = port;
    vv::CopyOnvifText(block->host, sizeof(block->host), host);
    vv::CopyOnvifText(block->user, sizeof(block->user), user);
    vv::CopyOnvifText(block->password, sizeof(block->password), password);
    return block;
  }

  // Asks the camera at its HTTP port on loopback. The block is returned after a failure as well,
  // so that a test can check that nothing was filled in; a test that cares about the answer passes
  // `result`.
  std::unique_ptr<vv::OnvifDeviceInfoBlock> Describe(
      const OnvifTestCamera& camera,
      const std::string& user = "",
      const std::string& password = "",
      int32_t* result = nullptr) {
    auto block = Block("127.0.0.1", camera.http_port(), user, password);
    const int32_t answer = client_.GetDeviceInfo(block.get());
    if (result)
      *result = answer;
    return block;
  }

  // Runs one search with room for the largest list and returns just the entries found, while the
  // client's answer goes to `result`.
  std::vector<vv::OnvifSearchEntry> Search(const std::string& target,
                                           int32_t* result) {
    std::vector<vv::OnvifSearchEntry> entries(vv::kOnvifMaxSearchEntries);
    // The count works both ways: it goes in as the room in `entries` and comes back as the number
    // of entries filled. After a failed search it has to come back as 0, or the list would not be
    // empty.
    int32_t count = vv::kOnvifMaxSearchEntries;
    *result = client_.SearchDevices(target.c_str(), entries.data(), &count);
    // Trimming makes size() the number found. A count above the room would not be hidden here: the
    // vector would grow with blank entries and the size check in the test would fail.
    entries.resize(static_cast<size_t>(count));
    return entries;
  }

  OnvifClient client_{SystemTransport()};
};

TEST_F(OnvifClientTest, ACameraAskedDirectlyIsFound) {
  auto camera = test::StartCamera(test::CameraWithProfiles(1));
  ASSERT_TRUE(camera);
  // Here and in the tests below, -2 is neither of the two answers the client gives, 0 and -1, so a
  // result that was not assigned fails whichever one is expected.
  int32_t result = -2;
  const auto entries = Search(camera->DiscoveryTarget(), &result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_STREQ(entries[0].host, "127.0.0.1");
  EXPECT_EQ(entries[0].port, camera->http_port());
  const auto probes = camera->RequestsOf("Probe");
  // One search sends one probe to a target that is a single host. The type is compared as raw
  // text, prefix included, so a client that binds another prefix to the same namespace has to
  // change this line too.
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0].values.at("Types"), "dn:NetworkVideoTransmitter");
}

TEST_F(OnvifClientTest, SeventyMatchesGiveSixtyFour) {
  CameraDescription description = test::CameraWithProfiles(1);
  // Six more than the 64 entries the caller has room for. The surplus is dropped and the search
  // still counts as a success.
  description.probe_matches = 70;
  auto camera = test::StartCamera(description);
  ASSERT_TRUE(camera);
  int32_t result = -2;
  const auto entries = Search(camera->DiscoveryTarget(), &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(entries.size(), 64u);
  // Nobody answers on a port without a camera.
  EXPECT_TRUE(Search("127.0.0.1:9", &result).empty());
  // Silence is a failure, -1, and not a success with an empty list.
  EXPECT_EQ(result, -1);
}

// Crosses the camera's kind of login with right, wrong and absent credentials. A login nobody
// asked for does no harm, while a missing or wrong one makes the whole call fail with -1 instead
// of giving a partly filled block.
TEST_F(OnvifClientTest, TheDescriptionNeedsTheRightLogin) {
  struct Case {
    const char* name;
    CameraLogin login;
    const char* user;
    const char* password;
    int32_t result;
  } kCases[] = {
      {"no login asked, none given", CameraLogin::kNone, "", "", 0},
      {"no login asked, one given", CameraLogin::kNone, "admin", "x", 0},
      {"token, right", CameraLogin::kUsernameToken, test::kCameraUser,
       test::kCameraPassword, 0},
      {"token, wrong password", CameraLogin::kUsernameToken, test::kCameraUser,
       "wrong", -1},
      {"token, wrong user", CameraLogin::kUsernameToken, "guest",
       test::kCameraPassword, -1},
      {"token, none given", CameraLogin::kUsernameToken, "", "", -1},
      {"digest, right", CameraLogin::kHttpDigest, test::kCameraUser,
       test::kCameraPassword, 0},
      {"digest, wrong password", CameraLogin::kHttpDigest, test::kCameraUser,
       "wrong", -1},
      {"digest, none given", CameraLogin::kHttpDigest, "", "", -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CameraDescription description = test::CameraWithProfiles(2);
    description.login = c.login;
    description.user = test::kCameraUser;
    description.password = test::kCameraPassword;
    // A new camera for each case, so that requests() below holds the traffic of this case alone.
    auto camera = test::StartCamera(description);
    ASSERT_TRUE(camera);
    int32_t result = -2;
    auto block = Describe(*camera, c.user, c.password, &result);
    EXPECT_EQ(result, c.result);
    if (c.result == 0) {
      EXPECT_STREQ(block->name, "Brivantel TestCam");
      EXPECT_EQ(block->ptz_supported, 1);
      EXPECT_EQ(block->profile_count, 2);
      EXPECT_STREQ(block->profiles[0].main_stream_uri,
                   "rtsp://127.0.0.1:8554/stream0");
      // Only more than none is asked for here; the exact number per profile count is checked in
      // ProfileBlocksPairEachStreamWithTheNext, where no login adds to the traffic.
      EXPECT_GT(camera->RequestsOf("GetStreamUri").size(), 0u);
    } else {
      // A refused login leaves these fields as Block() zeroed them.
      EXPECT_EQ(block->profile_count, 0);
      EXPECT_EQ(block->name[0], '\0');
    }
    // The password never travels, neither plain nor escaped.
    EXPECT_FALSE(test::AnyRequestHolds(*camera, "p@ss:w"));
    for (const RecordedRequest& request : camera->requests()) {
      // With a user set, every request is expected to carry the username token, also to the camera
      // that wants no login and to the one that wants HTTP digest: the client does not wait to be
      // asked. Without a user it sends neither form, even when the camera refuses it for that.
      if (*c.user) {
        EXPECT_TRUE(request.username_token) << request.operation;
      } else {
        EXPECT_FALSE(request.username_token || request.http_digest);
      }
    }
  }
}

// Block i takes profile i as its main stream and profile i + 1 as its sub stream, so neighbouring
// blocks share a stream. There are at most four blocks, and they use at most five profiles: with 5
// profiles block 3 has stream3 and stream4, and with 7 it has the same two, while stream5 and
// stream6 go unused.
TEST_F(OnvifClientTest, ProfileBlocksPairEachStreamWithTheNext) {
  struct Case {
    int profiles;
    int blocks;
  } kCases[] = {{1, 1}, {2, 2}, {4, 4}, {5, 4}, {7, 4}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.profiles);
    auto camera = test::StartCamera(test::CameraWithProfiles(c.profiles));
    ASSERT_TRUE(camera);
    int32_t result = -2;
    auto block = Describe(*camera, "", "", &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(block->profile_count, c.blocks);
    for (int i = 0; i < c.blocks; ++i) {
      SCOPED_TRACE(i);
      const vv::OnvifProfileBlock& profile = block->profiles[i];
      // The test camera gives each profile its own size and rate, so a value taken from a
      // neighbour shows up. Block 1 of a camera with two or more profiles has 641x481 at 24 as its
      // main stream; with a third profile its sub stream is 642x482 at 23.
      EXPECT_EQ(profile.main_stream_uri,
                "rtsp://127.0.0.1:8554/stream" + std::to_string(i));
      EXPECT_EQ(profile.main_width, 640 + i);
      EXPECT_EQ(profile.main_height, 480 + i);
      EXPECT_EQ(profile.main_frame_rate, 25 - i);
      // Compared with the number of profiles, not of blocks: the last block has a sub stream when
      // there are 5 profiles, but none when there are 4.
      if (i + 1 < c.profiles) {
        EXPECT_EQ(profile.sub_stream_uri,
                  "rtsp://127.0.0.1:8554/stream" + std::to_string(i + 1));
        EXPECT_EQ(profile.sub_width, 641 + i);
        EXPECT_EQ(profile.sub_height, 481 + i);
        EXPECT_EQ(profile.sub_frame_rate, 24 - i);
      } else {
        // The last profile has no next one. Its sub stream is left empty and does not repeat the
        // main one.
        EXPECT_STREQ(profile.sub_stream_uri, "");
        EXPECT_EQ(profile.sub_width, 0);
        EXPECT_EQ(profile.sub_frame_rate, 0);
      }
    }
    // Streams of profiles beyond the last block's sub stream are not asked.
    EXPECT_EQ(camera->RequestsOf("GetStreamUri").size(),
              static_cast<size_t>(std::min(c.profiles, 5)));
  }
}

TEST_F(OnvifClientTest, TextsAreCutToTheirFields) {
  CameraDescription description = test::CameraWithProfiles(1);
  description.manufacturer = std::string(100, 'm');
  description.model = std::string(100, 'n');
  description.profiles[0].stream_uri = "rtsp://h/" + std::string(300, 'u');
  description.ptz = false;
  auto camera = test::StartCamera(description);
  ASSERT_TRUE(camera);
  int32_t result = -2;
  auto block = Describe(*camera, "", "", &result);
  ASSERT_EQ(result, 0);
  // The name is the manufacturer, a space and the model. Cut to 127 characters it is the 100 m,
  // the space and 26 n. Reading it as a C string also needs the terminator to be inside the field.
  EXPECT_EQ(
      std::string(block->name),
      (std::string(100, 'm') + " " + std::string(100, 'n')).substr(0, 127));
  EXPECT_EQ(std::string(block->profiles[0].main_stream_uri),
            description.profiles[0].stream_uri.substr(0, 255));
  // A camera without PTZ still gives its description; only this field tells the difference.
  // PtzOpen on such a camera fails, as PtzOpenNeedsThePtzServiceAndTheLogin shows.
  EXPECT_EQ(block->ptz_supported, 0);
}

TEST_F(OnvifClientTest, HttpsOnlyCamerasAreNotFollowed) {
  CameraDescription services = test::CameraWithProfiles(2);
  // The device service itself still answers over http here, but the services it names are https.
  // The client gives up at that point and does not try them over http.
  services.https_services = true;
  auto camera = test::StartCamera(services);
  ASSERT_TRUE(camera);
  int32_t result = -2;
  Describe(*camera, "", "", &result);
  EXPECT_EQ(result, -1);
  // Starts at a value other than 0 to show that a failed PtzOpen clears the handle, so a caller
  // cannot go on with an old number.
  int32_t handle = 7;
  EXPECT_EQ(client_.PtzOpen("127.0.0.1", camera->http_port(), "", "", &handle),
            -1);
  EXPECT_EQ(handle, 0);
  // Only the device service was asked; nothing went to the https ones.
  for (const RecordedRequest& request : camera->requests())
    EXPECT_EQ(request.service, "/onvif/device_service");

  // A camera whose search answer names only https is not even asked.
  CameraDescription probe = test::CameraWithProfiles(2);
  probe.https_probe = true;
  auto other = test::StartCamera(probe);
  ASSERT_TRUE(other);
  const auto entries = Search(other->DiscoveryTarget(), &result);
  // The search still lists the camera, with its host and port, although its service cannot be
  // used. The refusal comes later, from GetDeviceInfo.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].port, other->http_port());
  // Built from the search entry, since the host and port are all that links this call to what the
  // search learned about the camera.
  auto block = Block(entries[0].host, entries[0].port, "", "");
  EXPECT_EQ(client_.GetDeviceInfo(block.get()), -1);
  EXPECT_EQ(other->requests().size(), 1u);  // the probe
}

// Host and port do not tell the path of the device service. The first call asks in the usual place
// and fails; the search then learns the real path from the probe's answer, and the same call with
// the same arguments succeeds. The order of the three steps is the point of the test.
TEST_F(OnvifClientTest, ADeviceServiceElsewhereIsFoundThroughTheSearch) {
  CameraDescription description = test::CameraWithProfiles(1);
  description.device_path = "/cameras/1/device";
  auto camera = test::StartCamera(description);
  ASSERT_TRUE(camera);
  int32_t result = -2;
  Describe(*camera, "", "", &result);
  EXPECT_EQ(result, -1);
  Search(camera->DiscoveryTarget(), &result);
  ASSERT_EQ(result, 0);
  Describe(*camera, "", "", &result);
  EXPECT_EQ(result, 0);
  // The last request is the one to look at, since the failed first call may have left requests of
  // its own.
  EXPECT_EQ(camera->RequestsOf("GetDeviceInformation").back().service,
            "/cameras/1/device");
}

TEST_F(OnvifClientTest, HugeRepliesAndRepliesWithADtdAreRefused) {
  // A reply's body can end in three ways: at its stated length, at the last chunk or at the close
  // of the connection. The size limit has to hold in each, also where no length tells the client
  // beforehand how much is coming.
  struct Case {
    const char* name;
    test::ReplyFault fault;
  } kCases[] = {
      {"2 MiB with its length", test::ReplyFault::kHugeSized},
      {"2 MiB chunked", test::ReplyFault::kHugeChunked},
      {"2 MiB until the close", test::ReplyFault::kHugeUnsized},
      {"a DTD", test::ReplyFault::kDtd},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CameraDescription description = test::CameraWithProfiles(1);
    description.fault = c.fault;
    auto camera = test::StartCamera(description);
    ASSERT_TRUE(camera);
    int32_t result = -2;
    auto block = Describe(*camera, "", "", &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(block->profile_count, 0);
    // PtzOpen reads replies from the same camera, so it has to refuse them as well and leave no
    // handle behind.
    int32_t handle = 0;
    EXPECT_EQ(
        client_.PtzOpen("127.0.0.1", camera->http_port(), "", "", &handle), -1);
    EXPECT_EQ(handle, 0);
  }
}

TEST_F(OnvifClientTest, BadAddressesAreRefusedWithoutAConnection) {
  auto camera = test::StartCamera(test::CameraWithProfiles(1));
  ASSERT_TRUE(camera);
  // Ports 0 and 65536 are the first values outside 1 to 65535 on either side. The bad hosts hold
  // characters that would change the meaning of an address built from them: a slash would begin
  // the path, and what stands before an @ would be read as a user.
  struct Case {
    std::string host;
    int port;
  } kCases[] = {{"127.0.0.1", 0},      {"127.0.0.1", 65536},
                {"127.0.0.1", -80},    {"", 80},
                {"127.0.0.1 x", 80},   {"127.0.0.1/", 80},
                {"user@127.0.0.1", 80}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.host + ":" + std::to_string(c.port));
    auto block = Block(c.host, c.port, "", "");
    EXPECT_EQ(client_.GetDeviceInfo(block.get()), -1);
    int32_t handle = 0;
    EXPECT_EQ(client_.PtzOpen(c.host.c_str(), c.port, "", "", &handle), -1);
    EXPECT_EQ(handle, 0);
  }
  // A null block or a null place for the handle gives -1 as well.
  EXPECT_EQ(client_.GetDeviceInfo(nullptr), -1);
  EXPECT_EQ(client_.PtzOpen("127.0.0.1", 80, "", "", nullptr), -1);
  EXPECT_TRUE(camera->requests().empty());
}

// Gives each test an open handle on a camera with three profiles, digest login and one preset,
// whose token is "home" and whose name is "Home". With digest login each PTZ operation is also a
// test of the login. If an ASSERT in SetUp fails, googletest skips the test body, so the tests can
// use camera_ and handle_ unchecked.
class OnvifPtzTest : public OnvifClientTest {
 protected:
  void SetUp() override {
    // Comes first, since it clears what is remembered about device services before PtzOpen runs.
    OnvifClientTest::SetUp();
    CameraDescription description = test::CameraWithProfiles(3);
    description.login = CameraLogin::kHttpDigest;
    description.user = test::kCameraUser;
    description.password = test::kCameraPassword;
    description.presets = {{"home", "Home"}};
    camera_ = test::StartCamera(description);
    ASSERT_TRUE(camera_);
    ASSERT_EQ(
        client_.PtzOpen("127.0.0.1", camera_->http_port(), test::kCameraUser,
                        test::kCameraPassword, &handle_),
        0);
    // 0 stands for no handle, so an open that succeeds may not give it.
    ASSERT_NE(handle_, 0);
  }

  // The values of the last request of `operation`.
  std::map<std::string, std::string> Last(const std::string& operation) {
    // Without such a request the map is empty, and at() in the test then throws, which fails the
    // test, where back() on an empty vector would be undefined.
    const auto requests = camera_->RequestsOf(operation);
    return requests.empty() ? std::map<std::string, std::string>()
                            : requests.back().values;
  }

  // Members of this class are destroyed before those of its base, so the camera goes before
  // client_, even when a test leaves handle_ open.
  std::unique_ptr<OnvifTestCamera> camera_;
  int32_t handle_ = 0;
};

TEST_F(OnvifPtzTest, MovesBecomeVelocities) {
  // Directions 0 to 3 are up, down, left and right, and 4 to 7 are up-left, up-right, down-left
  // and down-right. Speeds are clipped to 0 to 63 and divided by 63: 32 gives about 0.508, 100
  // gives 1 and -5 gives 0. A straight direction ignores the speed of the other axis, so {3, 32,
  // 32} has no tilt.
  struct Case {
    int32_t direction;
    int32_t pan;
    int32_t tilt;
    double x;
    double y;
  } kCases[] = {
      {3, 0, 0, 0.0, 0.0},         {3, 32, 32, 32.0 / 63, 0.0},
      {3, 63, 0, 1.0, 0.0},        {3, 100, 0, 1.0, 0.0},
      {2, 63, 0, -1.0, 0.0},       {0, 0, 32, 0.0, 32.0 / 63},
      {1, 0, 100, 0.0, -1.0},      {4, 63, 32, -1.0, 32.0 / 63},
      {5, 32, 63, 32.0 / 63, 1.0}, {6, 10, 20, -10.0 / 63, -20.0 / 63},
      {7, 63, 63, 1.0, -1.0},      {3, -5, 0, 0.0, 0.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.direction) + " " + std::to_string(c.pan) +
                 "/" + std::to_string(c.tilt));
    ASSERT_EQ(client_.PtzMove(handle_, c.direction, c.pan, c.tilt), 0);
    const auto values = Last("ContinuousMove");
    // The caller names no profile; the client picks it. ZoomAndStop expects the same token in
    // Stop, since a stop sent for another profile need not end this movement.
    EXPECT_EQ(values.at("ProfileToken"), "profile1");
    // The velocity travels as decimal text, so it is compared with a tolerance; the client has to
    // write enough digits for 32/63 to come back within a millionth.
    EXPECT_NEAR(std::atof(values.at("Velocity.PanTilt@x").c_str()), c.x, 1e-6);
    EXPECT_NEAR(std::atof(values.at("Velocity.PanTilt@y").c_str()), c.y, 1e-6);
    // The zoom part is left out, not sent as zero, so that a pan or tilt gives no order to the
    // zoom.
    EXPECT_EQ(values.count("Velocity.Zoom@x"), 0u);
  }
  // A direction outside 0 to 7 is refused, unlike a speed out of range, which is clipped. The
  // unchanged number of requests shows that the refusal comes before anything is sent.
  const size_t moves = camera_->RequestsOf("ContinuousMove").size();
  EXPECT_EQ(client_.PtzMove(handle_, 8, 10, 10), -1);
  EXPECT_EQ(client_.PtzMove(handle_, -1, 10, 10), -1);
  EXPECT_EQ(camera_->RequestsOf("ContinuousMove").size(), moves);
}

// Zoom speeds are clipped to 0 to 7 and divided by 7, and zooming out turns the sign: 3 inwards
// gives 3/7, about 0.429, 9 gives 1 and -2 gives 0.
TEST_F(OnvifPtzTest, ZoomAndStop) {
  struct Case {
    int32_t speed;
    bool zoom_in;
    double x;
  } kCases[] = {{7, true, 1.0}, {7, false, -1.0}, {3, true, 3.0 / 7},
                {9, true, 1.0}, {0, false, 0.0},  {-2, true, 0.0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.speed);
    ASSERT_EQ(client_.PtzZoom(handle_, c.speed, c.zoom_in), 0);
    const auto values = Last("ContinuousMove");
    EXPECT_NEAR(std::atof(values.at("Velocity.Zoom@x").c_str()), c.x, 1e-6);
    EXPECT_EQ(values.count("Velocity.PanTilt@x"), 0u);
  }
  ASSERT_EQ(client_.PtzStop(handle_), 0);
  const auto stop = Last("Stop");
  EXPECT_EQ(stop.at("ProfileToken"), "profile1");
  // Both kinds of movement are stopped, although only zooms came before: the caller does not say
  // which one is running.
  EXPECT_EQ(stop.at("PanTilt"), "true");
  EXPECT_EQ(stop.at("Zoom"), "true");
  // Each went with the digest answer; none held the password.
  for (const RecordedRequest& request : camera_->RequestsOf("ContinuousMove"))
    EXPECT_TRUE(request.http_digest || !request.authorized);
  EXPECT_FALSE(test::AnyRequestHolds(*camera_, "p@ss:w"));
}

// The client looks a preset up on the camera, first by token and then by name, before it sets it
// or goes to it. When nothing matches, setting creates a preset if there is a name to give it,
// while going fails.
TEST_F(OnvifPtzTest, PresetsByTokenThenByName) {
  // Neither known: a new preset with the name.
  ASSERT_EQ(client_.PtzSetPreset(handle_, "3", "3"), 0);
  auto set = Last("SetPreset");
  EXPECT_EQ(set.at("PresetName"), "3");
  EXPECT_EQ(set.count("PresetToken"), 0u);
  const auto presets = camera_->presets();
  ASSERT_EQ(presets.size(), 2u);
  // The camera chose this token, as the request held none, so the test has to read it back.
  const std::string token = presets[1].token;
  EXPECT_EQ(presets[1].name, "3");

  // Found by its name.
  ASSERT_EQ(client_.PtzGotoPreset(handle_, "3", "3"), 0);
  EXPECT_EQ(Last("GotoPreset").at("PresetToken"), token);
  // Found by its token, whatever the name says.
  ASSERT_EQ(client_.PtzGotoPreset(handle_, "home", "3"), 0);
  EXPECT_EQ(Last("GotoPreset").at("PresetToken"), "home");
  // An existing token means that its position is overwritten. The name "renamed" is not sent, and
  // the camera still has two presets.
  ASSERT_EQ(client_.PtzSetPreset(handle_, token.c_str(), "renamed"), 0);
  set = Last("SetPreset");
  EXPECT_EQ(set.at("PresetToken"), token);
  EXPECT_EQ(set.count("PresetName"), 0u);
  EXPECT_EQ(camera_->presets().size(), 2u);

  // Unknown by both: nothing to go to, and nothing is sent.
  const size_t gotos = camera_->RequestsOf("GotoPreset").size();
  EXPECT_EQ(client_.PtzGotoPreset(handle_, "9", "9"), -1);
  EXPECT_EQ(client_.PtzGotoPreset(handle_, "", ""), -1);
  // A new preset needs a name. With an empty one there is nothing to create, whether the token is
  // empty too or just unknown.
  EXPECT_EQ(client_.PtzSetPreset(handle_, "", ""), -1);
  EXPECT_EQ(client_.PtzSetPreset(handle_, "nothing", ""), -1);
  EXPECT_EQ(camera_->RequestsOf("GotoPreset").size(), gotos);
}

TEST_F(OnvifPtzTest, HandlesEndWithTheirClose) {
  int32_t second = 0;
  // A second open to the same camera with the same login gives a handle of its own, and closing
  // the first must not end it.
  ASSERT_EQ(client_.PtzOpen("127.0.0.1", camera_->http_port(),
                            test::kCameraUser, test::kCameraPassword, &second),
            0);
  EXPECT_NE(second, handle_);
  EXPECT_EQ(client_.PtzClose(handle_), 0);
  EXPECT_EQ(client_.PtzClose(handle_), -1);
  // Counted after the close, so that only the calls below matter. Their direction, speed and
  // preset would be accepted on an open handle; the handle alone makes them fail, and without a
  // word to the camera.
  const size_t before = camera_->requests().size();
  EXPECT_EQ(client_.PtzStop(handle_), -1);
  EXPECT_EQ(client_.PtzMove(handle_, 0, 1, 1), -1);
  EXPECT_EQ(client_.PtzZoom(handle_, 1, true), -1);
  EXPECT_EQ(client_.PtzSetPreset(handle_, "a", "a"), -1);
  EXPECT_EQ(client_.PtzGotoPreset(handle_, "home", "Home"), -1);
  EXPECT_EQ(client_.PtzStop(0), -1);
  EXPECT_EQ(camera_->requests().size(), before);
  EXPECT_EQ(client_.PtzStop(second), 0);
  EXPECT_EQ(client_.PtzClose(second), 0);
}

// Both conditions are checked at the open and not at the first move, so a handle is given only for
// a camera that has the PTZ service and accepts the login.
TEST_F(OnvifClientTest, PtzOpenNeedsThePtzServiceAndTheLogin) {
  CameraDescription without = test::CameraWithProfiles(1);
  without.ptz = false;
  CameraDescription guarded = test::CameraWithProfiles(2);
  guarded.login = CameraLogin::kUsernameToken;
  guarded.user = test::kCameraUser;
  guarded.password = test::kCameraPassword;
  struct Case {
    const char* name;
    CameraDescription description;
    const char* password;
    int32_t result;
  } kCases[] = {
      {"no PTZ service", without, "", -1},
      {"wrong login", guarded, "wrong", -1},
      {"right login", guarded, test::kCameraPassword, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto camera = test::StartCamera(c.description);
    ASSERT_TRUE(camera);
    int32_t handle = 0;
    EXPECT_EQ(client_.PtzOpen("127.0.0.1", camera->http_port(),
                              test::kCameraUser, c.password, &handle),
              c.result);
    // The handle and the answer have to agree: it is nonzero exactly when the answer is 0.
    EXPECT_EQ(handle != 0, c.result == 0);
    if (handle) {
      EXPECT_EQ(client_.PtzClose(handle), 0);
    }
  }
}

}  // namespace
}  // namespace onvif
