// The frame every dialog of the client wears: a frameless dialog with a
// transparent 4-pixel margin that holds a drop shadow, a title bar of its own
// ("title_bar" with "title_icon", "title_label" and "close_btn") and an empty
// "workspace" that the subclass fills in SetupContent. The object names are
// the style sheets' handles on the parts.
//
// A subclass initialises its own members, then calls InitUI() once at the end
// of its constructor (SetupContent must already dispatch to it). The close
// button and Escape both ask AllowEscapeClose() first. The dialog is dragged
// by the top 32 pixels of its frame (anywhere, with the title bar hidden).
// Unless the program moved it, it shows centred over its parent's window
// (the screen's available area without one), kept inside that area.
// UI thread only.
#ifndef WIDGETS_CUSTOM_DIALOG_H_
#define WIDGETS_CUSTOM_DIALOG_H_

#include <QDialog>
#include <QIcon>
#include <QPoint>
#include <QString>

#include <optional>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QMoveEvent;
class QObject;
class QWidget;

class CustomDialog : public QDialog {
 public:
  // Height of the band at the top of the frame that drags the dialog.
  static constexpr int kDragBandHeight = 32;
  static constexpr int kTitleBarHeight = 32;
  static constexpr int kOuterMargin = 4;

  explicit CustomDialog(QWidget* parent);
  ~CustomDialog() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void setVisible(bool visible) override;

  // Sets the text of "title_label"; nothing before the frame is built.
  void SetTitle(const QString& title);
  // Hiding the title bar makes the whole dialog a drag area.
  void SetTitleBarVisible(bool visible);
  void SetCloseButtonEnabled(bool enabled);
  // The built-in look, for dialogs shown without the program's style sheets.
  void ApplyDefaultStyle();

  // Process-wide; only dialogs framed afterwards see a change.
  static void SetCloseToolTip(const QString& tooltip);
  static void SetCloseIcon(const QString& file);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

  // Builds the frame, has the subclass fill the workspace, adds the shadow.
  void InitUI();

  // The subclass builds its content into `workspace`.
  virtual void SetupContent(QWidget* workspace) = 0;
  // Asked when the user clicks "close_btn" or presses Escape: true lets the
  // dialog be rejected, false keeps it open. An override may do work first.
  virtual bool AllowEscapeClose();

  // Takes effect only when set before InitUI().
  void set_close_on_deactivate(bool close) { close_on_deactivate_ = close; }
  // Whether the top band drags the dialog (it does unless cleared).
  void set_draggable(bool draggable) { draggable_ = draggable; }

 private:
  void OnCloseClicked();
  // Centres the dialog as it is about to show, as Qt's own placement does.
  void PlaceBeforeShow();

  bool draggable_ = true;
  bool close_on_deactivate_ = false;
  // Press position minus the frame's top-left; (0, 0) while no drag runs.
  QPoint drag_offset_;
  // Where the frame put the dialog as it showed, until the window system
  // has first reported its place.
  std::optional<QPoint> placed_at_;
  QWidget* title_bar_ = nullptr;
};

#endif  // WIDGETS_CUSTOM_DIALOG_H_
