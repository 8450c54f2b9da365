/*
 * Draws the caption strip and reports page edits. The constructor builds three boxes, the title,
 * the two page fields and an empty filler, with equal stretch on the outer two so the fields stay
 * in the middle. The setters push title, count and page in; data comes back by one path, from the
 * page field's editingFinished through OnEditingFinished to pageChanged. Painting goes through
 * background_, which resizeEvent drops when the size changes and the next paintEvent builds again.
 */
#include "meeting/whiteboard/views/qt/wb_views_caption_toolbar.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/renderer/window_shadow_painter.h"
#include "meeting/whiteboard/views/qt/wb_views_toolbar_button.h"

namespace wb {

namespace {

// A band of 4.5 pixels truncated, plus one; the bar shows its outer rows.
constexpr unsigned kCaptionShadowSize = 5;
constexpr double kCaptionShadowExponent = 0.5;

QFont CaptionFont() {
  QFont font(QStringLiteral("Times New Roman"));
  font.setPointSize(12);
  return font;
}

QLineEdit* MakePageField(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, Qt::white);
  edit->setPalette(palette);
  edit->setStyleSheet(QStringLiteral("background-color:rgba(50, 54, 57, 255)"));
  const QFont font = CaptionFont();
  edit->setFont(font);
  edit->setFrame(false);
  // About four digits wide in the font set above; "/ 12" is four characters too. The fixed width
  // keeps the fields from shifting as the numbers change.
  edit->setFixedWidth(4 *
                      QFontMetrics(font).horizontalAdvance(QLatin1Char('9')));
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  return edit;
}

}  // namespace

WBViewsCaptionToolbar::WBViewsCaptionToolbar(QWidget* parent,
                                             const QColor& shadow_color)
    : QWidget(parent), shadow_color_(shadow_color) {
  // The layout fills only the contents rectangle, so this margin keeps the title and the fields
  // off the shadow rows.
  setContentsMargins(0, 0, 0, kShadowRows);
  // A click on the bare bar takes the focus from the page field, which can finish the edit there.
  setFocusPolicy(Qt::ClickFocus);

  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("title_label"));
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette palette = title_->palette();
  palette.setColor(QPalette::All, QPalette::WindowText, Qt::white);
  title_->setPalette(palette);
  title_->setFont(CaptionFont());
  // A long name is cut at the title's share of the bar instead of pushing
  // the page fields out of the middle.
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  page_edit_ = MakePageField(QStringLiteral("page_edit"), this);
  page_edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  page_count_edit_ = MakePageField(QStringLiteral("page_count_edit"), this);
  page_count_edit_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  page_count_edit_->setReadOnly(true);

  auto* title_box = new QHBoxLayout;
  title_box->setContentsMargins(10, 10, 10, 10);
  title_box->addWidget(title_);
  auto* page_box = new QHBoxLayout;
  page_box->setContentsMargins(0, 0, 0, 0);
  page_box->setSpacing(0);
  page_box->addWidget(page_edit_);
  page_box->addWidget(page_count_edit_);
  auto* filler_box = new QHBoxLayout;
  filler_box->setContentsMargins(0, 0, 0, 0);
  filler_box->addWidget(new QWidget(this));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(title_box, 1);
  layout->addLayout(page_box);
  layout->addLayout(filler_box, 1);

  connect(page_edit_, SIGNAL(editingFinished()), this,
          SLOT(OnEditingFinished()));
}

WBViewsCaptionToolbar::~WBViewsCaptionToolbar() = default;

void WBViewsCaptionToolbar::SetTitle(const QString& title) {
  title_->setText(title);
}

// The validator makes QLineEdit hold back editingFinished for unacceptable text: with a count of
// 5, "6" does not become a pageChanged.
void WBViewsCaptionToolbar::SetPageCount(int count) {
  page_count_edit_->setText(QStringLiteral("/ ") + QString::number(count));
  auto* validator = new QIntValidator(1, count, this);
  page_edit_->setValidator(validator);
  // The field no longer refers to the old one.
  delete validator_;
  validator_ = validator;
}

// Pages count from 0 outside and from 1 in the field: index 2 shows "3". setText() does not emit
// editingFinished, so this call does not come back as a pageChanged.
void WBViewsCaptionToolbar::SetCurrentPage(int index) {
  page_edit_->setText(QString::number(index + 1));
}

bool WBViewsCaptionToolbar::IsPageEditFocused() const {
  return page_edit_->hasFocus();
}

// Turns the number shown back into an index: "3" becomes 2. Before SetPageCount there is no
// validator, so an empty field can get here and yields -1.
void WBViewsCaptionToolbar::OnEditingFinished() {
  // 0 for a text that is no number.
  emit pageChanged(page_edit_->text().toInt(nullptr, 10) - 1);
  repaint();
}

void WBViewsCaptionToolbar::paintEvent(QPaintEvent*) {
  if (background_.isNull() && width() > 0 && height() > 0) {
    background_ = QImage(size(), QImage::Format_ARGB32);
    // A fresh QImage holds uninitialised pixels, so the fill has to come before the shadow is
    // painted over it.
    background_.fill(QColor(kToolbarColor));
    if (!shadow_painter_ || shadow_painter_->size() != kCaptionShadowSize) {
      shadow_painter_ = std::make_unique<WindowShadowPainter>(
          kCaptionShadowSize, kCaptionShadowExponent, shadow_color_.rgba());
    }
    base::ImageBuffer pixels(reinterpret_cast<uint32_t*>(background_.bits()),
                             background_.width(), background_.height(),
                             background_.bytesPerLine());
    const gfx::Rect outer(0, 0, width(), height());
    // The inner rectangle stops kShadowRows short at the bottom: a bar 40 high gives an inner
    // height of 37, which leaves rows 37 to 39 for the shadow. The other three edges coincide with
    // the outer ones.
    shadow_painter_->Paint(&pixels, outer,
                           gfx::Rect(0, 0, width(), height() - kShadowRows),
                           outer);
  }
  QPainter painter(this);
  painter.drawImage(0, 0, background_);
}

void WBViewsCaptionToolbar::resizeEvent(QResizeEvent* event) {
  if (background_.size() != size())
    background_ = QImage();
  QWidget::resizeEvent(event);
}

}  // namespace wb
