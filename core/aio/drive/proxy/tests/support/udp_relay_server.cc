#include "core/aio/drive/proxy/tests/support/udp_relay_server.h"

#include <algorithm>
#include <cstdint>

#include "core/aio/relay_address.h"

namespace aio {
namespace proxy_test {
namespace {

constexpr int kStepMs = 20;

}  // namespace

UdpRelayServer::UdpRelayServer() = default;

UdpRelayServer::~UdpRelayServer() {
  stopping_.store(true);
  if (thread_.joinable())
    thread_.join();
}

bool UdpRelayServer::Start() {
  socket_ = BindUdpLoopback();
  if (!socket_.is_valid())
    return false;
  endpoint_ = LocalEndpointOf(socket_.get());
  thread_ = std::thread(&UdpRelayServer::Loop, this);
  return true;
}

std::vector<std::string> UdpRelayServer::received() {
  std::lock_guard<std::mutex> hold(mutex_);
  return received_;
}

void UdpRelayServer::Loop() {
  net::IPEndPoint client;
  std::vector<net::IPEndPoint> destinations;
  while (!stopping_.load()) {
    if (!WaitReadable(socket_.get(), kStepMs))
      continue;
    std::string bytes;
    net::IPEndPoint from;
    if (!ReceiveDatagram(socket_.get(), &bytes, &from))
      continue;
    if (std::find(destinations.begin(), destinations.end(), from) !=
        destinations.end()) {
      if (client.port() == 0)
        continue;
      uint8_t record[kMaxRelayAddressSize];
      const int size = EncodeRelayAddress(record, from);
      SendDatagram(socket_.get(),
                   std::string(reinterpret_cast<char*>(record),
                               static_cast<size_t>(size)) +
                       bytes,
                   client);
      continue;
    }
    {
      std::lock_guard<std::mutex> hold(mutex_);
      received_.push_back(bytes);
    }
    net::IPEndPoint destination;
    const int size =
        DecodeRelayAddress(reinterpret_cast<const uint8_t*>(bytes.data()),
                           static_cast<uint32_t>(bytes.size()), &destination);
    if (size <= 0)
      continue;
    client = from;
    if (std::find(destinations.begin(), destinations.end(), destination) ==
        destinations.end()) {
      destinations.push_back(destination);
    }
    SendDatagram(socket_.get(), bytes.substr(static_cast<size_t>(size)),
                 destination);
  }
}

}  // namespace proxy_test
}  // namespace aio
