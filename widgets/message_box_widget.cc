#include "widgets/message_box_widget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "widgets/id_slot_table.h"

namespace {

// The box's title shows in its own title bar, and names its window to the
// window system too (window lists, task bars, assistive tools), which
// otherwise knows the frameless box by no name.
void SetBoxTitle(MessageBoxWidget* box, const QString& title) {
  box->SetTitle(title);
  box->setWindowTitle(title);
}

struct BoxDefaults {
  QString style_sheet;
  QString ok_text;
  QString cancel_text;  // kept with the others; no kind shows Cancel
  QString yes_text;
  QString no_text;
};

BoxDefaults& BoxDefaultsNow() {
  static BoxDefaults defaults;
  return defaults;
}

IdSlotTable<MessageBoxWidget*>& BoxTable() {
  static IdSlotTable<MessageBoxWidget*> table(MessageBoxWidget::kTableCapacity);
  return table;
}

struct KindInfo {
  const char* icon_name;
  int buttons[3];  // 0 ends the list
  int fallback;    // a modal box closed without a choice
};

const KindInfo& InfoOf(int kind) {
  static const KindInfo kKinds[] = {
      {"information_label", {MessageBoxWidget::kOk}, MessageBoxWidget::kCancel},
      {"warning_label", {MessageBoxWidget::kOk}, MessageBoxWidget::kCancel},
      {"critical_label", {MessageBoxWidget::kOk}, MessageBoxWidget::kCancel},
      {"question_label",
       {MessageBoxWidget::kYes, MessageBoxWidget::kNo},
       MessageBoxWidget::kNo},
      {"selective_label",
       {MessageBoxWidget::kYes, MessageBoxWidget::kNo,
        MessageBoxWidget::kClose},
       MessageBoxWidget::kCancel},
  };
  // An unknown kind is shown as information.
  if (kind < MessageBoxWidget::kInformation ||
      kind > MessageBoxWidget::kSelective)
    return kKinds[0];
  return kKinds[kind - 1];
}

QString DefaultCaption(int kind, int button) {
  if (kind == MessageBoxWidget::kSelective)
    return QString();
  switch (button) {
    case MessageBoxWidget::kOk:
      return BoxDefaultsNow().ok_text;
    case MessageBoxWidget::kYes:
      return BoxDefaultsNow().yes_text;
    case MessageBoxWidget::kNo:
      return BoxDefaultsNow().no_text;
  }
  return QString();
}

}  // namespace

MessageBoxWidget::MessageBoxWidget(int kind, QWidget* parent)
    : CustomDialog(parent), kind_(kind) {
  IdSlotTable<MessageBoxWidget*>& table = BoxTable();
  box_id = table.NextFreeId();
  if (box_id != -1)
    table.Insert(box_id, this);
  InitUI();
  setMinimumSize(420, 210);
}

MessageBoxWidget::~MessageBoxWidget() {
  if (box_id != -1)
    BoxTable().Release(box_id);
}

void MessageBoxWidget::SetupContent(QWidget* workspace) {
  setStyleSheet(BoxDefaultsNow().style_sheet);

  buttons_ = new QButtonGroup(workspace);
  buttons_->setExclusive(false);
  connect(buttons_, &QButtonGroup::idClicked, this,
          &MessageBoxWidget::slot_ButtonGroup);

  auto* layout = new QVBoxLayout(workspace);
  layout->setSpacing(10);
  layout->setContentsMargins(20, 20, 20, 20);

  const KindInfo& info = InfoOf(kind_);
  auto* icon = new QLabel(workspace);
  icon->setObjectName(info.icon_name);
  layout->addWidget(icon, 0);

  text_label_ = new QLabel(workspace);
  text_label_->setObjectName("text_label");
  // Texts may carry names that peers chose: never read as markup.
  text_label_->setTextFormat(Qt::PlainText);
  text_label_->setAlignment(Qt::AlignCenter);
  text_label_->setWordWrap(true);
  layout->addWidget(text_label_, 0);

  button_row_ = new QHBoxLayout();
  button_row_->setSpacing(30);
  button_row_->setContentsMargins(5, 0, 5, 0);
  button_row_->addStretch();
  for (int id : info.buttons) {
    if (id == 0)
      break;
    auto* button = new QPushButton(DefaultCaption(kind_, id), workspace);
    button->setObjectName("message_button");
    buttons_->addButton(button, id);
    // Return answers the first button: OK, Yes or the first choice.
    if (buttons_->buttons().size() == 1)
      button->setDefault(true);
    button_row_->addWidget(button, 0);
  }
  button_row_->addStretch();
  layout->addLayout(button_row_, 0);
}

void MessageBoxWidget::SetText(const QString& text) {
  text_label_->setText(text);
}

void MessageBoxWidget::SetButtonText(int id, const QString& text) {
  if (QAbstractButton* button = buttons_->button(id))
    button->setText(text);
}

void MessageBoxWidget::slot_ButtonGroup(int id) {
  clicked_button_ = id;
  if (result_callback)
    result_callback.Run(id);
  accept();
}

void MessageBoxWidget::slot_Show() {
  exec();
}

int MessageBoxWidget::Show(bool modal, bool modal_when_modeless) {
  QWidget* ancestor = parentWidget();
  while (ancestor && ancestor->parentWidget())
    ancestor = ancestor->parentWidget();
  adjustSize();
  if (ancestor) {
    move(ancestor->x() + (ancestor->width() - width()) / 2,
         ancestor->y() + (ancestor->height() - height()) / 2);
  }
  if (modal)
    return exec();
  setAttribute(Qt::WA_DeleteOnClose, true);
  setModal(modal_when_modeless);
  show();
  return kOk;
}

int MessageBoxWidget::RunModal(int kind,
                               QWidget* parent,
                               const QString& title,
                               const QString& text,
                               const QString* const texts[3]) {
  // On the heap and watched: the parent may go away while exec() runs and
  // take the box with it.
  QPointer<MessageBoxWidget> box = new MessageBoxWidget(kind, parent);
  SetBoxTitle(box, title);
  box->SetText(text);
  const KindInfo& info = InfoOf(kind);
  for (int i = 0; i < 3 && info.buttons[i] != 0; ++i) {
    if (texts[i] && !texts[i]->isEmpty())
      box->SetButtonText(info.buttons[i], *texts[i]);
  }
  const int shown = box->Show(true, true);
  if (!box)
    return info.fallback;
  const int result =
      shown == QDialog::Accepted ? box->clicked_button() : info.fallback;
  delete box.data();
  return result;
}

int MessageBoxWidget::OpenWithOk(int kind,
                                 QWidget* parent,
                                 const QString& title,
                                 const QString& text,
                                 const QString& ok_text,
                                 bool modal) {
  if (modal) {
    const QString* const texts[3] = {&ok_text, nullptr, nullptr};
    return RunModal(kind, parent, title, text, texts);
  }
  auto* box = new MessageBoxWidget(kind, parent);
  SetBoxTitle(box, title);
  box->SetText(text);
  if (!ok_text.isEmpty())
    box->SetButtonText(kOk, ok_text);
  return box->Show(false, true);
}

int MessageBoxWidget::Information(QWidget* parent,
                                  const QString& title,
                                  const QString& text,
                                  const QString& ok_text,
                                  bool modal) {
  return OpenWithOk(kInformation, parent, title, text, ok_text, modal);
}

int MessageBoxWidget::Warning(QWidget* parent,
                              const QString& title,
                              const QString& text,
                              const QString& ok_text,
                              bool modal) {
  return OpenWithOk(kWarning, parent, title, text, ok_text, modal);
}

int MessageBoxWidget::Critical(QWidget* parent,
                               const QString& title,
                               const QString& text,
                               const QString& ok_text,
                               bool modal) {
  return OpenWithOk(kCritical, parent, title, text, ok_text, modal);
}

int MessageBoxWidget::Question(QWidget* parent,
                               const QString& title,
                               const QString& text,
                               const QString& yes_text,
                               const QString& no_text) {
  const QString* const texts[3] = {&yes_text, &no_text, nullptr};
  return RunModal(kQuestion, parent, title, text, texts);
}

int MessageBoxWidget::Selective(QWidget* parent,
                                const QString& title,
                                const QString& text,
                                const QString& first_text,
                                const QString& second_text,
                                const QString& third_text) {
  const QString* const texts[3] = {&first_text, &second_text, &third_text};
  return RunModal(kSelective, parent, title, text, texts);
}

void MessageBoxWidget::SetDefaultTexts(const QString& style_sheet,
                                       const QString& ok_text,
                                       const QString& cancel_text,
                                       const QString& yes_text,
                                       const QString& no_text) {
  BoxDefaultsNow() = {style_sheet, ok_text, cancel_text, yes_text, no_text};
}

void MessageBoxWidget::SetStyleSheet(const QString& style_sheet) {
  BoxDefaultsNow().style_sheet = style_sheet;
}

void MessageBoxWidget::CloseById(int id) {
  IdSlotTable<MessageBoxWidget*>& table = BoxTable();
  const std::optional<MessageBoxWidget*> box = table.Find(id);
  if (!box)
    return;
  (*box)->box_id = -1;
  (*box)->reject();
  table.Release(id);
}

void MessageBoxWidget::CloseAll() {
  IdSlotTable<MessageBoxWidget*>& table = BoxTable();
  table.ForEachInUse([](int, MessageBoxWidget* box) {
    box->box_id = -1;
    box->reject();
  });
  table.Clear();
}

int MessageBoxWidget::NextFreeId() {
  return BoxTable().NextFreeId();
}
