// The room settings reader and writer over the attribute's JSON text.
#include <string>

#include <gtest/gtest.h>

#include "meeting/conference/common/conf_attribute_setting.h"

namespace conf {
namespace {

QConfAttribute WithSetting(const std::string& text) {
  QConfAttribute attribute;
  attribute.Mutable()->set_setting(text);
  attribute.Mutable()->set_creator("boss");
  return attribute;
}

TEST(AttributeSetting, DefaultsForEmptyBadAndArrayTexts) {
  for (const char* text : {"", "not json", "[1,2]", "{\"Free\": 0}"}) {
    ConfAttributeSetting setting(WithSetting(text));
    EXPECT_TRUE(setting.GetFree()) << text;
    EXPECT_FALSE(setting.GetKnock());
    EXPECT_EQ(setting.GetServerRecordVideoLayout(), 13);
    EXPECT_EQ(setting.GetExpiredNotifyTime(), 0);
    EXPECT_EQ(setting.GetConfManagerPassword(),
              "d41d8cd98f00b204e9800998ecf8427e");
    ServerRecordConfig config = setting.GetServerRecordConfig();
    EXPECT_EQ(config.format, 0);
    EXPECT_EQ(config.width, -1);
    EXPECT_EQ(config.height, -1);
    EXPECT_EQ(config.quality, 80);
    EXPECT_EQ(config.fps, 20);
    EXPECT_EQ(config.sample, 44100);
    EXPECT_EQ(config.channels, 1);
    EXPECT_TRUE(setting.GetNormalList().empty());
  }
}

TEST(AttributeSetting, TypedValues) {
  ConfAttributeSetting setting(WithSetting(
      R"({"Free": false, "UploadRecordFile": 2, "Knock": true,
          "ServerRecordConfig": {"FPS": 25, "Width": "x"},
          "ServerRecorder": "rec", "ExpiredNotifyTime": 5})"));
  EXPECT_FALSE(setting.GetFree());
  EXPECT_TRUE(setting.GetUploadRecordFile());
  EXPECT_TRUE(setting.GetKnock());
  EXPECT_EQ(setting.GetServerRecordConfig().fps, 25);
  EXPECT_EQ(setting.GetServerRecordConfig().width, -1);
  EXPECT_EQ(setting.GetServerRecorder(), "rec");
  EXPECT_EQ(setting.GetExpiredNotifyTime(), 5);
  ConfAttributeSetting boolean(WithSetting(R"({"UploadRecordFile": true})"));
  EXPECT_FALSE(boolean.GetUploadRecordFile());
}

TEST(AttributeSetting, Lists) {
  ConfAttributeSetting setting(WithSetting(
      R"({"Normal": [{"account": "a", "name": "A"}, {"name": "B"}, 7],
          "Admin": [{"account": "x"}]})"));
  ASSERT_EQ(setting.GetNormalList().size(), 1u);
  EXPECT_EQ(setting.GetNormalName("a"), "A");
  EXPECT_TRUE(setting.IsNormal("a"));
  EXPECT_TRUE(setting.IsNormal("boss"));
  EXPECT_FALSE(setting.IsAdmin("boss"));
  EXPECT_TRUE(setting.IsAdmin("x"));
  EXPECT_EQ(setting.GetAdminName("x"), "");
}

TEST(AttributeSettingWriter, CommitsOnlyWhatWasSet) {
  QConfAttribute attribute = WithSetting(R"({"Lock": true})");
  { ConfAttributeSettingWriter untouched(&attribute); }
  EXPECT_EQ(attribute.Get().setting(), R"({"Lock": true})");

  QConfAttribute shared = attribute;
  {
    ConfAttributeSettingWriter writer(&attribute);
    writer.SetKnock(true);
  }
  ConfAttributeSetting read(attribute);
  EXPECT_TRUE(read.GetKnock());
  EXPECT_FALSE(read.GetLock());  // the whole text was replaced
  EXPECT_EQ(shared.Get().setting(), R"({"Lock": true})");
}

TEST(AttributeSettingWriter, AdminListKeepsOneEntryPerAccount) {
  std::string text;
  {
    ConfAttributeSettingWriter writer(&text);
    writer.AddAdmin("a", "first");
    writer.AddAdmin("b", "B");
    writer.AddAdmin("a", "second");
    writer.RemoveNormal("nobody");
    writer.SetServerRecordConfig(ServerRecordConfig());
  }
  QConfAttribute attribute;
  attribute.Mutable()->set_setting(text);
  ConfAttributeSetting read(attribute);
  ASSERT_EQ(read.GetAdminList().size(), 2u);
  EXPECT_EQ(read.GetAdminList()[1].first, "a");
  EXPECT_EQ(read.GetAdminName("a"), "second");
  EXPECT_EQ(read.GetServerRecordConfig().quality, 80);
}

}  // namespace
}  // namespace conf
