#include "core/aio/engine_options.h"
#include "core/aio/drive_model.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

TEST(EngineOptionsTest, ConstructedIsAllZero) {
  EngineOptions o;
  EXPECT_EQ(0, o.iocp_drive + o.select_drive + o.rudp_drives + o.ipc_drive +
                   o.network_status + o.hi_res_timer + o.rudp_speed_test +
                   o.wsa_event_drive);
  EXPECT_EQ(0u, o.proxy_table_size + o.rudp_table_size + o.reserved12);
  EXPECT_EQ(0, o.proxy.kind);
  EXPECT_TRUE(o.proxy.host.empty());
}

TEST(EngineOptionsTest, Profiles) {
  struct {
    bool profile;
    uint8_t ipc, status, speed, wsa;
    uint32_t rudp_table;
  } cases[] = {{false, 0, 1, 1, 1, 256}, {true, 1, 0, 0, 0, 8192}};
  for (const auto& c : cases) {
    const EngineOptions o = MakeDefaultEngineOptions(c.profile);
    EXPECT_EQ(1, o.iocp_drive);
    EXPECT_EQ(1, o.rudp_drives);
    EXPECT_EQ(c.ipc, o.ipc_drive);
    EXPECT_EQ(c.status, o.network_status);
    EXPECT_EQ(0, o.hi_res_timer);
    EXPECT_EQ(c.speed, o.rudp_speed_test);
    EXPECT_EQ(c.wsa, o.wsa_event_drive);
    EXPECT_EQ(256u, o.proxy_table_size);
    EXPECT_EQ(c.rudp_table, o.rudp_table_size);
    EXPECT_EQ(256u, o.reserved12);
    EXPECT_EQ(0, o.reserved2 + o.reserved7);
  }
}

TEST(EngineOptionsTest, SelectFollowsDriveModelAndCopiesAreDeep) {
  SetAioDriveModel(1);
  EXPECT_EQ(1, MakeDefaultEngineOptions(false).select_drive);
  EXPECT_EQ(1, MakeDefaultEngineOptions(true).select_drive);
  SetAioDriveModel(0);
  EngineOptions o = MakeDefaultEngineOptions(true);
  EXPECT_EQ(0, o.select_drive);
  o.proxy.host = "proxy.example";
  EngineOptions copy = o;
  o.proxy.host.clear();
  EXPECT_EQ("proxy.example", copy.proxy.host);
  EXPECT_EQ(256u, copy.reserved12);
}

}  // namespace
}  // namespace aio
