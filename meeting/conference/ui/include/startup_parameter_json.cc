// The JSON form of the start-up parameters, both directions.

#include <initializer_list>
#include <string>

#include "base/json_writer.h"
#include "base/values.h"
#include "core/jbase/json_document.h"
#include "meeting/conference/ui/include/decimal_text.h"
#include "meeting/conference/ui/include/own_file.h"
#include "meeting/conference/ui/include/startup_parameters.h"

namespace conf {

namespace {

using Path = std::initializer_list<base::StringPiece>;

const base::Value* Member(const base::Value& root,
                          Path path,
                          base::Value::Type type) {
  return root.FindPathOfType(path, type);
}

void ReadString(const base::Value& root, Path path, std::string* out) {
  if (const base::Value* v = Member(root, path, base::Value::Type::STRING))
    *out = v->GetString();
}

void ReadBool(const base::Value& root, Path path, bool* out) {
  if (const base::Value* v = Member(root, path, base::Value::Type::BOOLEAN))
    *out = v->GetBool();
}

template <typename T>
void ReadInteger(const base::Value& root, Path path, T* out) {
  if (const base::Value* v = Member(root, path, base::Value::Type::INTEGER))
    *out = static_cast<T>(v->GetInt());
}

// 64-bit ids travel as decimal text; a JSON number is not taken.
void ReadDecimalText(const base::Value& root, Path path, uint64_t* out) {
  if (const base::Value* v = Member(root, path, base::Value::Type::STRING))
    *out = ParseLeadingUnsigned(v->GetString());
}

base::Value* Group(base::Value* root, const char* name) {
  base::Value* group = root->FindKeyOfType(name, base::Value::Type::DICTIONARY);
  if (!group)
    group = root->SetKey(name, base::Value(base::Value::Type::DICTIONARY));
  return group;
}

}  // namespace

void StartupParameters::ParseParameterJson(const base::JsonDocument& document) {
  const base::Value* root_value = document.root();
  if (!root_value || !root_value->is_dict())
    return;
  const base::Value& root = *root_value;

  ReadString(root, {"base", "conf_json"}, &conf_json);
  ReadDecimalText(root, {"base", "room_org_id"}, &room_org_id);
  ReadInteger(root, {"base", "room_id"}, &room_id);
  ReadString(root, {"base", "room_password"}, &room_password);
  ReadBool(root, {"base", "room_password_md5"}, &room_password_md5);
  ReadString(root, {"base", "room_token"}, &room_token);
  ReadDecimalText(root, {"base", "account_org_id"}, &account_org_id);
  ReadString(root, {"base", "account"}, &account);
  ReadString(root, {"base", "account_name"}, &account_name);
  ReadInteger(root, {"base", "account_role_type"}, &account_role_type);

  int32_t type = proxy_type;
  ReadInteger(root, {"proxy", "type"}, &type);
  if (type != 0) {
    proxy_type = type;
    ReadString(root, {"proxy", "address"}, &proxy_address);
    ReadInteger(root, {"proxy", "port"}, &proxy_port);
    ReadString(root, {"proxy", "user"}, &proxy_user);
    ReadString(root, {"proxy", "password"}, &proxy_password);
  }

  ReadDecimalText(root, {"base", "room_system_id"}, &room_system_id);
  ReadBool(root, {"net", "tcp"}, &tcp);
  ReadString(root, {"language"}, &language);
  ReadString(root, {"theme"}, &theme);
  ReadBool(root, {"setting", "open_input_audio"}, &open_input_audio);
  ReadBool(root, {"setting", "open_video"}, &open_video);
  ReadBool(root, {"setting", "auto_speak"}, &auto_speak);
  ReadString(root, {"user_config_path"}, &user_config_path);
  ReadString(root, {"user_data_path"}, &user_data_path);
  ReadString(root, {"upgrade", "server"}, &upgrade_server);
  ReadBool(root, {"base", "check_nickname"}, &check_nickname);
  ReadBool(root, {"box"}, &box);
  ReadBool(root, {"control"}, &control);
  ReadString(root, {"custom_title"}, &custom_title);

  if (const base::Value* pairs =
          Member(root, {"custom"}, base::Value::Type::DICTIONARY)) {
    for (const auto& [key, value] : pairs->DictItems()) {
      if (value.is_string())
        custom[key] = value.GetString();
    }
  }
}

std::string StartupParameters::ParameterJsonText() const {
  base::Value root(base::Value::Type::DICTIONARY);
  base::Value* base_group = Group(&root, "base");
  base_group->SetKey("conf_json", base::Value(conf_json));
  base_group->SetKey("room_org_id", base::Value(std::to_string(room_org_id)));
  // Ids above the 32-bit signed range keep their bits through the integer.
  base_group->SetKey("room_id", base::Value(static_cast<int>(room_id)));
  base_group->SetKey("room_password", base::Value(room_password));
  base_group->SetKey("room_password_md5", base::Value(room_password_md5));
  base_group->SetKey("room_token", base::Value(room_token));
  base_group->SetKey("account_org_id",
                     base::Value(std::to_string(account_org_id)));
  base_group->SetKey("account", base::Value(account));
  base_group->SetKey("account_name", base::Value(account_name));
  if (account_role_type > 0)
    base_group->SetKey("account_role_type", base::Value(account_role_type));
  if (proxy_type != 0) {
    base::Value* proxy = Group(&root, "proxy");
    proxy->SetKey("type", base::Value(proxy_type));
    proxy->SetKey("address", base::Value(proxy_address));
    proxy->SetKey("port", base::Value(static_cast<int>(proxy_port)));
    proxy->SetKey("user", base::Value(proxy_user));
    proxy->SetKey("password", base::Value(proxy_password));
  }
  base_group->SetKey("room_system_id",
                     base::Value(std::to_string(room_system_id)));
  if (tcp)
    Group(&root, "net")->SetKey("tcp", base::Value(true));
  if (!language.empty())
    root.SetKey("language", base::Value(language));
  if (!theme.empty())
    root.SetKey("theme", base::Value(theme));
  base::Value* setting = Group(&root, "setting");
  setting->SetKey("open_input_audio", base::Value(open_input_audio));
  setting->SetKey("open_video", base::Value(open_video));
  setting->SetKey("auto_speak", base::Value(auto_speak));
  if (!user_config_path.empty())
    root.SetKey("user_config_path", base::Value(user_config_path));
  if (!user_data_path.empty())
    root.SetKey("user_data_path", base::Value(user_data_path));
  if (!upgrade_server.empty())
    Group(&root, "upgrade")->SetKey("server", base::Value(upgrade_server));
  base_group = Group(&root, "base");
  base_group->SetKey("check_nickname", base::Value(check_nickname));
  root.SetKey("box", base::Value(box));
  root.SetKey("control", base::Value(control));
  if (!custom_title.empty())
    root.SetKey("custom_title", base::Value(custom_title));
  if (!custom.empty()) {
    base::Value* pairs = Group(&root, "custom");
    for (const auto& [key, value] : custom)
      pairs->SetKey(key, base::Value(value));
  }

  std::string text;
  if (!base::JSONWriter::Write(root, &text))
    text.clear();
  return text;
}

bool StartupParameters::WriteParameterJson(const base::FilePath& path) const {
  const std::string text = ParameterJsonText();
  return !text.empty() && WriteOwnerOnlyFile(path, text);
}

}  // namespace conf
