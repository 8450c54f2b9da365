/*
 * Turns JSON text into a RoomDescription and rejects wrong types, values out of range and unknown
 * keys. ParseRoomDescription reads into a local description through an ObjectReader, with helpers
 * for the account maps and the server list, and replaces the caller's room only after everything
 * has passed. The reads are chained so that the first failure stops the rest and supplies the
 * error text. Optional members that are absent keep their defaults.
 */
#include "tests/server/room_description.h"

#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "base/json_reader.h"
#include "base/values.h"

namespace testserver {

// A room file without data_servers therefore still gets one server of each kind.
RoomDescription::RoomDescription() : data_servers(DefaultDataServers()) {}
RoomDescription::RoomDescription(const RoomDescription&) = default;
RoomDescription& RoomDescription::operator=(const RoomDescription&) = default;
RoomDescription::~RoomDescription() = default;

// Ids are the kind plus one: voice is kind 0 with id 1, file-share kind 4 with id 5. The order of
// the names has to follow the kind numbers.
std::vector<DataServerDescription> DefaultDataServers() {
  static const char* const kNames[kDataServerKindCount] = {
      "voice", "video", "whiteboard", "screen-share", "file-share"};
  std::vector<DataServerDescription> servers;
  for (int32_t kind = 0; kind < kDataServerKindCount; ++kind) {
    DataServerDescription server;
    server.kind = kind;
    server.id = static_cast<uint32_t>(kind + 1);
    server.name = kNames[kind];
    servers.push_back(server);
  }
  return servers;
}

namespace {

// Reads the typed members of one JSON object; the first failure wins.
class ObjectReader {
 public:
  // Keeps a reference to the object, which must outlive the reader. The where text is put in front
  // of each error, as in "data_servers[1].".
  ObjectReader(const base::Value& object, std::string where)
      : object_(object), where_(std::move(where)) {}

  // An absent key is a success that leaves *out alone, as in the other typed reads, so a required
  // key needs a check of its own. The comparison is made in 64 bits: -1 is refused instead of
  // wrapping to 4294967295.
  bool Uint32(const char* key, uint32_t min, uint32_t* out) {
    const base::Value* value = Take(key);
    if (!value)
      return true;
    int64_t n = 0;
    if (!Integer(*value, &n) || n < min ||
        n > std::numeric_limits<uint32_t>::max()) {
      return Fail(std::string(key) + " must be an integer from " +
                  std::to_string(min) + " to 4294967295");
    }
    *out = static_cast<uint32_t>(n);
    return true;
  }
  bool Int32(const char* key, int32_t min, int32_t max, int32_t* out) {
    const base::Value* value = Take(key);
    if (!value)
      return true;
    int64_t n = 0;
    if (!Integer(*value, &n) || n < min || n > max) {
      return Fail(std::string(key) + " must be an integer from " +
                  std::to_string(min) + " to " + std::to_string(max));
    }
    *out = static_cast<int32_t>(n);
    return true;
  }
  bool String(const char* key, std::string* out) {
    const base::Value* value = Take(key);
    if (!value)
      return true;
    if (!value->is_string())
      return Fail(std::string(key) + " must be a string");
    *out = value->GetString();
    return true;
  }
  bool Bool(const char* key, bool* out) {
    const base::Value* value = Take(key);
    if (!value)
      return true;
    if (!value->is_bool())
      return Fail(std::string(key) + " must be true or false");
    *out = value->GetBool();
    return true;
  }
  // Notes the key even when the object lacks it, and returns null then. Taking a key twice does no
  // harm, which lets callers test for presence before the typed read.
  const base::Value* Take(const char* key) {
    seen_.insert(key);
    return object_.FindKey(key);
  }
  // Every key of the object must have been asked for.
  bool NoOthers() {
    // Catches misspelled keys, which would otherwise leave a default in force unnoticed. It has to
    // run after all the reads, since it knows only the keys taken so far.
    for (const auto& item : object_.DictItems()) {
      if (!seen_.count(item.first))
        return Fail("unknown key \"" + item.first + "\"");
    }
    return true;
  }
  // Returns false so that a read can fail in one return statement; later messages do not replace
  // the first.
  bool Fail(const std::string& what) {
    if (error_.empty())
      error_ = where_ + what;
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  static bool Integer(const base::Value& value, int64_t* out) {
    if (value.is_int()) {
      *out = value.GetInt();
      return true;
    }
    // Integers beyond int's range arrive as doubles.
    if (value.is_double()) {
      // 3000000000 does not fit an int, arrives here and is accepted; 2.5 truncates to 2, differs
      // from itself and is refused.
      const double d = value.GetDouble();
      if (d != static_cast<double>(static_cast<int64_t>(d)) || d > 1e12 ||
          d < -1e12) {
        return false;
      }
      *out = static_cast<int64_t>(d);
      return true;
    }
    return false;
  }

  const base::Value& object_;
  const std::string where_;
  std::set<std::string> seen_;
  std::string error_;
};

// The keys are account names, so they are not checked against any list. Entries read before a bad
// one stay in *out, and the caller must drop the map on failure. With the range used for "refuse",
// -9999 to -1, a value of 0 is an error.
bool ReadAccountMap(ObjectReader* reader,
                    const char* key,
                    int64_t min,
                    int64_t max,
                    std::map<std::string, int64_t>* out) {
  const base::Value* map = reader->Take(key);
  if (!map)
    return true;
  if (!map->is_dict())
    return reader->Fail(std::string(key) + " must be an object");
  for (const auto& item : map->DictItems()) {
    const base::Value& value = item.second;
    if (!value.is_int() || value.GetInt() < min || value.GetInt() > max) {
      return reader->Fail(std::string(key) + "." + item.first +
                          " must be an integer from " + std::to_string(min) +
                          " to " + std::to_string(max));
    }
    (*out)[item.first] = value.GetInt();
  }
  return true;
}

// A list that is present replaces the default servers as a whole, and an empty list leaves the
// room with none. Errors inside an entry go to *error, while a value that is not a list is
// reported through the reader.
bool ReadDataServers(ObjectReader* reader,
                     std::vector<DataServerDescription>* out,
                     std::string* error) {
  const base::Value* list = reader->Take("data_servers");
  if (!list)
    return true;
  if (!list->is_list())
    return reader->Fail("data_servers must be a list");
  std::vector<DataServerDescription> servers;
  // Kind and id must be unique as a pair: voice 1 with voice 2 or with video 1 is accepted, a
  // second voice 1 is not.
  std::set<std::pair<int32_t, uint32_t>> keys;
  int index = 0;
  for (const base::Value& item : list->GetList()) {
    const std::string where = "data_servers[" + std::to_string(index++) + "].";
    if (!item.is_dict()) {
      *error = where + " must be an object";
      return false;
    }
    // Each entry has a reader of its own, so its keys are checked apart from those of the room and
    // of the other entries.
    ObjectReader member(item, where);
    DataServerDescription server;
    // Int32 would accept a missing kind and leave the field as it was, so presence is tested
    // first; the recorded error then stops the chain below.
    if (!member.Take("kind"))
      member.Fail("kind is required");
    if (!member.error().empty() ||
        !member.Int32("kind", 0, kDataServerKindCount - 1, &server.kind) ||
        !member.Uint32("id", 1, &server.id) ||
        !member.String("name", &server.name) ||
        !member.Uint32("max_attendees", 0, &server.max_attendees) ||
        !member.NoOthers()) {
      *error = member.error();
      return false;
    }
    if (!keys.insert({server.kind, server.id}).second) {
      *error = where + "kind and id repeat another server";
      return false;
    }
    servers.push_back(server);
  }
  *out = std::move(servers);
  return true;
}

}  // namespace

bool ParseRoomDescription(const std::string& json,
                          RoomDescription* room,
                          std::string* error) {
  int code = 0;
  std::string message;
  std::unique_ptr<base::Value> root = base::JSONReader::ReadAndReturnError(
      json, base::JSON_PARSE_RFC, &code, &message);
  if (!root) {
    *error = "not JSON: " + message;
    return false;
  }
  if (!root->is_dict()) {
    *error = "the room must be a JSON object";
    return false;
  }
  // Starts from the defaults, and the caller's *room stays unchanged on each failing return.
  RoomDescription parsed;
  ObjectReader reader(*root, "");
  std::map<std::string, int64_t> refuse;
  std::map<std::string, int64_t> roles;
  std::string servers_error;
  if (!reader.Take("conference_id"))
    reader.Fail("conference_id is required");
  // Evaluation stops at the first false. NoOthers stays last because a key becomes known by being
  // read: a new option needs a read in this chain, or files that use it are refused.
  const bool ok =
      reader.error().empty() &&
      reader.Uint32("conference_id", 1, &parsed.conference_id) &&
      reader.String("name", &parsed.name) &&
      reader.String("token", &parsed.token) &&
      reader.String("password", &parsed.password) &&
      reader.String("admin_code", &parsed.admin_code) &&
      reader.Uint32("max_attendees", 0, &parsed.max_attendees) &&
      reader.Bool("locked", &parsed.locked) &&
      reader.Bool("waiting_room", &parsed.waiting_room) &&
      reader.Bool("free_speech", &parsed.free_speech) &&
      reader.Bool("votes_not_kept", &parsed.votes_not_kept) &&
      reader.Bool("disable_whiteboard", &parsed.disable_whiteboard) &&
      reader.Bool("disable_file_share", &parsed.disable_file_share) &&
      reader.Bool("disable_media_player", &parsed.disable_media_player) &&
      reader.Uint32("whiteboard_max_documents", 0,
                    &parsed.whiteboard_max_documents) &&
      reader.Uint32("whiteboard_max_document_mb", 0,
                    &parsed.whiteboard_max_document_mb) &&
      reader.Uint32("file_share_max_files", 0, &parsed.file_share_max_files) &&
      reader.Bool("ignore_layout_sync", &parsed.ignore_layout_sync) &&
      reader.Uint32("file_share_max_file_mb", 0,
                    &parsed.file_share_max_file_mb) &&
      reader.Int32("wait_answers", 0, 9, &parsed.wait_answers) &&
      reader.String("relocate_to", &parsed.relocate_to) &&
      ReadAccountMap(&reader, "refuse", -9999, -1, &refuse) &&
      ReadAccountMap(&reader, "roles", 0, 255, &roles) &&
      ReadDataServers(&reader, &parsed.data_servers, &servers_error) &&
      reader.NoOthers();
  // servers_error is set only by a bad server entry; other failures left their text in the reader.
  if (!ok) {
    *error = servers_error.empty() ? reader.error() : servers_error;
    return false;
  }
  // The narrowing casts lose nothing, as ReadAccountMap has already held refusals to -9999 through
  // -1 and roles to 0 through 255.
  for (const auto& item : refuse)
    parsed.refuse[item.first] = static_cast<int32_t>(item.second);
  for (const auto& item : roles)
    parsed.roles[item.first] = static_cast<uint32_t>(item.second);
  *room = std::move(parsed);
  return true;
}

}  // namespace testserver
