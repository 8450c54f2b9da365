// The client network gateway over a real engine: start and stop, the proxy
// settings before and after start, and the process-wide instance.
#include "meeting/common/client_net_gateway.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/message_loop.h"
#include "core/aio/aio_engine.h"
#include "core/aio/shared_data.h"

namespace common {
namespace {

class ClientNetGatewayTest : public testing::Test {
 protected:
  base::MessageLoop loop_;
};

ProxyOptions GatewayTestProxy() {
  ProxyOptions proxy;
  proxy.kind = kProxySocks5;
  proxy.port = 1080;
  proxy.host = "127.0.0.1";
  proxy.user = "u";
  proxy.password = "p";
  return proxy;
}

ProxyOptions EngineProxyOf(AioEngineHandle* handle) {
  return aio::AioEngine::FromHandle(handle->engine())
      ->shared_data()
      ->GetProxyOptions();
}

TEST_F(ClientNetGatewayTest, StartsOnceWithTheClientProfile) {
  ClientNetGateway gateway;
  EXPECT_EQ(&gateway, ClientNetGateway::Instance());
  EXPECT_EQ(nullptr, gateway.GetAioEngine());

  const aio::EngineOptions options = gateway.MakeEngineOptions();
  EXPECT_EQ(1, options.wsa_event_drive);
  EXPECT_EQ(64u, options.rudp_table_size);
  EXPECT_EQ(0, options.ipc_drive);
  EXPECT_EQ(1, options.network_status);
  EXPECT_EQ(0, options.proxy.kind);

  ASSERT_TRUE(gateway.Start());
  AioEngineHandle* first = gateway.GetAioEngine();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, gateway.GetAioEngineHandle());
  EXPECT_NE(nullptr, first->main());
  EXPECT_NE(nullptr, first->reserved_b());
  // A second start keeps the running engine.
  EXPECT_FALSE(gateway.Start());
  EXPECT_EQ(first, gateway.GetAioEngine());

  gateway.Stop();
  EXPECT_EQ(nullptr, gateway.GetAioEngine());
  gateway.Stop();
  // Stopped, it starts again with a new engine.
  ASSERT_TRUE(gateway.Start());
  EXPECT_NE(nullptr, gateway.GetAioEngine());
}

TEST_F(ClientNetGatewayTest, ProxyReachesTheEngineThroughStartOrAtOnce) {
  ClientNetGateway gateway;
  const ProxyOptions proxy = GatewayTestProxy();
  gateway.SetProxyOptions(proxy);
  EXPECT_EQ(proxy.host, gateway.GetProxyOptions().host);
  EXPECT_EQ(proxy.password, gateway.MakeEngineOptions().proxy.password);

  ASSERT_TRUE(gateway.Start());
  ProxyOptions in_engine = EngineProxyOf(gateway.GetAioEngine());
  EXPECT_EQ(kProxySocks5, in_engine.kind);
  EXPECT_EQ(1080, in_engine.port);
  EXPECT_EQ("u", in_engine.user);

  ProxyOptions http = proxy;
  http.kind = kProxyHttp;
  http.port = 3128;
  gateway.SetProxyOptions(http);
  in_engine = EngineProxyOf(gateway.GetAioEngine());
  EXPECT_EQ(kProxyHttp, in_engine.kind);
  EXPECT_EQ(3128, in_engine.port);
  EXPECT_EQ(3128, gateway.GetProxyOptions().port);
}

TEST_F(ClientNetGatewayTest, DestroyingAStartedGatewayReleasesTheEngine) {
  EXPECT_EQ(nullptr, ClientNetGateway::Instance());
  auto gateway = std::make_unique<ClientNetGateway>();
  ASSERT_TRUE(gateway->Start());
  ASSERT_NE(nullptr, ::GetIoESharedData());
  gateway.reset();
  EXPECT_EQ(nullptr, ClientNetGateway::Instance());
  // The engine and its shared state are gone with the last reference.
  EXPECT_EQ(nullptr, ::GetIoESharedData());
}

}  // namespace
}  // namespace common
