/*
 * Checks the three writers of StartupParameters by reading their output back with the matching
 * reader. RandomRecords makes records from a fixed seed; each is written as a switch line, a plain
 * JSON file or an encrypted file, read into a fresh record and compared whole. The remaining tests
 * pin down what a round trip cannot show: the exact text of the line, which keys the JSON leaves
 * out, the file mode, and failures that must leave nothing behind.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/file_util.h"
#include "base/values.h"
#include "core/jbase/json_document.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/include/startup_parameters.h"
#include "meeting/conference/ui/include/tests/parameter_file_fixture.h"
#include "meeting/conference/ui/include/tests/startup_parameters_printer.h"

namespace conf {
namespace {

// Splits a line the way a shell hands it to a program: at blanks outside
// double quotes, with the quotes removed.
std::vector<std::string> SplitLikeAShell(const std::string& line) {
  // CommandLine takes the first element as the program name.
  std::vector<std::string> argv = {"brivantel"};
  std::string item;
  bool quoted = false;
  // True once the current item has begun, even by an empty pair of quotes. It lets an empty quoted
  // item count while runs of blanks and the trailing blank add nothing: `-rp="" -n="al ice" `
  // gives -rp= and -n=al ice.
  bool any = false;
  for (char c : line) {
    // A quote only toggles the state and is not kept. There is no escaping: a backslash is an
    // ordinary character here.
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any)
        argv.push_back(item);
      item.clear();
      any = false;
    } else {
      item += c;
      any = true;
    }
  }
  // The last item has no blank after it to end it.
  if (any)
    argv.push_back(item);
  return argv;
}

// The engine is the only state, so a seed repeats its sequence of records and a failing round can
// be run again. Adding or moving a draw in Next() changes the values drawn after it.
class RandomRecords {
 public:
  explicit RandomRecords(uint32_t seed) : engine_(seed) {}

  // `quotes`: whether text values may hold double quotes.
  StartupParameters Next(bool quotes) {
    StartupParameters p;
    // The text starts and ends with a brace, so the reader's stripping of quotes at both ends
    // cannot eat into it. The quotes inside travel as tokens.
    p.conf_json = "{\"room\":\"" + Text(false) +
                  "\",\"n\":" + std::to_string(Number<uint32_t>()) + "}";
    p.room_org_id = Number<uint64_t>();
    p.room_id = Number<uint32_t>();
    p.room_password = Text(quotes);
    p.room_password_md5 = Bit();
    p.room_token = Text(quotes);
    p.account_org_id = Number<uint64_t>();
    p.account = Text(quotes);
    p.account_name = Text(quotes);
    // The shift keeps the value within int32_t: 4294967295 >> 1 is 2147483647. The factor makes
    // about half of the roles 0, the default that the JSON leaves out.
    p.account_role_type = static_cast<int32_t>(Number<uint32_t>() >> 1) *
                          static_cast<int32_t>(Bit());
    // The proxy fields are filled together or not at all, because the switch reader stores none of
    // them for type 0 and such a record would not read back equal. Types run from 1 to 3.
    if (Bit()) {
      p.proxy_type = static_cast<int32_t>(1 + Number<uint32_t>() % 3);
      p.proxy_port = Number<uint16_t>();
      p.proxy_address = Text(quotes);
      p.proxy_user = Text(quotes);
      p.proxy_password = Text(quotes);
    }
    p.room_system_id = Number<uint64_t>();
    p.tcp = Bit();
    p.language = Text(quotes);
    p.theme = Text(quotes);
    p.open_input_audio = Bit();
    p.open_video = Bit();
    p.auto_speak = Bit();
    p.user_config_path = Text(quotes);
    p.user_data_path = Text(quotes);
    p.upgrade_server = Text(quotes);
    p.check_nickname = Bit();
    p.box = Bit();
    p.control = Bit();
    p.custom_title = Text(quotes);
    // Up to three pairs; two equal random keys leave fewer in the map.
    const int pairs = static_cast<int>(Number<uint32_t>() % 4);
    for (int i = 0; i < pairs; ++i)
      p.custom[Text(quotes)] = Text(quotes);
    return p;
  }

 private:
  template <typename T>
  T Number() {
    // Draws 64 bits and keeps the low ones that fit T.
    return static_cast<T>(std::uniform_int_distribution<uint64_t>()(engine_));
  }
  bool Bit() { return Number<uint32_t>() & 1; }

  // Often empty; blanks, '=', '-' and UTF-8 inside.
  std::string Text(bool quotes) {
    // '$' is left out on purpose of the round trip: without it no random text can form the token
    // @#$%, which the reader would turn into a double quote.
    static const std::vector<std::string> kPieces = {
        "a", "Z", "0", " ", "=", "-", "/", "\xc3\xa9", "\xe4\xb8\xad",
        "@", "#", "%", "{", "}", "\\"};
    std::string text;
    // Counts pieces, not bytes: 0 to 7 pieces, some of them two or three bytes long.
    const int length = static_cast<int>(Number<uint32_t>() % 8);
    for (int i = 0; i < length; ++i) {
      if (quotes && Number<uint32_t>() % 6 == 0)
        text += '"';
      else
        text += kPieces[Number<uint32_t>() % kPieces.size()];
    }
    return text;
  }

  std::mt19937_64 engine_;
};

TEST(StartupWritersTest, TheSwitchLineReadsBackAsTheSameRecord) {
  RandomRecords records(42);
  for (int i = 0; i < 300; ++i) {
    // No quotes in the values: SplitLikeAShell would take them for the line's own quoting and drop
    // them.
    const StartupParameters written = records.Next(/*quotes=*/false);
    const std::string line = written.BuildStartupSwitches();
    SCOPED_TRACE(line);
    StartupParameters read;
    // ASSERT ends the test at the first bad line, which the trace above shows.
    ASSERT_TRUE(
        read.ParseStartupSwitches(base::CommandLine(SplitLikeAShell(line)),
                                  StartupParameters::kQuoteToken));
    EXPECT_EQ(written, read);
  }
}

TEST(StartupWritersTest, TheSwitchLineHasItsFixedForm) {
  StartupParameters p;
  p.conf_json = "{\"a\":1}";
  p.account = "al ice";
  p.account_org_id = 18446744073709551615u;
  // Given out of order to show that ckey0 and ckey1 follow the map's sorted keys. Proxy, tcp,
  // language and the other unset switches are missing from the line, while rp, rtoken and n appear
  // even when empty.
  p.custom = {{"b", "2"}, {"a", "1"}};
  EXPECT_EQ(
      "-j=\"{@#$%a@#$%:1}\" -roid=0 -rid=0 -rp=\"\" -rmd=1 -rtoken=\"\" "
      "-aoid=18446744073709551615 -a=\"al ice\" -n=\"\" -rsid=0 -oaudio=1 "
      "-ovideo=1 -aspeak=1 -cn=0 -box=0 -control=0 -ckey0=\"a\" "
      "-cvalue0=\"1\" -ckey1=\"b\" -cvalue1=\"2\" ",
      p.BuildStartupSwitches());
}

TEST_F(ParameterFileTest, TheJsonFileReadsBackAsTheSameRecord) {
  RandomRecords records(7);
  for (int i = 0; i < 100; ++i) {
    // Quotes are allowed here, since JSON escapes them.
    const StartupParameters written = records.Next(/*quotes=*/true);
    const base::FilePath path = PathOf("round" + std::to_string(i));
    ASSERT_TRUE(written.WriteParameterJson(path));
    StartupParameters read;
    ASSERT_TRUE(read.ReadParameterFile(path, false));
    EXPECT_EQ(written, read);
  }
}

// The encrypted form is read by the reader that the independent encryptor
// of parameter_file_test.cc checks; it is never plain text on disk.
TEST_F(ParameterFileTest, TheEncryptedFileReadsBackAsTheSameRecord) {
  RandomRecords records(11);
  for (int i = 0; i < 50; ++i) {
    StartupParameters written = records.Next(/*quotes=*/true);
    // Replaces the random password, which may be empty; an empty string is found in any text, so
    // the search below would fail for no reason.
    written.room_password = "pass word " + std::to_string(i);
    const base::FilePath path = PathOf("sealed" + std::to_string(i));
    ASSERT_TRUE(written.WriteEncryptedParameterJson(path));
    std::string bytes;
    ASSERT_TRUE(base::ReadFileToString(path, &bytes));
    EXPECT_EQ(bytes.find(written.room_password), std::string::npos);
    // The file is a whole number of 16-byte blocks.
    EXPECT_EQ(0u, bytes.size() % 16);
    struct stat info = {};
    ASSERT_EQ(0, stat(path.value().c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    StartupParameters plain_reading;
    // Read as plain JSON, the encrypted bytes must be refused.
    EXPECT_FALSE(plain_reading.ReadParameterFile(path, false));
    // Written again so that the read below does not depend on what the refused reading left at the
    // path.
    ASSERT_TRUE(written.WriteEncryptedParameterJson(path));
    StartupParameters read;
    ASSERT_TRUE(read.ReadParameterFile(path, true));
    EXPECT_EQ(written, read);
  }
}

TEST_F(ParameterFileTest, TheEncryptedFileNeedsTheKey) {
  ResetInstallationSecretsForTesting();
  StartupParameters p;
  p.room_password = "secret";
  const base::FilePath path = PathOf("no key");
  // Without the key the write must fail and leave no file, rather than fall back to plain text.
  EXPECT_FALSE(p.WriteEncryptedParameterJson(path));
  EXPECT_FALSE(base::PathExists(path));
}

TEST_F(ParameterFileTest, TheJsonFileLeavesOutWhatIsNotSet) {
  StartupParameters p;
  const base::FilePath path = PathOf("defaults");
  ASSERT_TRUE(p.WriteParameterJson(path));
  const base::JsonDocument document = base::JsonDocument::FromFile(path);
  ASSERT_TRUE(document.root() && document.root()->is_dict());
  for (const char* absent :
       {"proxy", "net", "language", "theme", "user_config_path",
        "user_data_path", "upgrade", "custom_title", "custom"}) {
    EXPECT_FALSE(document.root()->FindKey(absent)) << absent;
  }
  EXPECT_FALSE(document.root()->FindPath({"base", "account_role_type"}));
  // The 64-bit id is stored as text, as many JSON readers keep numbers as doubles, exact only up
  // to 2^53. The fallback "x", like the false in the next two checks, shows up if the key is
  // missing.
  EXPECT_EQ("0", document.GetStringAtPath({"base", "room_org_id"}, "x"));
  EXPECT_TRUE(document.GetBoolAtPath({"base", "room_password_md5"}, false));
  EXPECT_TRUE(document.GetBoolAtPath({"setting", "auto_speak"}, false));

  StartupParameters read;
  read.proxy_type = 0;
  ASSERT_TRUE(read.ReadParameterFile(path, false));
  EXPECT_EQ(0, read.proxy_type);
  EXPECT_EQ(p, read);
}

TEST_F(ParameterFileTest, TheJsonFileIsOwnerOnly) {
  StartupParameters p;
  p.room_password = "secret";
  const base::FilePath fresh = PathOf("fresh");
  const base::FilePath existing = WritePlain("existing", "old text, longer");
  // Set explicitly, as the umask may narrow the mode at creation. The write has to tighten the
  // existing file to 0600 too.
  ASSERT_EQ(0, chmod(existing.value().c_str(), 0644));
  for (const base::FilePath& path : {fresh, existing}) {
    SCOPED_TRACE(path.value());
    ASSERT_TRUE(p.WriteParameterJson(path));
    struct stat info = {};
    ASSERT_EQ(0, stat(path.value().c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    StartupParameters read;
    ASSERT_TRUE(read.ReadParameterFile(path, false));
    EXPECT_EQ("secret", read.room_password);
  }
}

TEST_F(ParameterFileTest, TheJsonFileFailsWhereItCannotBeWritten) {
  StartupParameters p;
  const base::FilePath target = WritePlain("target", "keep");
  const base::FilePath link = PathOf("link");
  // The link leads to an ordinary file, so a writer that followed it would succeed and replace
  // "keep".
  ASSERT_EQ(0, symlink(target.value().c_str(), link.value().c_str()));
  // A missing parent directory, a symbolic link and a directory.
  for (const base::FilePath& path :
       {PathOf("missing").Append("file"), link, dir_.GetPath()}) {
    SCOPED_TRACE(path.value());
    EXPECT_FALSE(p.WriteParameterJson(path));
  }
  std::string kept;
  ASSERT_TRUE(base::ReadFileToString(target, &kept));
  EXPECT_EQ("keep", kept);
}

}  // namespace
}  // namespace conf
