// A framed dialog that asks for one line of text: an optional prompt
// ("input_label"), the line edit ("text_eidt", so named by the style
// sheets) and a row with "save_btn" (the default button) and "cancel_btn",
// whose captions the caller sets. Run it modally; after it was accepted
// GetText() answers the entered text, otherwise the text it was built with.
// With `require_change` the save button is enabled only while the text
// differs from that initial text (renames). The caller validates the text
// itself. UI thread only.
#ifndef WIDGETS_CUSTOM_INPUT_DIALOG_H_
#define WIDGETS_CUSTOM_INPUT_DIALOG_H_

#include <QString>

#include "widgets/custom_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class CustomInputDialog : public CustomDialog {
 public:
  CustomInputDialog(const QString& text, bool require_change, QWidget* parent);
  ~CustomInputDialog() override;

  // Sets and shows the prompt above the line edit.
  void SetInputLabel(const QString& label);
  // Changes the line edit only; the initial text stays what it was.
  void SetText(const QString& text);
  void SetPasswordMode(bool password);
  // An empty text leaves that button's caption as it is.
  void SetButtonTexts(const QString& save_text, const QString& cancel_text);

  // The entered text after a save, else the initial text.
  QString GetText() const;

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  void OnTextChanged(const QString& text);
  void OnSave();

  QString text_;
  const bool require_change_;
  QLabel* input_label_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

#endif  // WIDGETS_CUSTOM_INPUT_DIALOG_H_
