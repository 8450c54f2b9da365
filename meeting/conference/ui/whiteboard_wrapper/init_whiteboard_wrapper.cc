/*
 * Plain functions that put the whiteboard UI behind one process-wide WbDataCenter.
 * InitWhiteboardWrapper initialises the center and then uses it to load the style sheets for the
 * shared widgets; the window and settings functions look the center up again and give up unless it
 * is initialised. The engine calls go from the center to its wrapper and on to the engine or the
 * tab bar target, testing for null on the way.
 */
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_setting_page.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_window.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "widgets/custom_dialog.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"
#include "widgets/toast_widget.h"

namespace {

constexpr int kPromptWidth = 240;
constexpr int kPromptHeight = 140;

}  // namespace

bool InitWhiteboardWrapper(const QString& program_folder,
                           conf::Whiteboard* whiteboard,
                           const wb_launcher::WhiteboardSetting& setting,
                           const QString& language,
                           const QString& theme,
                           wb_launcher::Observer* observer) {
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  if (!center->Init(program_folder, whiteboard, setting, language, theme,
                    observer)) {
    return false;
  }
  CustomDialog::SetCloseToolTip(WbTr(QT_TRANSLATE_NOOP("QObject", "Close")));
  // Placed before each widget's own sheet: of two equally specific rules Qt applies the later one,
  // so the widget's sheet can override the general one.
  const QString general = center->LoadStyleSheet("general.qss");
  MessagePromptWidget::SetDefaults(
      general + center->LoadStyleSheet("message_prompt.qss"),
      WbTr(QT_TRANSLATE_NOOP("QObject", "Close")), kPromptWidth, kPromptHeight);
  MessageBoxWidget::SetDefaultTexts(
      general + center->LoadStyleSheet("message_box.qss"),
      WbTr(QT_TRANSLATE_NOOP("QObject", "OK")),
      WbTr(QT_TRANSLATE_NOOP("QObject", "Cancel")),
      WbTr(QT_TRANSLATE_NOOP("QObject", "Yes")),
      WbTr(QT_TRANSLATE_NOOP("QObject", "No")));
  ToastWidget::SetStyleSheet(general + center->LoadStyleSheet("toast.qss"));
  return true;
}

void UninitWhiteboardWrapper() {
  WbDataCenter::DestroyInstance();
}

QWidget* MakeWhiteboardWindow(QWidget* parent) {
  WbDataCenter* center = WbDataCenter::GetInstance(false);
  // Both tests are needed: InitWhiteboardWrapper does not destroy the center when its Init fails,
  // so one may exist without being initialised.
  if (!center || !center->IsInitialized())
    return nullptr;
  return new WhiteboardWindow(parent);
}

QWidget* CreateWhiteboardWindow(QWidget* parent) {
  // Made before the layout, so that a failure leaves `parent` untouched.
  QWidget* window = MakeWhiteboardWindow(parent);
  if (!window)
    return nullptr;
  // `parent` must not have a layout yet, since Qt refuses to install a second one.
  auto* layout = new QVBoxLayout(parent);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(window);
  return window;
}

void SetWhiteboardEditable(bool editable) {
  WhiteboardWrapper* wrapper = WbDataCenter::GetInstance(true)->wrapper();
  wb::IWBClient* engine = wrapper ? wrapper->engine() : nullptr;
  // `editable` is written as the ignore flag unchanged: true makes the engine ignore the remote
  // view.
  if (engine && engine->IsIgnoringRemoteView() != editable)
    engine->SetIgnoreRemoteView(editable);
}

int OpenWhiteboardDocument(const std::string& path) {
  WhiteboardWrapper* wrapper = WbDataCenter::GetInstance(true)->wrapper();
  wb::IWBTabBar::Target* target =
      wrapper ? wrapper->GetTabBarTarget() : nullptr;
  if (!target)
    return -1;
  // Stays 0 unless OpenDocument writes a code into it.
  int result = 0;
  target->OpenDocument(path, std::string(), &result);
  return result;
}

void CreateWhiteboardSettingPage(QWidget* parent) {
  WbDataCenter* center = WbDataCenter::GetInstance(false);
  // Unlike the window functions, this one also turns down a null parent.
  if (!parent || !center || !center->IsInitialized())
    return;
  auto* layout = new QVBoxLayout(parent);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new WhiteboardSettingPage(parent));
}
