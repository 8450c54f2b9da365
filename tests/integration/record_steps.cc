// The conference record steps of the headless client, on the engine's
// record interface:
//   conf_record_start  path, [mode (0), accounts ([]), flags (23: voice,
//                      video, shared content and business)]: a record of
//                      the room into the file at path; mode 2 records only
//                      the listed accounts
//   conf_record_stop   ends it; the file is finished once the modules have
//                      let the recorder go
//   screen_record_start  path and the parameters by name (kind, scale,
//                      frame_rate, quality, source_flags, sample_rate,
//                      channels, split_type, split_limit, split_index): the
//                      desktop with the own voice (source flag 1) and the
//                      computer's sound (2) into a media file
//   screen_record_stop
//   screen_live_start  address and the same parameters (kind and split
//                      values unread): the same to a live (RTMP) address
//   screen_live_stop
//   mix_record_start   path and the parameters by name (mode, accounts,
//                      kind, frame_rate, quality, width, height,
//                      sample_rate, channels, split_type, split_limit,
//                      split_index, layout, fill_mode): the room's mix
//   mix_record_stop
//   mix_live_start     address and the same parameters
//   mix_live_stop
//   mix_layout         value: the running mix's layout
//   mix_fill_mode      value: how each source fills its cell
//   single_point_start path and the parameters by name (mode, accounts,
//                      kind, sample_rate, channels, split values): one file
//                      per participant, the account before the extension
//   single_point_stop
//   record_state       "state" (the record interface's bits: 1 conference
//                      record, 2 screen, 4 mixed, 8 single-point record),
//                      "screen_live", "mix_live" and "live"
// Every notice of the media outputs is printed as one line:
//   {"event":"record","what":"OnMixRecordSaved","success":true,"error":0,
//    "path":...}
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "meeting/conference/common/engine/record_observer.h"
#include "tests/integration/step_ops.h"

namespace integration {

namespace {

using nlohmann::json;

// Voice, video, the whiteboard and screen shares, and business data.
constexpr int32_t kEveryModule = 0x1 | 0x2 | 0x4 | 0x10;

conf::Record* RecordOf(const StepContext& c) {
  if (!c.media->record)
    throw StepError("this client has no record interface");
  return c.media->record;
}

StepAnswer StartConfRecord(const StepContext& c, const json& args) {
  conf::Record* record = RecordOf(c);
  const int32_t mode =
      args.contains("mode") ? WholeNumber<int32_t>(args.at("mode"), "mode") : 0;
  const int32_t flags = args.contains("flags")
                            ? WholeNumber<int32_t>(args.at("flags"), "flags")
                            : kEveryModule;
  std::vector<std::string> accounts;
  if (args.contains("accounts")) {
    for (const json& account : args.at("accounts"))
      accounts.push_back(account.get<std::string>());
  }
  return Result(
      record->StartConfRecord(Text(args, "path"), mode, accounts, flags));
}

StepAnswer StopConfRecord(const StepContext& c, const json& /*args*/) {
  return Result(RecordOf(c)->StopConfRecord());
}

// The parameters of a media output, each by its field's name; a field not
// given keeps its default.
conf::RecordParameters Parameters(const json& args) {
  conf::RecordParameters p;
  const struct {
    const char* name;
    int32_t* field;
  } kFields[] = {
      {"kind", &p.kind},
      {"scale", &p.scale},
      {"frame_rate", &p.frame_rate},
      {"quality", &p.quality},
      {"source_flags", &p.source_flags},
      {"sample_rate", &p.sample_rate},
      {"channels", &p.channels},
      {"split_type", &p.split_type},
      {"split_index", &p.split_index},
      {"mode", &p.mode},
      {"width", &p.width},
      {"height", &p.height},
      {"layout", &p.layout},
      {"fill_mode", &p.fill_mode},
  };
  for (const auto& field : kFields) {
    if (args.contains(field.name))
      *field.field = WholeNumber<int32_t>(args.at(field.name), field.name);
  }
  if (args.contains("split_limit"))
    p.split_limit = WholeNumber<int64_t>(args.at("split_limit"), "split_limit");
  if (args.contains("accounts")) {
    for (const json& account : args.at("accounts"))
      p.accounts.push_back(account.get<std::string>());
  }
  return p;
}

StepAnswer StartScreenRecord(const StepContext& c, const json& args) {
  return Result(
      RecordOf(c)->StartScreenRecord(Text(args, "path"), Parameters(args)));
}

StepAnswer StopScreenRecord(const StepContext& c, const json& /*args*/) {
  return Result(RecordOf(c)->StopScreenRecord());
}

StepAnswer StartScreenLive(const StepContext& c, const json& args) {
  return Result(
      RecordOf(c)->StartScreenStream(Text(args, "address"), Parameters(args)));
}

StepAnswer StopScreenLive(const StepContext& c, const json& /*args*/) {
  return Result(RecordOf(c)->StopScreenStream());
}

StepAnswer StartMixRecord(const StepContext& c, const json& args) {
  return Result(
      RecordOf(c)->StartMixRecord(Text(args, "path"), Parameters(args)));
}

StepAnswer StopMixRecord(const StepContext& c, const json& /*args*/) {
  return Result(RecordOf(c)->StopMixRecord());
}

StepAnswer StartMixLive(const StepContext& c, const json& args) {
  return Result(
      RecordOf(c)->StartMixStream(Text(args, "address"), Parameters(args)));
}

StepAnswer StopMixLive(const StepContext& c, const json& /*args*/) {
  return Result(RecordOf(c)->StopMixStream());
}

StepAnswer MixLayout(const StepContext& c, const json& args) {
  return Result(RecordOf(c)->RecorderCommand6(
      WholeNumber<uint32_t>(args.at("value"), "value")));
}

StepAnswer MixFillMode(const StepContext& c, const json& args) {
  return Result(RecordOf(c)->RecorderCommand7(
      WholeNumber<uint32_t>(args.at("value"), "value")));
}

StepAnswer StartSinglePoint(const StepContext& c, const json& args) {
  return Result(RecordOf(c)->StartSinglePointRecord(Text(args, "path"),
                                                    Parameters(args)));
}

StepAnswer StopSinglePoint(const StepContext& c, const json& /*args*/) {
  return Result(RecordOf(c)->StopSinglePointRecord());
}

// Prints every notice of the media outputs.
class RecordLines : public conf::RecordObserver {
 public:
  explicit RecordLines(LineSink sink) : sink_(std::move(sink)) {}
  ~RecordLines() override = default;

#define BRV_RECORD_LINE(name)                             \
  void name(const conf::RecordOutputResult& r) override { \
    Print(#name, r);                                      \
  }
  BRV_RECORD_LINE(OnScreenRecordOpened)
  BRV_RECORD_LINE(OnScreenRecordSaved)
  BRV_RECORD_LINE(OnScreenRecordClosed)
  BRV_RECORD_LINE(OnMixRecordOpened)
  BRV_RECORD_LINE(OnMixRecordSaved)
  BRV_RECORD_LINE(OnMixRecordClosed)
  BRV_RECORD_LINE(OnScreenLiveOpened)
  BRV_RECORD_LINE(OnScreenLiveSaved)
  BRV_RECORD_LINE(OnScreenLiveClosed)
  BRV_RECORD_LINE(OnMixLiveOpened)
  BRV_RECORD_LINE(OnMixLiveSaved)
  BRV_RECORD_LINE(OnMixLiveClosed)
#undef BRV_RECORD_LINE

 private:
  void Print(const char* what, const conf::RecordOutputResult& r) {
    const json line = {{"event", "record"},
                       {"what", what},
                       {"success", r.done},
                       {"error", r.error_kind},
                       {"path", r.path}};
    sink_(line.dump(-1, ' ', false, json::error_handler_t::replace));
  }

  const LineSink sink_;
};

StepAnswer RecordState(const StepContext& c, const json& /*args*/) {
  conf::Record* record = RecordOf(c);
  StepAnswer answer = Result(0);
  answer.fields["state"] = record->GetRecordState();
  answer.fields["screen_live"] = record->IsRecordBusy();
  answer.fields["mix_live"] = record->IsRecordActive();
  answer.fields["live"] = record->IsRecording();
  return answer;
}

const StepOp kRecordOps[] = {
    {"conf_record_start", &StartConfRecord},
    {"conf_record_stop", &StopConfRecord},
    {"screen_record_start", &StartScreenRecord},
    {"screen_record_stop", &StopScreenRecord},
    {"screen_live_start", &StartScreenLive},
    {"screen_live_stop", &StopScreenLive},
    {"mix_record_start", &StartMixRecord},
    {"mix_record_stop", &StopMixRecord},
    {"mix_live_start", &StartMixLive},
    {"mix_live_stop", &StopMixLive},
    {"mix_layout", &MixLayout},
    {"mix_fill_mode", &MixFillMode},
    {"single_point_start", &StartSinglePoint},
    {"single_point_stop", &StopSinglePoint},
    {"record_state", &RecordState},
};

}  // namespace

std::shared_ptr<conf::RecordObserver> PrintingRecordObserver(LineSink sink) {
  return std::make_shared<RecordLines>(std::move(sink));
}

const StepOp* FindRecordOp(std::string_view name) {
  return FindStepOp(kRecordOps, name);
}

}  // namespace integration
