// Three headless clients, each an engine in a process of its own, share a
// whiteboard in one room of the loopback servers, through the engine's
// whiteboard and its client face only: the host makes a three-page
// document that everybody sees and loads, they draw every kind of item,
// move, restyle, restack and delete each other's, edit a text, undo and
// redo by the inverse changes; after every step each of them has told the
// step's events and every board and the server's store hold the same
// items. A client's whiteboard channel is cut and comes back with its
// board, bringing the edits it made meanwhile; a fourth client entering
// after 1,000 more strokes gets the board as page data, not its history;
// the host saves the document and a guest opens the file; the sync right
// makes a guest's page switches everybody's; a recording from the middle
// plays back to the board it ended on; a fifth client enters while the
// upload of a whiteboard file with a 2 MB picture is held back halfway, and
// ends with everybody's board once it goes on. Every command the server sent in
// all that reads back the same through the independent reader of the
// formats.
//
// The steps are a table run in order; every wait is on a printed line.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <tiffio.h>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/png_codec.h"
#include "core/jpdf/tests/support/test_pdfs.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/com/tests/support/office_fixtures.h"
#include "meeting/whiteboard/analyser/tests/support/animated_presentation.h"
#include "meeting/whiteboard/analyser/tests/support/ewb_test_file.h"
#include "meeting/whiteboard/common/ms_ppt_slide_info.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"
#include "plugins/dcmtk/tests/test_dicom_files.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/integration/tests/support/whiteboard_store_digest.h"
#include "tests/integration/whiteboard_digest.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/whiteboard_recoding.h"
#include "tests/server/whiteboard_store.h"

namespace integration {
namespace {

using nlohmann::json;

constexpr char kWbHost[] = "alice";
constexpr char kWbBob[] = "bob";
constexpr char kWbCarol[] = "carol";
constexpr char kWbLate[] = "dave";
constexpr char kWbPlayer[] = "erin";
constexpr char kWbFifth[] = "frank";
constexpr int kWbLateStrokes = 1000;
const base::TimeDelta kWbLong = base::TimeDelta::FromSeconds(120);

// A stroke of `count` points from (x, y).
json Stroke(int count, int x, int y) {
  json points = json::array();
  for (int i = 0; i < count; ++i)
    points.push_back({x + i * 3, y + (i * 7) % 40});
  return points;
}

// The id part of an item line.
json IdOf(const json& item) {
  return {{"number", item.at("number")}, {"owner", item.at("owner")}};
}

ClientProcess::Match WbEvent(const std::string& what,
                             json fields = json::object()) {
  fields["what"] = what;
  return Event("wb", std::move(fields));
}

class WhiteboardMilestoneTest : public testing::Test {
 protected:
  struct Step {
    const char* name;
    void (WhiteboardMilestoneTest::*run)();
  };
  static const Step kSteps[];

  void SetUp() override {
    ASSERT_TRUE(folder_.CreateUniqueTempDir());
    room_.name = "Whiteboard room";
    room_.password = "secret";
    room_.roles[kWbHost] = 2;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    // Everything the store sends is read back by the independent reader at
    // the end.
    ASSERT_TRUE(server_->WithWhiteboardStore(
        WhiteboardServer(), [](testserver::WhiteboardStore* store) {
          store->set_recording(true);
        }));
  }

  ClientProcess& Client(const std::string& account) {
    auto& slot = clients_[account];
    if (!slot)
      slot = std::make_unique<ClientProcess>(account);
    return *slot;
  }

  json Expect(const std::string& account,
              const ClientProcess::Match& match,
              const std::string& what,
              base::TimeDelta timeout = base::TimeDelta::FromSeconds(30)) {
    std::optional<json> line = Client(account).WaitFor(match, timeout);
    EXPECT_TRUE(line.has_value()) << account << " never saw " << what << "\n"
                                  << Client(account).Transcript();
    return line.value_or(json());
  }

  json Run(const std::string& account, json step, int result = 0) {
    const std::string op = step["op"];
    std::optional<json> answer = Client(account).Step(step, kWbLong);
    EXPECT_TRUE(answer.has_value())
        << account << " did not answer " << op << "\n"
        << Client(account).Transcript();
    if (!answer)
      return json();
    EXPECT_EQ("step", answer->value("event", std::string())) << *answer;
    EXPECT_EQ(result, answer->value("result", -99999))
        << account << " " << op << ": " << *answer;
    return *answer;
  }

  // `step` on page `page` of the shared document.
  json On(int32_t page, json step) const {
    step["doc"] = doc_;
    step["page"] = page;
    return step;
  }

  // Enters the room and waits until the whiteboard answered its sync.
  void Enter(const std::string& account) {
    ASSERT_TRUE(Client(account).Start({})) << Client(account).Transcript();
    Run(account, RoomEntryStep(*server_, room_, account));
    Expect(account, Event("entry_result", {{"result", 0}}), "its entry");
    Expect(account, WbEvent("OnWhiteboardSynced"), "the whiteboard's sync");
  }

  // Waits until every page of `doc` has loaded on `account`.
  void ExpectPagesLoaded(const std::string& account,
                         const json& doc,
                         int32_t pages) {
    for (int32_t index = 0; index < pages; ++index) {
      const json loaded = Expect(
          account,
          [&](const json& line) {
            if (!WbEvent("OnPageDataProgress", {{"doc", doc}})(line))
              return false;
            return line["page"].value("index", -1) == index &&
                   line.value("received", -1) == line.value("size", -2);
          },
          "page " + std::to_string(index) + " loaded", kWbLong);
      if (loaded.is_null())
        return;
    }
  }

  json Digest(const std::string& account, const json& doc) {
    return Run(account, {{"op", "wb_digest"}, {"doc", doc}})["digest"];
  }

  // The store's pages of `doc` in the digest's form, with its digest.
  json StoreDigest(const json& doc) {
    return StoreDocumentDigest(*server_, room_, doc);
  }

  // Every client's board of `doc` and the store's are the same.
  void ExpectConverged(const std::vector<std::string>& accounts,
                       const json& doc) {
    const json store = StoreDigest(doc);
    for (const json& page : store["pages"])
      EXPECT_TRUE(page.value("complete", false)) << page;
    for (const std::string& account : accounts) {
      const json digest = Digest(account, doc);
      EXPECT_EQ(store.value("digest", ""), digest.value("digest", ""))
          << account << "'s board differs from the store's\n"
          << account << ": " << digest.dump() << "\nstore: " << store.dump();
      for (const json& page : digest.value("pages", json::array()))
        EXPECT_EQ(2, page.value("state", -1)) << account << ": " << page;
    }
  }

  // Runs an item step on `actor` and waits until every other client of
  // `everybody` told the event `what` of that item; the step's answer.
  json Edit(const std::string& actor,
            const json& step,
            const std::string& what,
            const json& item = json()) {
    const json answer = Run(actor, step);
    const json id = item.is_null() ? IdOf(answer.value("item", json())) : item;
    for (const std::string& account : everybody_) {
      if (account == actor)
        continue;
      Expect(
          account,
          [&](const json& line) {
            if (!WbEvent(what, {{"doc", doc_}})(line))
              return false;
            if (line.contains("item"))
              return IdOf(line["item"]) == id;
            for (const json& listed : line.value("items", json::array())) {
              if (IdOf(listed) == id)
                return true;
            }
            return false;
          },
          what + " of " + id.dump());
    }
    if (step.value("page", -1) == 0)
      page_edits_.push_back(what + " " + id.dump());
    return answer;
  }

  // The item events of page 0 of the document that `account` printed so
  // far, in the order printed, as "what id".
  std::vector<std::string> PageEvents(const std::string& account) {
    static const char* const kItemEvents[] = {"OnItemAdded",   "OnItemsDeleted",
                                              "OnItemsMoved",  "OnItemsUpdated",
                                              "OnItemOrdered", "OnTextEdited"};
    std::vector<std::string> events;
    const std::string transcript = Client(account).Transcript();
    size_t start = 0;
    while (start < transcript.size()) {
      size_t end = transcript.find('\n', start);
      if (end == std::string::npos)
        end = transcript.size();
      const json line =
          json::parse(transcript.substr(start, end - start), nullptr, false);
      start = end + 1;
      if (!line.is_object() || line.value("event", "") != "wb" ||
          line.value("doc", json()) != doc_ || !line.contains("page") ||
          !line["page"].is_object() || line["page"].value("index", -1) != 0) {
        continue;
      }
      const std::string what = line.value("what", "");
      for (const char* item_event : kItemEvents) {
        if (what != item_event)
          continue;
        const json item = line.contains("item")
                              ? line["item"]
                              : line.value("items", json::array()).at(0);
        events.push_back(what + " " + IdOf(item).dump());
      }
    }
    return events;
  }

  // `account` saves `doc` as `name` in the test's folder; the path once the
  // last page is written.
  std::string SaveWhole(const std::string& account,
                        const json& doc,
                        const std::string& name) {
    const std::string path = folder_.GetPath().AppendASCII(name).value();
    Run(account, {{"op", "wb_save"}, {"doc", doc}, {"path", path}});
    Expect(
        account,
        [](const json& line) {
          return WbEvent("OnDocSaveProgress")(line) &&
                 line.value("saved", -1) == line.value("count", -2);
        },
        name + " saved", kWbLong);
    return path;
  }

  // The steps.

  void EveryoneEntersAndTheHostMakesADocument() {
    for (const char* account : {kWbHost, kWbBob, kWbCarol})
      ASSERT_NO_FATAL_FAILURE(Enter(account));
    const json made = Run(kWbHost, {{"op", "wb_new_document"},
                                    {"name", "plan"},
                                    {"width", 800},
                                    {"height", 600},
                                    {"pages", 3}});
    doc_ = made["id"];
    ASSERT_TRUE(doc_.is_object()) << made;
    for (const std::string& account : everybody_) {
      Expect(account, WbEvent("OnNewDoc", {{"result", 0}, {"doc", doc_}}),
             "the new document");
      ExpectPagesLoaded(account, doc_, 3);
    }
    // The first document becomes the others' active one.
    for (const char* account : {kWbBob, kWbCarol})
      Expect(account, WbEvent("OnActiveDocChanged", {{"new", doc_}}),
             "the document active");
    for (const std::string& account : everybody_) {
      const json state = Run(account, {{"op", "wb_state"}});
      EXPECT_TRUE(state.value("connected", false)) << state;
      EXPECT_EQ(doc_, state["active"]) << state;
      ASSERT_EQ(1u, state["documents"].size()) << state;
      EXPECT_TRUE(state["documents"][0].value("ready", false)) << state;
      EXPECT_EQ(account == kWbHost,
                state["documents"][0].value("local", false));
    }
    ExpectConverged(everybody_, doc_);
  }

  void EveryKindOfItemReachesEverybody() {
    const json pen = {{"color", 0xff2040a0u}, {"width", 2.5}, {"style", 1}};
    const json brush = {{"color", 0x4000ff00u}, {"style", 1}};
    struct Drawn {
      const char* name;
      const char* actor;
      json step;
    } const kDrawn[] = {
        {"stroke",
         kWbBob,
         {{"op", "wb_add_item"},
          {"type", 1},
          {"points", Stroke(50, 10, 10)},
          {"corners", {{10, 10}, {160, 50}}},
          {"pen", pen}}},
        {"marker",
         kWbCarol,
         {{"op", "wb_add_item"},
          {"type", 2},
          {"points", Stroke(20, 30, 200)},
          {"corners", {{30, 200}, {90, 240}}},
          {"pen", {{"color", 0x80ffff00u}, {"width", 12.0}}}}},
        {"rectangle",
         kWbHost,
         {{"op", "wb_add_item"},
          {"type", 3},
          {"corners", {{200, 100}, {300, 180}}},
          {"pen", pen},
          {"brush", brush}}},
        {"rounded",
         kWbBob,
         {{"op", "wb_add_item"},
          {"type", 4},
          {"corners", {{320, 100}, {420, 180}}},
          {"pen", pen}}},
        {"rhombus",
         kWbCarol,
         {{"op", "wb_add_item"},
          {"type", 6},
          {"corners", {{440, 100}, {540, 180}}},
          {"pen", pen}}},
        {"ellipse",
         kWbHost,
         {{"op", "wb_add_item"},
          {"type", 7},
          {"corners", {{560, 100}, {660, 180}}},
          {"pen", pen},
          {"brush", brush}}},
        {"arrow",
         kWbBob,
         {{"op", "wb_add_item"},
          {"type", 0},
          {"corners", {{20, 400}, {300, 450}}},
          {"pen", pen},
          {"arrow", 2}}},
        {"text",
         kWbCarol,
         {{"op", "wb_add_item"},
          {"type", 8},
          {"corners", {{400, 300}, {700, 360}}},
          {"font", {{"family", "Sans"}, {"size", 20.0}}},
          {"pen", {{"color", 0xff000000u}}},
          {"text", "Plan for monday"}}},
        {"picture",
         kWbHost,
         {{"op", "wb_add_item"},
          {"type", 10},
          {"width", 64},
          {"height", 64},
          {"argb", 0xffc02020u},
          {"corners", {{600, 450}, {664, 514}}}}},
    };
    for (const Drawn& drawn : kDrawn) {
      SCOPED_TRACE(drawn.name);
      const json answer = Edit(drawn.actor, On(0, drawn.step), "OnItemAdded");
      items_[drawn.name] = IdOf(answer["item"]);
      ExpectConverged(everybody_, doc_);
    }
  }

  void EditsOfOthersItemsReachEverybody() {
    // Carol moves Bob's stroke.
    Edit(kWbCarol,
         On(0, {{"op", "wb_move_items"},
                {"items", {items_["stroke"]}},
                {"dx", 15},
                {"dy", 25}}),
         "OnItemsMoved", items_["stroke"]);
    ExpectConverged(everybody_, doc_);
    // Bob restyles the host's rectangle: pen and brush colour.
    Edit(kWbBob,
         On(0, {{"op", "wb_update_items"},
                {"items", {items_["rectangle"]}},
                {"mask", 0x01 | 0x08},
                {"config",
                 {{"pen", {{"color", 0xffff0000u}}},
                  {"brush", {{"color", 0x800000ffu}}}}}}),
         "OnItemsUpdated", items_["rectangle"]);
    ExpectConverged(everybody_, doc_);
    // The host edits Carol's text: insert, delete, replace.
    const json kEdits[] = {
        {{"edit_op", 0}, {"position", 15}, {"text", " morning"}},
        {{"edit_op", 1}, {"position", 0}, {"end", 5}},
        {{"edit_op", 2}, {"position", 0}, {"end", 3}, {"text", "FOR"}},
    };
    for (const json& edit : kEdits) {
      json step = On(0, edit);
      step["op"] = "wb_edit_text";
      step["item"] = items_["text"];
      Edit(kWbHost, step, "OnTextEdited", items_["text"]);
      ExpectConverged(everybody_, doc_);
    }
    // Bob restacks the text to the top, Carol deletes the picture.
    Edit(
        kWbBob,
        On(0, {{"op", "wb_order_item"}, {"item", items_["text"]}, {"kind", 0}}),
        "OnItemOrdered", items_["text"]);
    ExpectConverged(everybody_, doc_);
    const json digest = Digest(kWbCarol, doc_);
    const json top = digest["pages"][0]["items"].back();
    EXPECT_EQ(items_["text"], top["key"]["id"]) << digest;
    Edit(kWbCarol,
         On(0, {{"op", "wb_delete_items"}, {"items", {items_["picture"]}}}),
         "OnItemsDeleted", items_["picture"]);
    ExpectConverged(everybody_, doc_);
    // Every client told the item events in the order the edits were made,
    // its own and the others'.
    for (const std::string& account : everybody_)
      EXPECT_EQ(page_edits_, PageEvents(account)) << account;
  }

  void UndoAndRedoAsInverseChanges() {
    const json before_move = Digest(kWbHost, doc_);
    // Undo Carol's move, then redo it.
    for (int dy : {-25, 25}) {
      Edit(kWbCarol,
           On(0, {{"op", "wb_move_items"},
                  {"items", {items_["stroke"]}},
                  {"dx", dy < 0 ? -15 : 15},
                  {"dy", dy}}),
           "OnItemsMoved", items_["stroke"]);
      ExpectConverged(everybody_, doc_);
    }
    // Undo Bob's restyle (the colours before it) and redo it.
    for (bool undo : {true, false}) {
      Edit(
          kWbBob,
          On(0, {{"op", "wb_update_items"},
                 {"items", {items_["rectangle"]}},
                 {"mask", 0x01 | 0x08},
                 {"config",
                  {{"pen", {{"color", undo ? 0xff2040a0u : 0xffff0000u}}},
                   {"brush", {{"color", undo ? 0x4000ff00u : 0x800000ffu}}}}}}),
          "OnItemsUpdated", items_["rectangle"]);
      ExpectConverged(everybody_, doc_);
    }
    // Undo the ellipse's addition (delete it) and redo it (add it again).
    Edit(kWbHost,
         On(0, {{"op", "wb_delete_items"}, {"items", {items_["ellipse"]}}}),
         "OnItemsDeleted", items_["ellipse"]);
    ExpectConverged(everybody_, doc_);
    const json again = Edit(
        kWbHost,
        On(0, {{"op", "wb_add_item"},
               {"type", 7},
               {"corners", {{560, 100}, {660, 180}}},
               {"pen", {{"color", 0xff2040a0u}, {"width", 2.5}, {"style", 1}}},
               {"brush", {{"color", 0x4000ff00u}, {"style", 1}}}}),
        "OnItemAdded");
    items_["ellipse"] = IdOf(again["item"]);
    ExpectConverged(everybody_, doc_);
    EXPECT_NE(before_move.value("digest", ""),
              Digest(kWbHost, doc_).value("digest", ""));
    for (const std::string& account : everybody_)
      EXPECT_EQ(page_edits_, PageEvents(account)) << account;
  }

  void ACutChannelComesBackWithItsOfflineEdits() {
    ASSERT_TRUE(server_->WithWhiteboardStore(WhiteboardServer(), [](auto* s) {
      EXPECT_TRUE(s->CutChannel(kWbCarol));
    }));
    Expect(kWbCarol, WbEvent("OnDisconnected", {{"code", -3}}),
           "its whiteboard cut");
    // Edits made while the channel is down.
    const json added =
        Run(kWbCarol, On(1, {{"op", "wb_add_item"},
                             {"type", 1},
                             {"points", Stroke(30, 100, 100)},
                             {"corners", {{100, 100}, {190, 140}}}}));
    const json offline = IdOf(added["item"]);
    Expect(kWbCarol, WbEvent("OnWhiteboardSynced"), "its whiteboard back",
           kWbLong);
    for (const char* account : {kWbHost, kWbBob}) {
      Expect(
          account,
          [&](const json& line) {
            return WbEvent("OnItemAdded", {{"doc", doc_}})(line) &&
                   IdOf(line["item"]) == offline;
          },
          "carol's offline stroke", kWbLong);
    }
    ExpectConverged(everybody_, doc_);
  }

  void ALateClientGetsTheBoardNotItsHistory() {
    // 1,000 strokes more, sent a batch at a time without waiting for each
    // answer; every client's lines of a batch are read before the next
    // (they fit the pipes that carry them), and the others have a batch
    // once they have its last stroke.
    constexpr int kBatch = 25;
    for (int first = 0; first < kWbLateStrokes; first += kBatch) {
      for (int i = first; i < first + kBatch; ++i) {
        const int x = i % 700;
        const int y = (i * 13) % 500;
        ASSERT_TRUE(Client(kWbBob).Send(
            On(2, {{"op", "wb_add_item"},
                   {"type", 1},
                   {"points", Stroke(50, x, y)},
                   {"corners", {{x, y}, {x + 150, y + 40}}}})));
      }
      json last;
      for (int i = first; i < first + kBatch; ++i) {
        const json answer = Expect(
            kWbBob, Event("step", {{"op", "wb_add_item"}, {"result", 0}}),
            "stroke " + std::to_string(i), kWbLong);
        ASSERT_TRUE(answer.contains("item")) << answer;
        last = IdOf(answer["item"]);
      }
      for (const char* account : {kWbHost, kWbCarol}) {
        ASSERT_FALSE(Expect(
                         account,
                         [&](const json& line) {
                           return WbEvent("OnItemAdded",
                                          {{"doc", doc_}})(line) &&
                                  IdOf(line["item"]) == last;
                         },
                         "stroke " + last.dump(), kWbLong)
                         .is_null());
      }
    }
    ExpectConverged(everybody_, doc_);

    ASSERT_NO_FATAL_FAILURE(Enter(kWbLate));
    everybody_.push_back(kWbLate);
    Expect(kWbLate, WbEvent("OnNewDoc", {{"result", 0}, {"doc", doc_}}),
           "the document");
    ExpectPagesLoaded(kWbLate, doc_, 3);
    ExpectConverged(everybody_, doc_);
    // What came on 1030: the page data of the live items, the NewDoc and
    // the sync's summary, not the commands that built the board.
    const json store = StoreDigest(doc_);
    int64_t page_data = 0;
    for (const json& page : store["pages"])
      page_data += page.value("size", int64_t{0});
    const json state = Run(kWbLate, {{"op", "wb_state"}});
    const double received = state.value("received_bytes", 0.0);
    EXPECT_GT(received, static_cast<double>(page_data));
    EXPECT_LE(received, 1.1 * static_cast<double>(page_data))
        << "page data " << page_data;
  }

  void TheHostSavesAndAGuestOpensTheFile() {
    const std::string path = SaveWhole(kWbHost, doc_, "plan.ewb");
    // Opening a file is a right the host grants.
    Run(kWbHost, {{"op", "authorize_data_operation"},
                  {"account", kWbBob},
                  {"grant", true}});
    Expect(kWbBob, WbEvent("OnAuthorityChanged", {{"authority", true}}),
           "its authority");
    const json opened =
        Run(kWbBob, {{"op", "wb_open_document"}, {"path", path}});
    const json copy = opened["id"];
    ASSERT_TRUE(copy.is_object()) << opened;
    for (const std::string& account : everybody_) {
      Expect(account, WbEvent("OnNewDoc", {{"result", 0}, {"doc", copy}}),
             "the opened document", kWbLong);
      ExpectPagesLoaded(account, copy, 3);
    }
    ExpectConverged(everybody_, copy);
    // The opened document holds the saved item records.
    const json original = Digest(kWbHost, doc_);
    const json reopened = Digest(kWbHost, copy);
    ASSERT_EQ(original["pages"].size(), reopened["pages"].size());
    for (size_t i = 0; i < original["pages"].size(); ++i) {
      const json& a = original["pages"][i]["items"];
      const json& b = reopened["pages"][i]["items"];
      ASSERT_EQ(a.size(), b.size()) << "page " << i;
      for (size_t j = 0; j < a.size(); ++j)
        EXPECT_EQ(a[j]["sha256"], b[j]["sha256"]) << "page " << i;
    }
  }

  void TheSyncRightMakesAGuestsPageSwitchesEverybodys() {
    Run(kWbHost, {{"op", "authorize_sync_right"},
                  {"account", kWbCarol},
                  {"grant", true}});
    Expect(kWbCarol, WbEvent("OnSyncModeChanged", {{"mode", 1}}),
           "its sync mode");
    Run(kWbCarol, {{"op", "wb_activate"}, {"doc", doc_}});
    Run(kWbCarol, {{"op", "wb_switch_page"}, {"doc", doc_}, {"index", 2}});
    for (const std::string& account : everybody_) {
      if (account == kWbCarol)
        continue;
      Expect(
          account,
          [&](const json& line) {
            return WbEvent("OnPageSwitched", {{"doc", doc_}})(line) &&
                   line["page"].value("index", -1) == 2;
          },
          "carol's page switch");
      EXPECT_EQ(2, Run(account, {{"op", "wb_state"}})["documents"][0].value(
                       "active_page", -1));
    }
    ExpectConverged(everybody_, doc_);
  }

  void ARecordingFromTheMiddlePlaysBackToItsEnd() {
    const std::string path = folder_.GetPath().AppendASCII("board.rec").value();
    Run(kWbBob, {{"op", "wb_record_start"}, {"path", path}});
    // The snapshot is written while the engine is locked.
    Expect(kWbBob, WbEvent("OnLockChanged", {{"locked", false}}),
           "its snapshot written", kWbLong);
    Edit(kWbHost,
         On(1, {{"op", "wb_add_item"},
                {"type", 3},
                {"corners", {{50, 50}, {150, 150}}}}),
         "OnItemAdded");
    Edit(kWbCarol,
         On(0, {{"op", "wb_move_items"},
                {"items", {items_["stroke"]}},
                {"dx", 1},
                {"dy", 1}}),
         "OnItemsMoved", items_["stroke"]);
    ExpectConverged(everybody_, doc_);
    const json stopped = Run(kWbBob, {{"op", "wb_record_stop"}});
    EXPECT_GT(stopped.value("objects", 0), 2) << stopped;
    const json recorded = Digest(kWbBob, doc_);

    ASSERT_TRUE(Client(kWbPlayer).Start({})) << Client(kWbPlayer).Transcript();
    const json played = Run(kWbPlayer, {{"op", "wb_play"}, {"path", path}});
    EXPECT_EQ(0, played.value("refused", -1)) << played;
    bool found = false;
    for (const json& digest : played.value("documents", json::array())) {
      if (digest["doc"] != doc_)
        continue;
      found = true;
      EXPECT_EQ(recorded.value("digest", ""), digest.value("digest", ""))
          << "recorded: " << recorded.dump() << "\nplayed: " << digest.dump();
    }
    EXPECT_TRUE(found) << played;
  }

  // Waits until every client of `everybody_` but `actor` told the addition
  // of `item` to `doc`.
  void ExpectAddedElsewhere(const std::string& actor,
                            const json& doc,
                            const json& item) {
    for (const std::string& account : everybody_) {
      if (account == actor)
        continue;
      Expect(
          account,
          [&](const json& line) {
            return WbEvent("OnItemAdded", {{"doc", doc}})(line) &&
                   IdOf(line["item"]) == item;
          },
          "the addition of " + item.dump(), kWbLong);
    }
  }

  void AFifthClientEntersWhileAnUploadIsHeldBack() {
    // Bob makes a whiteboard file whose one page holds a picture of 2 MB.
    const json made = Run(kWbBob, {{"op", "wb_new_document"},
                                   {"name", "photo"},
                                   {"width", 1600},
                                   {"height", 1200},
                                   {"pages", 1}});
    const json photo = made["id"];
    ASSERT_TRUE(photo.is_object()) << made;
    for (const std::string& account : everybody_) {
      Expect(account, WbEvent("OnNewDoc", {{"result", 0}, {"doc", photo}}),
             "the photo document");
      ExpectPagesLoaded(account, photo, 1);
    }
    const json picture = Run(kWbBob, {{"op", "wb_add_item"},
                                      {"doc", photo},
                                      {"page", 0},
                                      {"type", 10},
                                      {"width", 2048},
                                      {"height", 1600},
                                      {"noise", true},
                                      {"argb", 0x5eed},
                                      {"corners", {{0, 0}, {1600, 1200}}}});
    ExpectAddedElsewhere(kWbBob, photo, IdOf(picture.value("item", json())));
    ExpectConverged(everybody_, photo);
    const int64_t size =
        StoreDigest(photo)["pages"][0].value("size", int64_t{0});
    ASSERT_GE(size, int64_t{2} << 20);
    const std::string path = SaveWhole(kWbBob, photo, "photo.ewb");

    // Bob opens the file; the server keeps back his upload from half its
    // chunks on.
    constexpr int64_t kChunk = 8192;
    const int64_t half = (size + kChunk - 1) / kChunk / 2;
    ASSERT_TRUE(server_->WithWhiteboardStore(
        WhiteboardServer(), [&](testserver::WhiteboardStore* store) {
          store->HoldBack(kWbBob, static_cast<size_t>(half));
        }));
    const json opened =
        Run(kWbBob, {{"op", "wb_open_document"}, {"path", path}});
    const json copy = opened["id"];
    ASSERT_TRUE(copy.is_object()) << opened;
    for (const std::string& account : everybody_) {
      Expect(account, WbEvent("OnNewDoc", {{"result", 0}, {"doc", copy}}),
             "the opened photo", kWbLong);
    }
    // The host has the chunks that passed, one progress line each.
    json reached;
    for (int64_t i = 0; i < half; ++i) {
      reached = Expect(kWbHost, WbEvent("OnPageDataProgress", {{"doc", copy}}),
                       "chunk " + std::to_string(i), kWbLong);
      ASSERT_FALSE(reached.is_null());
    }
    const int64_t halfway = reached.value("received", int64_t{-1});
    ASSERT_EQ(size, reached.value("size", int64_t{-1})) << reached;
    ASSERT_LT(halfway, size) << reached;

    // The fifth client enters meanwhile and gets what came so far.
    ASSERT_NO_FATAL_FAILURE(Enter(kWbFifth));
    Expect(kWbFifth, WbEvent("OnNewDoc", {{"result", 0}, {"doc", copy}}),
           "the opened photo", kWbLong);
    Expect(
        kWbFifth,
        [&](const json& line) {
          return WbEvent("OnPageDataProgress", {{"doc", copy}})(line) &&
                 line.value("received", int64_t{-1}) == halfway;
        },
        "the upload so far", kWbLong);
    // Nothing more came to anybody while held.
    ASSERT_TRUE(server_->WithWhiteboardStore(
        WhiteboardServer(), [&](testserver::WhiteboardStore* store) {
          EXPECT_GT(store->held_back_count(kWbBob), 0u);
          EXPECT_TRUE(store->Release(kWbBob));
        }));
    everybody_.push_back(kWbFifth);
    for (const std::string& account : everybody_) {
      if (account != kWbBob)
        ExpectPagesLoaded(account, copy, 1);
    }
    for (const json& doc : {doc_, photo})
      ExpectPagesLoaded(kWbFifth, doc, doc == doc_ ? 3 : 1);
    for (const json& doc : {doc_, photo, copy})
      ExpectConverged(everybody_, doc);
  }

  void EveryCommandTheServerSentReadsBackTheSame() {
    std::vector<testserver::WhiteboardSentCommand> sent;
    ASSERT_TRUE(server_->WithWhiteboardStore(
        WhiteboardServer(), [&](testserver::WhiteboardStore* store) {
          sent = store->TakeRecorded();
          store->set_recording(false);
        }));
    const testserver::RecodingLines recoded = testserver::RecodingLinesOf(sent);
    // Every client of the room got its share.
    for (const std::string& account : everybody_)
      EXPECT_EQ(1u, recoded.receivers.count(account)) << account;
    for (uint16_t type :
         {wb::kNewDoc, wb::kSwitchPage, wb::kAddItem, wb::kMoveItem,
          wb::kDeleteItem, wb::kUpdateItem, wb::kEditText, wb::kOrderItem,
          wb::kSyncWB, wb::kPostPageData, wb::kUserSync}) {
      EXPECT_EQ(1u, recoded.types.count(type)) << wb::GetCommandTypeName(type);
    }
    // At least the late client's three pages and both documents' uploads
    // to the others; the strokes' records.
    EXPECT_GE(recoded.pages, 3u + 2 * 3u);
    EXPECT_GE(recoded.items, static_cast<size_t>(kWbLateStrokes));
    testserver::ExpectRecodedTheSame(recoded.lines);
  }

  // The index of the room's whiteboard server.
  size_t WhiteboardServer() const { return WhiteboardServerIndex(room_); }

  base::ScopedTempDir folder_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::map<std::string, std::unique_ptr<ClientProcess>> clients_;
  std::vector<std::string> everybody_ = {kWbHost, kWbBob, kWbCarol};
  json doc_;
  std::map<std::string, json> items_;
  // The edits of page 0, in the order made, as "what id".
  std::vector<std::string> page_edits_;
};

const WhiteboardMilestoneTest::Step WhiteboardMilestoneTest::kSteps[] = {
    {"everyone enters and the host makes a document",
     &WhiteboardMilestoneTest::EveryoneEntersAndTheHostMakesADocument},
    {"every kind of item reaches everybody",
     &WhiteboardMilestoneTest::EveryKindOfItemReachesEverybody},
    {"edits of others' items reach everybody",
     &WhiteboardMilestoneTest::EditsOfOthersItemsReachEverybody},
    {"undo and redo as inverse changes",
     &WhiteboardMilestoneTest::UndoAndRedoAsInverseChanges},
    {"a cut channel comes back with its offline edits",
     &WhiteboardMilestoneTest::ACutChannelComesBackWithItsOfflineEdits},
    {"a late client gets the board, not its history",
     &WhiteboardMilestoneTest::ALateClientGetsTheBoardNotItsHistory},
    {"the host saves and a guest opens the file",
     &WhiteboardMilestoneTest::TheHostSavesAndAGuestOpensTheFile},
    {"the sync right makes a guest's page switches everybody's",
     &WhiteboardMilestoneTest::TheSyncRightMakesAGuestsPageSwitchesEverybodys},
    {"a recording from the middle plays back to its end",
     &WhiteboardMilestoneTest::ARecordingFromTheMiddlePlaysBackToItsEnd},
    {"a fifth client enters while an upload is held back",
     &WhiteboardMilestoneTest::AFifthClientEntersWhileAnUploadIsHeldBack},
    {"every command the server sent reads back the same",
     &WhiteboardMilestoneTest::EveryCommandTheServerSentReadsBackTheSame},
};

TEST_F(WhiteboardMilestoneTest, ClientsShareOneBoard) {
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    (this->*step.run)();
    if (HasFatalFailure() || HasFailure())
      FAIL() << "stopped at: " << step.name;
  }
  for (auto& [account, client] : clients_)
    EXPECT_EQ(0, client->Quit()) << account;
}

// A smooth picture, so that a scaled-down rendering samples what the
// picture holds there: blue across, green down, red 128.
uint32_t GradientArgb(int x, int y, int width, int height) {
  const uint32_t blue = static_cast<uint32_t>(x * 255 / (width - 1));
  const uint32_t green = static_cast<uint32_t>(y * 255 / (height - 1));
  return 0xFF000000u | 128u << 16 | green << 8 | blue;
}

std::vector<uint8_t> GradientPixels(int width, int height) {
  std::vector<uint8_t> rows(size_t{4} * width * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t argb = GradientArgb(x, y, width, height);
      std::memcpy(&rows[(size_t{4} * width * y) + 4 * x], &argb, 4);
    }
  }
  return rows;
}

int ChannelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

constexpr uint32_t kFrameColors[] = {0xFFC03020u, 0xFF20A040u, 0xFF3050D0u};

bool WriteTiff(const std::string& path, int width, int height) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff)
    return false;
  std::vector<uint8_t> row(size_t{3} * width);
  for (int f = 0; f < 3; ++f) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = (kFrameColors[f] >> 16) & 0xFF;
      row[3 * x + 1] = (kFrameColors[f] >> 8) & 0xFF;
      row[3 * x + 2] = kFrameColors[f] & 0xFF;
    }
    for (int y = 0; y < height; ++y)
      TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0);
    TIFFWriteDirectory(tiff);
  }
  TIFFClose(tiff);
  return true;
}

// The host opens pictures and makes a blank document; the guest renders
// the pages it received as the views would and sees the host's pictures.
TEST_F(WhiteboardMilestoneTest, AGuestRendersTheHostsPictures) {
  Enter(kWbHost);
  Enter(kWbBob);
  const std::vector<std::string> both = {kWbHost, kWbBob};
  const std::string folder = folder_.GetPath().value();
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(base::JpegCodec::Encode(GradientPixels(4000, 3000).data(), 4000,
                                      3000, 4000 * 4, 95, &jpeg));
  const std::string jpegPath = folder + "/photo.jpg";
  ASSERT_TRUE(base::WriteFile(base::FilePath(jpegPath),
                              std::string(jpeg.begin(), jpeg.end())));
  const std::string tiffPath = folder + "/scan.tif";
  ASSERT_TRUE(WriteTiff(tiffPath, 320, 240));
  std::vector<uint8_t> png;
  ASSERT_TRUE(base::PngCodec::Encode(GradientPixels(200, 100).data(),
                                     base::PngCodec::FORMAT_BGRA,
                                     gfx::Size(200, 100), 800, true, {}, &png));
  const std::string pngPath = folder + "/logo.png";
  ASSERT_TRUE(base::WriteFile(base::FilePath(pngPath),
                              std::string(png.begin(), png.end())));

  auto open = [&](const std::string& path, int32_t pages) {
    const json id =
        Run(kWbHost, {{"op", "wb_open_document"}, {"path", path}})["id"];
    EXPECT_TRUE(id.is_object());
    for (const std::string& account : both) {
      Expect(account, WbEvent("OnNewDoc", {{"result", 0}, {"doc", id}}),
             "the opened document", kWbLong);
      ExpectPagesLoaded(account, id, pages);
    }
    return id;
  };
  auto render = [&](const json& doc, int32_t page, const json& points) {
    const json answer = Run(kWbBob, {{"op", "wb_render"},
                                     {"doc", doc},
                                     {"page", page},
                                     {"width", 400},
                                     {"height", 300},
                                     {"points", points}});
    EXPECT_TRUE(answer.value("drawn", false)) << answer;
    return answer.value("argb", json::array());
  };

  // The 4000 x 3000 photo arrives scaled to 1920 x 1440 and renders as the
  // host's picture.
  const json photo = open(jpegPath, 1);
  const json spots = {{40, 30}, {200, 150}, {360, 270}};
  const json photoArgb = render(photo, 0, spots);
  ASSERT_EQ(spots.size(), photoArgb.size());
  for (size_t i = 0; i < spots.size(); ++i) {
    const int x = spots[i][0].get<int>() * 10 + 5;
    const int y = spots[i][1].get<int>() * 10 + 5;
    EXPECT_LE(ChannelDistance(GradientArgb(x, y, 4000, 3000),
                              photoArgb[i].get<uint32_t>()),
              8)
        << "at " << spots[i];
  }

  // Each frame of the scan is a page of its colour.
  const json scan = open(tiffPath, 3);
  for (int32_t page = 0; page < 3; ++page) {
    const json argb = render(scan, page, {{200, 150}});
    ASSERT_EQ(1u, argb.size());
    EXPECT_LE(ChannelDistance(kFrameColors[page], argb[0].get<uint32_t>()), 8)
        << "page " << page;
  }

  // A blank document shows white pages (no toolkit draws the number here).
  const json made = Run(kWbHost, {{"op", "wb_new_document"},
                                  {"name", "blank"},
                                  {"width", 800},
                                  {"height", 600},
                                  {"pages", 3}});
  const json blank = made["id"];
  for (const std::string& account : both) {
    Expect(account, WbEvent("OnNewDoc", {{"result", 0}, {"doc", blank}}),
           "the blank document", kWbLong);
    ExpectPagesLoaded(account, blank, 3);
  }
  const json white = render(blank, 1, {{0, 0}, {390, 290}, {200, 150}});
  for (const json& value : white)
    EXPECT_EQ(0xFFFFFFFFu, value.get<uint32_t>());

  // A picture file put on a page reaches the guest as the host made it.
  Run(kWbHost, {{"op", "wb_add_item"},
                {"doc", blank},
                {"page", 0},
                {"type", 10},
                {"file", pngPath},
                {"corners", {{10, 10}, {210, 110}}}});
  Expect(kWbBob, WbEvent("OnItemAdded", {{"doc", blank}}), "the picture",
         kWbLong);
  ExpectConverged(both, blank);

  for (auto& [account, client] : clients_)
    EXPECT_EQ(0, client->Quit()) << account;
}

// A PNG of one opaque colour.
std::vector<uint8_t> SolidPng(int width, int height, uint32_t argb) {
  const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, argb);
  std::vector<uint8_t> png;
  base::PngCodec::Encode(reinterpret_cast<const uint8_t*>(pixels.data()),
                         base::PngCodec::FORMAT_BGRA, gfx::Size(width, height),
                         width * 4, true, {}, &png);
  return png;
}

// A shape of a presentation slide as a peer's analyser writes it: a solid
// picture over (left, top)-(right, bottom) in slide points.
wb::WBPptShapeStorage SolidShape(float left,
                                 float top,
                                 float right,
                                 float bottom,
                                 uint32_t argb,
                                 int effect,
                                 int order) {
  wb::WBPptShapeStorage shape;
  shape.left = left;
  shape.top = top;
  shape.right = right;
  shape.bottom = bottom;
  shape.effect = effect;
  shape.order = order;
  shape.imageFormat = 2;
  shape.imageBytes = SolidPng(static_cast<int>(right - left),
                              static_cast<int>(bottom - top), argb);
  return shape;
}

// A slide's page data: its shapes, then its record with a white
// background of `width` x `height`.
std::vector<uint8_t> SlideData(const std::vector<wb::WBPptShapeStorage>& shapes,
                               int width,
                               int height) {
  base::MemoryStream out(256);
  out.WriteUInt32(static_cast<uint32_t>(shapes.size()));
  for (const wb::WBPptShapeStorage& shape : shapes)
    shape.Write(out);
  wb::MsPptSlideInfo info;
  info.transition = 0;
  info.imageKind = 2;
  info.bytes = SolidPng(width, height, 0xFFFFFFFFu);
  info.Write(out);
  return std::vector<uint8_t>(out.buffer(), out.buffer() + out.size());
}

// The host opens a whiteboard file holding a three-slide presentation; the
// guest draws its still pages and plays its slides step by step, and the
// shapes arrive with their effects.
TEST_F(WhiteboardMilestoneTest, AGuestPlaysTheHostsSlides) {
  Enter(kWbHost);
  Enter(kWbBob);
  const std::vector<std::string> both = {kWbHost, kWbBob};
  constexpr uint32_t kRed = 0xFFFF0000u;
  constexpr uint32_t kGreen = 0xFF00FF00u;
  constexpr uint32_t kBlue = 0xFF0000FFu;
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  // Slides of 800 x 600 points on a white background; each shape a step.
  const std::vector<std::vector<wb::WBPptShapeStorage>> slides = {
      {SolidShape(100, 100, 300, 250, kRed, 2819, 1),
       SolidShape(500, 300, 700, 500, kGreen, 1793, 2)},
      {SolidShape(300, 200, 500, 400, kBlue, 257, 1)},
      {SolidShape(100, 100, 300, 250, kBlue, 1025, 1),
       SolidShape(500, 300, 700, 500, kRed, 257, 2)},
  };
  std::vector<wb::test::EwbPage> pages;
  for (size_t i = 0; i < slides.size(); ++i) {
    pages.push_back(wb::test::PresentationEwbPage(
        SlideData(slides[i], 800, 600),
        static_cast<int32_t>(slides[i].size()) + 1,
        static_cast<int32_t>(i) + 1));
  }
  const std::string path = folder_.GetPath().value() + "/slides.ewb";
  ASSERT_TRUE(base::WriteFile(
      base::FilePath(path),
      wb::test::EncodeEwbFile(wb::test::PresentationEwbFile(pages, 800, 600))));
  const json id =
      Run(kWbHost, {{"op", "wb_open_document"}, {"path", path}})["id"];
  ASSERT_TRUE(id.is_object());
  for (const std::string& account : both) {
    Expect(account, WbEvent("OnNewDoc", {{"result", 0}, {"doc", id}}),
           "the presentation", kWbLong);
    ExpectPagesLoaded(account, id, 3);
  }

  // Played into 400 x 300: the first shapes' box centres, the second
  // shapes' centres and a corner of the background.
  const json points = {{100, 87}, {300, 200}, {10, 10}};
  const json still = Run(kWbBob, {{"op", "wb_render"},
                                  {"doc", id},
                                  {"page", 0},
                                  {"width", 400},
                                  {"height", 300},
                                  {"points", points}});
  EXPECT_TRUE(still.value("drawn", false)) << still;
  EXPECT_EQ(json({kRed, kGreen, kWhite}), still["argb"]);

  auto play = [&](int32_t page, int32_t step) {
    return Run(kWbBob, {{"op", "wb_play_slide"},
                        {"doc", id},
                        {"page", page},
                        {"step", step},
                        {"width", 400},
                        {"height", 300},
                        {"points", points}});
  };
  const json start = play(0, 0);
  EXPECT_TRUE(start.value("played", false)) << start;
  EXPECT_EQ(json({kWhite, kWhite, kWhite}), start["argb"]);
  // The wipe brings the red shape in frame by frame, 2 of its 100 columns
  // a step, and its frames cover its box (50, 50, 100, 75) only.
  const json first = play(0, 1);
  EXPECT_EQ(json({kRed, kWhite, kWhite}), first["argb"]) << first;
  EXPECT_EQ(50, first.value("frames", 0)) << first;
  EXPECT_EQ(json({50, 50, 100, 75}), first["changed"]) << first;
  EXPECT_NE(start.value("sha256", ""), first.value("sha256", ""));
  // Back to the start the shape is gone again: the same picture.
  const json back = play(0, 0);
  EXPECT_EQ(json({kWhite, kWhite, kWhite}), back["argb"]);
  EXPECT_EQ(start.value("sha256", ""), back.value("sha256", ""));
  // A jump to the third slide's first step shows exactly its first shape:
  // blue over its box (50, 50)-(150, 125), white around it and at the
  // second shape.
  const json jump = Run(kWbBob, {{"op", "wb_play_slide"},
                                 {"doc", id},
                                 {"page", 2},
                                 {"step", 1},
                                 {"width", 400},
                                 {"height", 300},
                                 {"points",
                                  {{100, 87},
                                   {300, 200},
                                   {50, 50},
                                   {149, 124},
                                   {49, 87},
                                   {150, 87},
                                   {100, 125}}}});
  EXPECT_EQ(json({kBlue, kWhite, kBlue, kBlue, kWhite, kWhite, kWhite}),
            jump["argb"]);

  for (auto& [account, client] : clients_)
    EXPECT_EQ(0, client->Quit()) << account;
}

// The host opens PDF, XPS and DICOM files; the guest renders the pages it
// received through the renderers of their kinds and sees the host's
// colours.
TEST_F(WhiteboardMilestoneTest, AGuestRendersTheHostsDocuments) {
  Enter(kWbHost);
  Enter(kWbBob);
  const std::vector<std::string> both = {kWbHost, kWbBob};
  const std::string folder = folder_.GetPath().value();
  auto write = [&](const std::string& name, const std::vector<char>& bytes) {
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(base::WriteFile(base::FilePath(path),
                                std::string(bytes.begin(), bytes.end())));
    return path;
  };
  const std::vector<char> pdf = jpdf::testing::MakeThreePagePdf();
  const std::string pdfPath = write("three.pdf", pdf);
  const std::string lockedPath =
      write("locked.pdf", jpdf::testing::EncryptPdf(pdf, "sesame", "owner"));
  const std::string xpsPath =
      write("square.xps", jpdf::testing::MakeXpsPackage(816, 1056, 192));
  ASSERT_FALSE(wb::testing::ThreeFrameFile(folder).empty());
  const std::string dicomPath = folder + "/three_frames.dcm";

  auto open = [&](const std::string& path, const std::string& password,
                  int32_t pages) {
    json step = {{"op", "wb_open_document"}, {"path", path}};
    if (!password.empty())
      step["password"] = password;
    const json id = Run(kWbHost, step)["id"];
    EXPECT_TRUE(id.is_object());
    for (const std::string& account : both) {
      Expect(account, WbEvent("OnNewDoc", {{"result", 0}, {"doc", id}}),
             "the opened document", kWbLong);
      // The whole file travels with the first page; every page's record
      // follows it.
      ExpectPagesLoaded(account, id, pages);
    }
    return id;
  };
  auto render = [&](const json& doc, int32_t page, const json& points) {
    const json answer = Run(kWbBob, {{"op", "wb_render"},
                                     {"doc", doc},
                                     {"page", page},
                                     {"width", 400},
                                     {"height", 300},
                                     {"points", points}});
    EXPECT_TRUE(answer.value("drawn", false)) << answer;
    return answer.value("argb", json::array());
  };
  auto refused = [&](const std::string& password, int result) {
    json step = {{"op", "wb_open_document"}, {"path", lockedPath}};
    if (!password.empty())
      step["password"] = password;
    Run(kWbHost, step);
    Expect(kWbHost, WbEvent("OnImportBegin", {{"result", result}}),
           "the refused import", kWbLong);
  };

  const uint32_t kColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  const json three = open(pdfPath, "", 3);
  for (int32_t page = 0; page < 3; ++page) {
    const json argb = render(three, page, {{200, 150}});
    ASSERT_EQ(1u, argb.size());
    EXPECT_EQ(kColours[page], argb[0].get<uint32_t>()) << "page " << page;
  }

  refused("", -17);
  refused("wrong", -18);
  const json locked = open(lockedPath, "sesame", 3);
  const json lockedArgb = render(locked, 1, {{200, 150}});
  ASSERT_EQ(1u, lockedArgb.size());
  EXPECT_EQ(kColours[1], lockedArgb[0].get<uint32_t>());

  // The square covers a quarter to a half of the page's width.
  const json xps = open(xpsPath, "", 1);
  const json xpsArgb = render(xps, 0, {{120, 100}, {20, 20}, {300, 250}});
  ASSERT_EQ(3u, xpsArgb.size());
  EXPECT_EQ(0xFFFF0000u, xpsArgb[0].get<uint32_t>());
  EXPECT_EQ(0xFFFFFFFFu, xpsArgb[1].get<uint32_t>());
  EXPECT_EQ(0xFFFFFFFFu, xpsArgb[2].get<uint32_t>());

  // Each DICOM frame shows its pattern (drawn 64 x 48 at 400 x 300).
  const json dicom = open(dicomPath, "", 3);
  for (int32_t page = 0; page < 3; ++page) {
    const json argb = render(dicom, page, {{203, 153}});
    ASSERT_EQ(1u, argb.size());
    const uint32_t g = wb::testing::FramePattern(32, 24, page);
    EXPECT_LE(ChannelDistance(0xFF000000u | g << 16 | g << 8 | g,
                              argb[0].get<uint32_t>()),
              8)
        << "frame " << page;
  }

  for (auto& [account, client] : clients_)
    EXPECT_EQ(0, client->Quit()) << account;
}

// The host opens a text document and a presentation, which LibreOffice
// converts on the host; the guest renders the PDF pages and the slides it
// received in the documents' colours. (Workbooks take the text document's
// road; the analysers' tests draw theirs.)
TEST_F(WhiteboardMilestoneTest, AGuestSeesTheHostsOfficeDocuments) {
  const std::string docx = wb::test::OfficeFixture("text", ".docx").value();
  const std::string pptx =
      wb::test::OfficeFixture("presentation", ".pptx").value();
  ASSERT_FALSE(docx.empty() || pptx.empty());
  Enter(kWbHost);
  Enter(kWbBob);
  const std::vector<std::string> both = {kWbHost, kWbBob};
  auto open = [&](const std::string& path) {
    const json id =
        Run(kWbHost, {{"op", "wb_open_document"}, {"path", path}})["id"];
    EXPECT_TRUE(id.is_object());
    for (const std::string& account : both) {
      Expect(account, WbEvent("OnNewDoc", {{"result", 0}, {"doc", id}}),
             "the opened document", kWbLong);
    }
    return id;
  };
  auto centre = [&](const json& doc, int32_t page) {
    const json answer = Run(kWbBob, {{"op", "wb_render"},
                                     {"doc", doc},
                                     {"page", page},
                                     {"width", 400},
                                     {"height", 300},
                                     {"points", {{200, 150}}}});
    EXPECT_TRUE(answer.value("drawn", false)) << answer;
    const json argb = answer.value("argb", json::array());
    return argb.size() == 1 ? argb[0].get<uint32_t>() & 0xFFFFFFu : 0xFFFFFFFFu;
  };
  // The text document's three pages and the presentation's three slides.
  for (const std::string& path : {docx, pptx}) {
    SCOPED_TRACE(path);
    const json doc = open(path);
    for (const std::string& account : both)
      ExpectPagesLoaded(account, doc, 3);
    for (int32_t page = 0; page < 3; ++page) {
      const uint32_t colour = centre(doc, page);
      EXPECT_TRUE(wb::test::NearColour(colour, wb::test::kFixtureColours[page]))
          << "page " << page << " " << std::hex << colour;
    }
  }
  for (auto& [account, client] : clients_)
    EXPECT_EQ(0, client->Quit()) << account;
}

// The host opens a presentation whose three shapes enter by appear, fly in
// from the left and fade, which LibreOffice reads on the host with its
// animations; the guest plays the slide step by step and sees exactly the
// shapes entered so far, each in its own colour and place.
TEST_F(WhiteboardMilestoneTest,
       AGuestPlaysTheAnimationsOfTheHostsPresentation) {
  using wb::test::SlideShape;
  // A slide of 960 x 540 points on white.
  const SlideShape shapes[] = {{"id1", 0xFF0000, 50, 50, 100, 80},
                               {"id2", 0x00C000, 200, 250, 120, 60},
                               {"id3", 0x0000FF, 500, 100, 90, 90}};
  wb::test::FlatSlide slide;
  for (const SlideShape& shape : shapes)
    slide.shapes += wb::test::FilledRect(shape);
  slide.clicks =
      wb::test::AppearFlyInFadeClicks(shapes[0].id, shapes[1].id, shapes[2].id);
  const base::FilePath flat = folder_.GetPath().AppendASCII("animated.fodp");
  ASSERT_TRUE(base::WriteFile(
      flat,
      wb::test::FlatPresentation(
          wb::test::ShapeStyles({shapes[0], shapes[1], shapes[2]}), {slide})));
  base::FilePath pptx;
  {
    wb::Zt_OleDispatchDriver office;
    ASSERT_TRUE(office.CreateDispatch("Powerpoint.Application"));
    office.set_work_folder(folder_.GetPath());
    try {
      pptx =
          office.Convert(flat, "pptx:Impress MS PowerPoint 2007 XML", "pptx");
    } catch (wb::OleError* error) {
      delete error;
    }
  }
  ASSERT_FALSE(pptx.empty());

  Enter(kWbHost);
  Enter(kWbBob);
  const json id =
      Run(kWbHost, {{"op", "wb_open_document"}, {"path", pptx.value()}})["id"];
  ASSERT_TRUE(id.is_object());
  for (const std::string account : {kWbHost, kWbBob}) {
    Expect(account, WbEvent("OnNewDoc", {{"result", 0}, {"doc", id}}),
           "the presentation", kWbLong);
    ExpectPagesLoaded(account, id, 1);
  }

  // Played into 480 x 270, half a pixel a point. Per shape: its centre and
  // four points 2 pixels inside its corners, then four points 2 pixels
  // outside the middles of its sides.
  constexpr int kInside = 5;
  constexpr int kPerShape = 9;
  json points = json::array();
  for (const SlideShape& shape : shapes) {
    const int left = static_cast<int>(shape.x / 2);
    const int top = static_cast<int>(shape.y / 2);
    const int right = static_cast<int>((shape.x + shape.width) / 2) - 1;
    const int bottom = static_cast<int>((shape.y + shape.height) / 2) - 1;
    const int mid_x = (left + right) / 2;
    const int mid_y = (top + bottom) / 2;
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{mid_x, mid_y},
                                          {left + 2, top + 2},
                                          {right - 2, top + 2},
                                          {left + 2, bottom - 2},
                                          {right - 2, bottom - 2},
                                          {left - 2, mid_y},
                                          {right + 2, mid_y},
                                          {mid_x, top - 2},
                                          {mid_x, bottom + 2}}) {
      points.push_back({x, y});
    }
  }
  for (int32_t step = 0; step <= 3; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const json played = Run(kWbBob, {{"op", "wb_play_slide"},
                                     {"doc", id},
                                     {"page", 0},
                                     {"step", step},
                                     {"width", 480},
                                     {"height", 270},
                                     {"points", points}});
    EXPECT_TRUE(played.value("played", false)) << played;
    const json argb = played.value("argb", json::array());
    ASSERT_EQ(points.size(), argb.size()) << played;
    for (int shape = 0; shape < 3; ++shape) {
      for (int i = 0; i < kPerShape; ++i) {
        const uint32_t colour =
            argb[shape * kPerShape + i].get<uint32_t>() & 0xFFFFFFu;
        const uint32_t expected =
            i < kInside && shape < step ? shapes[shape].colour : 0xFFFFFFu;
        EXPECT_TRUE(wb::test::NearColour(colour, expected))
            << shapes[shape].id << " point " << points[shape * kPerShape + i]
            << ": " << std::hex << colour << " for " << expected;
      }
    }
  }
  for (auto& [account, client] : clients_)
    EXPECT_EQ(0, client->Quit()) << account;
}

}  // namespace
}  // namespace integration
