// Reading the three settings files into ConfSettingData.
#include <sys/stat.h>
#include <QString>

#include <type_traits>
#include <variant>

#include "base/base64.h"
#include "base/file_util.h"
#include "base/string_piece.h"
#include "base/values.h"
#include "core/jbase/json_document.h"
#include "crypto/user_data_protection.h"
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_fields.h"

namespace conf {

namespace {

using Type = base::Value::Type;

// The root of a settings file; none when the file is missing, unreadable,
// too large, not JSON or not an object. |refused| tells a file that is
// there (anything but a folder) from one that is missing.
base::JsonDocument ReadSettingsFile(const base::FilePath& path,
                                    bool* refused = nullptr) {
  std::string text;
  base::JsonDocument document(nullptr);
  if (!path.empty() &&
      base::ReadFileToStringWithMaxSize(path, &text, kMaxSettingsFileSize)) {
    document = base::JsonDocument::FromString(text);
    if (!document.root() || !document.root()->is_dict())
      document = base::JsonDocument(nullptr);
  }
  if (refused) {
    struct stat info = {};
    *refused = !document.root() && !path.empty() &&
               lstat(path.value().c_str(), &info) == 0 &&
               !S_ISDIR(info.st_mode);
  }
  return document;
}

const base::Value* Find(const base::Value& root,
                        const std::vector<std::string>& keys,
                        Type type) {
  return root.FindPathOfType(
      std::vector<base::StringPiece>(keys.begin(), keys.end()), type);
}

const base::Value* FindPath(const base::Value& root,
                            const char* path,
                            Type type) {
  return Find(root, SettingKeys(path), type);
}

// The members of an element: each copies only a value of its own type.
void Take(const base::Value& element, const char* key, bool* out) {
  if (const base::Value* value = element.FindKeyOfType(key, Type::BOOLEAN))
    *out = value->GetBool();
}
void Take(const base::Value& element, const char* key, int32_t* out) {
  if (const base::Value* value = element.FindKeyOfType(key, Type::INTEGER))
    *out = value->GetInt();
}
void Take(const base::Value& element, const char* key, std::string* out) {
  if (const base::Value* value = element.FindKeyOfType(key, Type::STRING))
    *out = value->GetString();
}
// The string member `key`, or null.
const std::string* StringOf(const base::Value& element, const char* key) {
  const base::Value* value =
      element.is_dict() ? element.FindKeyOfType(key, Type::STRING) : nullptr;
  return value ? &value->GetString() : nullptr;
}

// The dictionaries of the list at `path`.
template <typename F>
void ForEachObject(const base::Value& root, const char* path, F f) {
  const base::Value* list = FindPath(root, path, Type::LIST);
  if (!list)
    return;
  for (const base::Value& element : list->GetList()) {
    if (element.is_dict())
      f(element);
  }
}

// The strings of the list at `path`.
template <typename F>
void ForEachString(const base::Value& root, const char* path, F f) {
  const base::Value* list = FindPath(root, path, Type::LIST);
  if (!list)
    return;
  for (const base::Value& element : list->GetList()) {
    if (element.is_string())
      f(element.GetString());
  }
}

void ReadField(const base::Value& root, const SettingField& field) {
  const std::vector<std::string> keys = SettingKeys(field.path);
  std::visit(
      [&](auto member) {
        using Member = decltype(member);
        if constexpr (std::is_same_v<Member, bool*>) {
          if (const base::Value* value = Find(root, keys, Type::BOOLEAN))
            *member = value->GetBool();
        } else if constexpr (std::is_same_v<Member, int32_t*>) {
          if (const base::Value* value = Find(root, keys, Type::INTEGER))
            *member = value->GetInt();
        } else if constexpr (std::is_same_v<Member, uint16_t*>) {
          if (const base::Value* value = Find(root, keys, Type::INTEGER))
            *member = static_cast<uint16_t>(value->GetInt());
        } else if constexpr (std::is_same_v<Member, double*>) {
          // An integer literal is not a real setting's value.
          if (const base::Value* value = Find(root, keys, Type::DOUBLE))
            *member = value->GetDouble();
        } else if constexpr (std::is_same_v<Member, std::string*>) {
          if (const base::Value* value = Find(root, keys, Type::STRING))
            *member = value->GetString();
        } else if constexpr (std::is_same_v<Member, RgbMember>) {
          Rgb rgb = 0;
          const char* kSuffixes[] = {"_r", "_g", "_b"};
          for (int i = 0; i < 3; ++i) {
            const int shift = 16 - 8 * i;
            uint32_t component = *member.rgb >> shift & 0xFF;
            std::vector<std::string> component_keys = keys;
            component_keys.back() += kSuffixes[i];
            if (const base::Value* value =
                    Find(root, component_keys, Type::INTEGER)) {
              component = static_cast<uint32_t>(value->GetInt()) & 0xFF;
            }
            rgb |= component << shift;
          }
          *member.rgb = rgb;
        } else if constexpr (std::is_same_v<Member, FrameValues*>) {
          const base::Value* list = Find(root, keys, Type::LIST);
          if (!list)
            return;
          size_t frame = 0;
          for (const base::Value& value : list->GetList()) {
            if (frame >= member->size())
              break;
            if (value.is_int())
              (*member)[frame] = value.GetInt();
            ++frame;
          }
        }
      },
      field.member);
}

}  // namespace

bool ConfSettingData::Load(const base::FilePath& user_file,
                           const base::FilePath& default_file,
                           const base::FilePath& fixed_file) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::JsonDocument defaults = ReadSettingsFile(default_file);
  if (defaults.root()) {
    Read(*defaults.root());
    hot_keys.ApplyDefaultFile(*defaults.root());
  }

  const base::JsonDocument user =
      ReadSettingsFile(user_file, &user_file_refused_);
  if (user_file_refused_) {
    BRIVANTEL_LOG(LOG_WARNING)
        << "user setting file " << user_file.value()
        << " cannot be read; it is kept and moved aside at the next save";
  }
  if (user.root()) {
    const base::Value* version = user.root()->FindKey("version");
    const std::string user_version =
        version && version->is_string() ? version->GetString() : "";
    if (user_version == config_version_) {
      Read(*user.root());
      ReadUserOnly(*user.root());
      hot_keys.ApplyUserFile(*user.root());
    } else {
      BRIVANTEL_LOG(LOG_INFO)
          << "user setting file " << user_file.value()
          << " is of another version; its settings are not used";
    }
  }

  const base::JsonDocument fixed = ReadSettingsFile(fixed_file);
  if (fixed.root()) {
    Read(*fixed.root());
    hot_keys.ApplyFixedFile(*fixed.root());
  }

  user_file_ = user_file;
  return true;
}

void ConfSettingData::Read(const base::Value& root) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!root.is_dict())
    return;
  for (const SettingField& field : ScalarSettingFields(this))
    ReadField(root, field);
  // The push codes are stream keys, kept sealed in the file.
  if (FindPath(root, "live.mix.code", Type::STRING))
    live.mix.code = OpenLiveCode(live.mix.code);
  if (FindPath(root, "live.screen.code", Type::STRING))
    live.screen.code = OpenLiveCode(live.screen.code);
  if (const base::Value* open = FindPath(root, "hotkey.open", Type::BOOLEAN))
    hot_keys.set_open(open->GetBool());
}

std::string ConfSettingData::OpenLiveCode(const std::string& stored) const {
  std::string bytes;
  std::string code;
  if (!stored.empty() && base::Base64Decode(stored, &bytes) &&
      password_protection_->Open(bytes, &code)) {
    return code;
  }
  // Never logged: the text is the code itself.
  return stored;
}

void ConfSettingData::ReadUserOnly(const base::Value& root) {
  // The lists read at start-up; saving writes the devices present then.
  ForEachString(root, "audio.input_device", [this](const std::string& name) {
    audio.input_device.push_back(name);
  });
  ForEachString(root, "audio.output_device", [this](const std::string& name) {
    audio.output_device.push_back(name);
  });
  for (const UserOnlyField& field : UserOnlyTextFields(this)) {
    const base::Value* value = FindPath(root, field.path, Type::STRING);
    if (!value)
      continue;
    if (auto* text = std::get_if<std::string*>(&field.member))
      **text = value->GetString();
    else
      *std::get<QString*>(field.member) =
          QString::fromStdString(value->GetString());
  }
  ReadVideoLists(root);
  ReadDeviceEntries(root);
}

void ConfSettingData::ReadVideoLists(const base::Value& root) {
  ForEachObject(root, "video.config", [this](const base::Value& element) {
    const std::string* guid = StringOf(element, "guid");
    if (!guid)
      return;
    VideoCaptureConfig config;
    Take(element, "capture_width", &config.capture_width);
    Take(element, "capture_height", &config.capture_height);
    double fps = 0;
    const base::Value* fps_value = element.FindKey("capture_fps");
    if (fps_value && fps_value->GetAsDouble(&fps))
      config.capture_fps = static_cast<float>(fps);
    Take(element, "capture_type", &config.capture_type);
    Take(element, "capture_mirror_xaxis", &config.capture_mirror_xaxis);
    Take(element, "capture_mirror_yaxis", &config.capture_mirror_yaxis);
    Take(element, "capture_rotation", &config.capture_rotation);
    // Older files may hold a full turn (360), which is no rotation.
    if (config.capture_rotation % 90 != 0 || config.capture_rotation < 0 ||
        config.capture_rotation >= 360) {
      config.capture_rotation = 0;
    }
    Take(element, "encode_width", &config.encode_width);
    Take(element, "encode_height", &config.encode_height);
    Take(element, "encode_fps", &config.encode_fps);
    Take(element, "encode_quality", &config.encode_quality);
    Take(element, "encode_frame_interval", &config.encode_frame_interval);
    video.config[*guid] = config;
  });

  const auto read_set = [&root](const char* path, std::set<std::string>* set) {
    ForEachString(root, path,
                  [set](const std::string& guid) { set->insert(guid); });
  };
  read_set("video.disable_video_list", &video.disable_video_list);
  read_set("video.disable_remote_preview_video_list",
           &video.disable_remote_preview_video_list);

  const auto read_names = [&root](const char* path,
                                  std::map<std::string, std::string>* names) {
    ForEachObject(root, path, [names](const base::Value& element) {
      const std::string* guid = StringOf(element, "guid");
      const std::string* name = StringOf(element, "name");
      if (guid && name)
        (*names)[*guid] = *name;
    });
  };
  read_names("video.device_name_list", &video.device_name_list);
  read_names("video.device_show_name_list", &video.device_show_name_list);

  ForEachObject(
      root, "video.ptz.serial_setting", [this](const base::Value& element) {
        const std::string* guid = StringOf(element, "guid");
        PtzSerialSetting* setting =
            guid ? delegate_->GetPtzSerialSettingByGuid(*guid, true) : nullptr;
        if (!setting)
          return;
        Take(element, "protocol", &setting->protocol);
        Take(element, "com_port", &setting->com_port);
        Take(element, "baud_rate", &setting->baud_rate);
        int32_t address = setting->logic_address;
        Take(element, "logic_adress", &address);
        setting->logic_address = static_cast<uint8_t>(address);
      });

  ForEachObject(
      root, "video.ptz.preset_setting", [this](const base::Value& element) {
        const std::string* guid = StringOf(element, "guid");
        PtzPresetSetting* setting =
            guid ? delegate_->GetPtzPresetSettingByGuid(*guid, true) : nullptr;
        if (!setting)
          return;
        Take(element, "default_preset", &setting->default_preset);
        const base::Value* presets =
            element.FindKeyOfType("preset_list", Type::LIST);
        if (!presets)
          return;
        for (const base::Value& preset : presets->GetList()) {
          const std::string* token = StringOf(preset, "token");
          if (!token || token->empty())
            continue;
          const std::string* name = StringOf(preset, "name");
          // A token listed twice keeps its first name.
          setting->presets.emplace(*token, name ? *name : std::string());
        }
      });
}

void ConfSettingData::ReadDeviceEntries(const base::Value& root) {
  ForEachObject(root, "virtual_camera.file_list",
                [this](const base::Value& element) {
                  const std::string* path = StringOf(element, "path");
                  if (!path || path->empty())
                    return;
                  VirtualFileCameraEntry* entry = delegate_->NewVirtualCamera();
                  if (!entry)
                    return;
                  entry->path = QString::fromStdString(*path);
                  Take(element, "name", &entry->name);
                  Take(element, "auto_connect", &entry->auto_connect);
                  entry->remembered = true;
                });

  ForEachObject(
      root, "external_device.device_list", [this](const base::Value& element) {
        const base::Value* type = element.FindKeyOfType("type", Type::INTEGER);
        ExternalDeviceEntry* entry =
            type ? delegate_->NewExternalDevice(type->GetInt()) : nullptr;
        if (!entry)
          return;
        Take(element, "name", &entry->name);
        Take(element, "cache", &entry->cache);
        Take(element, "auto_connect", &entry->auto_connect);
        Take(element, "disable_audio", &entry->disable_audio);
        Take(element, "audio_volume", &entry->audio_volume);
        Take(element, "audio_as_input", &entry->audio_as_input);
        if (entry->type == EXTERNAL_DEVICE_NETWORK_CAMERA) {
          Take(element, "channcel_index", &entry->channel_index);
          Take(element, "main_stream", &entry->main_stream);
          Take(element, "address", &entry->address);
          Take(element, "port", &entry->port);
        } else {
          Take(element, "url", &entry->url);
        }
        Take(element, "auth_name", &entry->user_name);
        if (const std::string* sealed = StringOf(element, "auth_pwd"))
          entry->password = OpenPassword(*sealed, *entry);
        entry->remembered = true;
      });
}

std::string ConfSettingData::OpenPassword(const std::string& stored,
                                          const ExternalDeviceEntry& entry) {
  if (stored.empty())
    return std::string();
  std::string bytes;
  if (!base::Base64Decode(stored, &bytes)) {
    BRIVANTEL_LOG(LOG_WARNING)
        << "the password of external device " << entry.id << " \"" << entry.name
        << "\" is not Base64 text; it is left empty";
    return std::string();
  }
  std::string password;
  if (password_protection_->Open(bytes, &password))
    return password;
  // Written by hand or sealed for another user or machine: the text is
  // taken as the plain password and sealed by the next save.
  BRIVANTEL_LOG(LOG_WARNING)
      << "the password of external device " << entry.id << " \"" << entry.name
      << "\" is not sealed for this user; it is taken as plain text and "
         "sealed at the next save";
  return bytes;
}

}  // namespace conf
