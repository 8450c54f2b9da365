/*
 * Builds the texts the main frame's notices need: a timed prompt from a function's untranslated
 * name, and a display name from an account. Both work anew at each call and keep nothing.
 */
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_notices.h"

#include <QCoreApplication>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/peer_text.h"

namespace conf {

// The argument is a source text marked for the "QObject" context; one without a translation there
// is shown as it stands.
void ShowUnavailableNotice(const char* function) {
  ShowTimedPrompt(QT_TRANSLATE_NOOP("QObject", "Prompt"),
                  QObject::tr("%1 is not available in this version.")
                      .arg(QCoreApplication::translate("QObject", function)));
}

QString DisplayNameOf(const std::string& account) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(true);
  const std::optional<QConfAttendee> attendee = center->FindAttendee(account);
  // The name stands in the notices' sentences: its direction stays its own.
  return IsolatedPeerText(attendee ? center->GetAttendeeDisplayName(*attendee)
                                   : QString());
}

}  // namespace conf
