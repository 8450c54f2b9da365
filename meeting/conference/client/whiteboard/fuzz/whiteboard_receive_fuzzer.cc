// The room's whiteboard data into the meeting over arbitrary bytes: the
// conference's whiteboard module, made as the whiteboard hub makes it and
// logged in, gets the input as 1030 messages of its channel, which go
// through the meeting into the process's whiteboard client engine; or, as
// a played record, through the module's playback track, whose commands the
// meeting restamps as this user's before they go to the room and the
// engine. No
// crash, no exception out of the receive, after every message the board
// holds at most its 256 documents, and after every input each page of
// every document holds items of distinct ids (whatever names an id already
// on the page keeps the first item).
//
// Input: a byte whose low bit chooses the playback track, then a sequence
// of messages, each a u16 length and that many bytes of one serialised
// command (the seeds are commands recorded from a room).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/message_loop.h"
#include "core/jbase/byte_stream.h"
#include "meeting/conference/client/whiteboard/whiteboard_messages.h"
#include "meeting/conference/client/whiteboard/whiteboard_module_impl.h"
#include "meeting/conference/client/whiteboard/whiteboard_playback.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/whiteboard/client/wb_client_engine.h"

namespace {

void Check(bool condition) {
  if (!condition)
    __builtin_trap();
}

void CheckBoard(wb::IWBClientEngine* engine) {
  std::vector<wb::IWBDoc*> docs;
  engine->GetDocuments(&docs);
  Check(docs.size() <= 256);
}

void CheckItemIds(wb::IWBClientEngine* engine) {
  std::vector<wb::IWBDoc*> docs;
  engine->GetDocuments(&docs);
  for (wb::IWBDoc* doc : docs) {
    for (wb::IWBPage* page : doc->GetPages()) {
      std::set<std::pair<int32_t, std::string>> ids;
      for (wb::IWBItem* item : page->GetItems()) {
        Check(ids.insert({item->GetKey().id.number, item->GetKey().id.owner})
                  .second);
      }
    }
  }
}

struct Rig {
  Rig() {
    // The handler's warning for every malformed command would dominate.
    logging::SetMinLogLevel(logging::LOG_ERROR);
    testserver::EntryAnswer answer;
    answer.own.mutable_base()->set_account("ann");
    answer.own.mutable_base()->set_conf_id(1001);
    answer.attribute.set_conf_id(1001);
    shared = std::make_unique<conf::RoomSharedData>(answer);
    module = std::make_unique<conf::WhiteboardModuleImpl>(shared.get(), 0);
    // Logged in over reliable UDP: the meeting runs as in a room.
    module->OnChannelAuthCompleted(0, true);
    Check(module->meeting()->started());
    playback = module->CreatePlaybackTrackManager();
    Check(playback->SetPlayController(&controller));
    Check(playback->OnSessionBegin(kSession, play::kKindWhiteboard, 0, "",
                                   "") == 0);
  }

  // Counts what the track asks the player for.
  struct Controller : play::IPlayController {
    int NeedMoreData(int32_t, int32_t, int64_t) override {
      ++requests;
      return 0;
    }
    int requests = 0;
  };
  static constexpr int32_t kSession = 5;

  base::MessageLoop loop;
  std::unique_ptr<conf::RoomSharedData> shared;
  std::unique_ptr<conf::WhiteboardModuleImpl> module;
  Controller controller;
  std::unique_ptr<conf::WhiteboardPlayback> playback;
};

Rig* TheRig() {
  static Rig* rig = new Rig();
  return rig;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Rig* rig = TheRig();
  if (size < 1)
    return 0;
  const bool played = data[0] & 1;
  size_t at = 1;
  while (at + 2 <= size) {
    size_t length = base::ByteStream::ReadUInt16At(data, at);
    at += 2;
    length = std::min(length, size - at);
    if (played) {
      rig->playback->OnSessionData(static_cast<uint32_t>(Rig::kSession), 0, 0,
                                   data + at, static_cast<uint32_t>(length),
                                   0);
    } else {
      rig->module->OnReceiveMessage(0, conf::kWhiteboardData, data + at,
                                    static_cast<uint32_t>(length));
    }
    at += length;
    CheckBoard(rig->module->GetEngine());
  }
  CheckItemIds(rig->module->GetEngine());
  return 0;
}
