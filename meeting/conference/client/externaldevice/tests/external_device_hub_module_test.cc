// The net-render module in the hub: made after the business module,
// registered as network service 18 on a thread of its own, reached through
// the engine's external device interface, and gone with the hub's
// shutdown, after which that interface refuses again.
#include "meeting/conference/client/externaldevice/external_device_hub_module.h"

#include <memory>

#include <gtest/gtest.h>
#include "base/bind.h"
#include "base/message_loop.h"
#include "core/aio/aio_engine.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/engine/business_hub_module.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/engine_start_options.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {
namespace {

constexpr uint8_t kExternalDeviceServiceId = 18;

class IdleHandler : public aio::Handler {
 public:
  void OnInitialize(aio::IoEService*, aio::ServiceCallbacks*) override {}
  void OnUninitialize() override {}
};

// The engine's face alone, as the engine object holds it.
class Facade : public ExternalDeviceImpl {
 public:
  int32_t Release() override { return 0; }
};

ExternalDeviceDescription Description(int32_t kind, const std::string& name) {
  ExternalDeviceDescription d;
  d.kind = kind;
  d.mode = 1;
  d.name = name;
  d.address = "10.1.2.3";
  d.port = 7600;
  return d;
}

TEST(ExternalDeviceHubTest, ServiceEighteenReachedThroughTheEngineFace) {
  base::MessageLoop loop;
  common::ClientNetGateway gateway;
  ASSERT_TRUE(gateway.Start());
  HubModuleFactories factories;
  factories[static_cast<int>(HubModuleKind::kBusiness)] =
      base::BindRepeating(&CreateBusinessHubModule);
  factories[static_cast<int>(HubModuleKind::kExternalDevice)] =
      ExternalDeviceHubModuleFactory();
  SharedData hub(factories, HubMediaEngineFactory());
  Facade face;
  // Without the module every operation refuses.
  EXPECT_EQ(-1, face.AddFrameInputDevice(Description(0, "cam"), 0));
  ASSERT_TRUE(hub.Init(&gateway, MakeDefaultEngineStartOptions()));
  ASSERT_NE(nullptr, hub.module(HubModuleKind::kExternalDevice));
  IdleHandler other;
  EXPECT_FALSE(gateway.GetAioEngine()->main()->RegisterHandler(
      &other, kExternalDeviceServiceId, true, 64));

  struct Case {
    const char* what;
    int32_t result;
    int32_t expected;
  } kCases[] = {
      {"discovery", face.SetIdentity("239.255.0.1", "ff31::8000:1234", 7500),
       0},
      {"local camera", face.AddFrameInputDevice(Description(0, "cam"), 1),
       0x0001},
      {"local name taken", face.AddFrameInputDevice(Description(1, "cam"), 0),
       -1},
      {"render of a host by address",
       face.AddStreamInputDevice(Description(2, "tv"), 0, 0, 0), 0xA002},
      {"render as discovered, but the host was named by address",
       face.AddStreamInputDevice(Description(3, "spk"), 0, 1, 0), -1},
      {"remove the render", face.RemoveDevice(0xA002), 0},
      {"remove it again", face.RemoveDevice(0xA002), -1},
      {"remove the camera", face.RemoveDevice(0x0001), 0},
      {"forwarding to no such render",
       face.AllowPreviewVideosToNetRender(0xA003), -1},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.expected, c.result) << c.what;

  hub.Shutdown();
  EXPECT_EQ(nullptr, hub.module(HubModuleKind::kExternalDevice));
  EXPECT_EQ(-1, face.AddFrameInputDevice(Description(0, "cam"), 0));
  EXPECT_TRUE(gateway.GetAioEngine()->main()->RegisterHandler(
      &other, kExternalDeviceServiceId, true, 64));
  EXPECT_TRUE(gateway.GetAioEngine()->main()->DeRegisterHandler(
      kExternalDeviceServiceId));
}

}  // namespace
}  // namespace conf
