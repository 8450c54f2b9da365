/*
 * Builds the address dialog's hint, text field and buttons, and gives the host the typed text and
 * a way to split it. The widgets are found by object name rather than kept in members, so the
 * names set in SetupContent must match those used in the lookups.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_open_url_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"

namespace conf {

ConfMediaPlayerOpenUrlDialog::ConfMediaPlayerOpenUrlDialog(QWidget* parent)
    : CustomDialog(parent) {
  InitUI();
}

ConfMediaPlayerOpenUrlDialog::~ConfMediaPlayerOpenUrlDialog() = default;

QString ConfMediaPlayerOpenUrlDialog::GetUrlText() const {
  auto* edit = findChild<QTextEdit*>(QStringLiteral("url_text_edit"));
  return edit ? edit->toPlainText() : QString();
}

// For example "a;b;;c" gives a, b and c. A text of semicolons alone gives an empty list, though
// "OK" is enabled for it.
QStringList ConfMediaPlayerOpenUrlDialog::SplitUrls(const QString& text) {
  return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool ConfMediaPlayerOpenUrlDialog::AllowEscapeClose() {
  return true;
}

void ConfMediaPlayerOpenUrlDialog::SetupContent(QWidget* workspace) {
  SetTitle(QCoreApplication::translate("QObject", "Please input url"));
  ApplyMediaStyleSheet(this, {"general.qss"});
  auto* box = new QVBoxLayout(workspace);
  box->setSpacing(10);
  box->setContentsMargins(20, 20, 20, 20);
  auto* hint = new QLabel(
      QCoreApplication::translate(
          "QObject",
          "Support rtmp rtp rtsp http mms and other network protocols.\n"
          "Separate multiple connections with semicolons(;)"),
      workspace);
  box->addWidget(hint);
  auto* edit = new QTextEdit(workspace);
  edit->setObjectName(QStringLiteral("url_text_edit"));
  edit->setAcceptRichText(false);
  // Connected before "OK" exists, so the handler looks both widgets up at each change and does
  // nothing while one is missing. Spaces or line breaks alone count as text.
  connect(edit, &QTextEdit::textChanged, this, [this] {
    auto* text = findChild<QTextEdit*>(QStringLiteral("url_text_edit"));
    auto* save = findChild<QPushButton*>(QStringLiteral("save_btn"));
    if (text && save)
      save->setEnabled(!text->toPlainText().isEmpty());
  });
  box->addWidget(edit);
  auto* row = new QHBoxLayout();
  row->setSpacing(10);
  row->setContentsMargins(5, 0, 5, 0);
  row->addStretch();
  auto* save =
      new QPushButton(QCoreApplication::translate("QObject", "OK"), workspace);
  save->setObjectName(QStringLiteral("save_btn"));
  // The field starts empty and textChanged fires only on a change, so the button has to be
  // disabled by hand at first.
  save->setEnabled(false);
  // Makes exec() return Accepted, which is what the home page tests before it reads the text.
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  row->addWidget(save);
  auto* cancel = new QPushButton(
      QCoreApplication::translate("QObject", "Cancel"), workspace);
  cancel->setObjectName(QStringLiteral("cancel_btn"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(cancel);
  box->addLayout(row);
}

}  // namespace conf
