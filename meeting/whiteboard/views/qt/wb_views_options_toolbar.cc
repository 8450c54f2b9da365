#include "meeting/whiteboard/views/qt/wb_views_options_toolbar.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QStyle>
#include <QWidgetAction>

#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"
#include "widgets/custom_color_dialog.h"
#include "widgets/custom_font_dialog.h"

namespace wb {

namespace {

constexpr char kOptionsContext[] = "WBViewsOptionsToolbar";

constexpr int kBarWidth = 20;
constexpr int kButtonSize = 18;
constexpr int kButtonLeft = 1;
constexpr int kFirstButtonTop = 30;
constexpr int kButtonStep = 30;
// Where a button's menu opens, right of the bar at the button's top.
constexpr int kMenuLeft = 38;

constexpr int32_t kBrushFlags = kDrawBrushColor | kDrawBrushStyle;
constexpr int32_t kPenFlags =
    kDrawPenColor | kDrawPenWidth | kDrawPenStyle | kDrawArrowType;

constexpr QRgb kShrinkButtonColor = qRgb(101, 156, 224);

// The buttons' pictures, by Button.
const char* const kButtonPictures[] = {
    "options-brush-btn.png", "options-pen-btn.png", "options-font-btn.png",
    "options-order-btn.png"};

QString Translated(const char* text) {
  return QCoreApplication::translate(kOptionsContext, text);
}

// An exclusive group of checkable entries named `names`, the one at
// `checked` checked; each entry's data is its index.
QActionGroup* AddChoices(QMenu* menu,
                         const QStringList& names,
                         int checked,
                         bool checkable) {
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  for (int i = 0; i < names.size(); ++i) {
    QAction* action = menu->addAction(names[i]);
    action->setData(i);
    action->setCheckable(checkable);
    action->setChecked(checkable && i == checked);
    group->addAction(action);
  }
  return group;
}

QStringList TranslatedNames(const char* const* names, int count) {
  QStringList list;
  for (int i = 0; i < count; ++i)
    list << Translated(names[i]);
  return list;
}

// The alpha slider of a colour, as a widget entry of `menu`.
QSlider* AddAlphaSlider(QMenu* menu, int32_t argb, bool enabled) {
  auto* holder = new QWidget(menu);
  auto* layout = new QHBoxLayout(holder);
  auto* slider = new QSlider(Qt::Horizontal, holder);
  slider->setObjectName(QStringLiteral("alphaSlider"));
  slider->setRange(0, 255);
  slider->setSingleStep(1);
  slider->setValue(static_cast<int>(static_cast<uint32_t>(argb) >> 24));
  layout->addWidget(slider);
  auto* action = new QWidgetAction(menu);
  action->setDefaultWidget(holder);
  action->setEnabled(enabled);
  menu->addAction(action);
  return slider;
}

}  // namespace

// The entries' names, marked for the translation tools.
const char* const WBViewsOptionsToolbar::kBrushStyleNames[15] = {
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "NoBrush"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "SolidPattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Dense1Pattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Dense2Pattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Dense3Pattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Dense4Pattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Dense5Pattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Dense6Pattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Dense7Pattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "HorPattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "VerPattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "CrossPattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "BDiagPattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "FDiagPattern"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "DiagCrossPattern"),
};
const char* const WBViewsOptionsToolbar::kPenStyleNames[6] = {
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "NoPen"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "SolidLine"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "DashLine"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "DotLine"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "DashDotLine"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "DashDotDotLine"),
};
const char* const WBViewsOptionsToolbar::kArrowTypeNames[3] = {
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "NoArrow"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "SingleArrow"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "DoubleArrow"),
};
const char* const WBViewsOptionsToolbar::kOrderTypeNames[4] = {
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Top"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Bottom"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Up"),
    QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Down"),
};

WBViewsOptionsToolbar::WBViewsOptionsToolbar(QWidget* parent,
                                             int32_t flags,
                                             bool shrink,
                                             const WBItemDrawConfig& config)
    : QWidget(parent), flags_(flags), shrink_(shrink), config_(config) {
  setObjectName(QStringLiteral("WBViewsOptionsToolbar"));
  // Only a top-level window has an opacity: as a child the bar shows.
  setWindowOpacity(0.0);
}

WBViewsOptionsToolbar::~WBViewsOptionsToolbar() = default;

QSize WBViewsOptionsToolbar::GetPreferredSize() const {
  if (shrink_)
    return QSize(kBarWidth, kBarWidth);
  // The shrink button's row, the brush, pen and order buttons, and the
  // margin below the last.
  int height = kBarWidth + 3 * kButtonStep;
  if (!(flags_ & kBrushFlags))
    height -= kButtonStep;
  if (!(flags_ & kPenFlags))
    height -= kButtonStep;
  if (flags_ & kDrawFont)
    height += kButtonStep;
  return QSize(kBarWidth, height);
}

QRect WBViewsOptionsToolbar::ShrinkButtonRect() const {
  return QRect(QPoint(4, 4), QPoint(19, 19));
}

QRect WBViewsOptionsToolbar::ButtonRect(Button button) const {
  const bool present[] = {(flags_ & kBrushFlags) != 0,
                          (flags_ & kPenFlags) != 0, (flags_ & kDrawFont) != 0,
                          true};
  if (!present[button])
    return QRect();
  int top = kFirstButtonTop;
  for (int i = 0; i < button; ++i) {
    if (present[i])
      top += kButtonStep;
  }
  return QRect(kButtonLeft, top, kButtonSize, kButtonSize);
}

void WBViewsOptionsToolbar::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->pos();
  if (ShrinkButtonRect().contains(point)) {
    shrink_ = !shrink_;
    update();
    emit shrinkStateChanged(shrink_);
    return;
  }
  if (shrink_)
    return;
  if (ButtonRect(kBrushButton).contains(point))
    RunMenu(MakeBrushMenu(), kBrushButton);
  else if (ButtonRect(kPenButton).contains(point))
    RunMenu(MakePenMenu(), kPenButton);
  else if (ButtonRect(kFontButton).contains(point))
    SelectFont();
  else if (ButtonRect(kOrderButton).contains(point))
    RunMenu(MakeOrderMenu(), kOrderButton);
}

void WBViewsOptionsToolbar::RunMenu(QMenu* menu, Button button) {
  // The menu is no child of the bar, which the pop-up may delete while the
  // menu runs (a choice that changes the selection hides the bar).
  menu->exec(mapToGlobal(QPoint(kMenuLeft, ButtonRect(button).top())));
  delete menu;
}

QMenu* WBViewsOptionsToolbar::MakeBrushMenu() {
  auto* menu = new QMenu();
  menu->setObjectName(QStringLiteral("brushMenu"));
  QAction* color = menu->addAction(
      Translated(QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Color")), this,
      &WBViewsOptionsToolbar::onSelectBrushColor);
  color->setEnabled(flags_ & kDrawBrushColor);
  QSlider* alpha =
      AddAlphaSlider(menu, config_.brushColor, flags_ & kDrawBrushColor);
  connect(alpha, &QSlider::valueChanged, this,
          &WBViewsOptionsToolbar::onBrushColorAlphaChanged);
  menu->addSeparator();
  QMenu* style = menu->addMenu(
      Translated(QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Style")));
  style->menuAction()->setEnabled(flags_ & kDrawBrushStyle);
  QActionGroup* group = AddChoices(style, TranslatedNames(kBrushStyleNames, 15),
                                   config_.brushStyle, true);
  connect(group, &QActionGroup::triggered, this,
          &WBViewsOptionsToolbar::onBrushStyleChanged);
  return menu;
}

QMenu* WBViewsOptionsToolbar::MakePenMenu() {
  auto* menu = new QMenu();
  menu->setObjectName(QStringLiteral("penMenu"));
  QAction* color = menu->addAction(
      Translated(QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Color")), this,
      &WBViewsOptionsToolbar::onSelectPenColor);
  color->setEnabled(flags_ & kDrawPenColor);
  QSlider* alpha =
      AddAlphaSlider(menu, config_.penColor, flags_ & kDrawPenColor);
  connect(alpha, &QSlider::valueChanged, this,
          &WBViewsOptionsToolbar::onPenColorAlphaChanged);
  menu->addSeparator();

  QMenu* width = menu->addMenu(
      Translated(QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Width")));
  width->menuAction()->setEnabled(flags_ & kDrawPenWidth);
  QStringList widths;
  int checked_width = -1;
  for (int i = 0; i < kPenWidthCount; ++i) {
    widths << QString::number(i + 1);
    if (config_.penWidth == static_cast<float>(i + 1))
      checked_width = i;
  }
  connect(AddChoices(width, widths, checked_width, true),
          &QActionGroup::triggered, this,
          &WBViewsOptionsToolbar::onPenWidthChanged);

  QMenu* style = menu->addMenu(
      Translated(QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Style")));
  style->menuAction()->setEnabled(flags_ & kDrawPenStyle);
  connect(AddChoices(style, TranslatedNames(kPenStyleNames, 6),
                     config_.penStyle, true),
          &QActionGroup::triggered, this,
          &WBViewsOptionsToolbar::onPenStyleChanged);

  QMenu* arrow = menu->addMenu(
      Translated(QT_TRANSLATE_NOOP("WBViewsOptionsToolbar", "Arrow")));
  arrow->menuAction()->setEnabled(flags_ & kDrawArrowType);
  connect(AddChoices(arrow, TranslatedNames(kArrowTypeNames, 3),
                     config_.arrowType, true),
          &QActionGroup::triggered, this,
          &WBViewsOptionsToolbar::onArrawTypeChanged);
  return menu;
}

QMenu* WBViewsOptionsToolbar::MakeOrderMenu() {
  auto* menu = new QMenu();
  menu->setObjectName(QStringLiteral("orderMenu"));
  connect(AddChoices(menu, TranslatedNames(kOrderTypeNames, 4), -1, false),
          &QActionGroup::triggered, this,
          &WBViewsOptionsToolbar::onOrderTypeChanged);
  return menu;
}

void WBViewsOptionsToolbar::SelectFont() {
  bool accepted = false;
  const QFont chosen =
      CustomFontDialog::GetFont(&accepted, ToQFont(config_.font), this,
                                QString(), QFontDialog::FontDialogOptions());
  if (!accepted)
    return;
  const WBFontDesc font = FromQFont(chosen).desc();
  if (font == config_.font)
    return;
  config_.font = font;
  emit itemDrawConfigChanged(kDrawFont, config_);
}

void WBViewsOptionsToolbar::SelectColor(int32_t* argb, int32_t flag) {
  const QColor chosen = CustomColorDialog::GetColor(
      ToQColor(static_cast<uint32_t>(*argb)), this, QString(),
      QColorDialog::ColorDialogOptions());
  if (!chosen.isValid())
    return;
  const auto value = static_cast<int32_t>(chosen.rgba());
  if (value == *argb)
    return;
  *argb = value;
  emit itemDrawConfigChanged(flag, config_);
}

void WBViewsOptionsToolbar::SetAlpha(int32_t* argb, int value, int32_t flag) {
  const uint32_t rgb = static_cast<uint32_t>(*argb) & 0x00ffffffu;
  *argb = static_cast<int32_t>(
      rgb | (static_cast<uint32_t>(qBound(0, value, 255)) << 24));
  emit itemDrawConfigChanged(flag, config_);
}

void WBViewsOptionsToolbar::SetChoice(QAction* action,
                                      int count,
                                      int32_t* value,
                                      int32_t flag) {
  if (!action)
    return;
  bool ok = false;
  const int index = action->data().toInt(&ok);
  if (!ok || index < 0 || index >= count || index == *value)
    return;
  *value = index;
  emit itemDrawConfigChanged(flag, config_);
}

void WBViewsOptionsToolbar::onSelectBrushColor() {
  SelectColor(&config_.brushColor, kDrawBrushColor);
}

void WBViewsOptionsToolbar::onBrushColorAlphaChanged(int value) {
  SetAlpha(&config_.brushColor, value, kDrawBrushColor);
}

void WBViewsOptionsToolbar::onBrushStyleChanged(QAction* action) {
  SetChoice(action, 15, &config_.brushStyle, kDrawBrushStyle);
}

void WBViewsOptionsToolbar::onSelectPenColor() {
  SelectColor(&config_.penColor, kDrawPenColor);
}

void WBViewsOptionsToolbar::onPenColorAlphaChanged(int value) {
  SetAlpha(&config_.penColor, value, kDrawPenColor);
}

void WBViewsOptionsToolbar::onPenStyleChanged(QAction* action) {
  SetChoice(action, 6, &config_.penStyle, kDrawPenStyle);
}

void WBViewsOptionsToolbar::onPenWidthChanged(QAction* action) {
  if (!action)
    return;
  bool ok = false;
  const int index = action->data().toInt(&ok);
  if (!ok || index < 0 || index >= kPenWidthCount)
    return;
  const auto width = static_cast<float>(index + 1);
  if (width == config_.penWidth)
    return;
  config_.penWidth = width;
  emit itemDrawConfigChanged(kDrawPenWidth, config_);
}

void WBViewsOptionsToolbar::onArrawTypeChanged(QAction* action) {
  SetChoice(action, 3, &config_.arrowType, kDrawArrowType);
}

void WBViewsOptionsToolbar::onOrderTypeChanged(QAction* action) {
  if (!action)
    return;
  bool ok = false;
  const int index = action->data().toInt(&ok);
  if (!ok || index < 0 || index >= 4)
    return;
  emit itemOrderChanged(index);
}

void WBViewsOptionsToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(kShrinkButtonColor));
  const QRect shrink_rect = ShrinkButtonRect();
  painter.drawEllipse(shrink_rect);
  WbImageResourceCache* cache = WbImageResourceCache::Instance();
  auto draw_picture = [&](const QString& name, const QRect& rect) {
    if (!cache)
      return;
    const QPixmap* pixmap = cache->GetPixmap(name);
    if (pixmap->isNull())
      return;
    painter.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                           pixmap->size(), rect)
                           .topLeft(),
                       *pixmap);
  };
  draw_picture(shrink_ ? QStringLiteral("options-expand-btn.png")
                       : QStringLiteral("options-shrink-btn.png"),
               shrink_rect);
  if (shrink_)
    return;
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::gray, 1));
  painter.setBrush(Qt::white);
  for (int button = kBrushButton; button <= kOrderButton; ++button) {
    const QRect rect = ButtonRect(static_cast<Button>(button));
    if (rect.isEmpty())
      continue;
    // A rectangle from (1, y) to (18, y + 17) with its outline.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    draw_picture(QString::fromLatin1(kButtonPictures[button]), rect);
  }
}

}  // namespace wb
