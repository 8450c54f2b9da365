// The automation servers' lookups over a LibreOffice installation: each
// ProgID names one of its modules ("Word.Application" and "kwps.Application"
// Writer, "Powerpoint.Application" and "kwpp.Application" Impress,
// "Excel.Application" and "ket.Application" Calc). A module is installed when
// the installation's program/soffice exists and the module's registry file
// share/registry/<module>.xcd is present.
#ifndef MEETING_WHITEBOARD_ANALYSER_COM_OFFICE_SERVERS_H_
#define MEETING_WHITEBOARD_ANALYSER_COM_OFFICE_SERVERS_H_

#include <string>

#include "base/file_path.h"

namespace wb {

// "writer", "impress" or "calc"; empty for any other text (CLSIDs included).
std::string OfficeModuleOf(const std::string& prog_id);
// Whether |prog_id| is one of WPS's three.
bool IsWpsProgId(const std::string& prog_id);

// The installation root: the one set for tests, else the Debian packages'
// /usr/lib/libreoffice when it holds program/soffice, else the folder two
// levels above the `soffice` found on PATH (links resolved); empty when none.
base::FilePath OfficeInstallationRoot();
// The root's program/soffice; empty without a root.
base::FilePath OfficeProgram();
// Points the lookups at |root| (empty restores the search). Set before the
// analysers start and reset after they stop.
void SetOfficeInstallationRootForTesting(const base::FilePath& root);

// Whether the server of |prog_id| is installed. |contains|, when given,
// tells whether the server's path contains |look_for| (when that is not
// empty), and is false otherwise.
bool FindLocalServer(const std::string& look_for,
                     bool* contains,
                     const std::string& prog_id);
// 16 for a Microsoft ProgID and 12 for a WPS one whose module is installed,
// else 0: both export at the versions the callers test for.
int GetProgIdVersion(const std::string& prog_id);
// The slide reader that walks a presentation's shapes and animations through
// LibreOffice's UNO interface: "slide_reader.py" beside the program (or the
// one set for tests), run by the system's Python 3, which reaches UNO
// through Debian's python3-uno or the installation's own pyuno. Empty when
// the script is missing.
base::FilePath SlideReaderScript();
// The interpreter that runs it; empty when none is installed.
base::FilePath SlideReaderPython();
// Points the lookup at |script| (empty restores it).
void SetSlideReaderScriptForTesting(const base::FilePath& script);
// Whether presentations can be read shape by shape: Impress, the script,
// the interpreter and the UNO bridge of the installation are all there.
bool HasPresentationReader();

// A headless conversion has no clipboard: always false, at once.
bool OpenClipboardWithRetry();

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_COM_OFFICE_SERVERS_H_
