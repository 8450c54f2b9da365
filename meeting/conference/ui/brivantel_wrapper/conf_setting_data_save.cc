// Writing ConfSettingData to the user settings file.
#include <sys/stat.h>
#include <QFont>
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
#include "meeting/conference/ui/brivantel_wrapper/private_file_writer.h"

namespace conf {

namespace {

using Type = base::Value::Type;

// SetPath creates the dictionaries missing along the way and replaces whatever already stands at
// the last key, so of two writes to one path the later one stays. BuildUserFile relies on this for
// the live codes.
void SetAt(base::Value* root,
           const std::vector<std::string>& keys,
           base::Value value) {
  // The pieces are views into the strings of keys, which the caller's vector keeps alive until
  // SetPath returns.
  root->SetPath(std::vector<base::StringPiece>(keys.begin(), keys.end()),
                std::move(value));
}

// The path is split first: "video.ptz.serial_setting" lands as three nested keys, not as one key
// with dots in its name.
void SetAt(base::Value* root, const char* path, base::Value value) {
  SetAt(root, SettingKeys(path), std::move(value));
}

base::Value Text(const QString& text) {
  return base::Value(text.toStdString());
}

// An empty vector still gives a list, so the key is present in the file with no elements.
base::Value TextList(const std::vector<std::string>& texts) {
  base::Value list(Type::LIST);
  for (const std::string& text : texts)
    list.GetList().emplace_back(text);
  return list;
}

// Picks the JSON form from the type of the member pointer and writes the current value, even where
// it equals the default; field.built_in plays no part here.
void WriteField(base::Value* root, const SettingField& field) {
  const std::vector<std::string> keys = SettingKeys(field.path);
  std::visit(
      [&](auto member) {
        using Member = decltype(member);
        // Taking member by value makes Member the bare pointer or wrapper type. Bound by
        // reference, it would match none of these comparisons.
        if constexpr (std::is_same_v<Member, RgbMember>) {
          const char* kSuffixes[] = {"_r", "_g", "_b"};
          for (int i = 0; i < 3; ++i) {
            std::vector<std::string> component_keys = keys;
            // Just the last key gets the suffix, so "video.text.color" would give color_r, color_g
            // and color_b side by side under "text".
            component_keys.back() += kSuffixes[i];
            // The shifts are 16, 8 and 0, and the mask applies after the shift: 0xFF8000 is stored
            // as 255, 128 and 0.
            SetAt(root, component_keys,
                  base::Value(
                      static_cast<int>(*member.rgb >> (16 - 8 * i) & 0xFF)));
          }
        } else if constexpr (std::is_same_v<Member, FrameValues*>) {
          base::Value list(Type::LIST);
          for (int32_t value : *member)
            list.GetList().emplace_back(static_cast<int>(value));
          SetAt(root, keys, std::move(list));
        } else if constexpr (std::is_same_v<Member, uint16_t*>) {
          // base::Value holds whole numbers as int, which takes the full range up to 65535.
          SetAt(root, keys, base::Value(static_cast<int>(*member)));
        } else {
          // What remains is bool, int32_t, double and std::string; the matching base::Value
          // constructor sets the JSON type.
          SetAt(root, keys, base::Value(*member));
        }
      },
      field.member);
}

base::Value FontValue(const QFont& font) {
  base::Value value(Type::DICTIONARY);
  value.SetKey("family", base::Value(font.family().toStdString()));
  // Qt reports -1 for the size unit the font was not set with, so both are stored and the one
  // above zero is the one in use.
  value.SetKey("point_size", base::Value(font.pointSize()));
  value.SetKey("pixel_size", base::Value(font.pixelSize()));
  // The weight is reduced to a flag: 58 and up is stored as bold, 57 and below as not bold, and
  // the exact weight is not kept.
  value.SetKey("bold", base::Value(font.weight() > 57));
  value.SetKey("italic", base::Value(font.italic()));
  value.SetKey("underline", base::Value(font.underline()));
  value.SetKey("overline", base::Value(font.overline()));
  value.SetKey("strikeOut", base::Value(font.strikeOut()));
  return value;
}

// The map's key moves into the element as "guid", since the configurations are stored as a list
// and nothing else there names the camera.
base::Value CaptureConfigValue(const std::string& guid,
                               const VideoCaptureConfig& config) {
  base::Value value(Type::DICTIONARY);
  value.SetKey("guid", base::Value(guid));
  value.SetKey("capture_width", base::Value(config.capture_width));
  value.SetKey("capture_height", base::Value(config.capture_height));
  value.SetKey("capture_fps",
               base::Value(static_cast<double>(config.capture_fps)));
  value.SetKey("capture_type", base::Value(config.capture_type));
  value.SetKey("capture_mirror_xaxis",
               base::Value(config.capture_mirror_xaxis));
  value.SetKey("capture_mirror_yaxis",
               base::Value(config.capture_mirror_yaxis));
  value.SetKey("capture_rotation", base::Value(config.capture_rotation));
  value.SetKey("encode_width", base::Value(config.encode_width));
  value.SetKey("encode_height", base::Value(config.encode_height));
  value.SetKey("encode_fps", base::Value(config.encode_fps));
  value.SetKey("encode_quality", base::Value(config.encode_quality));
  value.SetKey("encode_frame_interval",
               base::Value(config.encode_frame_interval));
  return value;
}

// The set yields sorted, distinct values and the empty one is dropped: {"", "a", "b"} becomes
// ["a", "b"].
base::Value GuidSet(const std::set<std::string>& guids) {
  base::Value list(Type::LIST);
  for (const std::string& guid : guids) {
    if (!guid.empty())
      list.GetList().emplace_back(guid);
  }
  return list;
}

// Turns the map into a list of guid and name pairs in guid order. An entry without a guid is
// skipped, while one with an empty name is kept.
base::Value NameList(const std::map<std::string, std::string>& names) {
  base::Value list(Type::LIST);
  for (const auto& [guid, name] : names) {
    if (guid.empty())
      continue;
    base::Value element(Type::DICTIONARY);
    element.SetKey("guid", base::Value(guid));
    element.SetKey("name", base::Value(name));
    list.GetList().push_back(std::move(element));
  }
  return list;
}

}  // namespace

// Everything that can fail without touching the disk comes first: the path, the tree, the size.
// The old file is moved or replaced after that, so a failed build or an oversized text leaves it
// as it was.
bool ConfSettingData::Save() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (user_file_.empty())
    return false;
  const std::unique_ptr<base::Value> root = BuildUserFile();
  if (!root)
    return false;
  const std::string text =
      base::JsonDocument::Wrap(root.get()).ToStyledString();
  // The limit counts bytes of the finished text, and a text of exactly the limit is still saved.
  if (text.size() > kMaxSettingsFileSize) {
    // The next start would refuse the file and lose every setting in it.
    BRIVANTEL_LOG(LOG_ERROR)
        << "the settings take " << text.size() << " bytes, more than the "
        << kMaxSettingsFileSize << " a setting file may hold; "
        << user_file_.value() << " is not saved";
    return false;
  }
  // A refused file has to be out of the way before the write, which would otherwise replace the
  // one copy of settings that could not be read.
  if (user_file_refused_ && !MoveRefusedUserFileAside())
    return false;
  if (text.empty() || !WritePrivateFileAtomically(user_file_, text)) {
    BRIVANTEL_LOG(LOG_ERROR)
        << "save setting file " << user_file_.value() << " failure!";
    return false;
  }
  return true;
}

// Returns true when the save may go on, either because nothing needs keeping or because the file
// now has its new name.
bool ConfSettingData::MoveRefusedUserFileAside() {
  struct stat info = {};
  // lstat looks at the name itself, so a symbolic link counts as present even if its target is
  // missing, and the link is what gets moved.
  if (lstat(user_file_.value().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
    // Gone meanwhile, or a folder that the write cannot replace either.
    user_file_refused_ = false;
    return true;
  }
  const base::FilePath aside(user_file_.value() + kUnreadableSettingsSuffix);
  // The rename replaces a file already kept under that name, so the latest refused file is the one
  // that remains.
  if (!base::ReplaceFile(user_file_, aside, nullptr)) {
    BRIVANTEL_LOG(LOG_ERROR)
        << "user setting file " << user_file_.value()
        << " could not be read nor moved aside; it is not saved over";
    return false;
  }
  BRIVANTEL_LOG(LOG_WARNING)
      << "user setting file " << user_file_.value()
      << " could not be read; it is kept as " << aside.value();
  // Cleared after the rename has succeeded; on failure the flag stays set and the next Save tries
  // the move again.
  user_file_refused_ = false;
  return true;
}

// Builds the whole tree in memory and hands it to the caller, or returns null when a secret cannot
// be sealed. The order matters where paths overlap: the table rows go in first, and the sealed
// codes then replace theirs.
std::unique_ptr<base::Value> ConfSettingData::BuildUserFile() {
  auto root = std::make_unique<base::Value>(Type::DICTIONARY);
  root->SetKey("version", base::Value(config_version_));

  // No index is written, so a font is known by its position and the list must keep the order of
  // fonts.
  base::Value font_list(Type::LIST);
  for (const QFont& font : fonts)
    font_list.GetList().push_back(FontValue(font));
  SetAt(root.get(), "system.font", std::move(font_list));

  for (const SettingField& field : ScalarSettingFields(this))
    WriteField(root.get(), field);
  // The push codes replace their plain fields sealed; a code that cannot
  // be sealed fails the save rather than go to the file in the clear.
  for (const auto& [path, code] : {std::pair<const char*, const std::string*>{
                                       "live.mix.code", &live.mix.code},
                                   {"live.screen.code", &live.screen.code}}) {
    // At this point the tree holds the code as WriteField put it, in plain form. The path here
    // must be spelled exactly as in ScalarSettingFields, or the sealed value would land beside the
    // plain one instead of over it.
    std::string sealed;
    if (!code->empty() && !password_protection_->Seal(*code, &sealed)) {
      BRIVANTEL_LOG(LOG_ERROR) << "cannot seal a live code with the key "
                               << password_protection_->key_file().value()
                               << "; the setting file is not saved";
      return nullptr;
    }
    // Sealed data is arbitrary bytes, and JSON strings must be valid text, hence Base64. An empty
    // code skips Seal and is stored as an empty string.
    SetAt(root.get(), path, base::Value(base::Base64Encode(sealed)));
  }

  // The two device lists are asked from the delegate at save time; they are not members of the
  // settings and have no row in the tables.
  SetAt(root.get(), "audio.input_device",
        TextList(delegate_->GetMicrophoneNames()));
  SetAt(root.get(), "audio.output_device",
        TextList(delegate_->GetSpeakerNames()));
  for (const UserOnlyField& field : UserOnlyTextFields(this)) {
    // The variant has two alternatives, so when this is not a std::string the std::get below is
    // sure to find a QString.
    if (auto* text = std::get_if<std::string*>(&field.member))
      SetAt(root.get(), field.path, base::Value(**text));
    else
      SetAt(root.get(), field.path, Text(*std::get<QString*>(field.member)));
  }

  base::Value configs(Type::LIST);
  for (const auto& [guid, config] : video.config)
    configs.GetList().push_back(CaptureConfigValue(guid, config));
  SetAt(root.get(), "video.config", std::move(configs));
  SetAt(root.get(), "video.disable_video_list",
        GuidSet(video.disable_video_list));
  SetAt(root.get(), "video.disable_remote_preview_video_list",
        GuidSet(video.disable_remote_preview_video_list));
  SetAt(root.get(), "video.device_name_list", NameList(video.device_name_list));
  SetAt(root.get(), "video.device_show_name_list",
        NameList(video.device_show_name_list));

  base::Value serial(Type::LIST);
  for (const auto& [guid, setting] : video.ptz.serial_setting) {
    base::Value element(Type::DICTIONARY);
    element.SetKey("guid", base::Value(guid));
    element.SetKey("protocol", base::Value(setting.protocol));
    element.SetKey("com_port", base::Value(setting.com_port));
    element.SetKey("baud_rate", base::Value(setting.baud_rate));
    // The cast from uint8_t writes a number from 0 to 255. The key's spelling differs from the
    // member's and is part of the file format.
    element.SetKey("logic_adress",
                   base::Value(static_cast<int>(setting.logic_address)));
    serial.GetList().push_back(std::move(element));
  }
  SetAt(root.get(), "video.ptz.serial_setting", std::move(serial));

  // Each camera becomes one element with its own inner list, so presets {"1": "Door"} are stored
  // as [{"token": "1", "name": "Door"}] next to the default preset's token.
  base::Value presets(Type::LIST);
  for (const auto& [guid, setting] : video.ptz.preset_setting) {
    base::Value element(Type::DICTIONARY);
    element.SetKey("guid", base::Value(guid));
    element.SetKey("default_preset", base::Value(setting.default_preset));
    base::Value list(Type::LIST);
    for (const auto& [token, name] : setting.presets) {
      base::Value preset(Type::DICTIONARY);
      preset.SetKey("token", base::Value(token));
      preset.SetKey("name", base::Value(name));
      list.GetList().push_back(std::move(preset));
    }
    element.SetKey("preset_list", std::move(list));
    presets.GetList().push_back(std::move(element));
  }
  SetAt(root.get(), "video.ptz.preset_setting", std::move(presets));

  base::Value cameras(Type::LIST);
  for (const auto& entry : virtual_camera.file_list) {
    // Entries the user did not choose to keep are left out. Of those kept, id and opened are not
    // written, as they belong to the running program.
    if (!entry->remembered || entry->path.isEmpty())
      continue;
    base::Value element(Type::DICTIONARY);
    element.SetKey("path", Text(entry->path));
    element.SetKey("name", base::Value(entry->name));
    element.SetKey("auto_connect", base::Value(entry->auto_connect));
    cameras.GetList().push_back(std::move(element));
  }
  SetAt(root.get(), "virtual_camera.file_list", std::move(cameras));

  base::Value devices(Type::LIST);
  for (const auto& entry : external_device.device_list) {
    // Letting through just these two types is what allows the else branch further down to treat an
    // entry as a network stream.
    if (!entry->remembered || (entry->type != EXTERNAL_DEVICE_NETWORK_CAMERA &&
                               entry->type != EXTERNAL_DEVICE_NETWORK_STREAM)) {
      continue;
    }
    base::Value element(Type::DICTIONARY);
    element.SetKey("type", base::Value(entry->type));
    element.SetKey("name", base::Value(entry->name));
    element.SetKey("cache", base::Value(entry->cache));
    element.SetKey("auto_connect", base::Value(entry->auto_connect));
    element.SetKey("disable_audio", base::Value(entry->disable_audio));
    element.SetKey("audio_volume", base::Value(entry->audio_volume));
    element.SetKey("audio_as_input", base::Value(entry->audio_as_input));
    if (entry->type == EXTERNAL_DEVICE_NETWORK_CAMERA) {
      element.SetKey("channcel_index", base::Value(entry->channel_index));
      element.SetKey("main_stream", base::Value(entry->main_stream));
      element.SetKey("address", base::Value(entry->address));
      element.SetKey("port", base::Value(entry->port));
    } else {
      element.SetKey("url", base::Value(entry->url));
    }
    element.SetKey("auth_name", base::Value(entry->user_name));
    // Declared inside the loop so that a device without a password gets an empty string and not
    // the sealed password of the device before it.
    std::string sealed;
    if (!entry->password.empty() &&
        !password_protection_->Seal(entry->password, &sealed)) {
      // Never written in the clear: the save fails instead.
      BRIVANTEL_LOG(LOG_ERROR)
          << "cannot seal the password of external device " << entry->id
          << " with the key " << password_protection_->key_file().value()
          << "; the setting file is not saved";
      // One password that cannot be sealed gives up the whole tree, and Save returns before it
      // touches the existing file.
      return nullptr;
    }
    element.SetKey("auth_pwd", base::Value(base::Base64Encode(sealed)));
    devices.GetList().push_back(std::move(element));
  }
  SetAt(root.get(), "external_device.device_list", std::move(devices));

  // The hot keys add their own part to the same tree, as the scalar table leaves them out.
  hot_keys.Write(root.get());
  return root;
}

}  // namespace conf
