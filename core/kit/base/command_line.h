// base::CommandLine: a program with its switches ("--name" or
// "--name=value", also with one dash) and plain arguments. A lone "--" ends
// the switches; everything after it is an argument.
#ifndef BASE_COMMAND_LINE_H_
#define BASE_COMMAND_LINE_H_

#include <stddef.h>

#include <map>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/string_piece.h"

namespace base {

class CommandLine {
 public:
  using StringType = std::string;
  using CharType = char;
  using StringVector = std::vector<StringType>;
  using SwitchMap = std::map<std::string, StringType, std::less<>>;

  enum NoProgram { NO_PROGRAM };
  explicit CommandLine(NoProgram no_program);
  explicit CommandLine(const FilePath& program);
  CommandLine(int argc, const CharType* const* argv);
  explicit CommandLine(const StringVector& argv);
  CommandLine(const CommandLine& other);
  CommandLine& operator=(const CommandLine& other);
  ~CommandLine();

  // Sets up the process-wide command line once; later calls answer false
  // and change nothing.
  static bool Init(int argc, const char* const* argv);
  // Forgets the process-wide command line (tests).
  static void Reset();
  // The process-wide command line; Init must have run.
  static CommandLine* ForCurrentProcess();
  static bool InitializedForCurrentProcess();

  void InitFromArgv(int argc, const CharType* const* argv);
  void InitFromArgv(const StringVector& argv);

  // The whole line, each item quoted when it holds blanks or quotes.
  StringType GetCommandLineString() const;
  StringType GetArgumentsString() const;
  const StringVector& argv() const { return argv_; }

  FilePath GetProgram() const;
  void SetProgram(const FilePath& program);

  bool HasSwitch(StringPiece switch_string) const;
  std::string GetSwitchValueASCII(StringPiece switch_string) const;
  FilePath GetSwitchValuePath(StringPiece switch_string) const;
  StringType GetSwitchValueNative(StringPiece switch_string) const;
  const SwitchMap& GetSwitches() const { return switches_; }

  // Switches go before the arguments (and before a "--").
  void AppendSwitch(const std::string& switch_string);
  void AppendSwitchPath(const std::string& switch_string, const FilePath& path);
  void AppendSwitchNative(const std::string& switch_string,
                          const StringType& value);
  void AppendSwitchASCII(const std::string& switch_string,
                         const std::string& value_string);
  void RemoveSwitch(StringPiece switch_string);

  StringVector GetArgs() const;
  void AppendArg(const std::string& value);
  void AppendArgPath(const FilePath& value);
  // Adds the switches and arguments of `other` (and its program when
  // `include_program`).
  void AppendArguments(const CommandLine& other, bool include_program);

 private:
  void AppendSwitchesAndArguments(const StringVector& argv);

  StringVector argv_;
  SwitchMap switches_;
  // Index in argv_ of the first argument (after the switches).
  size_t begin_args_ = 1;
};

}  // namespace base

#endif  // BASE_COMMAND_LINE_H_
