// The small notice that slides up at the bottom-right corner of the primary
// screen: a title bar with "close_btn", a read-only "text_edit", up to two
// answer buttons ("left_button", "right_button") and an optional auto-close
// time counted from the end of the slide-in. Prompt() opens one and
// registers it under an id of a process-wide table of 100, so that one
// prompt or all can be closed. The answer reaches an optional callback:
// 0 close button, 1 left, 2 right, 3 timed out; a prompt closed by id or by
// CloseAll calls nothing. UI thread only.
#ifndef WIDGETS_MESSAGE_PROMPT_WIDGET_H_
#define WIDGETS_MESSAGE_PROMPT_WIDGET_H_

#include <QString>
#include <QWidget>

#include "base/callback.h"

class QButtonGroup;
class QCloseEvent;
class QPropertyAnimation;
class QTimer;

class MessagePromptWidget : public QWidget {
 public:
  enum Answer { kClosed = 0, kLeft = 1, kRight = 2, kTimedOut = 3 };
  static constexpr int kSlideMs = 500;
  static constexpr int kTableCapacity = 100;
  // How far above the bottom of the screen's available area a prompt
  // stops: the main frames' control bar (56 pixels) and a margin stay
  // uncovered, so that a prompt never hides the bar's buttons.
  static constexpr int kBottomClearance = 64;

  ~MessagePromptWidget() override;

  // Opens a prompt and returns its id; -1 (and nothing shown) when the
  // table is full. `auto_close_ms` <= 0 never closes by itself; empty
  // button texts leave those buttons hidden; `on_answer` may be null.
  static int Prompt(const QString& title,
                    const QString& text,
                    int auto_close_ms,
                    const QString& left_text,
                    const QString& right_text,
                    const base::RepeatingCallback<void(int)>* on_answer);

  // Process-wide; only prompts created afterwards see a change.
  static void SetDefaults(const QString& style_sheet,
                          const QString& close_tooltip,
                          int width,
                          int height);
  static void SetStyleSheet(const QString& style_sheet);

  static void CloseById(int id);
  static void CloseAll();

  int prompt_id() const { return prompt_id_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  MessagePromptWidget();

  void OnSlideFinished();
  void OnAnswer(int code);
  void CloseNow();

  int auto_close_ms_ = 0;
  base::RepeatingCallback<void(int)> result_callback_;
  int prompt_id_ = -1;
  QButtonGroup* buttons_ = nullptr;
  QPropertyAnimation* slide_ = nullptr;
  QTimer* auto_close_timer_ = nullptr;
};

#endif  // WIDGETS_MESSAGE_PROMPT_WIDGET_H_
