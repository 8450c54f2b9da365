#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_export.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <cstring>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "widgets/custom_file_dialog.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

QString Translate(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

// Appends `size` bytes to `out`, each through `escape`: its replacement,
// or the byte itself when `escape` gives none. One resize, then the bytes
// are written in place.
template <typename Escape>
void AppendBytes(QByteArray* out, const char* bytes, int size, Escape escape) {
  int length = size;
  for (int i = 0; i < size; ++i) {
    if (const char* replacement = escape(bytes[i]))
      length += static_cast<int>(std::strlen(replacement)) - 1;
  }
  const int at = out->size();
  out->resize(at + length);
  char* to = out->data() + at;
  for (int i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (const char* replacement = escape(c)) {
      const size_t n = std::strlen(replacement);
      std::memcpy(to, replacement, n);
      to += n;
    } else {
      *to++ = c;
    }
  }
}

// The common case: an ASCII text in which `plain` keeps every character
// is copied straight from its UTF-16, without a converted copy. Neither
// loop leaves early, so the compiler can vectorise both. False, with
// nothing appended, for any other text.
template <typename Plain>
bool AppendPlainAscii(QByteArray* out, const QString& text, Plain plain) {
  const ushort* units = reinterpret_cast<const ushort*>(text.constData());
  const int size = text.size();
  bool all_plain = true;
  for (int i = 0; i < size; ++i)
    all_plain &= (units[i] < 0x80) & plain(static_cast<char>(units[i]));
  if (!all_plain)
    return false;
  const int at = out->size();
  out->resize(at + size);
  char* to = out->data() + at;
  for (int i = 0; i < size; ++i)
    to[i] = static_cast<char>(units[i]);
  return true;
}

// RFC 4180: a field with a separator, a quote or a line break is quoted
// and its quotes doubled. UTF-8 never uses an ASCII byte inside a
// multi-byte character, so the bytes are looked at one by one.
void AppendCsvField(QByteArray* out, const QString& text) {
  const auto plain = [](char c) {
    return (c != ',') & (c != '"') & (c != '\r') & (c != '\n');
  };
  if (AppendPlainAscii(out, text, plain))
    return;
  const QByteArray bytes = text.toUtf8();
  if (std::all_of(bytes.begin(), bytes.end(), plain)) {
    out->append(bytes);
    return;
  }
  out->append('"');
  AppendBytes(out, bytes.constData(), bytes.size(), [](char c) -> const char* {
    return c == '"' ? "\"\"" : nullptr;
  });
  out->append('"');
}

void AppendHtmlText(QByteArray* out, const QString& text) {
  if (AppendPlainAscii(out, text, [](char c) {
        return (c != '&') & (c != '<') & (c != '>') & (c != '"');
      })) {
    return;
  }
  const QByteArray bytes = text.toUtf8();
  AppendBytes(out, bytes.constData(), bytes.size(), [](char c) -> const char* {
    switch (c) {
      case '&':
        return "&amp;";
      case '<':
        return "&lt;";
      case '>':
        return "&gt;";
      case '"':
        return "&quot;";
      default:
        return nullptr;
    }
  });
}

constexpr char kHtmlHead[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
    "<html>\r\n<meta charset=\"UTF-8\">\r\n"
    "<head>\r\n<title>";
constexpr char kHtmlScript[] =
    "\r\n</title>\r\n"
    "<script type=\"text/javascript\" language=\"javascript\">\r\n"
    "\t\t\t\tfunction setStyle()\r\n"
    "\t\t\t\t{\r\n"
    "\t\t\t\t\tdocument.getElementById(\"a\").style.width=document.body."
    "clientWidth - 145;\r\n"
    "\t\t\t\t\tdocument.getElementById(\"c\").style.width=document.body."
    "clientWidth - 130;\r\n"
    "\t\t\t\t\tdocument.getElementById(\"b\").style.height=document.body."
    "clientHeight - 55;\r\n"
    "\t\t\t\t\tdocument.getElementById(\"c\").style.height=document.body."
    "clientHeight - 40;\r\n"
    "\t\t\t\t}\r\n"
    "\t\t\t</script>\r\n</head>\r\n"
    "<body onresize=\"setStyle();\" onLoad=\"setStyle();\">\r\n"
    "<center><h3>";
constexpr char kHtmlTable[] =
    "</h3></center>\r\n"
    "<p>\r\n<table align=\"center\" border=\"1\" cellpadding=\"5\">\r\n"
    "<tr bgcolor=\"#C4DDE2\">\r\n";
constexpr char kHtmlEnd[] = "</table>\r\n</body>\r\n</html>\r\n";
constexpr char kCell[] = "<td bgcolor=#ffffff nowrap>";

// Writes `bytes` beside `path` and replaces the file only when every byte
// is on disk: a short write (a full disk, the file-size limit) is caught
// by the written size, which the device's own error does not always tell.
bool WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  if (file.write(bytes) != bytes.size() || !file.flush() ||
      file.size() != bytes.size()) {
    file.cancelWriting();
    file.commit();
    return false;
  }
  return file.commit();
}

}  // namespace

ResultKind SignInResultKind() {
  ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings();
  return {QT_TRANSLATE_NOOP("QObject", "Sign in result"),
          {QT_TRANSLATE_NOOP("QObject", "Account name"),
           QT_TRANSLATE_NOOP("QObject", "Sign in state"),
           QT_TRANSLATE_NOOP("QObject", "Sign in time")},
          QT_TRANSLATE_NOOP("QObject", "Export sign in result failed!"),
          settings ? &settings->sign_in.save_path : nullptr};
}

ResultKind RollCallResultKind() {
  ConfSettingData* settings = ConfDataCenter::GetInstance(true)->settings();
  return {QT_TRANSLATE_NOOP("QObject", "Roll call result"),
          {QT_TRANSLATE_NOOP("QObject", "Account name"),
           QT_TRANSLATE_NOOP("QObject", "Roll call state"),
           QT_TRANSLATE_NOOP("QObject", "Roll call time")},
          QT_TRANSLATE_NOOP("QObject", "Export roll call result failed!"),
          settings ? &settings->roll_call.save_path : nullptr};
}

bool WriteResultText(const QString& path,
                     const ResultKind& kind,
                     const std::vector<ResultRow>& rows) {
  QByteArray bytes;
  bytes.reserve(64 + 64 * static_cast<int>(rows.size()));
  for (int i = 0; i < 3; ++i) {
    if (i > 0)
      bytes += ',';
    AppendCsvField(&bytes, Translate(kind.headers[i]));
  }
  bytes += '\n';
  for (const ResultRow& row : rows) {
    AppendCsvField(&bytes, row.name);
    if (row.has_result) {
      bytes += ',';
      AppendCsvField(&bytes, row.state);
      bytes += ',';
      AppendCsvField(&bytes, row.time);
    } else {
      bytes += ",,";
    }
    bytes += '\n';
  }
  return WriteWhole(path, bytes);
}

bool WriteResultHtml(const QString& path,
                     const ResultKind& kind,
                     const std::vector<ResultRow>& rows) {
  QByteArray title;
  AppendHtmlText(&title, QFileInfo(path).completeBaseName());
  QByteArray bytes;
  bytes.reserve(1024 + 2 * title.size() + 192 * static_cast<int>(rows.size()));
  bytes += kHtmlHead + title + kHtmlScript + title + kHtmlTable;
  for (const char* header : kind.headers) {
    bytes += "<th>";
    AppendHtmlText(&bytes, Translate(header));
    bytes += "\r\n";
  }
  for (const ResultRow& row : rows) {
    bytes += "<tr>\r\n";
    bytes += kCell;
    AppendHtmlText(&bytes, row.name);
    bytes += "\r\n";
    if (row.has_result) {
      for (const QString* text : {&row.state, &row.time}) {
        bytes += kCell;
        bytes += "<center>";
        AppendHtmlText(&bytes, *text);
        bytes += "</center>\r\n";
      }
    } else {
      bytes += kCell;
      bytes += "&nbsp;\r\n";
      bytes += kCell;
      bytes += "&nbsp;";
    }
  }
  bytes += kHtmlEnd;
  return WriteWhole(path, bytes);
}

QString ResultExportPath(const QString& chosen, bool* text) {
  QString path = QDir::toNativeSeparators(chosen);
  const QFileInfo info(path);
  const QString suffix = info.suffix();
  *text = false;
  if (suffix.isEmpty()) {
    // A name ending in a dot has an empty suffix as well.
    if (!path.endsWith(QLatin1Char('.')))
      path += QLatin1Char('.');
    return path + QStringLiteral("html");
  }
  if (suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
    *text = true;
    return path;
  }
  if (suffix.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
    return path;
  path.chop(suffix.size());
  return path + QStringLiteral("html");
}

void ExportResultRows(QWidget* parent,
                      const ResultKind& kind,
                      const std::vector<ResultRow>& rows) {
  const QString folder = kind.folder ? *kind.folder : QString();
  const QString name = Translate(kind.default_name) + QStringLiteral(".html");
  const QString proposal =
      folder.isEmpty() ? name : QDir(folder).filePath(name);
  const QString chosen = CustomFileDialog::GetSaveFileName(
      parent, QObject::tr("Export file"), proposal,
      QObject::tr("Html file(*.html);;Text file(*.txt)"));
  if (chosen.isEmpty())
    return;
  bool text = false;
  const QString path = ResultExportPath(chosen, &text);
  const bool written = text ? WriteResultText(path, kind, rows)
                            : WriteResultHtml(path, kind, rows);
  if (written) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  } else {
    MessageBoxWidget::Critical(parent, QObject::tr("Error"),
                               Translate(kind.failure));
  }
  const QString chosen_folder = QFileInfo(path).absolutePath();
  if (kind.folder && chosen_folder != *kind.folder) {
    *kind.folder = chosen_folder;
    if (ConfSettingData* settings =
            ConfDataCenter::GetInstance(true)->settings()) {
      settings->Save();
    }
  }
}

}  // namespace conf
