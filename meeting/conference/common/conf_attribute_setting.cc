/*
 * Reads and writes the room settings kept as JSON text in the attribute. The reader parses the
 * text once in its constructor, and its getters look a key up by name and JSON type in that tree,
 * falling back to a default when either does not match. The writer starts from an empty object
 * instead of the present text, gathers what the setters store, and replaces the whole text in
 * Commit, which its destructor also calls. Keys that were not set on a writer are therefore absent
 * from the text it commits.
 */
#include "meeting/conference/common/conf_attribute_setting.h"

#include <nlohmann/json.hpp>

namespace conf {

namespace {

using Json = nlohmann::json;

// MD5 of the empty text.
constexpr char kEmptyPasswordDigest[] = "d47674ac2c7e54972b55dccb0338e717";
// Used by the reader and the writer alike, so both sides work on the same JSON keys.
constexpr char kNormal[] = "Normal";
constexpr char kAdmin[] = "Admin";
constexpr char kServerRecordConfig[] = "ServerRecordConfig";

// Returns a pointer into `object`, valid while that tree is unchanged, or null when `object` is no
// JSON object, the key is missing or the value has another type. Callers need no other check
// before reading the value.
const Json* FindTyped(const Json& object, const char* key, Json::value_t type) {
  if (!object.is_object())
    return nullptr;
  auto it = object.find(key);
  if (it == object.end())
    return nullptr;
  // Integers of either signedness count as integers.
  const bool integer_wanted = type == Json::value_t::number_integer;
  // The parser stores 13 as number_unsigned and -1 as number_integer, so a plain type comparison
  // would refuse 13. A value written 13.0 is a float and does not match.
  if (integer_wanted ? !it->is_number_integer() : it->type() != type)
    return nullptr;
  return &*it;
}

// A value beyond 32 bits keeps its low 32 bits: 4294967295 reads as -1.
int32_t IntOf(const Json& value) {
  return static_cast<int32_t>(value.get<int64_t>());
}

}  // namespace

// Defined here, so the header needs no JSON include. The root stays null until the constructor
// assigns it.
struct ConfAttributeSetting::Document {
  Json root;
};

// Starts as an object, not null, because erasing by key, as ClearNormal does, throws on a null
// value. A commit after nothing but a clear writes {}.
struct ConfAttributeSettingWriter::Document {
  Json root = Json::object();
};

// Copies the creator and parses the text into an own tree, so later changes of the attribute do
// not show in this reader.
ConfAttributeSetting::ConfAttributeSetting(const QConfAttribute& attribute)
    : creator_(attribute.Get().creator()),
      document_(std::make_unique<Document>()) {
  const std::string& text = attribute.Get().setting();
  // Empty text counts as an object without keys, so has_object() is true for it, while text that
  // fails to parse makes it false.
  if (text.empty()) {
    document_->root = Json::object();
    return;
  }
  // With exceptions off a syntax error gives a discarded value. That is no object, so FindTyped
  // finds nothing in it and the getters return their defaults, as they do for valid JSON such as
  // [1].
  document_->root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

ConfAttributeSetting::~ConfAttributeSetting() = default;

bool ConfAttributeSetting::has_object() const {
  return document_->root.is_object();
}

// Takes JSON booleans only: with "Lock": 1 in the text, GetLock returns its fallback, false.
bool ConfAttributeSetting::GetBool(const char* key, bool fallback) const {
  const Json* value = FindTyped(document_->root, key, Json::value_t::boolean);
  return value ? value->get<bool>() : fallback;
}

int32_t ConfAttributeSetting::GetInt(const char* key, int32_t fallback) const {
  const Json* value =
      FindTyped(document_->root, key, Json::value_t::number_integer);
  return value ? IntOf(*value) : fallback;
}

std::string ConfAttributeSetting::GetText(const char* key,
                                          const std::string& fallback) const {
  const Json* value = FindTyped(document_->root, key, Json::value_t::string);
  return value ? value->get<std::string>() : fallback;
}

// The one boolean key that defaults to true.
bool ConfAttributeSetting::GetFree() const {
  return GetBool("Free", true);
}
bool ConfAttributeSetting::GetLock() const {
  return GetBool("Lock", false);
}
bool ConfAttributeSetting::GetDisableText() const {
  return GetBool("DisableText", false);
}
bool ConfAttributeSetting::GetDisableRecord() const {
  return GetBool("DisableRecord", false);
}
bool ConfAttributeSetting::GetDisableLive() const {
  return GetBool("DisableLive", false);
}
bool ConfAttributeSetting::GetEnableAutoSrvRecord() const {
  return GetBool("EnableAutoSrvRecord", false);
}
bool ConfAttributeSetting::GetWatermark() const {
  return GetBool("Watermark", false);
}
bool ConfAttributeSetting::GetKnock() const {
  return GetBool("Knock", false);
}
bool ConfAttributeSetting::GetForceSync() const {
  return GetBool("ForceSync", false);
}
bool ConfAttributeSetting::GetOnlyAllow() const {
  return GetBool("OnlyAllow", false);
}
bool ConfAttributeSetting::GetRestore() const {
  return GetBool("Restore", false);
}
bool ConfAttributeSetting::GetServerMixingRecordStoreModel() const {
  return GetBool("ServerMixingRecordStoreModel", false);
}
int32_t ConfAttributeSetting::GetPreviewVideo() const {
  return GetInt("PreviewVideo", 0);
}
int32_t ConfAttributeSetting::GetExpiredNotifyTime() const {
  return GetInt("ExpiredNotifyTime", 0);
}
int32_t ConfAttributeSetting::GetServerRecordType() const {
  return GetInt("ServerRecordType", 0);
}
int32_t ConfAttributeSetting::GetRecordVideoModel() const {
  return GetInt("RecordVideoModel", 0);
}
// A missing key gives 13 here, where the other integer settings give 0.
int32_t ConfAttributeSetting::GetServerRecordVideoLayout() const {
  return GetInt("ServerRecordVideoLayout", 13);
}
int32_t ConfAttributeSetting::GetServerRecordVideoFillMode() const {
  return GetInt("ServerRecordVideoFillMode", 0);
}
// Stored as an integer, as SetUploadRecordFile writes it. Any non-zero number is true, but a JSON
// true is not an integer and reads as false.
bool ConfAttributeSetting::GetUploadRecordFile() const {
  return GetInt("UploadRecordFile", 0) != 0;
}
std::string ConfAttributeSetting::GetServerRecorder() const {
  return GetText("ServerRecorder", "");
}
std::string ConfAttributeSetting::GetServerRecordStoreName() const {
  return GetText("ServerRecordStoreName", "");
}
std::string ConfAttributeSetting::GetConfManagerPassword() const {
  return GetText("ConfManagerPassword", kEmptyPasswordDigest);
}

// Begins with the struct's defaults and overwrites the members found: {"Width": 1280} gives width
// 1280, height -1, quality 80 and fps 20.
ServerRecordConfig ConfAttributeSetting::GetServerRecordConfig() const {
  ServerRecordConfig config;
  const Json* object =
      FindTyped(document_->root, kServerRecordConfig, Json::value_t::object);
  if (!object)
    return config;
  // Leaves *out alone when the member is missing or not an integer, which is what keeps the
  // default.
  auto member = [object](const char* key, int32_t* out) {
    const Json* value = FindTyped(*object, key, Json::value_t::number_integer);
    if (value)
      *out = IntOf(*value);
  };
  member("Format", &config.format);
  member("Width", &config.width);
  member("Height", &config.height);
  member("Quality", &config.quality);
  member("FPS", &config.fps);
  member("Sample", &config.sample);
  member("Channels", &config.channels);
  return config;
}

// Keeps the order of the array and any duplicates, and drops elements that are not objects or have
// no account. For example [{"account": "a"}, 5, {"name": "b"}] gives the single pair ("a", "").
std::vector<SettingMember> ConfAttributeSetting::GetList(
    const char* key) const {
  std::vector<SettingMember> list;
  const Json* array = FindTyped(document_->root, key, Json::value_t::array);
  if (!array)
    return list;
  for (const Json& element : *array) {
    if (!element.is_object())
      continue;
    const Json* account = FindTyped(element, "account", Json::value_t::string);
    // get_ref needs the stored type to be a string, which FindTyped has just confirmed.
    if (!account || account->get_ref<const std::string&>().empty())
      continue;
    const Json* name = FindTyped(element, "name", Json::value_t::string);
    list.emplace_back(account->get<std::string>(),
                      name ? name->get<std::string>() : std::string());
  }
  return list;
}

std::vector<SettingMember> ConfAttributeSetting::GetNormalList() const {
  return GetList(kNormal);
}
std::vector<SettingMember> ConfAttributeSetting::GetAdminList() const {
  return GetList(kAdmin);
}

namespace {
std::vector<std::string> AccountsOf(const std::vector<SettingMember>& list) {
  std::vector<std::string> accounts;
  for (const SettingMember& member : list)
    accounts.push_back(member.first);
  return accounts;
}
// The first match wins. An empty result means either that the account is not listed or that its
// entry has no name.
std::string NameIn(const std::vector<SettingMember>& list,
                   const std::string& account) {
  for (const SettingMember& member : list) {
    if (member.first == account)
      return member.second;
  }
  return std::string();
}
bool Contains(const std::vector<SettingMember>& list,
              const std::string& account) {
  for (const SettingMember& member : list) {
    if (member.first == account)
      return true;
  }
  return false;
}
}  // namespace

// Gives the listed accounts only: the creator is not added, although IsNormal accepts it.
std::vector<std::string> ConfAttributeSetting::GetNormalAccounts() const {
  return AccountsOf(GetNormalList());
}
std::vector<std::string> ConfAttributeSetting::GetAdminAccounts() const {
  return AccountsOf(GetAdminList());
}
std::string ConfAttributeSetting::GetNormalName(
    const std::string& account) const {
  return NameIn(GetNormalList(), account);
}
std::string ConfAttributeSetting::GetAdminName(
    const std::string& account) const {
  return NameIn(GetAdminList(), account);
}
// The creator passes even when not listed, so this can be true while GetNormalName returns an
// empty name.
bool ConfAttributeSetting::IsNormal(const std::string& account) const {
  return account == creator_ || Contains(GetNormalList(), account);
}
// The creator gets no exception here and must be listed to count.
bool ConfAttributeSetting::IsAdmin(const std::string& account) const {
  return Contains(GetAdminList(), account);
}

// Only keeps the pointer and does not read the present settings. The attribute must outlive the
// writer, because the destructor may still write to it.
ConfAttributeSettingWriter::ConfAttributeSettingWriter(
    QConfAttribute* attribute)
    : attribute_(attribute), document_(std::make_unique<Document>()) {}

ConfAttributeSettingWriter::ConfAttributeSettingWriter(std::string* target)
    : target_(target), document_(std::make_unique<Document>()) {}

ConfAttributeSettingWriter::~ConfAttributeSettingWriter() {
  Commit();
}

// #Name turns the setter's name into the JSON key, so SetLock writes "Lock", the key GetLock
// reads. Renaming a setter therefore changes the stored key.
#define CONF_SETTING_SETTER(Name, Type)                    \
  void ConfAttributeSettingWriter::Set##Name(Type value) { \
    document_->root[#Name] = value;                        \
    clean_ = false;                                        \
  }
// Each type must be the JSON type that the matching getter looks up, or the stored value would
// read as the default.
CONF_SETTING_SETTER(Free, bool)
CONF_SETTING_SETTER(Lock, bool)
CONF_SETTING_SETTER(DisableText, bool)
CONF_SETTING_SETTER(DisableRecord, bool)
CONF_SETTING_SETTER(DisableLive, bool)
CONF_SETTING_SETTER(EnableAutoSrvRecord, bool)
CONF_SETTING_SETTER(Watermark, bool)
CONF_SETTING_SETTER(Knock, bool)
CONF_SETTING_SETTER(ForceSync, bool)
CONF_SETTING_SETTER(OnlyAllow, bool)
CONF_SETTING_SETTER(Restore, bool)
CONF_SETTING_SETTER(ServerMixingRecordStoreModel, bool)
CONF_SETTING_SETTER(PreviewVideo, int32_t)
CONF_SETTING_SETTER(ExpiredNotifyTime, int32_t)
CONF_SETTING_SETTER(ServerRecordType, int32_t)
CONF_SETTING_SETTER(RecordVideoModel, int32_t)
CONF_SETTING_SETTER(ServerRecordVideoLayout, int32_t)
CONF_SETTING_SETTER(ServerRecordVideoFillMode, int32_t)
CONF_SETTING_SETTER(UploadRecordFile, int32_t)
CONF_SETTING_SETTER(ServerRecorder, const std::string&)
CONF_SETTING_SETTER(ServerRecordStoreName, const std::string&)
CONF_SETTING_SETTER(ConfManagerPassword, const std::string&)
#undef CONF_SETTING_SETTER

void ConfAttributeSettingWriter::SetServerRecordConfig(
    const ServerRecordConfig& config) {
  // operator[] inserts a null when the key is missing, and the next lines turn that into an
  // object.
  Json& object = document_->root[kServerRecordConfig];
  if (!object.is_object())
    object = Json::object();
  // All seven members are written, defaults included, under the keys GetServerRecordConfig reads.
  object["Format"] = config.format;
  object["Width"] = config.width;
  object["Height"] = config.height;
  object["Quality"] = config.quality;
  object["FPS"] = config.fps;
  object["Sample"] = config.sample;
  object["Channels"] = config.channels;
  clean_ = false;
}

// Removes the first entry with this account. One is enough, because AddMember, the only code that
// fills these arrays, leaves at most one entry per account.
void ConfAttributeSettingWriter::RemoveMember(const char* key,
                                              const std::string& account) {
  auto it = document_->root.find(key);
  if (it == document_->root.end() || !it->is_array())
    return;
  for (auto element = it->begin(); element != it->end(); ++element) {
    if (element->is_object()) {
      auto found = element->find("account");
      if (found != element->end() && found->is_string() &&
          found->get_ref<const std::string&>() == account) {
        // Erasing invalidates the loop's iterators, so the function must return at once.
        it->erase(element);
        return;
      }
    }
  }
}

void ConfAttributeSettingWriter::AddMember(const char* key,
                                           const std::string& account,
                                           const std::string& name) {
  // Removing first makes a repeated account replace its old entry and move to the end: adding a, b
  // and a again leaves b, a.
  RemoveMember(key, account);
  Json& array = document_->root[key];
  if (!array.is_array())
    array = Json::array();
  // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
  array.push_back(Json{{"account", account}, {"name", name}});
}

void ConfAttributeSettingWriter::AddNormal(const std::string& account,
                                           const std::string& name) {
  AddMember(kNormal, account, name);
  clean_ = false;
}
void ConfAttributeSettingWriter::AddAdmin(const std::string& account,
                                          const std::string& name) {
  AddMember(kAdmin, account, name);
  clean_ = false;
}
// Marks the document as changed even if the account was not listed, so the next commit writes in
// that case too.
void ConfAttributeSettingWriter::RemoveNormal(const std::string& account) {
  RemoveMember(kNormal, account);
  clean_ = false;
}
void ConfAttributeSettingWriter::RemoveAdmin(const std::string& account) {
  RemoveMember(kAdmin, account);
  clean_ = false;
}
// Drops the whole key, which GetList reads the same way as an empty array.
void ConfAttributeSettingWriter::ClearNormal() {
  document_->root.erase(kNormal);
  clean_ = false;
}
void ConfAttributeSettingWriter::ClearAdmin() {
  document_->root.erase(kAdmin);
  clean_ = false;
}

// The document is kept after a commit, so a later one writes everything set so far and not just
// the newest values. Without a setter call in between, a second commit, including the
// destructor's, does nothing.
void ConfAttributeSettingWriter::Commit() {
  if (clean_)
    return;
  clean_ = true;
  // Indents by 3 and leaves non-ASCII characters unescaped. The replace handler substitutes
  // invalid UTF-8 instead of throwing, which matters because this also runs in the destructor,
  // where an escaping exception would end the program.
  const std::string text =
      document_->root.dump(3, ' ', false, Json::error_handler_t::replace);
  if (attribute_)
    attribute_->Mutable()->set_setting(text);
  else if (target_)
    *target_ = text;
}

}  // namespace conf
