// WBViewsCaptionToolbar: the strip the workspace slides in across the top
// of the main drawing window: the shown document's title on the left, and
// centred the editable page number ("3") beside the read-only page count
// ("/ 5"). Finishing an edit of the page number (Enter, or leaving the
// field with an acceptable number) emits pageChanged with the page's index;
// once a page count is set, only numbers from 1 to the count are
// acceptable. The bar is dark; its bottom 3 pixel rows carry a shadow in
// the colour given at construction (the backdrop it lies on), drawn with
// the renderers' WindowShadowPainter into a background picture that is
// kept until the bar's size changes. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_CAPTION_TOOLBAR_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_CAPTION_TOOLBAR_H_

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>

class QIntValidator;
class QLabel;
class QLineEdit;

namespace wb {

class WindowShadowPainter;

class WBViewsCaptionToolbar : public QWidget {
  Q_OBJECT

 public:
  // The pixel rows at the bottom that carry the shadow.
  static constexpr int kShadowRows = 3;

  WBViewsCaptionToolbar(QWidget* parent, const QColor& shadow_color);
  WBViewsCaptionToolbar(const WBViewsCaptionToolbar&) = delete;
  WBViewsCaptionToolbar& operator=(const WBViewsCaptionToolbar&) = delete;
  ~WBViewsCaptionToolbar() override;

  // Document names come from the room's peers: the title is shown as plain
  // text, never as rich text.
  void SetTitle(const QString& title);
  // Shows "/ count" and accepts page numbers from 1 to `count` only.
  void SetPageCount(int count);
  // Shows the page number, `index` + 1.
  void SetCurrentPage(int index);
  // Whether the page-number field has the keyboard focus (the workspace
  // keeps the bar shown while it has).
  bool IsPageEditFocused() const;

  // The background the last paint drew; null before the first paint and
  // after a resize to another size.
  const QImage& cached_background() const { return background_; }

 signals:
  // The page number's value - 1; -1 for a field that holds no number.
  void pageChanged(int page_index);

 public slots:
  void OnEditingFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  const QColor shadow_color_;
  QImage background_;
  std::unique_ptr<WindowShadowPainter> shadow_painter_;
  QLabel* title_ = nullptr;
  QLineEdit* page_edit_ = nullptr;
  QLineEdit* page_count_edit_ = nullptr;
  QIntValidator* validator_ = nullptr;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_CAPTION_TOOLBAR_H_
