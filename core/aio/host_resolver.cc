#include "core/aio/host_resolver.h"

#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/post_task.h"
#include "base/task_traits.h"
#include "base/thread_task_runner_handle.h"
#include "net/ip_address.h"

namespace aio {

namespace {

// A literal needs no lookup: "1.2.3.4", "::1" or "[::1]".
bool ParseAddressLiteral(const std::string& host, net::IPAddress* address) {
  return address->AssignFromIPLiteral(host) ||
         net::ParseURLHostnameToAddress(host, address);
}

std::atomic<HostResolver::LookupFunction> g_default_lookup{nullptr};

}  // namespace

HostResolveRequest::HostResolveRequest() = default;
HostResolveRequest::~HostResolveRequest() = default;
HostResolveRequest::HostResolveRequest(HostResolveRequest&&) = default;
HostResolveRequest& HostResolveRequest::operator=(HostResolveRequest&&) =
    default;

int ResolveHostName(const std::string& host, net::AddressList* out) {
  addrinfo hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = 0;
  const char* node = nullptr;
  const char* service = nullptr;
  if (host.empty()) {
    hints.ai_flags = AI_PASSIVE;
    service = "http";
  } else {
    // Leaves out families with no configured address on this machine.
    hints.ai_flags = AI_ADDRCONFIG;
    node = host.c_str();
  }
  addrinfo* head = nullptr;
  const int rv = getaddrinfo(node, service, &hints, &head);
  if (rv != 0)
    return net::MapAddrinfoError(rv, errno);
  if (!head)
    return net::ERR_UNEXPECTED;
  *out = net::AddressList::CreateFromAddrinfo(head);
  freeaddrinfo(head);
  return out->empty() ? net::ERR_UNEXPECTED : net::OK;
}

// static
HostResolver::LookupFunction HostResolver::DefaultLookup() {
  LookupFunction lookup = g_default_lookup.load();
  return lookup ? lookup : &ResolveHostName;
}

// static
void HostResolver::SetDefaultLookupForTesting(LookupFunction lookup) {
  g_default_lookup.store(lookup);
}

HostResolver::HostResolver(ReplyCallback reply, LookupFunction lookup)
    : reply_(std::move(reply)),
      lookup_(lookup ? lookup : DefaultLookup()),
      origin_task_runner_(base::ThreadTaskRunnerHandle::Get()) {
  DCHECK(lookup_);
}

HostResolver::~HostResolver() = default;

void HostResolver::Resolve(std::unique_ptr<HostResolveRequest> request) {
  if (!request || request->entries.empty())
    return;
  // The task owns its request, so a second Resolve cannot share state with
  // a lookup still in progress.
  base::PostTaskWithTraits(
      FROM_HERE,
      {base::MayBlock(), base::TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN},
      base::BindOnce(&HostResolver::DoWork, base::WrapRefCounted(this),
                     std::move(request)));
}

void HostResolver::DoWork(std::unique_ptr<HostResolveRequest> request) {
  ResolveEntries(request.get(), lookup_);
  origin_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(reply_, ToResolvedHosts(*request)));
}

// static
void HostResolver::ResolveEntries(HostResolveRequest* request,
                                  LookupFunction lookup) {
  bool all_answered = true;
  for (const HostResolveEntry& entry : request->entries)
    all_answered = all_answered && entry.error == net::OK;
  if (all_answered)
    return;
  for (HostResolveEntry& entry : request->entries) {
    if (!entry.endpoints.empty())
      continue;
    net::IPAddress literal;
    if (ParseAddressLiteral(entry.host, &literal)) {
      entry.endpoints.emplace_back(literal, entry.port);
      entry.error = net::OK;
      continue;
    }
    net::AddressList list;
    const int rv = lookup(entry.host, &list);
    entry.error = rv;
    if (rv != net::OK)
      continue;
    for (const net::IPEndPoint& answer : list) {
      net::IPEndPoint endpoint(answer.address(), entry.port);
      if (answer.address().IsIPv4())
        entry.endpoints.push_front(endpoint);
      else
        entry.endpoints.push_back(endpoint);
    }
  }
}

// static
std::unique_ptr<std::vector<ResolvedHost>> HostResolver::ToResolvedHosts(
    const HostResolveRequest& request) {
  auto hosts = std::make_unique<std::vector<ResolvedHost>>();
  hosts->reserve(request.entries.size());
  for (const HostResolveEntry& entry : request.entries) {
    ResolvedHost host;
    host.error = entry.error;
    host.host = entry.host;
    for (const net::IPEndPoint& endpoint : entry.endpoints)
      host.addresses.push_back(endpoint.address());
    hosts->push_back(std::move(host));
  }
  return hosts;
}

}  // namespace aio
