// Registers the openers of the monitoring and server switching windows in
// the window registry, so that the menus of the libraries below this one
// open them.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_DIAGNOSTICS_OPENERS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_DIAGNOSTICS_OPENERS_H_

namespace conf {

// Installs the openers, or with false removes them.
void InstallDiagnosticsWindowOpeners(bool install = true);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_DIAGNOSTICS_CONF_DIAGNOSTICS_OPENERS_H_
