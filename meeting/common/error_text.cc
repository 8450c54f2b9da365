/*
 * Picks the text to show for a code: the translated table text if there is one, otherwise a
 * qualified symbolic name.
 */
#include "meeting/common/error_text.h"

#include <QCoreApplication>

#include "meeting/common/error_codes.h"
#include "net/net_errors.h"

namespace conf {

QString GetErrorText(int32_t code) {
  if (const char* text = common::GetErrorSourceText(code))
    return QCoreApplication::translate("QObject", text);
  // Positive codes go this way too, not to "global::ERR_<unknown>".
  if (common::IsNetErrorCode(code) || code > 0)
    return QString::fromStdString("net::" + net::ErrorToShortString(code));
  return QString::fromStdString(common::GetQualifiedErrorName(code));
}

}  // namespace conf
