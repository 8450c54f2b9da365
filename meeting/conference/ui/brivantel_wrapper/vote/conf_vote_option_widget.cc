/*
 * Builds one editable option row and turns its child widgets' signals into its own. The row
 * removes nothing itself: it reports its current index, and whoever listens takes it out and
 * renumbers the others through SetIndex.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_option_widget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace conf {
namespace {

constexpr int kRemoveWidth = 30;

}  // namespace

ConfVoteOptionWidget::ConfVoteOptionWidget(int index, QWidget* parent)
    : QWidget(parent), index_(index) {
  auto* layout = new QHBoxLayout(this);
  layout->setSpacing(5);
  layout->setContentsMargins(0, 0, 0, 0);
  edit_ = new QLineEdit(this);
  edit_->setMaxLength(kMaxLength);
  // Has to follow the creation of edit_, whose placeholder it sets.
  SetIndex(index);
  connect(edit_, &QLineEdit::textChanged, this,
          &ConfVoteOptionWidget::slot_TextChanged);
  edit_->setFocus(Qt::OtherFocusReason);
  layout->addWidget(edit_);
  auto* container = new QWidget(this);
  container->setFixedWidth(kRemoveWidth);
  auto* column = new QVBoxLayout(container);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  remove_ = new QPushButton(container);
  remove_->setObjectName(QStringLiteral("remove_option_button"));
  remove_->setToolTip(QObject::tr("Remove"));
  connect(remove_, &QPushButton::clicked, this,
          &ConfVoteOptionWidget::slot_Remove);
  column->addWidget(remove_);
  layout->addWidget(container);
}

ConfVoteOptionWidget::~ConfVoteOptionWidget() = default;

void ConfVoteOptionWidget::SetIndex(int index) {
  index_ = index;
  // The index counts from 0 and the placeholder from 1: index 0 reads "Option 1".
  edit_->setPlaceholderText(QObject::tr("Option %1").arg(index + 1));
}

// A text that differs from the present one also raises sig_TextChanged, just as typing does.
void ConfVoteOptionWidget::SetText(const QString& text) {
  edit_->setText(text);
}

QString ConfVoteOptionWidget::Text() const {
  return edit_->text();
}

void ConfVoteOptionWidget::slot_TextChanged(const QString& /*text*/) {
  emit sig_TextChanged();
}

void ConfVoteOptionWidget::slot_Remove() {
  // Sends the index as last set, not the one given at construction.
  emit sig_Remove(index_);
}

}  // namespace conf
