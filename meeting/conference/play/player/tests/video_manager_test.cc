// The player's video manager over a video engine whose receive streams note
// what reaches them: the packets split from each object, the sinks attached
// with their requests, the resets; and the subscriptions' life around
// sessions that end and a manager that goes.
#include "meeting/conference/play/player/conf_play_video_manager.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted_memory.h"
#include "core/jbase/copy_on_write_buffer.h"
#include "core/jrtc/api/copy_on_write_buffer.h"
#include "core/vv/video/tests/support/recording_renderer.h"
#include "core/vv/video/video_engine.h"
#include "core/vv/video/video_receive_stream.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/engine/video_render_subscription.h"
#include "meeting/conference/play/conf_play_shared.h"

namespace play {
// Named: the folder's tests are compiled as one unit.
namespace video_manager_testing {

using vv::pipeline_testing::RecordingRenderer;

// What every stream of the engine saw, in order.
struct StreamLog {
  // Streams write to the log from whichever thread drives the manager, so `events` and `kept` are
  // touched under this lock. `sink_names` is read without it, which holds because the fixture
  // fills the table before a session, and so a stream, exists.
  base::Lock lock;
  std::vector<std::string> events;
  // How the events name the sinks.
  std::vector<std::pair<vv::VideoSinkInterface*, std::string>> sink_names;
  // The packets the streams were given, kept as a stream may keep them.
  std::vector<vv::MediaPacket> kept;
  // Takes the lock itself, so a caller must not already hold it.
  void Add(std::string event) {
    base::AutoLock hold(lock);
    events.push_back(std::move(event));
  }
  // Hands over the events and leaves the list empty, so an expectation covers just what happened
  // since the previous Take. Tests also call it with the result dropped, to discard the events of
  // their setup steps.
  std::vector<std::string> Take() {
    base::AutoLock hold(lock);
    return std::exchange(events, {});
  }
};

// Writes the request as rotation, slash, then the two mirror flags, vertical before horizontal.
// Rotation 90 with a horizontal mirror reads "90/01", and both mirrors at 180 read "180/11".
std::string Wants(const vv::VideoSinkWants& wants) {
  return std::to_string(wants.sink_mode) + "/" +
         std::to_string(wants.sink_flags[0]) +
         std::to_string(wants.sink_flags[1]);
}

// A receive stream that plays nothing and turns the calls the tests care about into log lines. It
// borrows the log and writes to it even while being destroyed, so the log must outlive every
// stream.
class NotingStream : public vv::VideoRecvStreamInterface {
 public:
  NotingStream(StreamLog* log, int id) : log_(log), id_(id) {}
  // Destruction is an event too, which lets a test check that a sink is detached before its stream
  // goes.
  ~NotingStream() override { log_->Add(Name() + " gone"); }

  // Attaching and changing a request arrive through this one call, so a new rotation on an
  // attached sink shows up as a second "sink" line, not as an "unsink" and a "sink".
  void AddOrUpdateVideoSink(vv::VideoSinkInterface* sink,
                            const vv::VideoSinkWants& wants) override {
    log_->Add(Name() + " sink " + SinkName(sink) + " " + Wants(wants));
  }
  void RemoveVideoSink(vv::VideoSinkInterface* sink) override {
    log_->Add(Name() + " unsink " + SinkName(sink));
  }
  void AddObserver(Observer*) override {}
  void RemoveObserver(Observer*) override {}
  int GetStreamId() override { return id_; }
  // Leaves no event. The tests expect mirror and rotation to travel inside the wants of
  // AddOrUpdateVideoSink, so a value sent through these per-sink setters would be missing from the
  // log and fail them.
  int SetSinkMirror(vv::VideoSinkInterface*, const vv::VideoMirror&) override {
    return -1;
  }
  vv::VideoMirror GetSinkMirror(vv::VideoSinkInterface*) override { return {}; }
  int SetSinkRotation(vv::VideoSinkInterface*, vv::VideoRotation) override {
    return -1;
  }
  vv::VideoRotation GetSinkRotation(vv::VideoSinkInterface*) override {
    return vv::kVideoRotation_0;
  }
  vv::VideoSize GetVideoSize() override { return {}; }
  // "sN packet <bytes> k<key> l<last> t<type> v<value>".
  int DeliverPacket(vv::MediaPacket packet) override {
    const auto& bytes = packet.buffer->Get();
    // The line is built before the packet is moved into `kept`, since the size and options are
    // read from it here. Add locks and unlocks on its own, which is why the lock below is taken
    // only afterwards.
    log_->Add(Name() + " packet " + std::to_string(bytes.size()) + " k" +
              std::to_string(packet.options.key_frame) + " l" +
              std::to_string(packet.options.last_packet) + " t" +
              std::to_string(packet.options.value) + " v" +
              std::to_string(packet.options.short_value));
    base::AutoLock hold(log_->lock);
    // Keeping the packet keeps its buffer reference, not a copy of the bytes. That is what lets
    // the tests see whether a later object or a freed caller buffer disturbs a packet already
    // delivered.
    log_->kept.push_back(std::move(packet));
    return 0;
  }
  void TakePhoto(const base::FilePath&, vv::PhotoTakenCallback) override {}
  int Reset() override {
    log_->Add(Name() + " reset");
    return 0;
  }

 private:
  std::string Name() const { return "s" + std::to_string(id_); }
  // Looks the sink up by address. One that is not in the table becomes "?", so an unexpected
  // pointer shows as a mismatch in the expected lines.
  std::string SinkName(vv::VideoSinkInterface* sink) const {
    for (const auto& [known, name] : log_->sink_names) {
      if (known == sink)
        return name;
    }
    return "?";
  }

  StreamLog* const log_;
  const int id_;
};

// Makes only receive streams, numbered from 1; none when told so.
class NotingEngine : public vv::VideoEngineInterface {
 public:
  // Both pointers belong to the fixture. The flag is read at each stream request, so a test can
  // switch streams off and on while the engine lives.
  NotingEngine(StreamLog* log, std::atomic<bool>* no_streams)
      : log_(log), no_streams_(no_streams) {}
  std::unique_ptr<vv::VideoCaptureInterface> CreateCapturerForDevice(
      vv::ExternalVideoDeviceInterface*) override {
    return nullptr;
  }
  std::unique_ptr<vv::VideoCaptureInterface> CreateCapturer(
      const vv::DeviceName&) override {
    return nullptr;
  }
  std::unique_ptr<vv::VideoCaptureInterface> CreateExternalFrameCapturer(
      vv::VideoSourceInterface*,
      vv::VideoCaptureRunner*,
      uint16_t) override {
    return nullptr;
  }
  std::unique_ptr<vv::VideoCaptureInterface> CreateExternalStreamCapturer(
      vv::MediaStreamInterface*,
      vv::VideoCaptureRunner*,
      uint16_t) override {
    return nullptr;
  }
  std::unique_ptr<vv::VideoSendStreamInterface> CreateSendStreamForDevice(
      vv::ExternalVideoDeviceInterface*,
      vv::Transport*,
      int,
      const vv::VideoCodec&) override {
    return nullptr;
  }
  std::unique_ptr<vv::VideoSendStreamInterface> CreateSendStreamForCapturer(
      vv::VideoCaptureInterface*,
      vv::Transport*,
      int,
      const vv::VideoCodec&) override {
    return nullptr;
  }
  std::unique_ptr<vv::VideoSendStreamInterface> CreateFrameSendStream(
      vv::VideoSourceInterface*,
      vv::Transport*,
      int,
      const vv::VideoCodec&) override {
    return nullptr;
  }
  std::unique_ptr<vv::VideoSendStreamInterface> CreateStreamSendStream(
      vv::MediaStreamInterface*,
      vv::Transport*) override {
    return nullptr;
  }
  // A refused request returns before the counter moves and uses up no number. After streams 1 and
  // 2 and one refusal, the next stream is s3.
  std::unique_ptr<vv::VideoRecvStreamInterface> CreateRecvStream() override {
    if (*no_streams_)
      return nullptr;
    return std::make_unique<NotingStream>(log_, ++streams_);
  }
  std::unique_ptr<vv::VideoRenderInterface> CreateRenderer(void*,
                                                           int,
                                                           int,
                                                           const vv::RectF&,
                                                           bool) override {
    return nullptr;
  }
  int SetEngineOption(int) override { return 0; }
  vv::VideoDeviceModuleInterface* GetVideoDeviceModule() override {
    return nullptr;
  }
  vv::VideoCodecModuleInterface* GetVideoCodecModule() override {
    return nullptr;
  }

 private:
  StreamLog* const log_;
  std::atomic<bool>* const no_streams_;
  // Counted per engine and not lowered when a stream goes, so a number names one stream for the
  // engine's life. A new engine starts again at s1.
  int streams_ = 0;
};

// Records who was asked for more data, as (session, kind) pairs; the third argument is dropped.
// The lock lets asks and Take come from different threads.
class AskingController : public IPlayController {
 public:
  int NeedMoreData(int32_t session_id, int32_t kind, int64_t) override {
    base::AutoLock hold(lock_);
    asks.push_back({session_id, kind});
    return 0;
  }
  std::vector<std::pair<int32_t, int32_t>> Take() {
    base::AutoLock hold(lock_);
    return std::exchange(asks, {});
  }

 private:
  base::Lock lock_;
  std::vector<std::pair<int32_t, int32_t>> asks;
};

// Turns observer calls into text lines. There is no lock here: the tests begin and end sessions on
// their own thread and read the calls from that thread too.
class Tracks : public ITrackObserver {
 public:
  void OnTrackBegin(uint32_t id,
                    int32_t kind,
                    int32_t sub_flag,
                    const std::string& first,
                    const std::string& second) override {
    calls.push_back("begin " + std::to_string(id) + " " + std::to_string(kind) +
                    " " + std::to_string(sub_flag) + " " + first + "/" +
                    second);
  }
  void OnTrackEnd(uint32_t id, int32_t kind, int32_t sub_flag) override {
    calls.push_back("end " + std::to_string(id) + " " + std::to_string(kind) +
                    " " + std::to_string(sub_flag));
  }
  void OnTrackVideoSizeChanged(uint32_t id,
                               int32_t width,
                               int32_t height) override {
    calls.push_back("size " + std::to_string(id) + " " + std::to_string(width) +
                    "x" + std::to_string(height));
  }
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
};

// A recorded video object: the word (type << 16 | value), then the bytes.
std::vector<uint8_t> Object(uint16_t type,
                            uint16_t value,
                            const std::vector<uint8_t>& body) {
  // Four header bytes, high byte first, then the body. Object(9, 77, body) starts 0, 9, 0, 77.
  std::vector<uint8_t> object(4 + body.size());
  object[0] = static_cast<uint8_t>(type >> 8);
  object[1] = static_cast<uint8_t>(type);
  object[2] = static_cast<uint8_t>(value >> 8);
  object[3] = static_cast<uint8_t>(value);
  std::copy(body.begin(), body.end(), object.begin() + 4);
  return object;
}

// A group body: count, then (length, value, bytes) per packet; `cut` bytes
// fewer at the end.
std::vector<uint8_t> Group(
    const std::vector<std::pair<uint16_t, uint16_t>>& packets,
    size_t cut = 0) {
  // The count takes two bytes but just the low one is filled, so a group built here can hold at
  // most 255 packets.
  std::vector<uint8_t> body = {0, static_cast<uint8_t>(packets.size())};
  for (const auto& [length, value] : packets) {
    body.push_back(static_cast<uint8_t>(length >> 8));
    body.push_back(static_cast<uint8_t>(length));
    body.push_back(static_cast<uint8_t>(value >> 8));
    body.push_back(static_cast<uint8_t>(value));
    // The filler byte is the same for every packet, so these groups suit checks of sizes and
    // values. Tests that compare contents spell out their bytes by hand.
    body.insert(body.end(), length, 0x5A);
  }
  // Shortens the bytes but leaves the length fields as written, so the last packet claims more
  // than is there. Packets of 10, 12 and 8 bytes make 2 + 14 + 16 + 12 = 44 bytes; with a cut of
  // 1, 43 remain and the third length overruns by one. `cut` must not exceed the body's size, or
  // the subtraction wraps.
  body.resize(body.size() - cut);
  return body;
}

class PlayVideoManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made before the manager and dropped after it, so that the engine maker is in place for the
    // manager's whole life.
    shared_ = std::make_unique<PlayShared>();
    // The maker reads `refuse_engine_` when it is called, not when it is set, so a test can refuse
    // the first engine and allow the next without installing another maker.
    shared_->set_video_engine_maker([this] {
      return std::unique_ptr<vv::VideoEngineInterface>(
          refuse_engine_ ? nullptr : new NotingEngine(&log_, &no_streams_));
    });
    manager_ = std::make_unique<PlayVideoManager>();
    manager_->AddTrack(&tracks_);
    // Must be filled before the first session begins, as the streams read it without the lock.
    log_.sink_names = {{&first_, "r1"}, {&second_, "r2"}};
  }
  // The controller, the tracks and the renderers are declared after the manager, so by default
  // they would be destroyed before it. Dropping the manager here, while they still exist, lets it
  // detach sinks and end streams without reaching dead objects. A test that already dropped it
  // loses nothing, since resetting an empty pointer does nothing.
  void TearDown() override {
    manager_.reset();
    shared_.reset();
  }

  // Passes a bare pointer and length, which hold only for the duration of the call; whatever a
  // stream keeps must have been copied by then.
  void Data(uint32_t id, const std::vector<uint8_t>& bytes, uint8_t key = 1) {
    manager_->OnSessionData(id, kKindVideo, 0, bytes.data(),
                            static_cast<uint32_t>(bytes.size()), key);
  }
  // The object as the play centre hands it on: a view inside a larger
  // counted block.
  void SharedData(uint32_t id,
                  const std::vector<uint8_t>& bytes,
                  uint8_t key = 1) {
    // Three bytes of 0xEE go before the object and one after. Code that ignored the view's offset
    // or length would read these and report a wrong type, size or value. The object {0, 2, 0} sits
    // at offsets 3 to 5 of a 7-byte block.
    std::vector<unsigned char> block(3 + bytes.size() + 1, 0xEE);
    std::copy(bytes.begin(), bytes.end(), block.begin() + 3);
    manager_->OnSessionObject(
        id, kKindVideo, 0,
        base::CopyOnWriteBuffer(base::RefCountedBytes::TakeVector(&block))
            .Slice(3, static_cast<uint32_t>(bytes.size())),
        key);
  }
  // Turns the out-parameter into an owner. `made` starts as null and stays so when the manager
  // gives no subscription, so a test sees failure as a null pointer; letting go of the result
  // gives the slot back.
  std::unique_ptr<conf::VideoRenderSubscription> Subscribe(uint32_t id) {
    conf::VideoRenderSubscription* made = nullptr;
    manager_->Subscribe(id, &made);
    return std::unique_ptr<conf::VideoRenderSubscription>(made);
  }

  // Declared first and so destroyed last among the members, because streams and engines hold plain
  // pointers to the log and to the flag below it.
  StreamLog log_;
  std::atomic<bool> no_streams_{false};
  bool refuse_engine_ = false;
  std::unique_ptr<PlayShared> shared_;
  std::unique_ptr<PlayVideoManager> manager_;
  AskingController controller_;
  Tracks tracks_;
  RecordingRenderer first_;
  RecordingRenderer second_;
};

TEST_F(PlayVideoManagerTest, WithoutAnEngineBeginsFailAndTheControllerIsAsked) {
  refuse_engine_ = true;
  // The controller is refused along with the engine: false here means the manager is left without
  // either.
  EXPECT_FALSE(manager_->SetPlayController(&controller_));
  // Nothing was stored: no ask reaches the controller.
  EXPECT_EQ(manager_->OnSessionBegin(7, 2, 0, "a", "b"), -2011);
  EXPECT_TRUE(controller_.Take().empty());
  EXPECT_EQ(Subscribe(7), nullptr);
  EXPECT_TRUE(tracks_.Take().empty());

  refuse_engine_ = false;
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  AskingController other;
  // A second controller is not taken while the engine is there.
  EXPECT_TRUE(manager_->SetPlayController(&other));
  EXPECT_EQ(manager_->OnSessionBegin(7, 2, 4, "ann", "Ann"), 0);
  // The id is already taken, so the begin fails with -2000 and leaves the running session alone.
  // It still asks for data, unlike a begin without an engine, which is why two asks are expected
  // below but one "begin" line.
  EXPECT_EQ(manager_->OnSessionBegin(7, 2, 4, "ann", "Ann"), -2000);
  EXPECT_EQ(controller_.Take(),
            (std::vector<std::pair<int32_t, int32_t>>{{7, 2}, {7, 2}}));
  EXPECT_TRUE(other.Take().empty());
  EXPECT_EQ(tracks_.Take(), std::vector<std::string>{"begin 7 2 4 ann/Ann"});
}

TEST_F(PlayVideoManagerTest, ObjectsAreSplitIntoPacketsForTheStream) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 0, "a", "b"), 0);
  // Beginning a session asks for data as well; that ask is dropped so that the loop counts just
  // the ones its objects cause.
  controller_.Take();
  // The table fixes how an object becomes packets. Types 9 and 16 pass the whole body as one
  // packet carrying the object's own value. A type 2 group gives each packet the value from its
  // own entry, so the object's 9 appears nowhere, and just the final packet has `last_packet` set.
  // A group is checked before it is sent: one bad length drops all of it, including the two intact
  // packets before it.
  struct Case {
    const char* name;
    std::vector<uint8_t> object;
    uint8_t key;
    std::vector<std::string> packets;
  } kCases[] = {
      {"three bytes", {0, 2, 0}, 1, {}},
      {"type 0", Object(0, 5, {1, 2, 3}), 1, {}},
      {"type 31", Object(31, 5, {1, 2, 3}), 1, {}},
      {"type 17", Object(17, 5, {1, 2, 3}), 1, {}},
      {"type 9 with 100 bytes",
       Object(9, 77, std::vector<uint8_t>(100, 1)),
       0,
       {"s1 packet 100 k0 l1 t9 v77"}},
      {"type 16 key frame",
       Object(16, 1, {1}),
       1,
       {"s1 packet 1 k1 l1 t16 v1"}},
      {"type 2 group of three",
       Object(2, 9, Group({{10, 100}, {12, 101}, {8, 102}})),
       1,
       {"s1 packet 10 k1 l0 t2 v100", "s1 packet 12 k1 l0 t2 v101",
        "s1 packet 8 k1 l1 t2 v102"}},
      {"type 2 whose third length runs past the bytes",
       Object(2, 9, Group({{10, 100}, {12, 101}, {8, 102}}, 1)),
       1,
       {}},
      {"type 4 with a cut header", Object(4, 9, {0, 2, 0, 1, 0}), 1, {}},
      {"type 1 with one byte", Object(1, 9, {0}), 1, {}},
  };
  // Bytes valid for the call, and bytes a counted block shares, split alike.
  for (const bool shared : {false, true}) {
    // Both passes use the same session, so a malformed object must leave nothing behind that would
    // change how the next one is split.
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (shared ? ", shared" : ""));
      if (shared)
        SharedData(3, c.object, c.key);
      else
        Data(3, c.object, c.key);
      EXPECT_EQ(log_.Take(), c.packets);
      // Every object asks for the next, with the video kind.
      EXPECT_EQ(controller_.Take(),
                (std::vector<std::pair<int32_t, int32_t>>{{3, 2}}));
    }
    // An unknown session asks and delivers nothing.
    if (shared)
      SharedData(4, Object(9, 1, {1}));
    else
      Data(4, Object(9, 1, {1}));
    EXPECT_TRUE(log_.Take().empty());
    // The ask carries the id the caller gave, even though no session 4 exists to play the object.
    EXPECT_EQ(controller_.Take(),
              (std::vector<std::pair<int32_t, int32_t>>{{4, 2}}));
  }
}

// The manager copies each packet into a buffer it reuses: a packet a stream
// keeps must keep its own bytes once the next objects are split, and once
// the caller's object bytes are overwritten.
TEST_F(PlayVideoManagerTest, KeptPacketsKeepTheirBytes) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 0, "a", "b"), 0);
  // Builds a group of two packets, of 3 and 2 bytes, with bytes counting up from `first`. group(1)
  // holds {1, 2, 3} and {4, 5}, so a byte that ends up in the wrong packet is visible.
  auto group = [](uint8_t first) {
    return Object(
        2, 9,
        {0, 2, 0, 3, 0, 1, first, uint8_t(first + 1), uint8_t(first + 2), 0, 2,
         0, 2, uint8_t(first + 3), uint8_t(first + 4)});
  };
  // One caller buffer, overwritten for each object.
  std::vector<uint8_t> object = group(1);
  Data(3, object);
  object = group(21);
  Data(3, object);
  object = Object(9, 4, {40});
  Data(3, object);
  // Overwrites the last object after its delivery. A packet that still pointed at the caller's
  // bytes would now read 0xEE instead of 40.
  std::fill(object.begin(), object.end(), 0xEE);
  std::vector<std::vector<uint8_t>> bytes;
  {
    base::AutoLock hold(log_.lock);
    for (const vv::MediaPacket& packet : log_.kept) {
      const auto& buffer = packet.buffer->Get();
      // Copies the contents out, so the comparison can run after the lock is released.
      bytes.emplace_back(buffer.cdata(), buffer.cdata() + buffer.size());
    }
  }
  EXPECT_EQ(bytes, (std::vector<std::vector<uint8_t>>{
                       {1, 2, 3}, {4, 5}, {21, 22, 23}, {24, 25}, {40}}));
}

// A shared object's packets are slices of its block, not copies: they point
// into it, and a stream that keeps them keeps the block and its bytes after
// the caller let go of it.
TEST_F(PlayVideoManagerTest, SharedObjectsArePlayedFromTheirBlock) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 0, "a", "b"), 0);
  // The group takes 4 + 15 = 19 bytes and the single object 5, so the shared block has 24. The
  // packets lie at offsets 10 to 12, 17 to 18 and 23.
  const std::vector<uint8_t> group =
      Object(2, 9, {0, 2, 0, 3, 0, 1, 1, 2, 3, 0, 2, 0, 2, 4, 5});
  const std::vector<uint8_t> single = Object(9, 4, {40});
  std::vector<unsigned char> bytes(group.begin(), group.end());
  bytes.insert(bytes.end(), single.begin(), single.end());
  scoped_refptr<base::RefCountedBytes> block =
      base::RefCountedBytes::TakeVector(&bytes);
  // Noted while the test still holds the block, and used later just to compare addresses. A packet
  // copied into another buffer would fall outside this range.
  const uint8_t* first = block->front();
  const uint8_t* end = first + block->size();
  {
    // Scoped so that this reference ends before the block's own is dropped. From then on the
    // slices kept in the log are what holds the bytes.
    const base::CopyOnWriteBuffer whole(block);
    manager_->OnSessionObject(
        3, kKindVideo, 0, whole.Slice(0, static_cast<uint32_t>(group.size())),
        1);
    manager_->OnSessionObject(3, kKindVideo, 0,
                              whole.Slice(static_cast<uint32_t>(group.size()),
                                          static_cast<uint32_t>(single.size())),
                              0);
  }
  block = nullptr;
  std::vector<std::vector<uint8_t>> kept;
  {
    base::AutoLock hold(log_.lock);
    for (const vv::MediaPacket& packet : log_.kept) {
      const jrtc::CopyOnWriteBuffer& buffer = packet.buffer->Get();
      EXPECT_GE(buffer.cdata(), first);
      // Equality is allowed because the last packet, the byte 40 at offset 23, ends exactly where
      // the block does.
      EXPECT_LE(buffer.cdata() + buffer.size(), end);
      kept.emplace_back(buffer.cdata(), buffer.cdata() + buffer.size());
    }
  }
  EXPECT_EQ(kept, (std::vector<std::vector<uint8_t>>{{1, 2, 3}, {4, 5}, {40}}));
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"s1 packet 3 k1 l0 t2 v1",
                                                   "s1 packet 2 k1 l1 t2 v2",
                                                   "s1 packet 1 k0 l1 t9 v4"}));
}

TEST_F(PlayVideoManagerTest, SubscriptionsTakeTheLowestFreeSlotOfSixteen) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 0, "a", "b"), 0);
  // No session 99 was begun, so there are no slots to give out.
  EXPECT_EQ(Subscribe(99), nullptr);
  std::vector<std::unique_ptr<conf::VideoRenderSubscription>> held;
  for (size_t i = 0; i < PlayVideoManager::kSlots; ++i) {
    held.push_back(Subscribe(3));
    ASSERT_NE(held.back(), nullptr) << i;
  }
  // With all sixteen held, one more is refused and the existing ones stay as they are.
  EXPECT_EQ(Subscribe(3), nullptr);
  // Freeing slot 5 lets the next one in; then all are taken again.
  held[5].reset();
  held[5] = Subscribe(3);
  EXPECT_NE(held[5], nullptr);
  EXPECT_EQ(Subscribe(3), nullptr);
  // The freed slot is the one given back: renderers of the old and the new
  // subscription in slots 4 and 5 stay apart.
  held[4]->SetRenderer(&first_);
  held[5]->SetRenderer(&second_);
  // Letting go of a subscription that shows a renderer detaches that renderer too. Just r1 is
  // unsunk, so the neighbour in slot 5 keeps its picture.
  held[4].reset();
  EXPECT_EQ(log_.Take(),
            (std::vector<std::string>{"s1 sink r1 0/00", "s1 sink r2 0/00",
                                      "s1 unsink r1"}));
  held[4] = Subscribe(3);
  EXPECT_NE(held[4], nullptr);
}

TEST_F(PlayVideoManagerTest, RendererAndSinkValuesGoToTheStream) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 0, "a", "b"), 0);
  std::unique_ptr<conf::VideoRenderSubscription> view = Subscribe(3);
  ASSERT_NE(view, nullptr);
  // Values without a renderer are kept, not sent.
  view->SetRotation(vv::kVideoRotation_90);
  EXPECT_TRUE(log_.Take().empty());
  // The steps run in order on one subscription, each starting from the state the last one left;
  // moving one changes what the others send. Setting a value it already has sends nothing.
  // Changing the renderer detaches the old sink before attaching the new one, which gets the
  // values kept so far, here "180/11".
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> sent;
  } kSteps[] = {
      {"renderer attached with the kept rotation",
       [&] { view->SetRenderer(&first_); },
       {"s1 sink r1 90/00"}},
      {"the same renderer again", [&] { view->SetRenderer(&first_); }, {}},
      {"mirror horizontally",
       [&] { view->SetMirror(vv::kMirrorHorizontal); },
       {"s1 sink r1 90/01"}},
      {"the same mirror", [&] { view->SetMirror(vv::kMirrorHorizontal); }, {}},
      {"both mirrors",
       [&] {
         // Combining the two enumerators gives an integer, so it has to be cast back to the enum.
         view->SetMirror(static_cast<vv::MirrorState>(vv::kMirrorHorizontal |
                                                      vv::kMirrorVertical));
       },
       {"s1 sink r1 90/11"}},
      {"rotation 180",
       [&] { view->SetRotation(vv::kVideoRotation_180); },
       {"s1 sink r1 180/11"}},
      {"the same rotation",
       [&] { view->SetRotation(vv::kVideoRotation_180); },
       {}},
      {"another renderer",
       [&] { view->SetRenderer(&second_); },
       {"s1 unsink r1", "s1 sink r2 180/11"}},
      {"detached", [&] { view->SetRenderer(nullptr); }, {"s1 unsink r2"}},
      {"a value while detached is kept",
       [&] { view->SetRotation(vv::kVideoRotation_270); },
       {}},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(log_.Take(), step.sent);
  }
  // The getters report the kept values even with no renderer attached, including the one set after
  // detaching.
  EXPECT_EQ(view->GetRotation(), vv::kVideoRotation_270);
  EXPECT_EQ(view->GetMirror(), vv::kMirrorHorizontal | vv::kMirrorVertical);
}

TEST_F(PlayVideoManagerTest, AnEndedSessionDetachesItsSubscriptions) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 1, "a", "b"), 0);
  std::unique_ptr<conf::VideoRenderSubscription> view = Subscribe(3);
  view->SetRenderer(&first_);
  view->SetRotation(vv::kVideoRotation_90);
  tracks_.Take();
  log_.Take();
  // The sink has to be removed before the stream is destroyed, and the expected order of the two
  // lines checks that.
  manager_->OnSessionEnd(3, 2, 1);
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"s1 unsink r1", "s1 gone"}));
  EXPECT_EQ(tracks_.Take(), std::vector<std::string>{"end 3 2 1"});
  // Nothing of the old subscription reaches a stream any more, even that
  // of a new session under the same id.
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 1, "a", "b"), 0);
  view->SetRenderer(&second_);
  view->SetMirror(vv::kMirrorVertical);
  view->SetRotation(vv::kVideoRotation_180);
  // The setters above were ignored, so the getters still give what was set while the session
  // lived: rotation 90 and no mirror.
  EXPECT_EQ(view->GetRotation(), vv::kVideoRotation_90);
  EXPECT_EQ(view->GetMirror(), vv::kMirrorNone);
  // Destroying the stale subscription must not free or detach anything in the new session,
  // although the id is the same.
  view.reset();
  EXPECT_TRUE(log_.Take().empty());
  // The new session's slots are all free.
  std::vector<std::unique_ptr<conf::VideoRenderSubscription>> held;
  // If the old subscription still occupied a slot, the sixteenth request would come back null.
  for (size_t i = 0; i < PlayVideoManager::kSlots; ++i)
    held.push_back(Subscribe(3));
  EXPECT_NE(held.back(), nullptr);
  // Ending an unknown session tells nobody.
  manager_->OnSessionEnd(8, 2, 0);
  EXPECT_EQ(tracks_.Take(), std::vector<std::string>{"begin 3 2 1 a/b"});
}

TEST_F(PlayVideoManagerTest, ResetsOfSessionsAndOfTheManager) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 1, "a", "b"), 0);
  ASSERT_EQ(manager_->OnSessionBegin(4, 2, 0, "c", "d"), 0);
  // A session the engine made no stream for exists all the same.
  no_streams_ = true;
  // The begin succeeds without a stream, and so does subscribing to it. Attaching a renderer,
  // delivering an object and resetting then have nothing to act on and log nothing.
  ASSERT_EQ(manager_->OnSessionBegin(5, 2, 0, "e", "f"), 0);
  no_streams_ = false;
  std::unique_ptr<conf::VideoRenderSubscription> streamless = Subscribe(5);
  ASSERT_NE(streamless, nullptr);
  streamless->SetRenderer(&first_);
  Data(5, Object(9, 1, {1}));
  EXPECT_TRUE(log_.Take().empty());

  manager_->ResetSession(4);
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"s2 reset"});
  manager_->ResetSession(77);
  manager_->ResetSession(5);
  EXPECT_TRUE(log_.Take().empty());
  // An id of -1 resets every session that has a stream; session 5 has none and adds no line.
  manager_->ResetSession(-1);
  std::vector<std::string> resets = log_.Take();
  // Sorted because the test does not depend on the order in which the manager visits its sessions;
  // the same goes for the "end" lines below.
  std::sort(resets.begin(), resets.end());
  EXPECT_EQ(resets, (std::vector<std::string>{"s1 reset", "s2 reset"}));

  tracks_.Take();
  // Ends every session with a report to the observers but keeps the controller and the engine, so
  // a new begin works straight away.
  manager_->Reset();
  std::vector<std::string> ends = tracks_.Take();
  std::sort(ends.begin(), ends.end());
  EXPECT_EQ(ends,
            (std::vector<std::string>{"end 3 2 1", "end 4 2 0", "end 5 2 0"}));
  // The engine stayed: 3 begins again, with the engine's third stream.
  EXPECT_EQ(manager_->OnSessionBegin(3, 2, 1, "a", "b"), 0);
  // Drops the lines written while the sessions were torn down, so that just the new packet is
  // checked.
  log_.Take();
  Data(3, Object(9, 1, {1}));
  EXPECT_EQ(log_.Take(), std::vector<std::string>{"s3 packet 1 k1 l1 t9 v1"});
  streamless->SetRenderer(&second_);
  EXPECT_TRUE(log_.Take().empty());
}

TEST_F(PlayVideoManagerTest, ResetPlayControllerDropsSessionsSilently) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 1, "a", "b"), 0);
  std::unique_ptr<conf::VideoRenderSubscription> view = Subscribe(3);
  view->SetRenderer(&first_);
  tracks_.Take();
  log_.Take();
  // Streams and sinks go as they do when a session ends, but the observers hear nothing. This is
  // the difference from Reset, which reports each end.
  manager_->ResetPlayController();
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"s1 unsink r1", "s1 gone"}));
  EXPECT_TRUE(tracks_.Take().empty());
  view->SetRenderer(&second_);
  EXPECT_TRUE(log_.Take().empty());
  // No controller now: nothing is asked, and begins fail.
  controller_.Take();
  // The same -2011 as when no engine could be made: dropping the controller drops the engine too.
  EXPECT_EQ(manager_->OnSessionBegin(3, 2, 1, "a", "b"), -2011);
  EXPECT_TRUE(controller_.Take().empty());
  // A new controller makes a new engine.
  EXPECT_TRUE(manager_->SetPlayController(&controller_));
  EXPECT_EQ(manager_->OnSessionBegin(3, 2, 1, "a", "b"), 0);
  EXPECT_EQ(controller_.Take(),
            (std::vector<std::pair<int32_t, int32_t>>{{3, 2}}));
}

TEST_F(PlayVideoManagerTest, OutputSizesReachTheObserversOfShowingSessions) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 0, "a", "b"), 0);
  ASSERT_EQ(manager_->OnSessionBegin(4, 2, 0, "c", "d"), 0);
  std::unique_ptr<conf::VideoRenderSubscription> a = Subscribe(3);
  std::unique_ptr<conf::VideoRenderSubscription> b = Subscribe(3);
  a->SetRenderer(&first_);
  // The same renderer sits in two slots of session 3, which would give two reports if the manager
  // went by slot. Session 4 has no subscription and must stay out of it.
  b->SetRenderer(&first_);
  tracks_.Take();
  manager_->OnVideoOutputSizeChanged(&first_, {640, 360});
  // One report per session, however many of its slots show the renderer.
  EXPECT_EQ(tracks_.Take(), std::vector<std::string>{"size 3 640x360"});
  // This renderer is attached nowhere, so its size concerns no session.
  manager_->OnVideoOutputSizeChanged(&second_, {1, 1});
  EXPECT_TRUE(tracks_.Take().empty());
}

TEST_F(PlayVideoManagerTest, ASubscriptionOutlivesItsManager) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  ASSERT_EQ(manager_->OnSessionBegin(3, 2, 0, "a", "b"), 0);
  std::unique_ptr<conf::VideoRenderSubscription> view = Subscribe(3);
  view->SetRenderer(&first_);
  log_.Take();
  // The manager goes while a subscription is still held. It detaches the sink and ends the stream
  // itself, and the subscription must not reach back into it afterwards.
  manager_.reset();
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"s1 unsink r1", "s1 gone"}));
  view->SetRenderer(&second_);
  view->SetRotation(vv::kVideoRotation_90);
  // The setter had no effect, so the rotation is still the one the subscription started with.
  EXPECT_EQ(view->GetRotation(), vv::kVideoRotation_0);
  view.reset();
  EXPECT_TRUE(log_.Take().empty());
}

// Sessions end and the manager resets while another thread works the
// subscriptions; the sanitizers watch the shared lock.
TEST_F(PlayVideoManagerTest, SubscriptionsUnderLoad) {
  ASSERT_TRUE(manager_->SetPlayController(&controller_));
  constexpr int kRounds = 200;
  // Written by the test's thread and read by the other to pick an id, hence atomic. The two need
  // not agree on the round: a Subscribe for a session that is gone just returns null.
  std::atomic<int> round{0};
  std::atomic<bool> done{false};
  PlayVideoManager* manager = manager_.get();
  // Nothing between here and the join may leave the test early, as destroying a thread that is
  // still joinable ends the process. The one ASSERT comes before the thread starts.
  std::thread user([&] {
    while (!done) {
      conf::VideoRenderSubscription* made = nullptr;
      manager->Subscribe(static_cast<uint32_t>(round % 3), &made);
      std::unique_ptr<conf::VideoRenderSubscription> view(made);
      if (!view)
        continue;
      view->SetRenderer(&first_);
      view->SetMirror(vv::kMirrorVertical);
      view->SetRotation(vv::kVideoRotation_90);
      // The subscription is destroyed at the end of the pass with a renderer attached, so
      // detaching also races with the session's end on the other thread.
      view->SetRenderer(&second_);
    }
  });
  for (; round < kRounds; ++round) {
    const uint32_t id = static_cast<uint32_t>(round % 3);
    manager_->OnSessionBegin(id, 2, 0, "a", "b");
    Data(id, Object(9, 1, {1}));
    // Three ways of losing the session take turns. Rounds divisible by 7, round 0 included, reset
    // the manager; of the rest, those divisible by 11 drop the controller and set it again, which
    // makes a new engine; the others end the one session. Round 77 takes the first branch. The
    // session begun in a round is gone by its end, so the next begin finds its id free.
    if (round % 7 == 0)
      manager_->Reset();
    else if (round % 11 == 0)
      manager_->ResetPlayController(),
          manager_->SetPlayController(&controller_);
    else
      manager_->OnSessionEnd(id, 2, 0);
  }
  // Must come before the join, as the other thread loops until it sees this flag.
  done = true;
  user.join();
}

}  // namespace video_manager_testing
}  // namespace play
