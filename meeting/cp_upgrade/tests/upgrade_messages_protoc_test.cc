// The upgrade query's messages as protoc itself reads them: every message
// round-trips through our generated code, and the protoc binary decodes the
// bytes we write (and the body we send, after its length) into the values
// we set.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include "meeting/redovarovazod/common/data/database/upgrade_info.pb.h"
#include "meeting/redovarovazod/common/protocol/client_to_uc_handler.h"
#include "meeting/redovarovazod/common/protocol/protocol_client_to_uc.pb.h"

namespace cp_upgrade {
namespace {

constexpr char kProtocolProto[] =
    "meeting/redovarovazod/common/protocol/protocol_client_to_uc.proto";
constexpr char kRecordProto[] =
    "meeting/redovarovazod/common/data/database/upgrade_info.proto";

// Runs protoc --decode=<type> over `bytes` and answers its output (with
// its error text, so a failure shows why).
std::string ProtocDecode(const std::string& type,
                         const std::string& proto,
                         const std::string& bytes) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("cp_upgrade_protoc_" + std::to_string(::getpid()) + ".bin");
  {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const std::string command = std::string(BRV_PROTOC) + " --decode=" + type +
                              " -I" + BRV_PROTO_ROOT + " " + BRV_PROTO_ROOT +
                              "/" + proto + " < " + file.string() + " 2>&1";
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return "popen failed";
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0)
    text.append(buf, n);
  const int status = pclose(pipe);
  std::filesystem::remove(file);
  if (status != 0)
    text += "[protoc exit " + std::to_string(status) + "]";
  return text;
}

struct ProtocCase {
  const char* name;
  const char* type;
  const char* proto;
  std::function<std::unique_ptr<google::protobuf::MessageLite>()> make;
  // protoc's text form of the message.
  const char* text;
};

void PrintTo(const ProtocCase& c, std::ostream* os) {
  *os << c.name;
}

void FillRecord(cp_db_data::upgrade_info* info) {
  info->set_number_1(0x0102030405060708ull);
  info->set_number_2(2);
  info->set_number_3(0xFFFFFFFFu);
  info->set_number_4(4);
  info->set_product_id("brivantel");
  info->set_number_6(6);
  info->set_number_7(7);
  info->set_number_8(8);
  info->set_display_version("2.1");
  info->set_build_version("2.1.0");
  info->set_min_build_version("1.9.0");
  info->set_number_12(12);
  info->set_download_info("{\"md5\":\"00\"}");
  info->set_description("notes");
  info->set_number_15(15);
  info->set_number_16(0xFFFFFFFFFFFFFFFFull);
  info->set_setting("s");
  info->set_name("n");
}

constexpr char kRecordText[] =
    "number_1: 72623859790382856\n"
    "number_2: 2\n"
    "number_3: 4294967295\n"
    "number_4: 4\n"
    "product_id: \"brivantel\"\n"
    "number_6: 6\n"
    "number_7: 7\n"
    "number_8: 8\n"
    "display_version: \"2.1\"\n"
    "build_version: \"2.1.0\"\n"
    "min_build_version: \"1.9.0\"\n"
    "number_12: 12\n"
    "download_info: \"{\\\"md5\\\":\\\"00\\\"}\"\n"
    "description: \"notes\"\n"
    "number_15: 15\n"
    "number_16: 18446744073709551615\n"
    "setting: \"s\"\n"
    "name: \"n\"\n";

const ProtocCase kCases[] = {
    {"RequestAsSent", "cp_handler.ClientToUC_GetUpgradeInfoRequest",
     kProtocolProto,
     [] {
       return std::make_unique<cp_handler::ClientToUC_GetUpgradeInfoRequest>(
           cp_handler::MakeGetUpgradeInfoRequest(7, "brivantel", "2.0.1"));
     },
     "org_id: 7\nproduct_id: \"brivantel\"\ntype_1: 2\ntype_2: 1\n"
     "build_version: \"2.0.1\"\n"},
    {"RequestAllFields", "cp_handler.ClientToUC_GetUpgradeInfoRequest",
     kProtocolProto,
     [] {
       auto m =
           std::make_unique<cp_handler::ClientToUC_GetUpgradeInfoRequest>();
       m->set_id_1(1);
       m->set_id_2(0xFFFFFFFFFFFFFFFFull);
       m->set_org_id(3);
       m->set_product_id("p");
       m->set_type_1(5);
       m->set_type_2(0xFFFFFFFFu);
       m->set_build_version("b");
       return m;
     },
     "id_1: 1\nid_2: 18446744073709551615\norg_id: 3\nproduct_id: \"p\"\n"
     "type_1: 5\ntype_2: 4294967295\nbuild_version: \"b\"\n"},
    {"RequestEmpty", "cp_handler.ClientToUC_GetUpgradeInfoRequest",
     kProtocolProto,
     [] {
       return std::make_unique<cp_handler::ClientToUC_GetUpgradeInfoRequest>();
     },
     ""},
    {"AnswerWithRecord", "cp_handler.ClientToUC_GetUpgradeInfoRespond",
     kProtocolProto,
     [] {
       auto m =
           std::make_unique<cp_handler::ClientToUC_GetUpgradeInfoRespond>();
       m->set_id_1(11);
       m->set_id_2(12);
       m->set_org_id(7);
       m->set_product_id("brivantel");
       m->set_type_1(2);
       m->set_type_2(1);
       m->set_build_version("2.0.1");
       m->mutable_info()->set_display_version("2.1");
       m->mutable_info()->set_description("notes");
       return m;
     },
     "id_1: 11\nid_2: 12\norg_id: 7\nproduct_id: \"brivantel\"\ntype_1: 2\n"
     "type_2: 1\nbuild_version: \"2.0.1\"\n"
     "info {\n  display_version: \"2.1\"\n  description: \"notes\"\n}\n"},
    {"AnswerFailure", "cp_handler.ClientToUC_GetUpgradeInfoRespond",
     kProtocolProto,
     [] {
       auto m =
           std::make_unique<cp_handler::ClientToUC_GetUpgradeInfoRespond>();
       m->set_result(-10690);
       return m;
     },
     "result: -10690\n"},
    {"AnswerLargestResult", "cp_handler.ClientToUC_GetUpgradeInfoRespond",
     kProtocolProto,
     [] {
       auto m =
           std::make_unique<cp_handler::ClientToUC_GetUpgradeInfoRespond>();
       m->set_result(2147483647);
       m->mutable_info();
       return m;
     },
     "result: 2147483647\ninfo {\n}\n"},
    {"AnswerEmpty", "cp_handler.ClientToUC_GetUpgradeInfoRespond",
     kProtocolProto,
     [] {
       return std::make_unique<cp_handler::ClientToUC_GetUpgradeInfoRespond>();
     },
     ""},
    {"RecordAllFields", "cp_db_data.upgrade_info", kRecordProto,
     [] {
       auto m = std::make_unique<cp_db_data::upgrade_info>();
       FillRecord(m.get());
       return m;
     },
     kRecordText},
    {"RecordEmpty", "cp_db_data.upgrade_info", kRecordProto,
     [] { return std::make_unique<cp_db_data::upgrade_info>(); }, ""},
};

class UpgradeMessagesProtocTest : public testing::TestWithParam<ProtocCase> {};

TEST_P(UpgradeMessagesProtocTest, RoundTripsAndProtocDecodesIt) {
  const ProtocCase& c = GetParam();
  std::unique_ptr<google::protobuf::MessageLite> message = c.make();
  EXPECT_EQ(message->GetTypeName(), c.type);
  const std::string bytes = message->SerializeAsString();

  std::unique_ptr<google::protobuf::MessageLite> parsed(message->New());
  ASSERT_TRUE(parsed->ParseFromString(bytes));
  EXPECT_EQ(parsed->SerializeAsString(), bytes);

  EXPECT_EQ(ProtocDecode(c.type, c.proto, bytes), c.text);

  // The command body is the 32-bit big-endian length, then those bytes.
  const std::string body = cp_handler::EncodeClientToUCBody(*message);
  ASSERT_EQ(body.size(), bytes.size() + 4);
  const uint32_t length = (static_cast<uint32_t>(uint8_t(body[0])) << 24) |
                          (static_cast<uint32_t>(uint8_t(body[1])) << 16) |
                          (static_cast<uint32_t>(uint8_t(body[2])) << 8) |
                          static_cast<uint32_t>(uint8_t(body[3]));
  EXPECT_EQ(length, bytes.size());
  EXPECT_EQ(body.substr(4), bytes);
  std::unique_ptr<google::protobuf::MessageLite> decoded(message->New());
  cp_handler::DecodeClientToUCBody(
      reinterpret_cast<const uint8_t*>(body.data()),
      static_cast<uint32_t>(body.size()), decoded.get());
  EXPECT_EQ(decoded->SerializeAsString(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Messages,
                         UpgradeMessagesProtocTest,
                         testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProtocCase>& info) {
                           return std::string(info.param.name);
                         });

// A negative result goes out as a ZigZag varint: -10690 is 21379.
TEST(UpgradeMessagesWire, NegativeResultIsZigZag) {
  cp_handler::ClientToUC_GetUpgradeInfoRespond answer;
  answer.set_result(-10690);
  EXPECT_EQ(answer.SerializeAsString(), std::string("\x08\x83\xA7\x01", 4));
}

}  // namespace
}  // namespace cp_upgrade
