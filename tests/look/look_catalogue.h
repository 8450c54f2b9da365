// The program's windows, dialogs, menus and pop-ups, by class: which suite
// of the look check opens each (the conference's windows in the program's
// kind of room, the whiteboard's over a whiteboard room), or why none does.
// The classes come from the sources: every class deriving, directly or
// through another, from Qt's dialog, menu and main window classes or the
// conference's dockable window, and every window class of the program's
// base widget.
#ifndef TESTS_LOOK_LOOK_CATALOGUE_H_
#define TESTS_LOOK_LOOK_CATALOGUE_H_

#include <set>
#include <string>
#include <vector>

namespace look {

enum class Opener { kConference, kWhiteboard, kNone };

struct WindowEntry {
  const char* class_name;
  Opener opener;
  // For kNone: why the check does not open it.
  const char* reason;
};

const std::vector<WindowEntry>& Catalogue();
// The catalogue's classes that `opener` opens.
std::set<std::string> OpenedBy(Opener opener);

// The window classes the headers under `source_dir` (its meeting/,
// widgets/ and plugins/ folders, tests left out) declare.
std::set<std::string> ScanWindowClasses(const std::string& source_dir);

}  // namespace look

#endif  // TESTS_LOOK_LOOK_CATALOGUE_H_
