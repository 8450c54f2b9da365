/*
 * Answers which office modules are installed by probing files on disk. A fixed table turns a
 * ProgID into a module name; OfficeInstallationRoot finds the folder in which FindLocalServer and
 * the queries built on it look for that module's files. Results are not cached, so each call sees
 * the disk as it is then. The only state is the pair of test overrides, shared by all threads
 * behind one lock.
 */
#include "meeting/whiteboard/analyser/com/office_servers.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "base/file_util.h"
#include "base/lock.h"
#include "base/path_service.h"
#include "base/string_split.h"

namespace wb {

namespace {

constexpr char kDebianRoot[] = "/usr/lib/libreoffice";
constexpr char kSlideReader[] = "slide_reader.py";
// Debian's python3-uno serves the system interpreter only.
constexpr char kPython[] = "/usr/bin/python3";
// Debian's python3-uno module, and the bridge every installation with
// Python support keeps beside soffice.
constexpr char kDebianUno[] = "/usr/lib/python3/dist-packages/uno.py";

// The module text serves twice: it is the name callers receive and the stem of the registry file
// that proves the module is installed.
struct ServerOfProgId {
  const char* prog_id;
  const char* module;
  bool wps;
};

// Matching is exact and case-sensitive: "Powerpoint.Application" is found,
// "PowerPoint.Application" is not. Both rows of a module probe the same files, so they are
// installed or absent together.
constexpr ServerOfProgId kServers[] = {
    {"Word.Application", "writer", false},
    {"kwps.Application", "writer", true},
    {"Powerpoint.Application", "impress", false},
    {"kwpp.Application", "impress", true},
    {"Excel.Application", "calc", false},
    {"ket.Application", "calc", true},
};

const ServerOfProgId* Find(const std::string& prog_id) {
  for (const ServerOfProgId& server : kServers) {
    if (prog_id == server.prog_id)
      return &server;
  }
  return nullptr;
}

// Allocated on first use and not destroyed, so it stays usable while other statics are torn down
// at exit.
base::Lock& RootLock() {
  static base::Lock* lock = new base::Lock;
  return *lock;
}

// Hands out a reference to shared state: hold RootLock for as long as the reference is used.
base::FilePath& RootForTesting() {
  static base::FilePath* root = new base::FilePath;
  return *root;
}

base::FilePath& ScriptForTesting() {
  static base::FilePath* script = new base::FilePath;
  return *script;
}

// The first PATH folder with an executable soffice that resolves wins. If /usr/bin/soffice links
// to /opt/office/program/soffice, the answer is /opt/office; without resolving the link it would
// be /usr.
base::FilePath RootOnPath() {
  const char* path = getenv("PATH");
  if (!path)
    return base::FilePath();
  for (const std::string& folder : base::SplitString(
           path, ":", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    const base::FilePath candidate = base::FilePath(folder).Append("soffice");
    if (access(candidate.value().c_str(), X_OK) != 0)
      continue;
    // With a null buffer realpath allocates the result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&free)> real(
        realpath(candidate.value().c_str(), nullptr), &free);
    if (!real)
      continue;
    // <root>/program/soffice
    return base::FilePath(real.get()).DirName().DirName();
  }
  return base::FilePath();
}

}  // namespace

std::string OfficeModuleOf(const std::string& prog_id) {
  const ServerOfProgId* server = Find(prog_id);
  return server ? server->module : std::string();
}

bool IsWpsProgId(const std::string& prog_id) {
  const ServerOfProgId* server = Find(prog_id);
  return server && server->wps;
}

base::FilePath OfficeInstallationRoot() {
  {
    // The override is copied out before the lock is released; the disk probes below run without
    // it.
    base::AutoLock hold(RootLock());
    if (!RootForTesting().empty())
      return RootForTesting();
  }
  const base::FilePath debian(kDebianRoot);
  if (base::PathExists(debian.Append("program").Append("soffice")))
    return debian;
  return RootOnPath();
}

// Only joins the path. A root set for tests is not probed, so callers check the file themselves.
base::FilePath OfficeProgram() {
  const base::FilePath root = OfficeInstallationRoot();
  return root.empty() ? root : root.Append("program").Append("soffice");
}

void SetOfficeInstallationRootForTesting(const base::FilePath& root) {
  base::AutoLock hold(RootLock());
  RootForTesting() = root;
}

bool FindLocalServer(const std::string& look_for,
                     bool* contains,
                     const std::string& prog_id) {
  // Cleared first, so that the early return below leaves false behind.
  if (contains)
    *contains = false;
  const std::string module = OfficeModuleOf(prog_id);
  const base::FilePath root = OfficeInstallationRoot();
  if (module.empty() || root.empty())
    return false;
  const base::FilePath server = root.Append("program").Append("soffice");
  // A plain substring test on the path, made before the existence check: "libreoffice" matches
  // /usr/lib/libreoffice/program/soffice.
  if (contains && !look_for.empty())
    *contains = server.value().find(look_for) != std::string::npos;
  return base::PathExists(server) &&
         base::PathExists(
             root.Append("share").Append("registry").Append(module + ".xcd"));
}

// The number comes from the ProgID's family, not from the installation.
int GetProgIdVersion(const std::string& prog_id) {
  const ServerOfProgId* server = Find(prog_id);
  if (!server || !FindLocalServer(std::string(), nullptr, prog_id))
    return 0;
  return server->wps ? 12 : 16;
}

base::FilePath SlideReaderScript() {
  base::FilePath script;
  {
    base::AutoLock hold(RootLock());
    script = ScriptForTesting();
  }
  if (script.empty()) {
    base::FilePath folder;
    if (!base::PathService::Get(base::DIR_EXE, &folder) || folder.empty())
      return base::FilePath();
    script = folder.Append(kSlideReader);
  }
  // A script set for tests must exist as well.
  return base::PathExists(script) ? script : base::FilePath();
}

base::FilePath SlideReaderPython() {
  const base::FilePath python(kPython);
  return access(python.value().c_str(), X_OK) == 0 ? python : base::FilePath();
}

void SetSlideReaderScriptForTesting(const base::FilePath& script) {
  base::AutoLock hold(RootLock());
  ScriptForTesting() = script;
}

bool HasPresentationReader() {
  const base::FilePath root = OfficeInstallationRoot();
  if (root.empty() ||
      !FindLocalServer(std::string(), nullptr, "Powerpoint.Application") ||
      SlideReaderScript().empty() || SlideReaderPython().empty()) {
    return false;
  }
  const base::FilePath program = root.Append("program");
  // Python's uno.py loads the compiled pyuno.so, so both halves are required; either copy of
  // uno.py will do.
  return base::PathExists(program.Append("pyuno.so")) &&
         (base::PathExists(program.Append("uno.py")) ||
          base::PathExists(base::FilePath(kDebianUno)));
}

bool OpenClipboardWithRetry() {
  return false;
}

}  // namespace wb
