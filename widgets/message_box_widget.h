// The program's message box: a framed dialog with an icon label, a centred
// word-wrapped "text_label" and a row of "message_button"s, in five kinds.
// The static functions open a box modally and return the button chosen, or
// open it without blocking. Every box holds an id of a process-wide table of
// 100 while it exists (-1 when the table was full), so one box can be closed
// by its id or all registered boxes at once. UI thread only.
#ifndef WIDGETS_MESSAGE_BOX_WIDGET_H_
#define WIDGETS_MESSAGE_BOX_WIDGET_H_

#include <QString>

#include "base/callback.h"
#include "widgets/custom_dialog.h"

class QButtonGroup;
class QHBoxLayout;
class QLabel;

class MessageBoxWidget : public CustomDialog {
  Q_OBJECT

 public:
  // Button ids; they equal Qt's standard-button values.
  enum Button {
    kOk = 0x400,
    kYes = 0x4000,
    kNo = 0x10000,
    kClose = 0x200000,   // the third choice of a selective box
    kCancel = 0x400000,  // result only: closed without a choice
  };
  enum Kind {
    kInformation = 1,
    kWarning = 2,
    kCritical = 3,
    kQuestion = 4,
    kSelective = 5,
  };
  static constexpr int kTableCapacity = 100;

  MessageBoxWidget(int kind, QWidget* parent);
  ~MessageBoxWidget() override;

  void SetText(const QString& text);
  // Nothing when the kind has no button under `id`.
  void SetButtonText(int id, const QString& text);

  // Centres the box over its top-level ancestor. Modal: exec()'s result (1
  // for a button, 0 when rejected). Modeless: the box deletes itself when it
  // closes, is modal to the application when `modal_when_modeless`, and
  // kOk is returned at once.
  int Show(bool modal, bool modal_when_modeless);

  int clicked_button() const { return clicked_button_; }
  int kind() const { return kind_; }

  static int Information(QWidget* parent,
                         const QString& title,
                         const QString& text,
                         const QString& ok_text = QString(),
                         bool modal = true);
  static int Warning(QWidget* parent,
                     const QString& title,
                     const QString& text,
                     const QString& ok_text = QString(),
                     bool modal = true);
  static int Critical(QWidget* parent,
                      const QString& title,
                      const QString& text,
                      const QString& ok_text = QString(),
                      bool modal = true);
  // Always modal; kNo when closed without a choice.
  static int Question(QWidget* parent,
                      const QString& title,
                      const QString& text,
                      const QString& yes_text = QString(),
                      const QString& no_text = QString());
  // Always modal; kCancel when closed without a choice.
  static int Selective(QWidget* parent,
                       const QString& title,
                       const QString& text,
                       const QString& first_text,
                       const QString& second_text,
                       const QString& third_text);

  // Process-wide; only boxes built afterwards see a change.
  static void SetDefaultTexts(const QString& style_sheet,
                              const QString& ok_text,
                              const QString& cancel_text,
                              const QString& yes_text,
                              const QString& no_text);
  static void SetStyleSheet(const QString& style_sheet);

  // Rejects the registered box under `id`; nothing for an unknown id.
  static void CloseById(int id);
  // Rejects every registered box, oldest first. A box without an id stays.
  static void CloseAll();
  // The id the next box will get; -1 when the table is full.
  static int NextFreeId();

  // The box's id in the table; -1 when it has none (any longer). A caller of
  // a modeless box reads it after showing the box.
  int box_id = -1;
  // Called with the clicked button before the box accepts; not for a box
  // that is rejected. Assign before showing a modeless box.
  base::RepeatingCallback<void(int)> result_callback;

 signals:
  void sig_Show();

 public slots:
  void slot_ButtonGroup(int id);
  void slot_Show();

 protected:
  void SetupContent(QWidget* workspace) override;

 private:
  static int RunModal(int kind,
                      QWidget* parent,
                      const QString& title,
                      const QString& text,
                      const QString* const texts[3]);
  // Kinds 1 to 3: modal, or modeless and self-deleting (kOk at once).
  static int OpenWithOk(int kind,
                        QWidget* parent,
                        const QString& title,
                        const QString& text,
                        const QString& ok_text,
                        bool modal);

  int clicked_button_ = 0;
  int kind_;
  QLabel* text_label_ = nullptr;
  QButtonGroup* buttons_ = nullptr;
  QHBoxLayout* button_row_ = nullptr;
};

#endif  // WIDGETS_MESSAGE_BOX_WIDGET_H_
