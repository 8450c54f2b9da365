// The switch form of the start-up parameters, both directions.

#include <map>
#include <string>

#include "base/command_line.h"
#include "base/stringprintf.h"
#include "meeting/conference/ui/include/startup_log.h"
#include "meeting/conference/ui/include/startup_parameters.h"
#include "meeting/conference/ui/include/switch_lookup.h"

namespace conf {

namespace {

void ReplaceAll(std::string* text,
                const std::string& from,
                const std::string& to) {
  if (from.empty())
    return;
  for (size_t at = text->find(from); at != std::string::npos;
       at = text->find(from, at + to.size())) {
    text->replace(at, from.size(), to);
  }
}

void AppendText(std::string* line, const char* name, const std::string& value) {
  *line += base::StringPrintf("-%s=\"%s\" ", name, value.c_str());
}

void AppendNumber(std::string* line, const char* name, uint64_t value) {
  *line += base::StringPrintf("-%s=%llu ", name,
                              static_cast<unsigned long long>(value));
}

void AppendSigned(std::string* line, const char* name, int64_t value) {
  *line += base::StringPrintf("-%s=%lld ", name, static_cast<long long>(value));
}

}  // namespace

bool StartupParameters::ParseStartupSwitches(
    const base::CommandLine& command_line,
    const std::string& quote_token) {
  const SwitchLookup switches(command_line);

  std::string json;
  if (!switches.Text("j", &json)) {
    CONF_EXE_PARAM_LOG(LOG_ERROR) << "error conf json!";
    return false;
  }
  ReplaceAll(&json, quote_token, "\"");
  const size_t first = json.find_first_not_of('"');
  json = first == std::string::npos
             ? std::string()
             : json.substr(first, json.find_last_not_of('"') - first + 1);
  conf_json = std::move(json);

  switches.Unsigned("roid", &room_org_id);
  switches.Unsigned("rid", &room_id);
  switches.Text("rp", &room_password);
  switches.Flag("rmd", &room_password_md5);
  switches.Text("rtoken", &room_token);

  if (!switches.Unsigned("aoid", &account_org_id)) {
    CONF_EXE_PARAM_LOG(LOG_ERROR) << "error user org id!";
    return false;
  }
  if (!switches.Text("a", &account)) {
    CONF_EXE_PARAM_LOG(LOG_ERROR) << "error user account!";
    return false;
  }

  switches.Text("n", &account_name);
  switches.Signed("art", &account_role_type);

  int32_t type = 0;
  if (switches.Signed("pt", &type) && type != 0) {
    proxy_type = type;
    switches.Text("pd", &proxy_address);
    proxy_port = 0;
    switches.Unsigned("po", &proxy_port);
    switches.Text("pa", &proxy_user);
    switches.Text("pp", &proxy_password);
  }

  switches.Unsigned("rsid", &room_system_id);
  tcp = false;
  switches.Flag("tcp", &tcp);
  switches.Text("language", &language);
  switches.Text("theme", &theme);
  switches.Flag("oaudio", &open_input_audio);
  switches.Flag("ovideo", &open_video);
  switches.Flag("aspeak", &auto_speak);
  switches.Text("ucp", &user_config_path);
  switches.Text("udp", &user_data_path);
  switches.Text("usa", &upgrade_server);
  switches.Flag("cn", &check_nickname);
  switches.Flag("box", &box);
  switches.Flag("control", &control);
  switches.Text("ct", &custom_title);

  for (int n = 0;; ++n) {
    std::string key;
    std::string value;
    if (!switches.Text(base::StringPrintf("ckey%d", n), &key) ||
        !switches.Text(base::StringPrintf("cvalue%d", n), &value)) {
      break;
    }
    custom[key] = std::move(value);
  }

  // Which secrets came is worth knowing; what they are never is.
  std::string secrets;
  for (const char* name : {"rp", "rtoken", "pp"}) {
    if (switches.Has(name))
      secrets += std::string(secrets.empty() ? "" : ", ") + name;
  }
  CONF_EXE_PARAM_LOG(LOG_INFO)
      << "start-up switches read; secret switches given: "
      << (secrets.empty() ? std::string("none") : secrets);
  return true;
}

std::string StartupParameters::BuildStartupSwitches() const {
  std::string line;
  std::string json = conf_json;
  ReplaceAll(&json, "\"", kQuoteToken);
  AppendText(&line, "j", json);
  AppendNumber(&line, "roid", room_org_id);
  AppendNumber(&line, "rid", room_id);
  AppendText(&line, "rp", room_password);
  AppendNumber(&line, "rmd", room_password_md5);
  AppendText(&line, "rtoken", room_token);
  AppendNumber(&line, "aoid", account_org_id);
  AppendText(&line, "a", account);
  AppendText(&line, "n", account_name);
  if (account_role_type > 0)
    AppendSigned(&line, "art", account_role_type);
  if (proxy_type != 0) {
    AppendSigned(&line, "pt", proxy_type);
    AppendText(&line, "pd", proxy_address);
    AppendNumber(&line, "po", proxy_port);
    AppendText(&line, "pa", proxy_user);
    AppendText(&line, "pp", proxy_password);
  }
  AppendNumber(&line, "rsid", room_system_id);
  if (tcp)
    AppendNumber(&line, "tcp", 1);
  if (!language.empty())
    AppendText(&line, "language", language);
  if (!theme.empty())
    AppendText(&line, "theme", theme);
  AppendNumber(&line, "oaudio", open_input_audio);
  AppendNumber(&line, "ovideo", open_video);
  AppendNumber(&line, "aspeak", auto_speak);
  if (!user_config_path.empty())
    AppendText(&line, "ucp", user_config_path);
  if (!user_data_path.empty())
    AppendText(&line, "udp", user_data_path);
  if (!upgrade_server.empty())
    AppendText(&line, "usa", upgrade_server);
  AppendNumber(&line, "cn", check_nickname);
  AppendNumber(&line, "box", box);
  AppendNumber(&line, "control", control);
  if (!custom_title.empty())
    AppendText(&line, "ct", custom_title);
  int n = 0;
  for (const auto& [key, value] : custom) {
    AppendText(&line, base::StringPrintf("ckey%d", n).c_str(), key);
    AppendText(&line, base::StringPrintf("cvalue%d", n).c_str(), value);
    ++n;
  }
  return line;
}

}  // namespace conf
