// IWBTabBar: the document tab bar as the view controller sees it (a home
// tab, one tab per document and per document being made or imported), and
// the target through which its tabs, the home page and the task list reach
// the controller. UI thread only.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_TAB_BAR_INTERFACE_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_TAB_BAR_INTERFACE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/views/ui_base/wb_views_records.h"

namespace wb {

class IWBTabBar {
 public:
  // Result pointers may be null. The codes are the controller's: -1 not
  // initialised, no document, not fully loaded or an unsupported save
  // extension; -6 a save asked for a tab that is not a document's; -10 a
  // new document while a task is pending; the engine's codes otherwise.
  class Target {
   public:
    virtual void NewDocument(const std::string& name, int* result) = 0;
    virtual void OpenDocument(const std::string& path,
                              const std::string& password,
                              int* result) = 0;
    virtual void SaveDocumentAsByTab(const WbTabEntry& entry,
                                     const std::string& path,
                                     int* result) = 0;
    virtual void SaveCurrentDocumentAs(const std::string& path,
                                       int* result) = 0;
    virtual void CancelDocumentSave(const WbTabEntry& entry) = 0;
    virtual void CancelTask(const WBID& id) = 0;
    virtual void CloseTab(const WbTabClose& close) = 0;
    virtual void ActivateTab(const WbTabEntry& entry) = 0;
    virtual void RenameDocument(const WbTabEntry& entry,
                                const std::string& name) = 0;
    virtual void SetNewDocSettings(const WbNewDocSettings& settings) = 0;
    // Empty with id number -1 for an unknown id.
    virtual WbTabInfo GetTabInfo(const WBID& id) const = 0;
    virtual WbTabInfo GetCurrentTabInfo() const = 0;
    virtual std::vector<WbTabInfo> GetTabInfos() const = 0;
    virtual WbNewDocSettings GetNewDocSettings() const = 0;

   protected:
    virtual ~Target() = default;
  };

  virtual ~IWBTabBar() = default;
  virtual void SetTarget(Target* target) = 0;
  virtual Target* GetTarget() const = 0;
  virtual void ShowHome() = 0;
  // Tabs match by id and file type; names are not compared.
  virtual void AddDocument(const WbTabInfo& info) = 0;
  virtual void RemoveDocument(const WbTabInfo& info) = 0;
  virtual void ActivateDocument(const WbTabInfo& info) = 0;
  virtual void AddImport(const WbTabInfo& info) = 0;
  virtual void RemoveImport(const WbTabInfo& info) = 0;
  virtual void ActivateImport(const WbTabInfo& info) = 0;
  // The shown document's tab got a new name.
  virtual void UpdateDocTab(const WbTabInfo& info) = 0;
  virtual void SetDocProgress(const WbTabInfo& info,
                              int32_t pages_done,
                              int32_t page_count) = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_TAB_BAR_INTERFACE_H_
