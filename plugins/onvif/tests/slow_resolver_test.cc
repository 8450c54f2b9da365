// A camera whose reply names its services on a host name, in a private
// network whose only name server takes every question and never answers:
// the call still ends at its time-out, not when the resolver gives up.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "gtest/gtest.h"
#include "net/tests/support/private_network.h"
#include "plugins/onvif/onvif_client.h"
#include "plugins/onvif/soap_client.h"
#include "plugins/onvif/tests/support/scripted_socket_camera.h"

namespace onvif {
namespace {

// Loopback up and the name server on 127.0.0.1, where the test listens.
bool InSilentResolverNetwork() {
  net::test::PrivateNetwork network;
  network.unshare_options = "--map-root-user --mount";
  network.setup =
      "ip link set lo up && f=$(mktemp) && "
      "echo nameserver 127.0.0.1 > $f && "
      "mount --bind $f /etc/resolv.conf && rm $f";
  return net::test::InPrivateNetwork(network);
}

std::string Answer(const std::string& body) {
  const std::string envelope =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope "
      "xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
      "xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\" "
      "xmlns:tt=\"http://www.onvif.org/ver10/schema\"><env:Body>" +
      body + "</env:Body></env:Envelope>";
  return "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml\r\n"
         "Content-Length: " +
         std::to_string(envelope.size()) + "\r\n\r\n" + envelope;
}

TEST(SlowResolverTest, ANamedServiceEndsAtTheTimeOut) {
  if (!InSilentResolverNetwork())
    return;
  // Takes the resolver's questions and answers none.
  const int name_server = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(name_server, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(53);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(
      bind(name_server, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
      0);

  test::ScriptedSocketCamera camera;
  ASSERT_TRUE(camera.ok());
  camera.AddReply(
      {Answer("<tds:GetDeviceInformationResponse>"
              "<tds:Manufacturer>Acme</tds:Manufacturer>"
              "<tds:Model>Cam</tds:Model>"
              "</tds:GetDeviceInformationResponse>")});
  camera.AddReply(
      {Answer("<tds:GetCapabilitiesResponse><tds:Capabilities>"
              "<tt:Media><tt:XAddr>http://camera.example/onvif/"
              "media_service</tt:XAddr></tt:Media>"
              "</tds:Capabilities></tds:GetCapabilitiesResponse>")});
  auto block = std::make_unique<vv::OnvifDeviceInfoBlock>();
  block->port = camera.http_port();
  vv::CopyOnvifText(block->host, sizeof(block->host), "127.0.0.1");
  OnvifClient client(SystemTransport());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.GetDeviceInfo(block.get()), -1);
  const auto took = std::chrono::steady_clock::now() - start;
  // The resolver alone would take twice the time-out (two tries of 5 s).
  EXPECT_LT(took, kTimeout + std::chrono::seconds(2));
  EXPECT_EQ(camera.connections(), 2);
  close(name_server);
}

}  // namespace
}  // namespace onvif
