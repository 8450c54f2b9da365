#include "meeting/conference/common/conf_shared_data.h"

#include <arpa/inet.h>
#include <sys/utsname.h>

#include <cstring>

#include "base/string_util.h"
#include "core/jnet/netcard_address.h"
#include "meeting/common/server_address_list.h"

namespace conf {

namespace {

constexpr size_t kInitialBuckets = 8;
constexpr uint32_t kUsableServerState = 8;

// A text field of a fixed record: at most its size - 1 bytes, then NUL.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

template <size_t N>
std::string TextOf(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

bool IsIpLiteral(const std::string& host) {
  unsigned char buf[16];
  return inet_pton(AF_INET, host.c_str(), buf) == 1 ||
         inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

std::string OsVersionText() {
  struct utsname name;
  if (uname(&name) != 0)
    return std::string();
  return std::string(name.sysname) + " " + name.release;
}

DataServerAddress ServerRecord(const ConfDataServerRunState& server,
                               uint32_t port) {
  DataServerAddress record;
  record.server_id = server.server_attribute().id();
  record.server_kind = server.server_attribute().type();
  record.state_is_8 =
      server.server_state().state() == kUsableServerState ? 1 : 0;
  record.state_value3 = server.server_state().max_attendees();
  record.state_value2 = server.server_state().online_attendees();
  record.port = port;
  CopyText(record.name, server.server_attribute().name());
  return record;
}

}  // namespace

BasicConfSharedData::BasicConfSharedData() : attendees_(kInitialBuckets) {
  attendees_.max_load_factor(1.0f);
  own_attendee_.Mutable()->set_main_video_device(kNoVideoDevice);
}

BasicConfSharedData::~BasicConfSharedData() {
  base::AutoLock hold(lock_);
  attendees_.clear();
}

bool BasicConfSharedData::FillRemoteMonitor(QConfRemoteMonitor*) {
  return false;
}

bool BasicConfSharedData::FillFlowStatistics(QConfFlowStatistics*) {
  return false;
}

bool BasicConfSharedData::IsEntered() const {
  base::AutoLock hold(lock_);
  return entered_;
}

QConfAttendee BasicConfSharedData::GetOwnAttendee() const {
  base::AutoLock hold(lock_);
  return own_attendee_;
}

std::optional<QConfAttendee> BasicConfSharedData::FindAttendee(
    const std::string& account) const {
  base::AutoLock hold(lock_);
  if (account == own_attendee_.Get().base().account())
    return own_attendee_;
  auto it = attendees_.find(account);
  if (it == attendees_.end())
    return std::nullopt;
  return it->second;
}

QConfAttribute BasicConfSharedData::GetAttribute() const {
  base::AutoLock hold(lock_);
  return attribute_;
}

QConfRunState BasicConfSharedData::GetRunState() const {
  base::AutoLock hold(lock_);
  return run_state_;
}

QConfSyncState BasicConfSharedData::GetSyncState() const {
  base::AutoLock hold(lock_);
  return sync_state_;
}

QAccessServerRunState BasicConfSharedData::GetAccessServerRunState() const {
  base::AutoLock hold(lock_);
  return access_server_state_;
}

QConfStartupOptions BasicConfSharedData::GetStartupOptions() const {
  base::AutoLock hold(lock_);
  return startup_options_;
}

int32_t BasicConfSharedData::GetAttendeeCount() const {
  base::AutoLock hold(lock_);
  return static_cast<int32_t>(attendees_.size());
}

std::vector<QConfAttendee> BasicConfSharedData::ListAttendees() const {
  base::AutoLock hold(lock_);
  std::vector<QConfAttendee> list;
  list.reserve(attendees_.size());
  for (const auto& entry : attendees_)
    list.push_back(entry.second);
  return list;
}

const SharedDataOptions* BasicConfSharedData::GetOptions() const {
  return &options_;
}

void BasicConfSharedData::SetOptions(const SharedDataOptions& options) {
  options_ = options;
  if (options_.terminal_type == -1)
    options_.terminal_type = 0;
}

void BasicConfSharedData::SetEntered(bool entered) {
  base::AutoLock hold(lock_);
  entered_ = entered;
}

void BasicConfSharedData::ApplyEntryParams(
    const EntryConferenceParams& params) {
  const std::string account = TextOf(params.account);
  const std::string mac = GetNetworkCardAddresses();
  const std::string guid = TextOf(params.guid);
  const std::string trimmed_name(base::TrimWhitespaceASCII(
      base::StringPiece(TextOf(params.name)), base::TRIM_ALL));
  {
    base::AutoLock hold(lock_);
    attribute_.Mutable()->set_org_id(static_cast<uint64_t>(params.org_id));

    ConfAttendee* own = own_attendee_.Mutable();
    own->set_flags(0);
    ConfAttendeeBase* identity = own->mutable_base();
    identity->set_entry_type(params.entry_type);
    identity->set_account(account);
    identity->set_sequence(0);
    identity->set_conf_id(params.conf_id);
    own->set_extensions(TextOf(params.extensions));
    own->set_mac_address(mac);
    own->set_guid(guid.empty() ? mac : guid);
    own->set_client_language(TextOf(params.client_language));
    own->set_os_version(OsVersionText());
    own->set_role(params.role);
    // Without a version resource on this platform the given one is all
    // there is.
    own->set_client_version(TextOf(params.client_version));
    own->set_terminal_type(options_.terminal_type == -1
                               ? 0
                               : static_cast<uint32_t>(options_.terminal_type));
    own->set_name(trimmed_name.empty() ? account : trimmed_name);
  }
  OnOwnAttendeeInitialized();
}

bool BasicConfSharedData::AddAttendee(const QConfAttendee& attendee) {
  base::AutoLock hold(lock_);
  return attendees_.emplace(attendee.Get().base().account(), attendee).second;
}

bool BasicConfSharedData::UpdateAttendee(const QConfAttendee& attendee) {
  base::AutoLock hold(lock_);
  auto it = attendees_.find(attendee.Get().base().account());
  if (it == attendees_.end())
    return false;
  it->second = attendee;
  return true;
}

bool BasicConfSharedData::RemoveAttendee(const std::string& account) {
  base::AutoLock hold(lock_);
  return attendees_.erase(account) != 0;
}

void BasicConfSharedData::SetOwnAttendee(const QConfAttendee& attendee) {
  base::AutoLock hold(lock_);
  own_attendee_ = attendee;
}

void BasicConfSharedData::SetAttribute(const QConfAttribute& attribute) {
  base::AutoLock hold(lock_);
  attribute_ = attribute;
}

void BasicConfSharedData::SetRunState(const QConfRunState& run_state) {
  base::AutoLock hold(lock_);
  run_state_ = run_state;
}

void BasicConfSharedData::SetSyncState(const QConfSyncState& sync_state) {
  base::AutoLock hold(lock_);
  sync_state_ = sync_state;
}

void BasicConfSharedData::SetAccessServerRunState(
    const QAccessServerRunState& state) {
  base::AutoLock hold(lock_);
  access_server_state_ = state;
}

void BasicConfSharedData::SetStartupOptions(
    const QConfStartupOptions& options) {
  base::AutoLock hold(lock_);
  startup_options_ = options;
}

void BasicConfSharedData::ResetRecordsLocked() {
  attendees_.clear();
  attendees_.rehash(kInitialBuckets);
  own_attendee_ = QConfAttendee();
  access_server_state_ = QAccessServerRunState();
  run_state_ = QConfRunState();
  sync_state_ = QConfSyncState();
  attribute_ = QConfAttribute();
  own_attendee_.Mutable()->set_main_video_device(kNoVideoDevice);
}

void BasicConfSharedData::Reset() {
  {
    base::AutoLock hold(lock_);
    ResetRecordsLocked();
  }
  OnReset();
}

bool BasicConfSharedData::HasDataOperationPermission() const {
  base::AutoLock hold(lock_);
  const ConfAttendee& own = own_attendee_.Get();
  if (own.flags() & kAttendeeDataOperation)
    return true;
  if (!IsRestrictedRole(own.role()))
    return true;
  if (own.flags() & kAttendeeKeynoteSpeaker)
    return true;
  return run_state_.IsFreeSpeech() && !run_state_.IsKeynoteMode() &&
         own.role() != 6;
}

std::vector<DataServerAddress> BasicConfSharedData::GetDataServerAddresses() {
  const QAccessServerRunState state = GetAccessServerRunState();
  std::vector<DataServerAddress> list;
  for (const ConfDataServerRunState& server : state.Get().data_servers()) {
    for (const common::ServerAddressGroup& group :
         common::ParseServerAddressList(server.server_state().address(), 0)) {
      const uint32_t port = static_cast<uint32_t>(group.port);
      for (const std::string& host : group.hosts) {
        if (IsIpLiteral(host)) {
          DataServerAddress record = ServerRecord(server, port);
          CopyText(record.ip, host);
          list.push_back(record);
          continue;
        }
        for (const std::string& ip : ResolveHost(host)) {
          DataServerAddress record = ServerRecord(server, port);
          CopyText(record.ip, ip);
          CopyText(record.host, host);
          list.push_back(record);
        }
      }
    }
  }
  return list;
}

std::unique_ptr<DataServerAddress> BasicConfSharedData::FindDataServerAddress(
    const DataServerAddress& address,
    uint32_t id) {
  const std::string wanted = TextOf(address.ip);
  if (wanted.empty())
    return nullptr;
  const QAccessServerRunState state = GetAccessServerRunState();
  const ConfDataServerRunState* server =
      state.LookupDataServer(id, address.server_kind);
  if (!server)
    return nullptr;
  auto record =
      std::make_unique<DataServerAddress>(ServerRecord(*server, address.port));
  CopyText(record->ip, wanted);
  for (const common::ServerAddressGroup& group :
       common::ParseServerAddressList(server->server_state().address(), 0)) {
    for (const std::string& host : group.hosts) {
      for (const std::string& ip : ResolveHost(host)) {
        if (ip == wanted) {
          CopyText(record->host, host);
          return record;
        }
      }
    }
  }
  return nullptr;
}

}  // namespace conf
