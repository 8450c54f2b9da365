#include "meeting/whiteboard/views/ui_base/wb_views.h"

#include <utility>

#include "base/file_path.h"
#include "base/lazy_instance.h"
#include "base/string_util.h"
#include "meeting/whiteboard/views/ui_base/wb_ui_doc.h"
#include "meeting/whiteboard/views/ui_base/wb_window.h"

namespace wb {
namespace uibase {
namespace {

constexpr int32_t kDefaultPageCount = 10;
constexpr int32_t kA3Width = 1122;
constexpr int32_t kA3Height = 1587;

WBItemDrawConfig DefaultDrawConfig() {
  WBItemDrawConfig config;
  config.penWidth = 1.0f;
  config.penColor = static_cast<int32_t>(0xFF41719Cu);
  config.brushColor = static_cast<int32_t>(0x7D5B9BD5u);
  config.penStyle = 1;
  config.brushStyle = 1;
  config.arrowType = 0;
  config.font.weight = 50;
  config.font.pixelSize = 20.0f * 96.0f / 72.0f;
  config.font.family = "Times New Roman";
  return config;
}

// Returned for every index outside the table; never changed.
base::LazyInstance<WBItemDrawConfig>::Leaky g_default_draw_config =
    LAZY_INSTANCE_INITIALIZER;

WBID NoId() {
  return WBID(-1, std::string());
}

// The extension with its dot, ASCII letters lowered; empty without one.
std::string FileTypeOf(const std::string& path) {
  return base::ToLowerASCII(base::FilePath(path).Extension());
}

}  // namespace

WbViews::WbViews(IWBClient* engine)
    : engine_(engine),
      runStateObserver_(std::make_unique<DocRunStateChangeObserverImpl>(this)),
      toolBarTarget_(std::make_unique<ToolBarTargetImpl>(this)),
      tabBarTarget_(std::make_unique<TabBarTargetImpl>(this)),
      analysisWindowTarget_(std::make_unique<AnalysisWindowTargetImpl>(this)),
      clientObserver_(std::make_unique<WBClientObserverImpl>(this)) {
  drawConfigs_.fill(DefaultDrawConfig());
  drawConfigs_[kItemMarker].penWidth = 5.0f;
  drawConfigs_[kItemMarker].penColor = static_cast<int32_t>(0xFF00FF00u);
  drawConfigs_[kItemText].penColor = static_cast<int32_t>(0xFF000000u);
  drawConfigs_[kItemText].brushStyle = 0;
  if (engine_)
    engine_->AddObserver(clientObserver_.get());
}

WbViews::~WbViews() {
  if (engine_)
    engine_->RemoveObserver(clientObserver_.get());
  stateObservers_.Clear();
  runStateObservers_.Clear();
  viewModeObservers_.Clear();
  tasks_.clear();
  docs_.clear();
  clientObserver_.reset();
  analysisWindowTarget_.reset();
  tabBarTarget_.reset();
  toolBarTarget_.reset();
  runStateObserver_.reset();
}

bool WbViews::Initialize(void* parent,
                         uint32_t back_color,
                         IWBToolBar* tool_bar,
                         IWBTabBar* tab_bar,
                         IWBPopupMenu* popup_menu,
                         IWBAnalysisWindow* analysis_window,
                         int32_t option) {
  if (initialised_)
    return false;
  backColor_ = back_color;
  toolBar_ = tool_bar;
  tabBar_ = tab_bar;
  analysisWindow_ = analysis_window;
  initialised_ = true;
  CreatePlatformViews(parent, &toolBar_, &tabBar_, &analysisWindow_, popup_menu,
                      option);
  if (tabBar_)
    tabBar_->SetTarget(tabBarTarget_.get());
  if (toolBar_)
    toolBar_->SetTarget(toolBarTarget_.get());
  if (analysisWindow_)
    analysisWindow_->SetTarget(analysisWindowTarget_.get());

  std::vector<IWBDoc*> engine_docs;
  engine_->GetDocuments(&engine_docs);
  for (IWBDoc* engine_doc : engine_docs) {
    auto doc = CreateUIDocument(engine_doc);
    if (tabBar_)
      tabBar_->AddDocument(MakeTabInfo(*doc));
    docs_.push_back(std::move(doc));
  }
  WbDoc* active = FindUIDoc(engine_->GetActiveDocument());
  if (active) {
    ShowDocumentView();
    if (tabBar_)
      tabBar_->ActivateDocument(MakeTabInfo(*active));
    SetWindowsDocument(active);
  } else {
    ShowHomePage();
  }
  return true;
}

void WbViews::Uninitialize() {
  if (!initialised_)
    return;
  initialised_ = false;
  if (tabBar_)
    tabBar_->SetTarget(nullptr);
  if (toolBar_)
    toolBar_->SetTarget(nullptr);
  if (analysisWindow_)
    analysisWindow_->SetTarget(nullptr);
  DestroyPlatformViews();
  toolBar_ = nullptr;
  tabBar_ = nullptr;
  analysisWindow_ = nullptr;
  docs_.clear();
}

void WbViews::AddStateChangeObserver(
    IWBViews::WBStateChangeObserver* observer) {
  if (observer && !stateObservers_.HasObserver(observer))
    stateObservers_.AddObserver(observer);
}

void WbViews::RemoveStateChangeObserver(
    IWBViews::WBStateChangeObserver* observer) {
  stateObservers_.RemoveObserver(observer);
}

void WbViews::AddDocRunStateChangeObserver(
    IWBViews::DocRunStateChangeObserver* observer) {
  if (observer && !runStateObservers_.HasObserver(observer))
    runStateObservers_.AddObserver(observer);
}

void WbViews::RemoveDocRunStateChangeObserver(
    IWBViews::DocRunStateChangeObserver* observer) {
  runStateObservers_.RemoveObserver(observer);
}

void WbViews::AddViewModeObserver(WbViewModeObserver* observer) {
  if (observer && !viewModeObservers_.HasObserver(observer))
    viewModeObservers_.AddObserver(observer);
}

void WbViews::RemoveViewModeObserver(WbViewModeObserver* observer) {
  viewModeObservers_.RemoveObserver(observer);
}

IWBToolBar::Target* WbViews::GetToolBarTarget() const {
  return toolBar_ ? toolBar_->GetTarget() : nullptr;
}

IWBTabBar::Target* WbViews::GetTabBarTarget() const {
  return tabBar_ ? tabBar_->GetTarget() : nullptr;
}

IWBAnalysisWindow::Target* WbViews::GetAnalysisWindowTarget() const {
  return analysisWindow_ ? analysisWindow_->GetTarget() : nullptr;
}

IWBClientObserver* WbViews::client_observer() const {
  return clientObserver_.get();
}

IWBViews::DocRunStateChangeObserver* WbViews::run_state_observer() const {
  return runStateObserver_.get();
}

IWBToolBar::Target* WbViews::tool_bar_target() const {
  return toolBarTarget_.get();
}

IWBTabBar::Target* WbViews::tab_bar_target() const {
  return tabBarTarget_.get();
}

IWBAnalysisWindow::Target* WbViews::analysis_window_target() const {
  return analysisWindowTarget_.get();
}

// Documents and tasks.

void WbViews::AddTask(const WBID& id) {
  auto task = std::make_unique<WbAnalysisTask>();
  task->engine = engine_;
  task->id = id;
  if (tabBar_) {
    const WbTabInfo info = MakeTaskTabInfo(*task);
    tabBar_->AddImport(info);
    tabBar_->ActivateImport(info);
  }
  tasks_.push_back(std::move(task));
}

void WbViews::NewDocument(const std::string& name, int* result) {
  int code = kViewsRefused;
  if (!initialised_) {
    code = kViewsRefused;
  } else if (!tasks_.empty()) {
    code = kViewsTaskPending;
  } else {
    WBID id = NoId();
    code = engine_->NewDocument(name, std::string(), newDocSettings_.pageWidth,
                                newDocSettings_.pageHeight,
                                newDocSettings_.pageCountHint, &id);
    if (code == 0) {
      if (analysisWindow_) {
        analysisWindow_->SetDocId(id);
        ShowAnalysisView();
      }
      AddTask(id);
    }
  }
  if (result)
    *result = code;
}

void WbViews::OpenDocument(const std::string& path,
                           const std::string& password,
                           int* result) {
  int code = kViewsRefused;
  if (initialised_) {
    WBID id = NoId();
    bool is_virtual_printer = true;
    code = engine_->OpenDocument(path, password, &is_virtual_printer,
                                 newDocSettings_.importOption, &id);
    if (code == 0) {
      if (analysisWindow_)
        analysisWindow_->SetDocId(id);
      ShowAnalysisView();
      AddTask(id);
    }
  }
  if (result)
    *result = code;
}

void WbViews::SaveDocumentAs(WbDoc* doc, const std::string& path, int* result) {
  int code = kViewsRefused;
  if (doc && doc->GetDoc()->IsReady()) {
    const std::string extension = base::FilePath(path).Extension();
    if (base::EqualsCaseInsensitiveASCII(extension, ".ewb")) {
      code = doc->GetDoc()->Save(path);
    } else if (base::EqualsCaseInsensitiveASCII(extension, ".jpg") ||
               base::EqualsCaseInsensitiveASCII(extension, ".png")) {
      // The document writes one export at a time and ignores a second.
      if (doc->IsSaving()) {
        code = kViewsExportRunning;
      } else {
        doc->SaveAsImages(base::FilePath(path), clientObserver_.get());
        code = 0;
      }
    }
  }
  if (result)
    *result = code;
}

void WbViews::SaveDocumentAsByTab(const WbTabEntry& entry,
                                  const std::string& path,
                                  int* result) {
  if (entry.kind != kTabDocument) {
    if (result)
      *result = kViewsNotADocumentTab;
    return;
  }
  SaveDocumentAs(FindUIDocById(entry.info.id), path, result);
}

void WbViews::SaveCurrentDocumentAs(const std::string& path, int* result) {
  SaveDocumentAs(GetShownDoc(), path, result);
}

void WbViews::CancelDocumentSave(const WbTabEntry& entry) {
  if (entry.kind != kTabDocument)
    return;
  WbDoc* doc = FindUIDocById(entry.info.id);
  if (!doc)
    return;
  doc->GetDoc()->CancelSave();
  doc->CancelSave();
}

bool WbViews::RemoveAnalysisTask(const WBID& id) {
  if (analysisWindow_ && analysisWindow_->GetDocId() == id)
    analysisWindow_->SetDocId(NoId());
  for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
    if ((*it)->id == id) {
      if (tabBar_)
        tabBar_->RemoveImport(MakeTaskTabInfo(**it));
      tasks_.erase(it);
      return true;
    }
  }
  return false;
}

void WbViews::CancelTask(const WBID& id) {
  if (!initialised_ || !RemoveAnalysisTask(id))
    return;
  engine_->CloseDocument(id, nullptr);
  if (docs_.empty()) {
    engine_->SetActiveDocument(nullptr);
    return;
  }
  WbDoc* last = docs_.back().get();
  IWBDoc* active = engine_->GetActiveDocument();
  if (active && active->GetId() == last->GetDoc()->GetId()) {
    ShowDocumentView();
    if (tabBar_)
      tabBar_->ActivateDocument(MakeTabInfo(*last));
  } else {
    engine_->SetActiveDocument(last->GetDoc());
  }
}

void WbViews::CloseTab(const WbTabClose& close) {
  if (!initialised_)
    return;
  if (close.kind == kTabTask) {
    RemoveAnalysisTask(close.closed.id);
    engine_->CloseDocument(close.closed.id, nullptr);
    WbDoc* next = FindUIDocById(close.next.id);
    IWBDoc* active = engine_->GetActiveDocument();
    if (!next) {
      engine_->SetActiveDocument(nullptr);
    } else if (active && active->GetId() == next->GetDoc()->GetId()) {
      ShowDocumentView();
      if (tabBar_)
        tabBar_->ActivateDocument(MakeTabInfo(*next));
    } else {
      engine_->SetActiveDocument(next->GetDoc());
    }
  } else if (close.kind == kTabDocument) {
    WbDoc* closed = FindUIDocById(close.closed.id);
    WbDoc* next = FindUIDocById(close.next.id);
    if (closed)
      engine_->CloseDocument(closed->GetDoc(), next ? next->GetDoc() : nullptr);
  }
}

void WbViews::ActivateTab(const WbTabEntry& entry) {
  if (!initialised_)
    return;
  if (entry.kind == kTabHome) {
    ShowHomePage();
    if (tabBar_)
      tabBar_->ShowHome();
    engine_->SetActiveDocument(nullptr);
  } else if (entry.kind == kTabTask) {
    WbAnalysisTask* task = FindTask(entry.info.id);
    if (!task)
      return;
    if (analysisWindow_) {
      analysisWindow_->SetDocId(task->id);
      analysisWindow_->OnAnalyseProgress(
          task->id, engine_->GetImportLastPageIndex(task->id) + 1,
          engine_->GetImportPageCount(task->id));
    }
    ShowAnalysisView();
    if (tabBar_)
      tabBar_->ActivateImport(MakeTaskTabInfo(*task));
  } else if (entry.kind == kTabDocument) {
    WbDoc* doc = FindUIDocById(entry.info.id);
    if (!doc)
      return;
    SetWindowsDocument(doc);
    ShowDocumentView();
    if (tabBar_)
      tabBar_->ActivateDocument(MakeTabInfo(*doc));
    engine_->SetActiveDocument(doc->GetDoc());
  }
}

void WbViews::RenameDocument(const WbTabEntry& entry, const std::string& name) {
  if (!initialised_ || entry.kind != kTabDocument)
    return;
  if (WbDoc* doc = FindUIDocById(entry.info.id))
    doc->GetDoc()->SetDocName(name);
}

void WbViews::SetNewDocSettings(const WbNewDocSettings& settings) {
  newDocSettings_ = settings;
  if (newDocSettings_.pageCountHint < 1)
    newDocSettings_.pageCountHint = kDefaultPageCount;
  if (newDocSettings_.pageWidth == 0 || newDocSettings_.pageHeight == 0) {
    newDocSettings_.pageWidth = kA3Width;
    newDocSettings_.pageHeight = kA3Height;
  }
}

WbTabInfo WbViews::MakeTabInfo(const WbDoc& doc) const {
  WbTabInfo info;
  const WBDocInfo& doc_info = doc.GetDoc()->GetInfo();
  info.name = doc_info.name;
  info.fileType = FileTypeOf(doc_info.text);
  info.id = doc.GetDoc()->GetId();
  return info;
}

WbTabInfo WbViews::MakeTaskTabInfo(const WbAnalysisTask& task) const {
  WbTabInfo info;
  info.name = engine_->GetImportName(task.id);
  info.fileType = FileTypeOf(engine_->GetImportSourcePath(task.id));
  info.id = task.id;
  return info;
}

WbTabInfo WbViews::GetTabInfo(const WBID& id) const {
  WbDoc* doc = FindUIDocById(id);
  return doc ? MakeTabInfo(*doc) : WbTabInfo();
}

WbTabInfo WbViews::GetCurrentTabInfo() const {
  WbDoc* doc = GetShownDoc();
  return doc ? MakeTabInfo(*doc) : WbTabInfo();
}

std::vector<WbTabInfo> WbViews::GetTabInfos() const {
  std::vector<WbTabInfo> infos;
  for (const auto& doc : docs_)
    infos.push_back(MakeTabInfo(*doc));
  return infos;
}

std::vector<WBID> WbViews::GetAnalysisTaskIds() const {
  std::vector<WBID> ids;
  for (const auto& task : tasks_)
    ids.push_back(task->id);
  return ids;
}

WbAnalysisTask* WbViews::FindTask(const WBID& id) const {
  for (const auto& task : tasks_) {
    if (task->id == id)
      return task.get();
  }
  return nullptr;
}

WbDoc* WbViews::FindUIDoc(const IWBDoc* doc) const {
  return doc ? FindUIDocById(doc->GetId()) : nullptr;
}

WbDoc* WbViews::FindUIDocById(const WBID& id) const {
  for (const auto& doc : docs_) {
    if (doc->GetDoc()->GetId() == id)
      return doc.get();
  }
  return nullptr;
}

bool WbViews::IsShownDoc(const IWBDoc* doc) const {
  return doc && IsShownDocId(doc->GetId());
}

bool WbViews::IsShownDocId(const WBID& id) const {
  WbDoc* shown = GetShownDoc();
  return shown && shown->GetDoc()->GetId() == id;
}

WbWindow* WbViews::GetMainWindow() const {
  return windows_.empty() ? nullptr : windows_.front();
}

WbDoc* WbViews::GetShownDoc() const {
  WbWindow* main = GetMainWindow();
  return main ? main->GetDocument() : nullptr;
}

void WbViews::SetWindowsDocument(WbDoc* doc) {
  ForEachWindow([doc](WbWindow* window) { window->SetDocument(doc); });
}

void WbViews::ShowDocOrHome(WbDoc* doc) {
  if (doc) {
    ShowDocumentView();
    if (tabBar_)
      tabBar_->ActivateDocument(MakeTabInfo(*doc));
  } else {
    ShowHomePage();
    if (tabBar_)
      tabBar_->ShowHome();
  }
}

void WbViews::ShowDocumentView() {
  OnShowDocumentView();
  for (WbViewModeObserver& observer : viewModeObservers_)
    observer.OnViewModeChanged(kViewModeDocument);
}

void WbViews::ShowHomePage() {
  OnShowHomePage();
  for (WbViewModeObserver& observer : viewModeObservers_)
    observer.OnViewModeChanged(kViewModeHome);
}

void WbViews::ShowAnalysisView() {
  OnShowAnalysisView();
  for (WbViewModeObserver& observer : viewModeObservers_)
    observer.OnViewModeChanged(kViewModeAnalysis);
}

// The tool bar's model.

void WbViews::ExecutePageCommand(int32_t command) {
  ForEachWindow([command](WbWindow* w) { w->ExecutePageCommand(command); });
}

void WbViews::ShowPage(int32_t index) {
  ForEachWindow([index](WbWindow* w) { w->ShowPage(index); });
}

void WbViews::ExecuteZoomCommand(int32_t command) {
  ForEachWindow([command](WbWindow* w) { w->ExecuteZoomCommand(command); });
}

void WbViews::SetZoom(const WbZoomState& zoom) {
  ForEachWindow([&zoom](WbWindow* w) { w->SetZoom(zoom); });
}

void WbViews::SetRotation(int32_t rotation) {
  ForEachWindow([rotation](WbWindow* w) { w->SetRotation(rotation); });
}

void WbViews::SetTool(int32_t tool) {
  if (tool == tool_)
    return;
  const int32_t old_tool = tool_;
  tool_ = tool;
  if (toolBar_)
    toolBar_->OnToolChanged(old_tool, tool);
}

void WbViews::StartDrawing() {
  if (drawing_)
    return;
  drawing_ = true;
  if (toolBar_)
    toolBar_->OnDrawingStarted();
}

void WbViews::StopDrawing() {
  if (!drawing_)
    return;
  drawing_ = false;
  if (toolBar_)
    toolBar_->OnDrawingStopped();
}

void WbViews::SetItemType(int32_t type) {
  if (type == itemType_)
    return;
  const int32_t old_type = itemType_;
  itemType_ = type;
  if (toolBar_)
    toolBar_->OnItemTypeChanged(old_type, type);
}

void WbViews::SetLineStyle(int32_t pen_style, int32_t arrow_type) {
  WBItemDrawConfig& line = drawConfigs_[kItemLine];
  if (line.penStyle != pen_style || line.arrowType != arrow_type) {
    line.penStyle = pen_style;
    line.arrowType = arrow_type;
  }
}

void WbViews::SetItemDrawConfig(int32_t index, const WBItemDrawConfig& config) {
  if (index >= 0 && index < kDrawConfigCount)
    drawConfigs_[static_cast<size_t>(index)] = config;
}

const WBItemDrawConfig& WbViews::GetItemDrawConfig(int32_t index) const {
  if (index >= 0 && index < kDrawConfigCount)
    return drawConfigs_[static_cast<size_t>(index)];
  return g_default_draw_config.Get();
}

void WbViews::ShowThumbnails(bool shown) {
  engine_->ShowThumbView(shown);
}

void WbViews::ClearCurrentPage() {
  if (WbDoc* doc = GetShownDoc())
    doc->ClearAnnotations(doc->GetCurrentPageIndex());
}

bool WbViews::InsertImageFile(const std::string& path) {
  WbDoc* doc = GetShownDoc();
  if (!doc || !doc->IsPageLoaded(doc->GetCurrentPageIndex()))
    return false;
  return doc->InsertImageFile(doc->GetCurrentPageIndex(), path) != nullptr;
}

bool WbViews::InsertImagePixels(const uint8_t* pixels,
                                int32_t width,
                                int32_t height,
                                int32_t row_bytes) {
  WbDoc* doc = GetShownDoc();
  if (!doc || !doc->IsPageLoaded(doc->GetCurrentPageIndex()))
    return false;
  return doc->InsertImagePixels(doc->GetCurrentPageIndex(), pixels, width,
                                height, row_bytes) != nullptr;
}

WbZoomState WbViews::GetZoom() const {
  WbDoc* doc = GetShownDoc();
  return doc ? engine_->GetZoom(doc->GetDoc()) : WbZoomState(0, 1000);
}

double WbViews::GetZoomScale() const {
  WbWindow* main = GetMainWindow();
  return main && main->GetDocument() ? main->zoom() : 1.0;
}

int32_t WbViews::GetRotation() const {
  WbDoc* doc = GetShownDoc();
  return doc ? engine_->GetRotation(doc->GetDoc()) : 0;
}

bool WbViews::IsSlidePlaying() const {
  WbDoc* doc = GetShownDoc();
  return doc && doc->HasPlayClient();
}

bool WbViews::IsThumbnailShown() const {
  return engine_->GetScene().thumbViewShown;
}

std::string WbViews::GetDocName() const {
  WbDoc* doc = GetShownDoc();
  return doc ? doc->GetDocName() : std::string();
}

int32_t WbViews::GetDocPageCount() const {
  WbDoc* doc = GetShownDoc();
  return doc ? doc->GetDoc()->GetPageCount() : 0;
}

int32_t WbViews::GetCurrentPageIndex() const {
  WbDoc* doc = GetShownDoc();
  return doc ? doc->GetDoc()->GetActivePageIndex() : -1;
}

bool WbViews::IsCurrentPageLoaded() const {
  WbDoc* doc = GetShownDoc();
  return doc && doc->IsPageLoaded(doc->GetDoc()->GetActivePageIndex());
}

bool WbViews::IsDocFullyLoaded() const {
  WbDoc* doc = GetShownDoc();
  return doc && doc->GetDoc()->IsReady();
}

// Engine events.

std::unique_ptr<WbDoc> WbViews::CreateUIDocument(IWBDoc* engine_doc) {
  return std::make_unique<WbDoc>(engine_, engine_doc);
}

void WbViews::HandleNewDoc(IWBDoc* engine_doc) {
  if (!engine_doc)
    return;
  RemoveAnalysisTask(engine_doc->GetId());
  docs_.push_back(CreateUIDocument(engine_doc));
  WbDoc* doc = docs_.back().get();
  if (tabBar_)
    tabBar_->AddDocument(MakeTabInfo(*doc));
  IWBDoc* active = engine_->GetActiveDocument();
  if (active && active->GetId() == engine_doc->GetId()) {
    ShowDocumentView();
    if (tabBar_)
      tabBar_->ActivateDocument(MakeTabInfo(*doc));
    SetWindowsDocument(doc);
  }
}

void WbViews::HandleCloseDoc(IWBDoc* closed, IWBDoc* next) {
  WbDoc* next_doc = FindUIDoc(next);
  SetWindowsDocument(next_doc);
  if (WbDoc* closed_doc = FindUIDoc(closed)) {
    if (tabBar_)
      tabBar_->RemoveDocument(MakeTabInfo(*closed_doc));
    const WBID id = closed->GetId();
    docs_.remove_if([&id](const std::unique_ptr<WbDoc>& doc) {
      return doc->GetDoc()->GetId() == id;
    });
  }
  ShowDocOrHome(FindUIDoc(next));
}

void WbViews::HandleActiveDocChanged(IWBDoc* engine_doc) {
  WbDoc* doc = FindUIDoc(engine_doc);
  SetWindowsDocument(doc);
  ShowDocOrHome(doc);
}

void WbViews::HandleDocNameChanged(IWBDoc* engine_doc,
                                   const std::string& name) {
  WbDoc* doc = FindUIDoc(engine_doc);
  if (doc && doc == GetShownDoc() && tabBar_)
    tabBar_->UpdateDocTab(MakeTabInfo(*doc));
  if (!engine_doc)
    return;
  const WBID id = engine_doc->GetId();
  for (IWBViews::DocRunStateChangeObserver& observer : runStateObservers_)
    observer.OnDocNameChanged(id, name);
}

}  // namespace uibase
}  // namespace wb
