/*
 * Keeps a hand-written table of window classes, each with the opener that shows it, and separately
 * works out from header text which window classes the sources declare. The table is filtered by
 * opener to give sets of names. The scan first gathers direct base names from the headers, then
 * walks those names up to a few known roots. The two halves share no data, so a class found by the
 * scan enters the table only when someone adds a row.
 */
#include "tests/look/look_catalogue.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

namespace look {
namespace {

constexpr Opener kConf = Opener::kConference;
constexpr Opener kWb = Opener::kWhiteboard;
constexpr Opener kNone = Opener::kNone;

// Shared by the rows marked kNone. WindowEntry keeps only a pointer, which stays valid because
// this array has static storage.
constexpr char kBase[] =
    "a base class: the windows deriving from it are looked at";

}  // namespace

const std::vector<WindowEntry>& Catalogue() {
  // Built once, on the first call, so the returned reference stays good for later callers. The
  // reason is null in rows that have an opener; check the opener before reading it as text.
  static const std::vector<WindowEntry> kEntries = {
      // The bases.
      {"CustomDialog", kNone, kBase},
      {"CustomMenu", kNone, kBase},
      {"ConfEntryDialog", kNone, kBase},
      {"ConfVideoNameDialogBase", kNone, kBase},
      {"ConfDeviceTreeMenu", kNone, kBase},
      // The main frame, its side and module windows and its pop-ups.
      {"ConfMainframe", kConf, nullptr},
      {"ConfLayoutDialog", kConf, nullptr},
      {"ConfMoreFunctionsDialog", kConf, nullptr},
      {"ConfMainMenu", kConf, nullptr},
      {"ConfAudioDeviceMenu", kConf, nullptr},
      {"ConfVideoDeviceMenu", kConf, nullptr},
      {"ConfPopupVideoWindow", kConf, nullptr},
      {"ConfParticipantsWindow", kConf, nullptr},
      {"ConfTextMessageWindow", kConf, nullptr},
      {"ConfLoginProgressDialog", kConf, nullptr},
      {"ConfWaitingRoomDialog", kConf, nullptr},
      {"ConfSettingDialog", kConf, nullptr},
      {"ConfVoteDialog", kConf, nullptr},
      {"MessageBoxWidget", kConf, nullptr},
      {"MessagePromptWidget", kConf, nullptr},
      {"ToastWidget", kConf, nullptr},
      {"CustomInputDialog", kConf, nullptr},
      {"CustomFileDialog", kConf, nullptr},
      {"CustomFontDialog", kConf, nullptr},
      {"CustomColorDialog", kConf, nullptr},
      {"ConfLeaveWaitDialog", kConf, nullptr},
      {"ConfRoomAuthorityDialog", kConf, nullptr},
      {"ConfSubtitleSettingDialog", kConf, nullptr},
      {"ConfScreenShareSelectDialog", kConf, nullptr},
      {"ConfJoinGroupProgressDialog", kConf, nullptr},
      {"ConfMediaPlayerOpenUrlDialog", kConf, nullptr},
      {"ConfEmojiMenu", kConf, nullptr},
      {"TextMessageSettingMenu", kConf, nullptr},
      {"ConfSpeakSeatsMenu", kConf, nullptr},
      {"ConfGroupSettingMenu", kConf, nullptr},
      {"SSControlMenu", kConf, nullptr},
      {"ConfSigninDialog", kConf, nullptr},
      {"ConfRollcallDialog", kConf, nullptr},
      {"ConfGroupDiscussionDialog", kConf, nullptr},
      {"ConfVideoRoundTourSettingDialog", kConf, nullptr},
      {"ConfSpeakSeatsSelectDialog", kConf, nullptr},
      {"ConfParticipantsMoreSettingDialog", kConf, nullptr},
      {"ConfAccountItemMenu", kConf, nullptr},
      {"SSMoreButton", kConf, nullptr},
      {"SSOptionButton", kConf, nullptr},
      {"ConfMixVideoSourceSettingWidget", kConf, nullptr},
      {"ConfScreenVideoSourceSettingWidget", kConf, nullptr},
      {"ConfLocalDeviceMenu", kConf, nullptr},
      {"ConfExternalDeviceMenu", kConf, nullptr},
      {"ConfMediaPlayerPlaylistWidget", kConf, nullptr},
      {"ConfOpenFolderTipDialog", kConf, nullptr},
      {"ConfSwitchServerWindow", kConf, nullptr},
      {"ConfRemoteSettingDialog", kConf, nullptr},
      {"ConfMonitorWindow", kConf, nullptr},
      {"ConfLiveSettingDialog", kConf, nullptr},
      {"ConfRecordSettingDialog", kConf, nullptr},
      // The whiteboard's window and its menus and dialogs.
      {"ConfWhiteboardWindow", kWb, nullptr},
      {"WBFileMenu", kWb, nullptr},
      {"WBFillSytleMenu", kWb, nullptr},
      {"WBGraphicalToolMenu", kWb, nullptr},
      {"WBItemOrderMenu", kWb, nullptr},
      {"WBLineSytleMenu", kWb, nullptr},
      {"WBMoreMenu", kWb, nullptr},
      {"WBTextSytleMenu", kWb, nullptr},
      {"WBViewMenu", kWb, nullptr},
      {"WhiteboardNewDocumentDialog", kWb, nullptr},
      {"WhiteboardTaskDialog", kWb, nullptr},
      // The device window, its rows' menus and what they open; the module
      // windows docked in the frame and what they open; the rest.
      {"ConfAVTestDialog", kConf, nullptr},
      {"ConfChangeVideoDeviceNameDialog", kConf, nullptr},
      {"ConfChangeVideoNameDialog", kConf, nullptr},
      {"ConfCheckUpgradeDialog", kConf, nullptr},
      {"ConfDeviceTreeAudioMenu", kConf, nullptr},
      {"ConfDeviceTreeVideoMenu", kConf, nullptr},
      {"ConfDeviceWindow", kConf, nullptr},
      {"ConfFileShareUploadSettingDialog", kConf, nullptr},
      {"ConfFileShareWindow", kConf, nullptr},
      {"ConfGroupAccountSelectDialog", kConf, nullptr},
      {"ConfGroupItemMenu", kConf, nullptr},
      {"ConfGroupSelectDialog", kConf, nullptr},
      {"ConfMediaPlayerWindow", kConf, nullptr},
      {"ConfModifyNetworkStreamingDialog", kConf, nullptr},
      {"ConfModifyVirtualFileCameraDialog", kConf, nullptr},
      {"ConfModifyWebCameraDialog", kConf, nullptr},
      {"ConfMoreVideoSettingDialog", kConf, nullptr},
      {"ConfPopupVideoContainerWindow", kConf, nullptr},
      {"ConfScreenShareSelectControllerDialog", kConf, nullptr},
      {"ConfSelectRecordUserDialog", kConf, nullptr},
      {"ConfVideoSettingDialog", kConf, nullptr},
      {"ConfVoteOptionDetailDialog", kConf, nullptr},
  };
  return kEntries;
}

// Walks the whole table on each call and returns a fresh set, sorted by name, in which a class
// listed twice would appear once. Passing kNone gives the classes that carry a reason instead of
// an opener.
std::set<std::string> OpenedBy(Opener opener) {
  std::set<std::string> names;
  for (const WindowEntry& entry : Catalogue()) {
    if (entry.opener == opener)
      names.insert(entry.class_name);
  }
  return names;
}

// Works on text alone, in two passes: the map of bases must be complete before ancestry is
// resolved, since a class and its base may sit in different headers or folders. Names are kept
// without their namespace, so classes of the same name share one entry.
std::set<std::string> ScanWindowClasses(const std::string& source_dir) {
  namespace fs = std::filesystem;
  // Each class's direct bases, from "class Name : public A, public B {".
  std::map<std::string, std::vector<std::string>> bases;
  // Needs a colon and an opening brace, so forward declarations and classes without bases are not
  // recorded.
  static const std::regex kHead(
      R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*([^{;]+)\{)");
  // Drops access words and namespace qualifiers: " public ui::CustomDialog" yields "CustomDialog".
  static const std::regex kBaseName(
      R"((?:(?:public|protected|private|virtual)\s+)*(?:\w+::)*(\w+))");
  for (const char* top : {"meeting", "widgets", "plugins"}) {
    const fs::path root = fs::path(source_dir) / top;
    // The directory iterator throws on a missing folder. With this test a wrong source_dir gives
    // an empty result, not an error.
    if (!fs::exists(root))
      continue;
    for (const auto& file : fs::recursive_directory_iterator(root)) {
      // The generic form uses forward slashes on every platform, which the folder tests below
      // depend on. They search the whole path, so source_dir itself must not lie under a tests or
      // fuzz folder.
      const std::string path = file.path().generic_string();
      if (file.path().extension() != ".h" ||
          path.find("/tests/") != std::string::npos ||
          path.find("/fuzz/") != std::string::npos)
        continue;
      std::ifstream in(file.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string body = text.str();
      // Each class head alone goes to the expression: over whole headers
      // it would take long.
      for (size_t at = body.find("class "); at != std::string::npos;
           at = body.find("class ", at + 6)) {
        // Stopping at the first brace or semicolon keeps a forward declaration such as "class
        // Foo;" from running on into the next class. If neither follows, no later head in this
        // file can be complete either.
        const size_t end = body.find_first_of("{;", at);
        if (end == std::string::npos)
          break;
        const std::string head = body.substr(at, end - at + 1);
        std::smatch match;
        // The match must start at this very "class ". In "template <class T> class Foo : public
        // Bar {" the first hit would match further along, at Foo; it is passed over, and the next
        // find reaches Foo itself, so its bases are recorded once.
        if (!std::regex_search(head, match, kHead) || match.position(0) != 0)
          continue;
        std::vector<std::string>& list = bases[match[1].str()];
        std::stringstream parts(match[2].str());
        std::string part;
        while (std::getline(parts, part, ',')) {
          std::smatch name;
          if (std::regex_search(part, name, kBaseName))
            list.push_back(name[1].str());
        }
      }
    }
  }
  const std::set<std::string> kRoots = {"QDialog", "QMenu", "QMainWindow",
                                        "ConfDockableWindow"};
  // A std::function, because the lambda has to call itself by name.
  std::function<bool(const std::string&, const std::string&, int)> derives =
      [&](const std::string& name, const std::string& root, int depth) {
        // Compared before the lookup, since roots such as QDialog come from Qt and need no entry
        // in the map.
        if (name == root)
          return true;
        const auto found = bases.find(name);
        // The depth limit ends loops, which dropped namespaces can create: "class Foo : public
        // other::Foo {" records Foo as its own base.
        if (found == bases.end() || depth > 16)
          return false;
        for (const std::string& base : found->second) {
          if (derives(base, root, depth + 1))
            return true;
        }
        return false;
      };
  std::set<std::string> windows;
  for (const auto& [name, list] : bases) {
    bool window = false;
    for (const std::string& root : kRoots)
      window = window || derives(name, root, 0);
    // The length test comes first because size() - 6 would wrap around for shorter names.
    // "ConfMonitorWindow" has 17 characters, so the 6 from position 11 are compared; a class
    // called just "Window" does not count.
    const bool named_window =
        name.size() > 6 && name.compare(name.size() - 6, 6, "Window") == 0;
    // Descent from BaseWidget counts only together with the name ending, so its other descendants
    // stay out unless they also reach one of kRoots.
    if (window || (named_window && derives(name, "BaseWidget", 0)))
      windows.insert(name);
  }
  return windows;
}

}  // namespace look
