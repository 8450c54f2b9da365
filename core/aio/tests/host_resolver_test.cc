#include "core/aio/host_resolver.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/platform_thread.h"
#include "base/run_loop.h"
#include "base/thread.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "base/weak_ptr.h"
#include "gtest/gtest.h"
#include "net/ip_address.h"

namespace aio {
namespace {

net::IPAddress Ip(const std::string& text) {
  net::IPAddress address;
  EXPECT_TRUE(address.AssignFromIPLiteral(text)) << text;
  return address;
}

// A scripted platform: "multi.test" answers A1, A2, B1 (IPv6), A3 with a
// stray port; "other.test" one IPv6 address; every other name fails.
std::atomic<int> g_lookups{0};
std::atomic<base::PlatformThreadId> g_lookup_thread{0};
int FakeLookup(const std::string& host, net::AddressList* out) {
  ++g_lookups;
  g_lookup_thread = base::PlatformThread::CurrentId();
  net::AddressList list;
  if (host == "multi.test") {
    for (const char* a : {"10.0.0.1", "10.0.0.2", "2001:db8::b1", "10.0.0.3"})
      list.push_back(net::IPEndPoint(Ip(a), 999));
  } else if (host == "other.test") {
    list.push_back(net::IPEndPoint(Ip("2001:db8::2"), 0));
  } else {
    return net::ERR_NAME_NOT_RESOLVED;
  }
  *out = list;
  return net::OK;
}

// A lookup that waits until the test lets it go.
base::WaitableEvent* g_lookup_started = nullptr;
base::WaitableEvent* g_lookup_release = nullptr;
int BlockingLookup(const std::string& host, net::AddressList* out) {
  g_lookup_started->Signal();
  g_lookup_release->Wait();
  return FakeLookup(host, out);
}

// Lives in the reply callback's bound state: its end marks the point where
// no copy of the callback is left, so nothing more can be replied.
class ReleaseSignal {
 public:
  explicit ReleaseSignal(base::OnceClosure on_release)
      : on_release_(std::move(on_release)) {}
  ~ReleaseSignal() { std::move(on_release_).Run(); }

 private:
  base::OnceClosure on_release_;
};

struct ReplyLog {
  int replies = 0;
  base::PlatformThreadId thread = 0;
  std::vector<ResolvedHost> hosts;
};

void Record(ReplyLog* log,
            ReleaseSignal*,
            std::unique_ptr<std::vector<ResolvedHost>> hosts) {
  ++log->replies;
  log->thread = base::PlatformThread::CurrentId();
  log->hosts = std::move(*hosts);
}

void PostTo(scoped_refptr<base::SingleThreadTaskRunner> runner,
            base::OnceClosure task) {
  runner->PostTask(FROM_HERE, std::move(task));
}

std::unique_ptr<HostResolveRequest> Request(
    const std::vector<std::pair<std::string, uint16_t>>& names) {
  auto request = std::make_unique<HostResolveRequest>();
  for (const auto& [host, port] : names) {
    HostResolveEntry entry;
    entry.host = host;
    entry.port = port;
    request->entries.push_back(std::move(entry));
  }
  return request;
}

class HostResolverTest : public ::testing::Test {
 protected:
  void SetUp() override { g_lookups = 0; }

  // Resolves on this thread's loop and runs it until the resolver and its
  // callback are gone.
  ReplyLog ResolveAndWait(std::unique_ptr<HostResolveRequest> request,
                          HostResolver::LookupFunction lookup = &FakeLookup) {
    ReplyLog log;
    base::RunLoop run_loop;
    auto signal = std::make_unique<ReleaseSignal>(base::BindOnce(
        &PostTo, base::ThreadTaskRunnerHandle::Get(), run_loop.QuitClosure()));
    auto resolver = base::MakeRefCounted<HostResolver>(
        base::Bind(&Record, base::Unretained(&log),
                   base::Owned(std::move(signal))),
        lookup);
    resolver->Resolve(std::move(request));
    resolver = nullptr;
    // Never answered inside the call: the reply waits for this loop.
    EXPECT_EQ(0, log.replies);
    run_loop.Run();
    return log;
  }

  base::MessageLoop loop_;
};

TEST_F(HostResolverTest, LiteralsAnswerWithoutLookup) {
  const struct {
    const char* host;
    const char* address;
  } kCases[] = {
      {"192.0.2.7", "192.0.2.7"},
      {"2001:db8::1", "2001:db8::1"},
      {"[2001:db8::1]", "2001:db8::1"},
      {"::ffff:10.1.2.3", "::ffff:10.1.2.3"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.host);
    auto request = Request({{c.host, 4433}});
    HostResolver::ResolveEntries(request.get(), &FakeLookup);
    ASSERT_EQ(1u, request->entries[0].endpoints.size());
    EXPECT_EQ(net::IPEndPoint(Ip(c.address), 4433),
              request->entries[0].endpoints.front());

    ReplyLog log = ResolveAndWait(Request({{c.host, 80}}));
    ASSERT_EQ(1, log.replies);
    ASSERT_EQ(1u, log.hosts.size());
    EXPECT_EQ(net::OK, log.hosts[0].error);
    EXPECT_EQ(c.host, log.hosts[0].host);
    EXPECT_EQ(std::vector<net::IPAddress>{Ip(c.address)},
              log.hosts[0].addresses);
  }
  EXPECT_EQ(0, g_lookups);
}

TEST_F(HostResolverTest, AnsweredEntriesAreNotLookedUpAgain) {
  auto request = Request({{"cached.test", 80}, {"failed.test", 80}});
  request->entries[0].error = net::OK;
  request->entries[0].endpoints.push_back(net::IPEndPoint(Ip("192.0.2.1"), 80));
  request->entries[1].error = net::OK;
  ReplyLog log = ResolveAndWait(std::move(request));
  EXPECT_EQ(0, g_lookups);
  ASSERT_EQ(2u, log.hosts.size());
  EXPECT_EQ(std::vector<net::IPAddress>{Ip("192.0.2.1")},
            log.hosts[0].addresses);
  EXPECT_EQ(net::OK, log.hosts[1].error);
  EXPECT_TRUE(log.hosts[1].addresses.empty());

  // An entry that is not answered yet makes a lookup for it alone; the
  // entry that holds endpoints keeps them, even with a non-zero error.
  request = Request({{"cached.test", 80}, {"multi.test", 80}});
  request->entries[0].error = net::ERR_FAILED;
  request->entries[0].endpoints.push_back(net::IPEndPoint(Ip("192.0.2.1"), 80));
  HostResolver::ResolveEntries(request.get(), &FakeLookup);
  EXPECT_EQ(1, g_lookups);
  EXPECT_EQ(net::ERR_FAILED, request->entries[0].error);
  EXPECT_EQ(1u, request->entries[0].endpoints.size());
  EXPECT_EQ(net::OK, request->entries[1].error);
}

TEST_F(HostResolverTest, EntriesKeepOrderPortsAndFamilyGrouping) {
  auto request =
      Request({{"multi.test", 5000}, {"bad.test", 81}, {"other.test", 443}});
  HostResolver::ResolveEntries(request.get(), &FakeLookup);
  EXPECT_EQ(3, g_lookups);
  const auto& e = request->entries;
  // IPv4 answers come first in reverse platform order, then IPv6.
  const std::list<net::IPEndPoint> expected = {
      net::IPEndPoint(Ip("10.0.0.3"), 5000),
      net::IPEndPoint(Ip("10.0.0.2"), 5000),
      net::IPEndPoint(Ip("10.0.0.1"), 5000),
      net::IPEndPoint(Ip("2001:db8::b1"), 5000)};
  EXPECT_EQ(expected, e[0].endpoints);
  EXPECT_EQ(net::OK, e[0].error);
  EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED, e[1].error);
  EXPECT_TRUE(e[1].endpoints.empty());
  EXPECT_EQ(std::list<net::IPEndPoint>{net::IPEndPoint(Ip("2001:db8::2"), 443)},
            e[2].endpoints);

  std::unique_ptr<std::vector<ResolvedHost>> hosts =
      HostResolver::ToResolvedHosts(*request);
  ASSERT_EQ(3u, hosts->size());
  EXPECT_EQ("multi.test", (*hosts)[0].host);
  EXPECT_EQ((std::vector<net::IPAddress>{Ip("10.0.0.3"), Ip("10.0.0.2"),
                                         Ip("10.0.0.1"), Ip("2001:db8::b1")}),
            (*hosts)[0].addresses);
  EXPECT_EQ("bad.test", (*hosts)[1].host);
  EXPECT_EQ(net::ERR_NAME_NOT_RESOLVED, (*hosts)[1].error);
  EXPECT_EQ("other.test", (*hosts)[2].host);
}

TEST_F(HostResolverTest, ReplyComesBackOnCreatingThreadFromWorker) {
  ReplyLog log =
      ResolveAndWait(Request({{"multi.test", 80}, {"192.0.2.9", 80}}));
  ASSERT_EQ(1, log.replies);
  EXPECT_EQ(base::PlatformThread::CurrentId(), log.thread);
  EXPECT_EQ(1, g_lookups);
  EXPECT_NE(base::PlatformThread::CurrentId(), g_lookup_thread.load());
  ASSERT_EQ(2u, log.hosts.size());
  EXPECT_EQ("multi.test", log.hosts[0].host);
  EXPECT_EQ(4u, log.hosts[0].addresses.size());
  EXPECT_EQ("192.0.2.9", log.hosts[1].host);
}

TEST_F(HostResolverTest, LocalhostResolvesToLoopback) {
  ReplyLog log = ResolveAndWait(Request({{"localhost", 80}}), &ResolveHostName);
  ASSERT_EQ(1u, log.hosts.size());
  EXPECT_EQ(net::OK, log.hosts[0].error);
  ASSERT_FALSE(log.hosts[0].addresses.empty());
  for (const net::IPAddress& address : log.hosts[0].addresses)
    EXPECT_TRUE(address.IsLoopback()) << address.ToString();
}

TEST_F(HostResolverTest, UnresolvableNameFailsAndLeavesListAlone) {
  net::AddressList list;
  list.push_back(net::IPEndPoint(Ip("192.0.2.5"), 7));
  const int rv = ResolveHostName("no-such-host.invalid", &list);
  // Without a reachable name server the platform may only say it failed.
  EXPECT_TRUE(rv == net::ERR_NAME_NOT_RESOLVED ||
              rv == net::ERR_NAME_RESOLUTION_FAILED)
      << rv;
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ(net::IPEndPoint(Ip("192.0.2.5"), 7), list[0]);

  ReplyLog log =
      ResolveAndWait(Request({{"no-such-host.invalid", 80}, {"127.0.0.1", 80}}),
                     &ResolveHostName);
  ASSERT_EQ(2u, log.hosts.size());
  EXPECT_EQ(rv, log.hosts[0].error);
  EXPECT_TRUE(log.hosts[0].addresses.empty());
  EXPECT_EQ(net::OK, log.hosts[1].error);
  EXPECT_EQ(std::vector<net::IPAddress>{Ip("127.0.0.1")},
            log.hosts[1].addresses);
}

TEST_F(HostResolverTest, EmptyHostGivesWildcardAddresses) {
  net::AddressList list;
  ASSERT_EQ(net::OK, ResolveHostName("", &list));
  ASSERT_FALSE(list.empty());
  for (const net::IPEndPoint& endpoint : list) {
    EXPECT_TRUE(endpoint.address().IsZero()) << endpoint.ToString();
    EXPECT_EQ(80, endpoint.port());
  }
}

TEST_F(HostResolverTest, EmptyRequestGetsNoReply) {
  ReplyLog log;
  bool released = false;
  auto signal = std::make_unique<ReleaseSignal>(
      base::BindOnce([](bool* flag) { *flag = true; }, &released));
  auto resolver = base::MakeRefCounted<HostResolver>(
      base::Bind(&Record, base::Unretained(&log),
                 base::Owned(std::move(signal))),
      &FakeLookup);
  resolver->Resolve(std::make_unique<HostResolveRequest>());
  resolver->Resolve(nullptr);
  // Nothing was posted, so dropping the last reference ends it here.
  resolver = nullptr;
  EXPECT_TRUE(released);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, log.replies);
  EXPECT_EQ(0, g_lookups);
}

class Owner {
 public:
  explicit Owner(ReplyLog* log) : log_(log), weak_factory_(this) {}
  void OnReply(ReleaseSignal*, std::unique_ptr<std::vector<ResolvedHost>>) {
    ++log_->replies;
  }
  base::WeakPtr<Owner> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  ReplyLog* log_;
  base::WeakPtrFactory<Owner> weak_factory_;
};

TEST_F(HostResolverTest, OwnerGoneBeforeReplyGetsNothing) {
  base::WaitableEvent started, release;
  g_lookup_started = &started;
  g_lookup_release = &release;
  ReplyLog log;
  base::RunLoop run_loop;
  auto owner = std::make_unique<Owner>(&log);
  auto signal = std::make_unique<ReleaseSignal>(base::BindOnce(
      &PostTo, base::ThreadTaskRunnerHandle::Get(), run_loop.QuitClosure()));
  auto resolver = base::MakeRefCounted<HostResolver>(
      base::Bind(&Owner::OnReply, owner->GetWeakPtr(),
                 base::Owned(std::move(signal))),
      &BlockingLookup);
  resolver->Resolve(Request({{"multi.test", 80}}));
  resolver = nullptr;
  started.Wait();
  owner.reset();
  release.Signal();
  run_loop.Run();
  EXPECT_EQ(0, log.replies);
}

TEST_F(HostResolverTest, OriginThreadGoneBeforeReplyGetsNothing) {
  base::WaitableEvent started, release, released;
  g_lookup_started = &started;
  g_lookup_release = &release;
  std::atomic<int> replies{0};
  base::Thread origin("ResolverOrigin");
  ASSERT_TRUE(origin.Start());
  origin.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](std::atomic<int>* count, base::WaitableEvent* done) {
            auto signal = std::make_unique<ReleaseSignal>(base::BindOnce(
                &base::WaitableEvent::Signal, base::Unretained(done)));
            auto resolver = base::MakeRefCounted<HostResolver>(
                base::Bind(
                    [](std::atomic<int>* n, ReleaseSignal*,
                       std::unique_ptr<std::vector<ResolvedHost>>) { ++*n; },
                    count, base::Owned(std::move(signal))),
                &BlockingLookup);
            resolver->Resolve(Request({{"multi.test", 80}}));
          },
          &replies, &released));
  started.Wait();
  origin.Stop();
  release.Signal();
  released.Wait();
  EXPECT_EQ(0, replies.load());
  EXPECT_EQ(1, g_lookups);
}

}  // namespace
}  // namespace aio
