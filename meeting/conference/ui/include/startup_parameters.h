// StartupParameters: which conference the client joins, as whom, through
// which proxy and how it looks, as the launcher handed it over. One record
// lives for the whole run; it is filled once at start, before anything else
// reads it, and then only read (the login dialog may still set
// room_password_md5). It lives on the UI thread.
//
// Two forms carry it, and both can be read and written:
// - a line of short switches ("-name=value"); names match without regard to
//   case, and `j`, `aoid` and `a` are required;
// - a JSON parameter file (an object), plain or, with the switch `encrypt`
//   1, AES-256-CBC with PKCS#7 padding under the installation's parameter-
//   file key and vector (installation_secrets.h).
// A parameter file that was opened and read whole is deleted whatever the
// outcome, so passwords and tokens never stay on disk; a launcher writes a
// new file for every start.
//
// Every reading failure logs one error line under the tag "conf_exe_param_"
// (daily files) and answers false; fields read before it keep their new
// values. No log line carries a secret.
#ifndef MEETING_CONFERENCE_UI_INCLUDE_STARTUP_PARAMETERS_H_
#define MEETING_CONFERENCE_UI_INCLUDE_STARTUP_PARAMETERS_H_

#include <cstdint>
#include <map>
#include <string>

#include "base/file_path.h"

namespace base {
class CommandLine;
class JsonDocument;
}  // namespace base

namespace conf {

class StartupParameters {
 public:
  // The marker that stands for a double quote inside the switch `j`.
  static constexpr char kQuoteToken[] = "@#$%";

  std::string conf_json;
  uint64_t room_org_id = 0;
  uint32_t room_id = 0;
  std::string room_password;
  // room_password already holds the password's MD5 digest.
  bool room_password_md5 = true;
  std::string room_token;
  uint64_t account_org_id = 0;
  std::string account;
  std::string account_name;
  int32_t account_role_type = 0;
  // 0 means no proxy; the four proxy fields are then neither read nor used.
  int32_t proxy_type = 0;
  uint16_t proxy_port = 0;
  std::string proxy_address;
  std::string proxy_user;
  std::string proxy_password;
  uint64_t room_system_id = 0;
  bool tcp = false;
  std::string language;
  std::string theme;
  bool open_input_audio = true;
  bool open_video = true;
  bool auto_speak = true;
  std::string user_config_path;
  std::string user_data_path;
  std::string upgrade_server;
  bool check_nickname = false;
  bool box = false;
  bool control = false;
  std::string custom_title;
  std::map<std::string, std::string> custom;

  bool operator==(const StartupParameters& other) const = default;

  // Reads the process-wide command line (base::CommandLine::Init must have
  // run): with the switch `path`, the parameter file named there, decrypted
  // exactly when `encrypt` parses as 1, and no other switch is looked at;
  // otherwise the switch line.
  bool LoadStartupParameters();
  bool LoadStartupParameters(const base::CommandLine& command_line);

  // For a start that ends before its parameters are read (another instance
  // runs): the parameter file that `path` names is deleted unread, when it
  // is a file `ReadParameterFile` could read whole, since the secrets it may
  // hold must not stay on disk. Without `path` nothing happens.
  static void DiscardParameterFile();
  static void DiscardParameterFile(const base::CommandLine& command_line);

  // Fills the record from the switches; `quote_token` stands for a double
  // quote inside `j`. False when `j`, `aoid` or `a` is missing.
  bool ParseStartupSwitches(const base::CommandLine& command_line,
                            const std::string& quote_token);

  // Reads, decrypts when asked, checks and parses the parameter file. Only
  // a regular file of this user (not a link) is read, and it is deleted
  // only once read, decrypted and parsed; on any failure it stays where it
  // is, and the failure line names the path. A number that fits no field
  // (one of four hundred digits) is a value of the wrong type, ignored like
  // the others.
  bool ReadParameterFile(const base::FilePath& path, bool encrypted);
  static void DiscardParameterFile(const base::FilePath& path);

  // Fills the record from a JSON object: a member counts only with the
  // expected JSON type, otherwise the field keeps its value. Never fails.
  void ParseParameterJson(const base::JsonDocument& document);

  // The switch line that ParseStartupSwitches reads back, each switch
  // followed by one blank. Text values other than conf_json cannot carry
  // double quotes in this form.
  std::string BuildStartupSwitches() const;

  // The JSON form that ParseParameterJson reads back; empty when it cannot
  // be made.
  std::string ParameterJsonText() const;
  // Writes the JSON form, plain, to a file made readable by its owner only.
  // False when the file cannot be written whole.
  bool WriteParameterJson(const base::FilePath& path) const;
  // The same, encrypted as ReadParameterFile(path, true) reads it: under
  // the installation's parameter-file key and vector, only the cipher text
  // written. False without the key or when the file cannot be written
  // whole.
  bool WriteEncryptedParameterJson(const base::FilePath& path) const;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_INCLUDE_STARTUP_PARAMETERS_H_
