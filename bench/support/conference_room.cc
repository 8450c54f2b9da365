#include "bench/support/conference_room.h"

#include <algorithm>
#include <iterator>

#include "bench/support/latency_samples.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"

namespace bench {

namespace {

// The first service id of the modules, clear of the engine's own.
constexpr uint8_t kFirstModuleServiceId = 40;

}  // namespace

ConferenceRoom::ConferenceRoom() = default;

ConferenceRoom::~ConferenceRoom() {
  Close();
}

bool ConferenceRoom::Start(const std::vector<std::string>& accounts,
                           std::string* error) {
  room_.password = "pass";
  const std::vector<pid_t> before = ProcessThreads();
  server_ = std::make_unique<testserver::TestServer>(room_);
  if (!server_->Start(testserver::ServerOptions(), error))
    return false;
  // What started with the servers is theirs.
  const std::vector<pid_t> after = ProcessThreads();
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(server_threads_));
  if (!conf::EnterAccounts(*server_, room_, accounts, &business_, &answers_)) {
    *error = "an attendee could not enter the room";
    return false;
  }
  engine_ = conf::StartClientEngine();
  if (!engine_) {
    *error = "the client network engine did not start";
    return false;
  }
  services_ = std::make_unique<aio::ServiceFactory>(engine_.get());
  return true;
}

void ConferenceRoom::Close() {
  if (services_)
    services_->DeRegisterAllModule();
  services_.reset();
  modules_.clear();
  shared_data_.clear();
  if (engine_)
    engine_->Uninitialize();
  engine_.reset();
  business_.clear();
  server_.reset();
  server_threads_.clear();
}

conf::RoomSharedData* ConferenceRoom::SharedDataFor(
    const std::string& account) {
  shared_data_.push_back(
      std::make_unique<conf::RoomSharedData>(answers_[account]));
  conf::RoomSharedData* data = shared_data_.back().get();
  for (const auto& [other, answer] : answers_) {
    if (other == account)
      continue;
    conf::QConfAttendee attendee;
    *attendee.Mutable() = answer.own;
    data->AddAttendee(attendee);
  }
  return data;
}

conf::DataModuleStartInfo ConferenceRoom::Info(
    const std::string& account) const {
  const auto found = answers_.find(account);
  if (found == answers_.end())
    return conf::DataModuleStartInfo();
  return conf::StartInfoFor(room_, found->second);
}

bool ConferenceRoom::SetVoiceDropShare(double share) {
  if (!server_)
    return false;
  for (size_t i = 0; i < room_.data_servers.size(); ++i) {
    if (room_.data_servers[i].kind == testserver::kVoiceServer &&
        !server_->SetVoiceDropShare(i, share)) {
      return false;
    }
  }
  return true;
}

base::TimeDelta ConferenceRoom::ServerCpuTime() const {
  return ThreadsCpuTime(server_threads_);
}

bool ConferenceRoom::RegisterModule(std::unique_ptr<conf::DataModule> module) {
  if (!services_ ||
      !services_->RegisterHandler(
          module.get(),
          static_cast<uint8_t>(kFirstModuleServiceId + modules_.size()), true,
          64))
    return false;
  modules_.push_back(std::move(module));
  return true;
}

}  // namespace bench
