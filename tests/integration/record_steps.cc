// The conference record steps of the headless client, on the engine's
// record interface:
//   conf_record_start  path, [mode (0), accounts ([]), flags (23: voice,
//                      video, shared content and business)]: a record of
//                      the room into the file at path; mode 2 records only
//                      the listed accounts
//   conf_record_stop   ends it; the file is finished once the modules have
//                      let the recorder go
//   record_state       "state" (the record interface's bits: 1 conference
//                      record), "screen_live", "mix_live" and "live"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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
    {"record_state", &RecordState},
};

}  // namespace

const StepOp* FindRecordOp(std::string_view name) {
  return FindStepOp(kRecordOps, name);
}

}  // namespace integration
