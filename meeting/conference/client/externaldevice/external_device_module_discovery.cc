// Finding hosts and keeping the connections to them: the discovery sockets
// on every interface address and the video and audio connections of each
// peer, opened by the one-second check and forgotten when lost.
#include "meeting/conference/client/externaldevice/external_device_module.h"

#include <net/if.h>

#include <algorithm>

#include "core/aio/drive_model.h"
#include "core/jnet/system_adapters.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"

namespace conf {

namespace {

constexpr int kSocketUdp = 1;
constexpr int kSocketTcp = 0;
constexpr int kSelectDriveModel = 1;
constexpr int kDiscoveryBacklog = 10;
constexpr base::TimeDelta kConnectTimeout = base::TimeDelta::FromSeconds(20);

// The native or select factory by the engine's drive model, each standing
// in for the other when absent.
aio::NativeSessionFactory* PlainFactory(const aio::ServiceFacets& facets) {
  aio::NativeSessionFactory* first = facets.native_factory();
  aio::NativeSessionFactory* second = facets.select_factory();
  if (aio::GetAioDriveModel() == kSelectDriveModel)
    std::swap(first, second);
  return first ? first : second;
}

bool IsConnectStarted(int result) {
  return result == 0 || result == -1;
}

}  // namespace

std::vector<DiscoveryInterface> MachineDiscoveryInterfaces() {
  std::vector<DiscoveryInterface> list;
  for (const jnet::SystemAdapter& adapter : jnet::ReadSystemAdapters()) {
    if (!(adapter.flags & IFF_UP) ||
        adapter.description.rfind("Bluetooth", 0) == 0) {
      continue;
    }
    for (const jnet::SystemAdapter::Unicast& unicast : adapter.unicast)
      list.push_back({unicast.address, adapter.index});
  }
  return list;
}

void ExternalDeviceModule::OpenDiscoverySockets() {
  if (!service_)
    return;
  if (discovery_enabled_ && discovery_sockets_.empty() &&
      discovery_port_ >= 1 && discovery_port_ <= 65534) {
    for (const DiscoveryInterface& interface : interfaces_.Run())
      OpenDiscoverySocket(interface);
  }
  for (const auto& peer : registry_.peers())
    ConnectPeer(peer.get());
}

void ExternalDeviceModule::OpenDiscoverySocket(
    const DiscoveryInterface& interface) {
  const bool ipv4 = interface.address.IsIPv4();
  const std::string& group_text = ipv4 ? ipv4_group_ : ipv6_group_;
  net::IPAddress group;
  if (group_text.empty() || !group.AssignFromIPLiteral(group_text))
    return;
  aio::NativeSessionFactory* factory = service_->native_factory();
  SessionRef session =
      factory ? factory->CreateSession(kSocketUdp, true) : nullptr;
  if (!session)
    return;
  if (ipv4) {
    const auto& b = interface.address.bytes();
    session->SetMulticastInterface(
        static_cast<int>((uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) |
                         (uint32_t{b[2]} << 8) | uint32_t{b[3]}));
  } else {
    session->SetMulticastInterface(static_cast<int>(interface.interface_index));
  }
  // Here a socket bound to a unicast address never sees the group's
  // datagrams, so every socket of a family listens on the family's
  // wildcard address and the port, shared by address reuse, and takes its
  // membership on its own interface.
  session->AllowAddressReuse();
  session->Listen(
      net::IPEndPoint(net::IPAddress::AllZeros(interface.address.size()),
                      discovery_port_),
      kDiscoveryBacklog);
  session->JoinGroup(group);
  session->SetUserData(kDiscoverySocketTag);
  session->NeedMoreData(8, 1);
  discovery_sockets_.push_back(session->GetKey());
}

void ExternalDeviceModule::ConnectPeer(NetRenderPeer* peer) {
  net::IPAddress address;
  if (!address.AssignFromIPLiteral(peer->address))
    return;
  if (peer->audio_wanted && peer->audio_state == kConnectionNone) {
    SessionRef session;
    if (peer->datagram_audio) {
      aio::NativeSessionFactory* factory = PlainFactory(*service_);
      session = factory ? factory->CreateSession(kSocketUdp, false) : nullptr;
    } else if (service_->reliable_udp_stream_factory()) {
      session = service_->reliable_udp_stream_factory()->CreateSession(0, true);
    }
    if (session) {
      const int result = session->Connect(
          net::IPEndPoint(address, static_cast<uint16_t>(peer->audio_port)),
          kConnectTimeout);
      if (IsConnectStarted(result)) {
        session->SetUserData(kPeerConnectionTag);
        peer->audio_key = session->GetKey();
        peer->audio_state = kConnectionConnecting;
      } else {
        session->Close();
      }
    }
  }
  // Until the host acknowledges it, the control datagram goes again every
  // second.
  if (peer->audio_state != kConnectionNone && peer->datagram_audio) {
    for (const auto& device : peer->devices) {
      if (device->resend_control)
        SendControlDatagram(*peer, *device);
    }
  }
  if (peer->video_wanted && peer->video_state == kConnectionNone) {
    aio::NativeSessionFactory* factory = PlainFactory(*service_);
    SessionRef session =
        factory ? factory->CreateSession(kSocketTcp, true) : nullptr;
    if (session) {
      const int result = session->Connect(
          net::IPEndPoint(address, static_cast<uint16_t>(peer->video_port)),
          kConnectTimeout);
      if (IsConnectStarted(result)) {
        session->SetUserData(kPeerConnectionTag);
        peer->video_key = session->GetKey();
        peer->video_state = kConnectionConnecting;
      } else {
        session->Close();
      }
    }
  }
}

void ExternalDeviceModule::OnSessionError(int32_t /*error*/,
                                          const SessionRef& session) {
  {
    base::AutoLock hold(lock_a_);
    HandleSessionClosed(session);
  }
  session->Close();
}

void ExternalDeviceModule::OnReceiveTimeout(const SessionRef& session) {
  {
    base::AutoLock hold(lock_a_);
    HandleSessionClosed(session);
  }
  session->Close();
}

void ExternalDeviceModule::HandleSessionClosed(const SessionRef& session) {
  const uint64_t key = session->GetKey();
  if (session->GetUserData() == kDiscoverySocketTag) {
    // Once none is left, the next check opens them all again.
    discovery_sockets_.erase(
        std::remove(discovery_sockets_.begin(), discovery_sockets_.end(), key),
        discovery_sockets_.end());
    return;
  }
  NetRenderPeer* peer = registry_.FindPeerBySession(key);
  if (!peer)
    return;
  if (peer->audio_key == key) {
    peer->audio_key = kNoSessionKey;
    peer->audio_state = kConnectionNone;
  } else {
    peer->video_key = kNoSessionKey;
    peer->video_state = kConnectionNone;
  }
  // The wanted flags stay, so the next check reconnects; the host
  // confirms each forwarding entry again.
  for (const auto& device : peer->devices) {
    device->resend_control = true;
    for (const auto& entry : device->video_entries)
      entry->ready = false;
  }
}

}  // namespace conf
