/*
 * Mirrors observer calls into one QTabBar and turns clicks into requests to the views' tab-bar
 * target. Tabs are looked up by the id in their data, because indexes shift as tabs come and go;
 * index 0 is the home tab, which has no id. Whether a tab is enabled tells a document from an
 * import. An import runs from OnAnalyseTaskAdded through progress to OnAnalyseEnd, and
 * OnDocumentAdded then turns its tab into the document's, or reuses the place remembered in
 * ended_import_ if the tab has already gone.
 */
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_tabbar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTabBar>
#include <QTextDocument>

#include <algorithm>
#include <string>

#include "meeting/conference/ui/whiteboard_wrapper/wb_control_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_error_text.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_file_menu.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_id_meta_type.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_setting_data.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_targets.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_task_dialog.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "widgets/message_box_widget.h"

namespace {

constexpr int kTabFontPointSize = 8;
constexpr int kWaitingSize = 24;
// The busy picture in an import's tab.
constexpr int kImportWaitingSize = 14;

QString TabText(const std::string& name) {
  return "  " + QString::fromStdString(name);
}

// Names come from other participants: never rich text.
QString TabToolTip(const std::string& name) {
  return Qt::convertFromPlainText(QString::fromStdString(name));
}

// Both halves must be filled in. CloseDocumentTab starts its `previous` as (-1, empty owner),
// which fails this test until a document tab has been passed.
bool IsSet(const wb::WBID& id) {
  return id.number != -1 && !id.owner.empty();
}

// An import's caption: its name, and once pages come the pages analysed of
// the count.
QString ImportText(const std::string& name, int32_t done, int32_t total) {
  QString text = QString::fromStdString(name);
  // For "a.pdf", 0 of 12 gives just the name and 3 of 12 gives "a.pdf 3/12". The arg calls work on
  // the literal alone, so a "%1" in a file name is left as it is.
  if (done > 0 && total > 0)
    text += QStringLiteral(" %1/%2").arg(done).arg(total);
  return text;
}

}  // namespace

// The observer is added after InitUI, since the callbacks use tab_bar_ and expect the home tab at
// index 0.
WhiteboardTabbar::WhiteboardTabbar(QWidget* parent) : QWidget(parent) {
  InitUI();
  if (WhiteboardWrapper* wrapper = WbDataCenter::GetInstance(true)->wrapper())
    wrapper->AddObserver(this);
}

WhiteboardTabbar::~WhiteboardTabbar() {
  // Asked with false and tested for null, unlike the calls elsewhere: at this point the data
  // center or its wrapper may be absent, and then there is no list to leave.
  if (WbDataCenter* center = WbDataCenter::GetInstance(false)) {
    if (WhiteboardWrapper* wrapper = center->wrapper())
      wrapper->RemoveObserver(this);
  }
}

void WhiteboardTabbar::InitUI() {
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  row->setContentsMargins(0, 2, 0, 0);

  auto* holder = new QWidget(this);
  holder->setObjectName("wb_tabbar_holdsplace");
  auto* holder_row = new QHBoxLayout(holder);
  holder_row->setSpacing(0);
  holder_row->setContentsMargins(0, 0, 0, 0);
  auto* document_button =
      new QPushButton(WbTr(QT_TRANSLATE_NOOP("QObject", "Document")), holder);
  document_button->setObjectName("wb_doc_button");
  holder_row->addWidget(document_button);
  row->addWidget(holder, 0);

  tab_bar_ = new QTabBar(this);
  tab_bar_->setObjectName("wb_doc_tabbar");
  tab_bar_->setDrawBase(false);
  tab_bar_->setElideMode(Qt::ElideRight);
  tab_bar_->setTabsClosable(true);
  tab_bar_->setUsesScrollButtons(true);
  if (WbSettingData* setting = center->setting()) {
    QFont font = setting->fonts[kWbTabBarFont];
    font.setPointSize(kTabFontPointSize);
    tab_bar_->setFont(font);
  }
  // The bar takes no stretch and the empty widget after it takes it all, so the tabs stay beside
  // the button and the task indicator sits at the far right.
  row->addWidget(tab_bar_, 0);

  auto* space = new QWidget(this);
  space->setObjectName("wb_tabbar_holdsplace");
  row->addWidget(space, 1);

  // Made without a parent; adding it to the row below hands it to this widget.
  task_widget_ = new QWidget();
  task_widget_->setObjectName("task_widget");
  auto* task_row = new QHBoxLayout(task_widget_);
  task_row->setSpacing(0);
  task_row->setContentsMargins(0, 0, 10, 1);
  auto* task_button = new QPushButton(task_widget_);
  task_button->setObjectName("doc_task_button");
  task_button->setToolTip(WbTr(QT_TRANSLATE_NOOP("QObject", "Document task")));
  auto* button_row = new QHBoxLayout(task_button);
  button_row->setSpacing(0);
  button_row->setContentsMargins(0, 0, 0, 0);
  auto* waiting = new QLabel(task_button);
  waiting->setObjectName("doc_waiting_label");
  waiting->setAlignment(Qt::AlignCenter);
  waiting->setScaledContents(true);
  auto* movie =
      new QMovie(center->ResourcePath("whiteboard/waiting.gif"), {}, waiting);
  movie->setScaledSize(QSize(kWaitingSize, kWaitingSize));
  waiting->setMovie(movie);
  movie->start();
  button_row->addWidget(waiting);
  task_row->addWidget(task_button);
  auto* task_label = new QLabel(task_widget_);
  task_label->setObjectName("doc_task_label");
  task_row->addWidget(task_label);
  task_widget_->hide();
  row->addWidget(task_widget_, 0);

  // Has to be the first tab added: the searches start at index 1, and a click on index 0 means
  // home.
  tab_bar_->addTab(WbTr(QT_TRANSLATE_NOOP("QObject", "Homepage")));
  // A narrow window cuts the captions: the tool tip names every tab whole.
  tab_bar_->setTabToolTip(0, tab_bar_->tabText(0));
  // Closable tabs get a close box, on the right in most styles; the home tab loses it here, and
  // OnTabCloseRequested refuses index 0 as well.
  tab_bar_->setTabButton(0, QTabBar::RightSide, nullptr);

  task_dialog_ = new WhiteboardTaskDialog(this);

  connect(document_button, &QPushButton::clicked, this,
          [this] { OnDocumentButtonClicked(); });
  connect(tab_bar_, &QTabBar::tabCloseRequested, this,
          [this](int index) { OnTabCloseRequested(index); });
  // tabBarClicked comes from the mouse only. A signal that also fires on setCurrentIndex would
  // send each activation reported by the views back to them as a new request.
  connect(tab_bar_, &QTabBar::tabBarClicked, this,
          [this](int index) { OnTabBarClicked(index); });
  connect(task_button, &QPushButton::clicked, this,
          [this] { OnTaskButtonClicked(); });
  if (WbControlCenter* control = center->control_center()) {
    connect(control, &WbControlCenter::sig_ChangeDocTaskCount, this,
            [this](int count) { OnChangeDocTaskCount(count); });
    connect(control, &WbControlCenter::sig_HideTaskDialog, this,
            [this] { OnHideTaskDialog(); });
  }
}

// Skips imports, so an id whose document has not arrived yet gives -1 here even though
// IndexOfImport finds it.
int WhiteboardTabbar::IndexOfDocument(const wb::WBID& id) const {
  for (int index = 1; index < tab_bar_->count(); ++index) {
    if (!IsImportTab(index) && WbIdFromVariant(tab_bar_->tabData(index)) == id)
      return index;
  }
  return -1;
}

int WhiteboardTabbar::IndexOfImport(const wb::WBID& id) const {
  for (int index = 1; index < tab_bar_->count(); ++index) {
    if (IsImportTab(index) && WbIdFromVariant(tab_bar_->tabData(index)) == id)
      return index;
  }
  return -1;
}

bool WhiteboardTabbar::IsImportTab(int index) const {
  // An import's tab is the only one that cannot be chosen.
  return index > 0 && index < tab_bar_->count() &&
         !tab_bar_->isTabEnabled(index);
}

void WhiteboardTabbar::OnTabBarClicked(int index) {
  // A click beside the tabs arrives as -1 and is dropped, as is one on an import, which has no
  // document to activate.
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  if (!target || index < 0 || IsImportTab(index))
    return;
  wb::WbTabEntry entry;
  if (index == 0) {
    entry.kind = wb::kTabHome;
  } else {
    entry.kind = wb::kTabDocument;
    // The entry is filled from the target's current info, with the tab supplying only the id.
    entry.info = target->GetTabInfo(WbIdFromVariant(tab_bar_->tabData(index)));
  }
  target->ActivateTab(entry);
}

void WhiteboardTabbar::OnTabCloseRequested(int index) {
  if (index <= 0)
    return;
  // Imports branch off before the host and CheckDataOperation tests below, which apply to
  // documents only.
  if (IsImportTab(index)) {
    CancelImportTab(index);
    return;
  }
  WbDataCenter* center = WbDataCenter::GetInstance(true);
  WbControlCenter* control = center->control_center();
  if (!control || !control->host() || !control->CheckDataOperation())
    return;
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  if (!target)
    return;
  // Copied out of the tab, because the index may point to another tab by the time the question
  // below is answered.
  const wb::WBID id = WbIdFromVariant(tab_bar_->tabData(index));
  // The target must answer with the same id; otherwise it does not hold this document and the
  // click ends here.
  if (!(target->GetTabInfo(id).id == id))
    return;
  WbSettingData* setting = center->setting();
  if (setting && setting->show_close_tip) {
    const int answer = MessageBoxWidget::Question(
        this, WbTr(QT_TRANSLATE_NOOP("QObject", "Prompt")),
        WbTr(QT_TRANSLATE_NOOP("QObject",
                               "Do you want to remove the documents?")));
    if (answer != MessageBoxWidget::kYes)
      return;
    // The box ran a loop: the document may have gone meanwhile.
    target = WbTabBarTarget();
    if (!target || !(target->GetTabInfo(id).id == id))
      return;
  }
  CloseDocumentTab(id);
}

// The next document is the one to the right, else the one to the left. With tabs home, A, import
// X, B, C, closing A names B, since X is skipped, and closing C names B too. Closing the only
// document leaves `next` as it was constructed.
void WhiteboardTabbar::CloseDocumentTab(const wb::WBID& id) {
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  if (!target)
    return;
  wb::WbTabClose request;
  request.kind = wb::kTabDocument;
  request.closed = target->GetTabInfo(id);
  bool found = false;
  bool has_next = false;
  // Stays unset when no document stands to the left, so the fallback below knows there is nothing
  // to name.
  wb::WBID previous(-1, std::string());
  for (int index = 1; index < tab_bar_->count(); ++index) {
    // An import has no document to go to yet.
    if (IsImportTab(index))
      continue;
    const wb::WBID tab_id = WbIdFromVariant(tab_bar_->tabData(index));
    // Tested before the comparison, so it catches the first document after the closed one, not the
    // closed one itself.
    if (found) {
      request.next = target->GetTabInfo(tab_id);
      has_next = true;
      break;
    }
    if (tab_id == id)
      found = true;
    else
      previous = tab_id;
  }
  // Also covers a right-hand neighbour for which the target returned an unset id.
  if ((!has_next || !IsSet(request.next.id)) && IsSet(previous))
    request.next = target->GetTabInfo(previous);
  target->CloseTab(request);
}

void WhiteboardTabbar::CancelImportTab(int index) {
  wb::IWBTabBar::Target* target = WbTabBarTarget();
  if (!target)
    return;
  const wb::WBID id = WbIdFromVariant(tab_bar_->tabData(index));
  const Import* import = FindImport(id);
  // Read before CloseTab: that call may lead back to OnAnalyseTaskRemoved, which erases the entry
  // `import` points to.
  const bool analysed = import && import->analysed;
  wb::WbTabClose request;
  request.kind = wb::kTabTask;
  request.closed.id = id;
  // The views show the document named next: the one shown now stays.
  const int current = tab_bar_->currentIndex();
  // With the home tab current, `next` is left as constructed.
  if (current > 0 && !IsImportTab(current))
    request.next =
        target->GetTabInfo(WbIdFromVariant(tab_bar_->tabData(current)));
  // An analysed import is no task of the views any more: its document,
  // still on its way, is closed, and no removal is told.
  target->CloseTab(request);
  // A running import keeps its tab until OnAnalyseTaskRemoved arrives. That callback passes over
  // analysed imports, so theirs has to be taken away here.
  if (analysed)
    RemoveImportTab(id);
}

void WhiteboardTabbar::OnDocumentButtonClicked() {
  // Found by object name, since InitUI keeps no pointer to the button; the name must match the one
  // set there.
  if (auto* button = findChild<QPushButton*>("wb_doc_button"))
    WBFileMenu::Popup(this, button);
}

void WhiteboardTabbar::OnTaskButtonClicked() {
  QWidget* window = parentWidget();
  if (!task_dialog_ || !window)
    return;
  const QRect geometry = window->geometry();
  task_dialog_->ShowAnimated(
      QRect(window->mapToGlobal(geometry.topLeft()),
            window->mapToGlobal(geometry.bottomRight())));
}

void WhiteboardTabbar::OnHideTaskDialog() {
  // The dialog pointer is a QPointer and turns null once the dialog has been closed, hence the
  // test before each use.
  QWidget* window = parentWidget();
  if (!task_dialog_ || !window || !task_dialog_->isVisible())
    return;
  task_dialog_->HideAnimated(
      window->mapToGlobal(window->geometry().topRight()));
}

void WhiteboardTabbar::OnChangeDocTaskCount(int count) {
  // hide() rather than close(): the dialog deletes itself on close, and it is needed again for the
  // next task.
  if (count == 0 && task_dialog_ && task_dialog_->isVisible())
    task_dialog_->hide();
  // Imports show in their own tabs: the indicator counts the saves.
  const int saves =
      count == 0 || !task_dialog_ ? 0 : task_dialog_->SaveTaskCount();
  // `count` covers imports and saves together. Three tasks of which two are imports show "1 task";
  // two imports alone hide the indicator.
  if (saves == 0) {
    task_widget_->hide();
    return;
  }
  task_widget_->show();
  if (auto* label = findChild<QLabel*>("doc_task_label"))
    label->setText(WbTr(QT_TRANSLATE_NOOP("QObject", "%1 task")).arg(saves));
}

void WhiteboardTabbar::OnDocumentNameChanged(const wb::WBID& doc_id,
                                             const std::string& name) {
  // A rename for an id that is still an import finds no document tab and changes nothing.
  const int index = IndexOfDocument(doc_id);
  if (index < 0)
    return;
  tab_bar_->setTabText(index, TabText(name));
  tab_bar_->setTabToolTip(index, TabToolTip(name));
}

void WhiteboardTabbar::OnDocumentAdded(const wb::WbTabInfo& info) {
  if (IndexOfDocument(info.id) >= 0)
    return;
  // Three cases: the import's tab still stands and is converted in place; it has just gone and a
  // tab is inserted where it stood; or a new tab goes to the end.
  int index = IndexOfImport(info.id);
  if (index < 0 && ended_import_index_ > 0 && ended_import_ == info.id) {
    // Other tabs may have closed since. A remembered index of 4 with 3 tabs left becomes 3, the
    // end of the bar; with 6 left it stays 4.
    index = std::min(ended_import_index_, tab_bar_->count());
    tab_bar_->insertTab(index, QString());
  } else if (index < 0) {
    index = tab_bar_->addTab(QString());
  }
  // The remembered place serves one arrival only, even when a different document came; otherwise a
  // later one could land at an outdated index.
  ended_import_ = wb::WBID();
  ended_import_index_ = -1;
  MakeDocumentTab(index, info);
}

void WhiteboardTabbar::MakeDocumentTab(int index, const wb::WbTabInfo& info) {
  // Does nothing for a document that never was an import.
  imports_.erase(std::remove_if(imports_.begin(), imports_.end(),
                                [&info](const Import& import) {
                                  return import.id == info.id;
                                }),
                 imports_.end());
  // Replacing a tab button only hides the old widget, so the label is deleted explicitly; its
  // movie is its child and goes with it.
  if (QWidget* waiting = tab_bar_->tabButton(index, QTabBar::LeftSide)) {
    tab_bar_->setTabButton(index, QTabBar::LeftSide, nullptr);
    waiting->deleteLater();
  }
  // This is the step that makes it a document tab: from here IsImportTab is false and
  // IndexOfDocument finds it.
  tab_bar_->setTabEnabled(index, true);
  tab_bar_->setTabText(index, TabText(info.name));
  tab_bar_->setTabToolTip(index, TabToolTip(info.name));
  tab_bar_->setTabData(index, WbIdToVariant(info.id));
}

void WhiteboardTabbar::OnAnalyseTaskAdded(const wb::WbTabInfo& info) {
  // An id gets one tab at most, whether as an import or as a document.
  if (IndexOfImport(info.id) >= 0 || IndexOfDocument(info.id) >= 0)
    return;
  // The plain name is kept apart from the tab, because progress captions are built from it again
  // each time.
  imports_.push_back(Import{info.id, info.name});
  const int index = tab_bar_->addTab(TabText(info.name));
  tab_bar_->setTabToolTip(index, TabToolTip(info.name));
  tab_bar_->setTabData(index, WbIdToVariant(info.id));
  // Nothing to show yet: the tab cannot be chosen, its close box cancels.
  tab_bar_->setTabEnabled(index, false);
  // The left side is used for the picture so that the close box on the right stays available for
  // cancelling.
  auto* waiting = new QLabel(tab_bar_);
  waiting->setObjectName("wb_import_waiting");
  waiting->setFixedSize(kImportWaitingSize, kImportWaitingSize);
  waiting->setScaledContents(true);
  auto* movie = new QMovie(
      WbDataCenter::GetInstance(true)->ResourcePath("whiteboard/waiting.gif"),
      {}, waiting);
  movie->setScaledSize(QSize(kImportWaitingSize, kImportWaitingSize));
  waiting->setMovie(movie);
  movie->start();
  tab_bar_->setTabButton(index, QTabBar::LeftSide, waiting);
}

// Points into imports_, so the result is good only until the next entry is added or erased.
WhiteboardTabbar::Import* WhiteboardTabbar::FindImport(const wb::WBID& id) {
  auto import = std::find_if(imports_.begin(), imports_.end(),
                             [&id](const Import& i) { return i.id == id; });
  return import == imports_.end() ? nullptr : &*import;
}

void WhiteboardTabbar::OnAnalyseTaskRemoved(const wb::WbTabInfo& info) {
  // For an analysed import the end of the task is not the end of the import: the tab waits for
  // OnDocumentAdded. OnAnalyseEnd must have come first for this; a failed or cancelled import is
  // still unmarked and loses its tab.
  const Import* import = FindImport(info.id);
  if (import && import->analysed)
    return;
  RemoveImportTab(info.id);
}

void WhiteboardTabbar::RemoveImportTab(const wb::WBID& id) {
  // Does nothing without an import tab, so callers need not check first.
  const int index = IndexOfImport(id);
  if (index < 0)
    return;
  // `id` is read again after this erase, so it must not refer to an element of imports_; each
  // caller passes an id held elsewhere.
  imports_.erase(
      std::remove_if(imports_.begin(), imports_.end(),
                     [&id](const Import& import) { return import.id == id; }),
      imports_.end());
  // Noted before the tab goes, while the index is still the import's own.
  ended_import_ = id;
  ended_import_index_ = index;
  // The tab bar lets go of the busy picture with the tab.
  tab_bar_->removeTab(index);
}

void WhiteboardTabbar::OnAnalyseEnd(const wb::WBID& id, int result) {
  // A failed result leaves the mark off, which lets OnAnalyseTaskRemoved take the tab away.
  if (Import* import = FindImport(id); import && result == 0)
    import->analysed = true;
}

void WhiteboardTabbar::OnEngineStopped(int /*code*/) {
  // No document comes any more.
  std::vector<wb::WBID> waiting;
  // The ids are copied out first, because RemoveImportTab erases from imports_ and would break
  // this loop. Imports not yet analysed are left alone.
  for (const Import& import : imports_) {
    if (import.analysed)
      waiting.push_back(import.id);
  }
  for (const wb::WBID& id : waiting)
    RemoveImportTab(id);
}

void WhiteboardTabbar::OnAnalyseProgress(const wb::WBID& id,
                                         int32_t /*index*/,
                                         int32_t /*pages*/) {
  // The page numbers passed in are not used; the counts are asked from the engine below, so
  // without an engine the caption stays as it is.
  const int index = IndexOfImport(id);
  WhiteboardWrapper* wrapper = WbWrapper();
  if (index < 0 || !wrapper || !wrapper->engine())
    return;
  const Import* import = FindImport(id);
  if (!import)
    return;
  // Starts from the stored name, not from the tab's text; otherwise each report would add another
  // count, as in "a.pdf 2/12 3/12".
  const QString text =
      ImportText(import->name, wrapper->engine()->GetImportPageCount(id),
                 wrapper->engine()->GetImportPageTotal(id));
  tab_bar_->setTabText(index, TabText(text.toStdString()));
  tab_bar_->setTabToolTip(index, Qt::convertFromPlainText(text));
}

void WhiteboardTabbar::OnDocumentRemoved(const wb::WbTabInfo& info) {
  const int index = IndexOfDocument(info.id);
  if (index > 0)
    tab_bar_->removeTab(index);
  // The id may still stand in an import's tab, one that waits for its document; without such a tab
  // the call changes nothing.
  RemoveImportTab(info.id);
}

void WhiteboardTabbar::OnDocumentActivated(const wb::WbTabInfo& info) {
  // Only moves the highlight. An id without a document tab, such as a running import, leaves the
  // current tab as it is.
  const int index = IndexOfDocument(info.id);
  if (index > 0)
    tab_bar_->setCurrentIndex(index);
}

void WhiteboardTabbar::OnToolBarDocumentChanged(const wb::WBID& /*old_id*/,
                                                const wb::WBID& new_id) {
  const int index = IndexOfDocument(new_id);
  if (index > 0)
    tab_bar_->setCurrentIndex(index);
}

void WhiteboardTabbar::showEvent(QShowEvent* event) {
  // The base class handles the event first; then the layout is told to ask for the bar's size hint
  // again.
  QWidget::showEvent(event);
  tab_bar_->updateGeometry();
}
