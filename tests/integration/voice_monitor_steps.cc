// The voice monitoring steps of the step runner (step_runner.h lists
// them): the voice part of the own monitoring report as the engine fills
// it, and what the voice module received of each remote voice, the units
// the parity repair rebuilt among them, with what it sent.
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "meeting/conference/common/conf_records.h"
#include "tests/integration/step_ops.h"

namespace integration {

namespace {

using nlohmann::json;

// Both directions of the voice report take this shape. The callers add their own fields to the
// returned object, so it has to stay a JSON object.
json FpsAndRate(const conf::ConfRemoteMonitor::FpsAndRate& measured) {
  return {{"fps", measured.fps()}, {"kbps", measured.rate()}};
}

// Copies the report that the client's base fills into the answer: the servers, the channel, the
// own voice, then one entry for each remote voice. The step's arguments are not read.
StepAnswer VoiceMonitor(const StepContext& c, const json&) {
  conf::QConfRemoteMonitor report;
  // Leaves before any field is read, so a failed fill never passes for a report of zeros.
  if (!c.base->FillRemoteMonitor(&report))
    return Result(-1);
  const conf::ConfRemoteMonitor& filled = report.Get();
  StepAnswer answer;
  answer.fields["servers"] = filled.voice_server_address();
  answer.fields["current"] = filled.cur_voice_server_address();
  answer.fields["channel"] = {{"connected", filled.voice_channel().connected()},
                              {"type", filled.voice_channel().connect_type()}};
  const conf::ConfRemoteMonitor::LocalVoiceStatus& local = filled.local_voice();
  json sent = FpsAndRate(local.send());
  sent["speaking"] = local.speaking();
  sent["sending"] = local.sending();
  sent["codec"] = local.encode_type();
  sent["packet_time"] = local.encode_delay();
  answer.fields["local"] = std::move(sent);
  // Made an array up front, so that a room without remote voices answers [] and not null.
  json remote = json::array();
  for (const conf::ConfRemoteMonitor::RemoteVoiceStatus& voice :
       filled.remote_voices()) {
    json heard = FpsAndRate(voice.receive());
    heard["account"] = voice.account();
    remote.push_back(std::move(heard));
  }
  answer.fields["remote"] = std::move(remote);
  return answer;
}

// Reads the voice module through two hooks of the client's media. Only voice_receive is required;
// voice_sent adds to the answer where it is set.
StepAnswer VoiceReceive(const StepContext& c, const json&) {
  if (!c.media->voice_receive)
    throw StepError("this client cannot read its voice module");
  json remote = json::array();
  for (const conf::RemoteVoiceReceiveStats& voice : c.media->voice_receive()) {
    // The counts are copied as the module gives them, except recovered, which the counts work out
    // themselves on the call.
    remote.push_back({{"account", voice.account},
                      {"stream_id", voice.stream_id},
                      {"units", voice.counts.units},
                      {"parity_units", voice.counts.parity_units},
                      {"delivered", voice.counts.delivered},
                      {"recovered", voice.counts.recovered()},
                      {"window_started", voice.window_started},
                      {"window_base", voice.window_base},
                      {"window_highest", voice.window_highest},
                      {"loss", voice.loss}});
  }
  StepAnswer answer;
  answer.fields["remote"] = std::move(remote);
  // Without this hook the answer has no "local" field at all, which a test can tell from a client
  // that sent zero units.
  if (c.media->voice_sent) {
    const VoiceSentCounts sent = c.media->voice_sent();
    answer.fields["local"] = {
        {"units", sent.units},
        {"parity_units", sent.parity_units},
        {"parity_units_skipped", sent.parity_units_skipped}};
  }
  return answer;
}

// A step can be found by its name only once it has a row here.
const StepOp kVoiceMonitorOps[] = {
    {"voice_monitor", &VoiceMonitor},
    {"voice_receive", &VoiceReceive},
};

}  // namespace

const StepOp* FindVoiceMonitorOp(std::string_view name) {
  return FindStepOp(kVoiceMonitorOps, name);
}

}  // namespace integration
