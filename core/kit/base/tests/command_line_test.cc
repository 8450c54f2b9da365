/*
 * Exercises the command line both ways, from an argv array into switches and arguments and from
 * appended pieces back into a quoted string. It also covers the process-wide instance, which is
 * shared state and therefore is reset at both ends of its test.
 */
#include "base/command_line.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(CommandLineTest, ParsesSwitchesAndArguments) {
  // One or two dashes start a switch, and the value begins after the first '=', so gamma keeps
  // "a=b". A bare "--" ends the switches: what follows is an argument even with dashes in front. A
  // lone "-" is an argument too.
  const char* argv[] = {"/usr/bin/prog",  "--alpha",     "-beta=2",
                        "file1",          "--gamma=a=b", "--",
                        "--not-a-switch", "-",           "file2"};
  CommandLine cl(static_cast<int>(std::size(argv)), argv);
  EXPECT_EQ("/usr/bin/prog", cl.GetProgram().value());
  EXPECT_TRUE(cl.HasSwitch("alpha"));
  EXPECT_EQ("", cl.GetSwitchValueASCII("alpha"));
  EXPECT_EQ("2", cl.GetSwitchValueASCII("beta"));
  EXPECT_EQ("a=b", cl.GetSwitchValueASCII("gamma"));
  EXPECT_FALSE(cl.HasSwitch("not-a-switch"));
  EXPECT_FALSE(cl.HasSwitch("delta"));
  // An absent switch and one without a value both read as "", so only HasSwitch tells them apart.
  EXPECT_EQ("", cl.GetSwitchValueASCII("delta"));
  std::vector<std::string> args = {"file1", "--not-a-switch", "-", "file2"};
  EXPECT_EQ(args, cl.GetArgs());
  EXPECT_EQ(3u, cl.GetSwitches().size());
}

TEST(CommandLineTest, BuildsALine) {
  CommandLine cl(FilePath("/bin/tool"));
  cl.AppendArg("input file");
  cl.AppendSwitchASCII("mode", "fast");
  // The dashes given here are not part of the name, which is looked up as "verbose".
  cl.AppendSwitch("--verbose");
  cl.AppendSwitchPath("out", FilePath("/tmp/o"));
  EXPECT_EQ("fast", cl.GetSwitchValueASCII("mode"));
  EXPECT_EQ("/tmp/o", cl.GetSwitchValuePath("out").value());
  EXPECT_TRUE(cl.HasSwitch("verbose"));
  // Switches go before the arguments; blanks are quoted.
  EXPECT_EQ("/bin/tool --mode=fast --verbose --out=/tmp/o 'input file'",
            cl.GetCommandLineString());
  std::vector<std::string> args = {"input file"};
  EXPECT_EQ(args, cl.GetArgs());
  cl.RemoveSwitch("mode");
  EXPECT_FALSE(cl.HasSwitch("mode"));
  EXPECT_EQ("--verbose --out=/tmp/o 'input file'", cl.GetArgumentsString());

  CommandLine copy(CommandLine::NO_PROGRAM);
  // Passing true takes over the program as well, which is why the two full strings match although
  // copy started without one.
  copy.AppendArguments(cl, true);
  EXPECT_EQ(cl.GetCommandLineString(), copy.GetCommandLineString());
}

TEST(CommandLineTest, ProcessWideInstance) {
  CommandLine::Reset();
  EXPECT_FALSE(CommandLine::InitializedForCurrentProcess());
  const char* argv[] = {"prog", "--x=1"};
  EXPECT_TRUE(CommandLine::Init(2, argv));
  const char* other[] = {"prog", "--x=2"};
  EXPECT_FALSE(CommandLine::Init(2, other));  // Only the first counts.
  EXPECT_EQ("1", CommandLine::ForCurrentProcess()->GetSwitchValueASCII("x"));
  CommandLine::Reset();
  EXPECT_FALSE(CommandLine::InitializedForCurrentProcess());
}

}  // namespace
}  // namespace base
