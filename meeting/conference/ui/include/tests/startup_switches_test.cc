/*
 * Feeds argument lists to StartupParameters::ParseStartupSwitches and checks the return value, the
 * resulting record and the log. The switch rules sit in kSwitchCases: one loop parses each case
 * into a fresh record, applies the case's change to a second default record and compares the two
 * whole, so a field written by mistake fails as surely as one left out. Two more tests cover what
 * the table cannot: reading over a record that already holds values, and keeping secrets out of
 * the log.
 */
#include <functional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/include/startup_parameters.h"
#include "meeting/conference/ui/include/tests/log_capture.h"
#include "meeting/conference/ui/include/tests/startup_parameters_printer.h"

namespace conf {
namespace {

using Args = std::vector<std::string>;
using Expect = std::function<void(StartupParameters*)>;

// The first element is the program name, which CommandLine keeps apart from the switches; without
// it the first switch would be taken for the program.
base::CommandLine LineOf(const Args& args) {
  Args argv = {"brivantel"};
  argv.insert(argv.end(), args.begin(), args.end());
  return base::CommandLine(argv);
}

// Must stay above kSwitchCases: both are built at run time in the order of their definitions, and
// the table copies this list directly and through With().
const Args kRequired = {"-j=conf", "-aoid=7", "-a=alice"};

// Extras can only add to the required three, so the cases for a missing one spell out their whole
// list.
Args With(Args extra) {
  Args args = kRequired;
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// The record the three required switches alone give.
void Required(StartupParameters* p) {
  p->conf_json = "conf";
  p->account_org_id = 7;
  p->account = "alice";
}

// For a failing case `expect` states what was already stored when the read gave up, since the
// record is compared then too.
struct SwitchCase {
  const char* name;
  Args args;
  bool ok;
  // The error line, when the read fails.
  const char* error;
  // Changes the default record into the expected one.
  Expect expect;
};

const SwitchCase kSwitchCases[] = {
    {"only the required three", kRequired, true, nullptr, Required},
    {"no j",
     {"-aoid=7", "-a=alice"},
     false,
     "error conf json!",
     [](StartupParameters*) {}},
    {"no aoid keeps what came before",
     {"-j=conf", "-rid=5", "-rp=secret", "-a=alice"},
     false,
     "error user org id!",
     [](StartupParameters* p) {
       // The read stops at aoid without rolling back: j, rid and rp are stored, while the account
       // is not, although -a came.
       p->conf_json = "conf";
       p->room_id = 5;
       p->room_password = "secret";
     }},
    {"no a",
     {"-j=conf", "-aoid=7"},
     false,
     "error user account!",
     [](StartupParameters* p) {
       // aoid is read before a, so the 7 is already in the record when the read fails.
       p->conf_json = "conf";
       p->account_org_id = 7;
     }},
    {"the quote token stands for double quotes",
     {"-j={@#$%room@#$%:1}", "-aoid=7", "-a=alice"},
     true,
     nullptr,
     [](StartupParameters* p) {
       Required(p);
       // Each @#$% turns into one double quote, here around room.
       p->conf_json = "{\"room\":1}";
     }},
    {"double quotes at both ends go, also made from the token",
     {"-j=\"@#$%{@#$%a@#$%:1}@#$%\"\"", "-aoid=7", "-a=alice"},
     true,
     nullptr,
     [](StartupParameters* p) {
       Required(p);
       // The tokens are replaced first, giving ""{"a":1}""" with two quotes in front and three
       // behind; then all quotes at the ends go, not just one pair.
       p->conf_json = "{\"a\":1}";
     }},
    {"a j of quotes only is empty",
     {"-j=\"\"", "-aoid=7", "-a=alice"},
     true,
     nullptr,
     [](StartupParameters* p) {
       Required(p);
       // An empty j is still a given j, so the read succeeds; only a missing one is an error.
       p->conf_json = "";
     }},
    {"rmd 0", With({"-rmd=0"}), true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       // The default is true, which is why "rmd 1" expects the plain Required record.
       p->room_password_md5 = false;
     }},
    {"rmd yes", With({"-rmd=yes"}), true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       p->room_password_md5 = false;
     }},
    {"rmd 1", With({"-rmd=1"}), true, nullptr, Required},
    {"pt 0 with pd and po stores no proxy",
     With({"-pt=0", "-pd=proxy.example", "-po=8080", "-pa=u", "-pp=p"}), true,
     nullptr, Required},
    {"pt 2 with pd and po",
     With({"-pt=2", "-pd=proxy.example", "-po=8080", "-pa=u", "-pp=p"}), true,
     nullptr,
     [](StartupParameters* p) {
       Required(p);
       p->proxy_type = 2;
       p->proxy_address = "proxy.example";
       p->proxy_port = 8080;
       p->proxy_user = "u";
       p->proxy_password = "p";
     }},
    {"pt 1 with pd alone has port 0", With({"-pt=1", "-pd=proxy.example"}),
     true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       p->proxy_type = 1;
       // proxy_port is not set here because without po it keeps its default, 0.
       p->proxy_address = "proxy.example";
     }},
    {"po 70000 keeps the low 16 bits", With({"-pt=1", "-po=70000"}), true,
     nullptr,
     [](StartupParameters* p) {
       Required(p);
       p->proxy_type = 1;
       // 70000 - 65536 = 4464.
       p->proxy_port = 4464;
     }},
    {"numbers stop at the first non-digit",
     With({"-rid=12ab", "-roid=-5", "-art=-3", "-rsid=x9"}), true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       // 12ab gives 12. The unsigned roid stops at the minus sign and x9 at its first letter, so
       // both give 0, the default; art is signed and keeps -3.
       p->room_id = 12;
       p->account_role_type = -3;
     }},
    {"the largest u64", With({"-rsid=18446744073709551615"}), true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       // 2^64 - 1, which a parser going through a signed or floating type would not return
       // exactly.
       p->room_system_id = 18446744073709551615u;
     }},
    {"a number that is not ASCII counts as empty",
     With({"-rid=\xd9\xa1\xd9\xa2", "-n=Jos\xc3\xa9"}), true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       // Only numbers are held to ASCII: room_id stays 0, while the text of n keeps its bytes.
       p->account_name = "Jos\xc3\xa9";
     }},
    {"custom pairs 0, 1, 3 give two",
     With({"-ckey0=k0", "-cvalue0=v0", "-ckey1=k1", "-cvalue1=v1", "-ckey3=k3",
           "-cvalue3=v3"}),
     true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       // Reading stops at the first index without a pair, 2, so pair 3 is never reached.
       p->custom = {{"k0", "v0"}, {"k1", "v1"}};
     }},
    {"a missing cvalue1 ends the list after pair 0",
     With(
         {"-ckey0=k0", "-cvalue0=v0", "-ckey1=k1", "-ckey2=k2", "-cvalue2=v2"}),
     true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       // Pair 2 is complete but lies behind the gap, so it is dropped as well.
       p->custom = {{"k0", "v0"}};
     }},
    {"a repeated custom key keeps the last value",
     With({"-ckey0=k", "-cvalue0=a", "-ckey1=k", "-cvalue1=b"}), true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       p->custom = {{"k", "b"}};
     }},
    {"upper-case names",
     {"-J=conf", "-AOID=7", "-A=alice", "-RID=9", "-Language=en", "-CKEY0=k",
      "-CValue0=v"},
     true,
     nullptr,
     [](StartupParameters* p) {
       Required(p);
       p->room_id = 9;
       p->language = "en";
       p->custom = {{"k", "v"}};
     }},
    {"the lower-case spelling wins", With({"-RID=1", "-rid=2", "-Rid=3"}), true,
     nullptr,
     [](StartupParameters* p) {
       Required(p);
       // Neither the first nor the last spelling given wins: 2 comes from the middle switch.
       p->room_id = 2;
     }},
    {"flags are true exactly for 1",
     With({"-oaudio=0", "-ovideo=2", "-aspeak=", "-cn=1", "-box=1",
           "-control=01", "-tcp=1"}),
     true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       p->open_input_audio = false;
       p->open_video = false;
       p->auto_speak = false;
       p->check_nickname = true;
       p->box = true;
       // 01 counts as 1, so flags are compared as numbers and not as text.
       p->control = true;
       p->tcp = true;
     }},
    {"tcp 2 is false", With({"-tcp=2"}), true, nullptr, Required},
    {"texts, secrets and ids",
     With({"-roid=11", "-rp=pw", "-rtoken=tok", "-n=Alice", "-art=2",
           "-language=zh-TW", "-theme=dark", "-ucp=/c", "-udp=/d",
           "-usa=up.example", "-ct=Title", "--rsid=13"}),
     true, nullptr,
     [](StartupParameters* p) {
       Required(p);
       p->room_org_id = 11;
       p->room_password = "pw";
       p->room_token = "tok";
       p->account_name = "Alice";
       p->account_role_type = 2;
       p->language = "zh-TW";
       p->theme = "dark";
       p->user_config_path = "/c";
       p->user_data_path = "/d";
       p->upgrade_server = "up.example";
       p->custom_title = "Title";
       // Given with two dashes, which work like one.
       p->room_system_id = 13;
     }},
};

TEST(StartupSwitchesTest, ReadsTheSwitchTable) {
  for (const SwitchCase& c : kSwitchCases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case before the read, so it holds no error line of an earlier case.
    LogCapture log;
    StartupParameters read;
    // EXPECT rather than ASSERT, so one failing case does not hide those after it.
    EXPECT_EQ(c.ok, read.ParseStartupSwitches(LineOf(c.args),
                                              StartupParameters::kQuoteToken));
    StartupParameters expected;
    c.expect(&expected);
    EXPECT_EQ(expected, read);
    if (c.error) {
      EXPECT_TRUE(log.HasLineStartingWith(c.error)) << log.All();
    } else {
      EXPECT_FALSE(log.HasLineStartingWith("error")) << log.All();
    }
  }
}

TEST(StartupSwitchesTest, ReadsOverAnEarlierRecordWithoutResettingIt) {
  StartupParameters read;
  read.proxy_type = 3;
  read.proxy_address = "kept";
  read.tcp = true;
  read.custom = {{"old", "1"}};
  ASSERT_TRUE(read.ParseStartupSwitches(LineOf(kRequired),
                                        StartupParameters::kQuoteToken));
  // A missing pt leaves the proxy alone; a missing tcp sets false.
  EXPECT_EQ(3, read.proxy_type);
  EXPECT_EQ("kept", read.proxy_address);
  EXPECT_FALSE(read.tcp);
  // The outer parentheses keep the commas of the map type from splitting the macro's arguments.
  EXPECT_EQ((std::map<std::string, std::string>{{"old", "1"}}), read.custom);
}

TEST(StartupSwitchesTest, LogsWhichSecretsCameButNeverTheirValues) {
  LogCapture log;
  StartupParameters read;
  // pt=1 matters here: with pt 0 the proxy password would not be stored at all.
  ASSERT_TRUE(read.ParseStartupSwitches(
      LineOf(With(
          {"-rp=pw-value", "-pt=1", "-pp=proxy-value", "-rtoken=token-value"})),
      StartupParameters::kQuoteToken));
  const std::string all = log.All();
  // The names come in the reader's order, not the line's, where pp stands before rtoken.
  EXPECT_NE(std::string::npos, all.find("rp, rtoken, pp")) << all;
  for (const char* secret : {"pw-value", "proxy-value", "token-value"})
    EXPECT_EQ(std::string::npos, all.find(secret)) << all;
}

}  // namespace
}  // namespace conf
