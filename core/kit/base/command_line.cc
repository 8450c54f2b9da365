/*
 * Splits an argument vector into a program, switches and plain arguments, and joins it back into
 * one quoted string. Every way of adding a switch ends in AppendSwitchNative(), which updates the
 * lookup map switches_ and the ordered list argv_ together. argv_ holds the program at index 0,
 * then the switches, then the arguments from begin_args_ on, whatever order the input had. One
 * heap instance serves the whole process from Init() until Reset().
 */
#include "base/command_line.h"

#include <algorithm>

#include "base/logging.h"

namespace base {

namespace {

constexpr char kSwitchTerminator[] = "--";
constexpr char kSwitchValueSeparator = '=';

CommandLine* g_current_process_commandline = nullptr;

// The length of the switch prefix ("--" or "-") of `string`, 0 for none.
size_t GetSwitchPrefixLength(StringPiece string) {
  // A lone "--" or "-" has no name after its dashes and yields 0, so neither counts as a switch.
  if (string.size() > 2 && string.substr(0, 2) == "--")
    return 2;
  if (string.size() > 1 && string[0] == '-' && string[1] != '-')
    return 1;
  return 0;
}

bool IsSwitch(const std::string& string,
              std::string* switch_string,
              std::string* switch_value) {
  switch_string->clear();
  switch_value->clear();
  size_t prefix_length = GetSwitchPrefixLength(string);
  if (prefix_length == 0 || prefix_length == string.size())
    return false;
  // Only the first '=' splits, and the dashes stay with the name: "--a=b=c" gives "--a" and "b=c".
  size_t equals_position = string.find(kSwitchValueSeparator);
  *switch_string = string.substr(0, equals_position);
  if (equals_position != std::string::npos)
    *switch_value = string.substr(equals_position + 1);
  return true;
}

std::string QuoteIfNeeded(const std::string& arg) {
  // An empty argument is quoted as '', or it would vanish from the joined line.
  if (!arg.empty() && arg.find_first_of(" \t\"'\\") == std::string::npos)
    return arg;
  std::string out = "'";
  for (char c : arg) {
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens: it's becomes 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  out.push_back('\'');
  return out;
}

}  // namespace

// The one empty item is the program's place, which GetProgram() and SetProgram() index without a
// check.
CommandLine::CommandLine(NoProgram) : argv_(1) {}

CommandLine::CommandLine(const FilePath& program) : argv_(1) {
  SetProgram(program);
}

CommandLine::CommandLine(int argc, const CharType* const* argv) : argv_(1) {
  InitFromArgv(argc, argv);
}

CommandLine::CommandLine(const StringVector& argv) : argv_(1) {
  InitFromArgv(argv);
}

CommandLine::CommandLine(const CommandLine& other) = default;
CommandLine& CommandLine::operator=(const CommandLine& other) = default;
CommandLine::~CommandLine() = default;

// static
bool CommandLine::Init(int argc, const char* const* argv) {
  if (g_current_process_commandline)
    return false;
  g_current_process_commandline = new CommandLine(NO_PROGRAM);
  g_current_process_commandline->InitFromArgv(argc, argv);
  return true;
}

// static
void CommandLine::Reset() {
  // Pointers obtained from ForCurrentProcess() dangle after this. Clearing the global lets Init()
  // run again.
  delete g_current_process_commandline;
  g_current_process_commandline = nullptr;
}

// static
CommandLine* CommandLine::ForCurrentProcess() {
  CHECK(g_current_process_commandline)
      << "CommandLine::Init must run before ForCurrentProcess";
  return g_current_process_commandline;
}

// static
bool CommandLine::InitializedForCurrentProcess() {
  return g_current_process_commandline != nullptr;
}

void CommandLine::InitFromArgv(int argc, const CharType* const* argv) {
  StringVector new_argv;
  // A null entry becomes an empty string, since building a std::string from a null pointer is
  // undefined.
  for (int i = 0; i < argc; ++i)
    new_argv.push_back(argv[i] ? argv[i] : "");
  InitFromArgv(new_argv);
}

void CommandLine::InitFromArgv(const StringVector& argv) {
  // Appending relies on slot 0 existing and on begin_args_ matching argv_, so all three members
  // are reset together.
  argv_ = StringVector(1);
  switches_.clear();
  begin_args_ = 1;
  SetProgram(argv.empty() ? FilePath() : FilePath(argv[0]));
  AppendSwitchesAndArguments(argv);
}

CommandLine::StringType CommandLine::GetCommandLineString() const {
  StringType string = QuoteIfNeeded(argv_[0]);
  StringType params = GetArgumentsString();
  if (!params.empty()) {
    string.append(" ");
    string.append(params);
  }
  return string;
}

CommandLine::StringType CommandLine::GetArgumentsString() const {
  StringType params;
  for (size_t i = 1; i < argv_.size(); ++i) {
    if (i > 1)
      params.append(" ");
    params.append(QuoteIfNeeded(argv_[i]));
  }
  return params;
}

FilePath CommandLine::GetProgram() const {
  return FilePath(argv_[0]);
}

void CommandLine::SetProgram(const FilePath& program) {
  argv_[0] = program.value();
}

bool CommandLine::HasSwitch(StringPiece switch_string) const {
  // Pass the name without dashes; AppendSwitchNative() strips the prefix from the key.
  return switches_.find(switch_string) != switches_.end();
}

std::string CommandLine::GetSwitchValueASCII(StringPiece switch_string) const {
  return GetSwitchValueNative(switch_string);
}

FilePath CommandLine::GetSwitchValuePath(StringPiece switch_string) const {
  return FilePath(GetSwitchValueNative(switch_string));
}

CommandLine::StringType CommandLine::GetSwitchValueNative(
    StringPiece switch_string) const {
  auto result = switches_.find(switch_string);
  // A missing switch and one without a value both give an empty string; HasSwitch() tells them
  // apart.
  return result == switches_.end() ? StringType() : result->second;
}

void CommandLine::AppendSwitch(const std::string& switch_string) {
  AppendSwitchNative(switch_string, StringType());
}

void CommandLine::AppendSwitchPath(const std::string& switch_string,
                                   const FilePath& path) {
  AppendSwitchNative(switch_string, path.value());
}

void CommandLine::AppendSwitchNative(const std::string& switch_string,
                                     const StringType& value) {
  size_t prefix_length = GetSwitchPrefixLength(switch_string);
  std::string name = switch_string.substr(prefix_length);
  // A repeated switch overwrites its value here, while argv_ keeps both occurrences.
  switches_[name] = value;
  StringType combined =
      (prefix_length == 0 ? std::string("--") + switch_string : switch_string);
  if (!value.empty())
    combined += kSwitchValueSeparator + value;
  // Inserts behind the existing switches and moves the boundary: [prog, a] plus x with value 1
  // becomes [prog, --x=1, a], and begin_args_ goes from 1 to 2.
  argv_.insert(argv_.begin() + static_cast<ptrdiff_t>(begin_args_++), combined);
}

void CommandLine::AppendSwitchASCII(const std::string& switch_string,
                                    const std::string& value_string) {
  AppendSwitchNative(switch_string, value_string);
}

void CommandLine::RemoveSwitch(StringPiece switch_string) {
  auto it = switches_.find(switch_string);
  if (it == switches_.end())
    return;
  // Copied because erase() destroys the node that holds the key.
  std::string name = it->first;
  switches_.erase(it);
  // Removes repeated occurrences too, with either prefix. After an erase the next item slides into
  // place i, so i advances only when nothing was removed.
  for (size_t i = 1; i < begin_args_;) {
    std::string s, v;
    if (IsSwitch(argv_[i], &s, &v) &&
        s.substr(GetSwitchPrefixLength(s)) == name) {
      argv_.erase(argv_.begin() + static_cast<ptrdiff_t>(i));
      --begin_args_;
    } else {
      ++i;
    }
  }
}

CommandLine::StringVector CommandLine::GetArgs() const {
  StringVector args(argv_.begin() + static_cast<ptrdiff_t>(begin_args_),
                    argv_.end());
  // A "--" that ended the switches is not an argument.
  auto terminator = std::find(args.begin(), args.end(), kSwitchTerminator);
  // Only the first "--" goes: the items a, --, -- yield a and --.
  if (terminator != args.end())
    args.erase(terminator);
  return args;
}

void CommandLine::AppendArg(const std::string& value) {
  argv_.push_back(value);
}

void CommandLine::AppendArgPath(const FilePath& path) {
  AppendArg(path.value());
}

void CommandLine::AppendArguments(const CommandLine& other,
                                  bool include_program) {
  if (include_program)
    SetProgram(other.GetProgram());
  AppendSwitchesAndArguments(other.argv());
}

void CommandLine::AppendSwitchesAndArguments(const StringVector& argv) {
  bool parse_switches = true;
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // The terminator is stored as well, so dashed items behind it remain arguments when argv() is
    // parsed again.
    if (parse_switches && arg == kSwitchTerminator) {
      parse_switches = false;
      AppendArg(arg);
      continue;
    }
    std::string switch_string;
    std::string switch_value;
    // A switch found after plain arguments still moves ahead of them: prog a --x is stored as prog
    // --x a.
    if (parse_switches && IsSwitch(arg, &switch_string, &switch_value))
      AppendSwitchNative(switch_string, switch_value);
    else
      AppendArg(arg);
  }
}

}  // namespace base
