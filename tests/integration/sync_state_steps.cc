// The synchronised layout in the step runner's words: a host's record
// written as JSON and sent ("send_sync_state"), and the room's state as
// the "state" answer shows it. The names are the record's field names;
// every field may be left out (it is then 0, false or empty).
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "meeting/conference/common/conf_records.h"
#include "tests/integration/step_ops.h"

namespace integration {

namespace {

using nlohmann::json;

// The most entries of one list: far more than any layout has, and bounded
// so that a step cannot make the client build a record without end.
constexpr size_t kMaxSyncListEntries = 1024;

// The helpers below look a key up with find, which on a value that is no object finds nothing and
// does not throw. A misspelled key thus counts as missing, and a list entry such as 5 reads as an
// entry with every field at its default.
uint32_t Unsigned(const json& object, const char* name) {
  const auto field = object.find(name);
  return field == object.end() ? 0 : WholeNumber<uint32_t>(*field, name);
}

int32_t Signed(const json& object, const char* name) {
  const auto field = object.find(name);
  return field == object.end() ? 0 : WholeNumber<int32_t>(*field, name);
}

// A field that is there must be a JSON boolean: 1 or null makes get throw and is not turned into
// true or false. The comparison comes first because the end iterator must not be dereferenced.
bool Bool(const json& object, const char* name) {
  const auto field = object.find(name);
  return field != object.end() && field->get<bool>();
}

std::string String(const json& object, const char* name) {
  const auto field = object.find(name);
  return field == object.end() ? std::string() : field->get<std::string>();
}

// The list under `name`, bounded; none when missing.
const json& List(const json& object, const char* name) {
  // Returned by reference, so the empty list has to outlive the call; a local one would dangle in
  // the callers' loops. In the other case the reference points into the caller's JSON and lives as
  // long as that does.
  static const json kEmpty = json::array();
  const auto field = object.find(name);
  if (field == object.end())
    return kEmpty;
  if (!field->is_array())
    throw StepError(std::string(name) + " is not a list");
  // 1024 entries still pass, 1025 are refused.
  if (field->size() > kMaxSyncListEntries)
    throw StepError(std::string(name) + " has too many entries");
  return *field;
}

// Serves the main frames and the popup videos alike. x and y are signed, so a window may start
// left of or above the origin (x -100), while the screen index and the sizes are unsigned.
void ReadPosition(const json& in, conf::ConfSyncState_Position* out) {
  out->set_screen_index(Unsigned(in, "screen_index"));
  out->set_full_screen(Bool(in, "full_screen"));
  out->set_maximized(Bool(in, "maximized"));
  out->set_minimized(Bool(in, "minimized"));
  out->set_x(Signed(in, "x"));
  out->set_y(Signed(in, "y"));
  out->set_width(Unsigned(in, "width"));
  out->set_height(Unsigned(in, "height"));
}

// Writes all eight keys even where the record holds defaults: {"screen_index": 1, "x": -100} read
// by ReadPosition comes back with width 0, maximized false and so on.
json PositionJson(const conf::ConfSyncState_Position& position) {
  return {{"screen_index", position.screen_index()},
          {"full_screen", position.full_screen()},
          {"maximized", position.maximized()},
          {"minimized", position.minimized()},
          {"x", position.x()},
          {"y", position.y()},
          {"width", position.width()},
          {"height", position.height()}};
}

void ReadFrame(const json& in, conf::ConfSyncState_MainframeLayout* out) {
  out->set_frame_index(Unsigned(in, "frame_index"));
  // mutable_position is called only when the JSON names a position, so a frame without one leaves
  // that part of the record untouched.
  if (const auto position = in.find("position"); position != in.end())
    ReadPosition(*position, out->mutable_position());
  out->set_layout(Unsigned(in, "layout"));
  out->set_data_module(Unsigned(in, "data_module"));
  out->set_function_panel_module(Unsigned(in, "function_panel_module"));
  out->set_fold_left_panel(Bool(in, "fold_left_panel"));
  out->set_fold_right_panel(Bool(in, "fold_right_panel"));
  out->set_video_fill_mode(Unsigned(in, "video_fill_mode"));
  out->set_cell_count(Unsigned(in, "cell_count"));
  // Cells are added in the order of the JSON list; cell_index is taken as given and is not checked
  // against cell_count or against the other cells.
  for (const json& video : List(in, "open_videos")) {
    conf::ConfSyncState_OpenVideoDevice* cell = out->add_open_videos();
    cell->set_cell_index(Unsigned(video, "cell_index"));
    cell->set_account(String(video, "account"));
    cell->set_device_id(Unsigned(video, "device_id"));
    cell->set_cell_kind(Unsigned(video, "cell_kind"));
    cell->set_tour_index(Signed(video, "tour_index"));
  }
  for (const json& video : List(in, "popup_videos")) {
    conf::ConfSyncState_PopupVideoDevice* popup = out->add_popup_videos();
    popup->set_account(String(video, "account"));
    popup->set_device_id(Unsigned(video, "device_id"));
    if (const auto position = video.find("position"); position != video.end())
      ReadPosition(*position, popup->mutable_position());
    popup->set_cell_kind(Unsigned(video, "cell_kind"));
    popup->set_tour_index(Signed(video, "tour_index"));
  }
  out->set_pinning_bar_when_fullscreen(Bool(in, "pinning_bar_when_fullscreen"));
}

json FrameJson(const conf::ConfSyncState_MainframeLayout& frame) {
  // Starts as an array, so that a frame without open videos answers [] and not null.
  json open = json::array();
  for (const conf::ConfSyncState_OpenVideoDevice& cell : frame.open_videos()) {
    open.push_back({{"cell_index", cell.cell_index()},
                    {"account", cell.account()},
                    {"device_id", cell.device_id()},
                    {"cell_kind", cell.cell_kind()},
                    {"tour_index", cell.tour_index()}});
  }
  json popups = json::array();
  for (const conf::ConfSyncState_PopupVideoDevice& popup :
       frame.popup_videos()) {
    popups.push_back({{"account", popup.account()},
                      {"device_id", popup.device_id()},
                      {"position", PositionJson(popup.position())},
                      {"cell_kind", popup.cell_kind()},
                      {"tour_index", popup.tour_index()}});
  }
  // The keys match those ReadFrame takes, so a frame from an answer can be sent again; a new field
  // belongs in both functions. The two lists are moved in and must not be used after this.
  return {{"frame_index", frame.frame_index()},
          {"position", PositionJson(frame.position())},
          {"layout", frame.layout()},
          {"data_module", frame.data_module()},
          {"function_panel_module", frame.function_panel_module()},
          {"fold_left_panel", frame.fold_left_panel()},
          {"fold_right_panel", frame.fold_right_panel()},
          {"video_fill_mode", frame.video_fill_mode()},
          {"cell_count", frame.cell_count()},
          {"open_videos", std::move(open)},
          {"popup_videos", std::move(popups)},
          {"pinning_bar_when_fullscreen", frame.pinning_bar_when_fullscreen()}};
}

// The whole record is built before anything is sent, so a field that throws while being read
// leaves the room's state alone. For {"frames": [{"layout": 2}]} it sends no screens and one frame
// with layout 2, its other fields at their defaults.
StepAnswer SendSyncState(const StepContext& c, const json& args) {
  const json& data = args.at("data");
  // Without this check a data of 5 would pass as a record with every field missing, and an empty
  // layout would be sent.
  if (!data.is_object())
    throw StepError("data is not an object");
  conf::ConfSyncState state;
  conf::ConfSyncState_Data* out = state.mutable_data();
  for (const json& screen : List(data, "screens")) {
    conf::ConfSyncState_ScreenSize* size = out->add_screens();
    size->set_index(Unsigned(screen, "index"));
    size->set_width(Unsigned(screen, "width"));
    size->set_height(Unsigned(screen, "height"));
  }
  for (const json& frame : List(data, "frames"))
    ReadFrame(frame, out->add_frames());
  // Only the data part is filled in here; syncing and syncer, which the answer shows, are not
  // taken from the step.
  return Result(c.business->SendSyncState(conf::QConfSyncState(state)));
}

// FindSyncStateOp searches this table alone, so a further step of this file needs its entry here.
const StepOp kSyncStateOps[] = {
    {"send_sync_state", &SendSyncState},
};

}  // namespace

// What stands under "data" has the shape SendSyncState accepts as its argument; syncing and syncer
// stand beside it.
json SyncStateJson(const conf::QConfSyncState& state) {
  json screens = json::array();
  for (const conf::ConfSyncState_ScreenSize& size :
       state.Get().data().screens()) {
    screens.push_back({{"index", size.index()},
                       {"width", size.width()},
                       {"height", size.height()}});
  }
  json frames = json::array();
  for (const conf::ConfSyncState_MainframeLayout& frame :
       state.Get().data().frames()) {
    frames.push_back(FrameJson(frame));
  }
  return {{"syncing", state.Get().syncing()},
          {"syncer", state.Get().syncer()},
          {"data",
           {{"screens", std::move(screens)}, {"frames", std::move(frames)}}}};
}

const StepOp* FindSyncStateOp(std::string_view name) {
  return FindStepOp(kSyncStateOps, name);
}

}  // namespace integration
