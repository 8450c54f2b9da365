#include "meeting/whiteboard/views/qt/tests/support/recording_tab_bar_target.h"

namespace wb {
namespace qttest {

void RecordingTabBarTarget::NewDocument(const std::string& name, int* result) {
  requests.push_back("new " + name);
  if (inner_)
    inner_->NewDocument(name, result);
}

void RecordingTabBarTarget::OpenDocument(const std::string& path,
                                         const std::string& password,
                                         int* result) {
  requests.push_back("open " + path + "|" + password);
  if (inner_)
    inner_->OpenDocument(path, password, result);
}

void RecordingTabBarTarget::SaveDocumentAsByTab(const WbTabEntry& entry,
                                                const std::string& path,
                                                int* result) {
  requests.push_back("save " + path);
  if (inner_)
    inner_->SaveDocumentAsByTab(entry, path, result);
}

void RecordingTabBarTarget::SaveCurrentDocumentAs(const std::string& path,
                                                  int* result) {
  requests.push_back("save " + path);
  if (inner_)
    inner_->SaveCurrentDocumentAs(path, result);
}

void RecordingTabBarTarget::CancelDocumentSave(const WbTabEntry& entry) {
  requests.push_back("cancel save");
  if (inner_)
    inner_->CancelDocumentSave(entry);
}

void RecordingTabBarTarget::CancelTask(const WBID& id) {
  requests.push_back("cancel task " + std::to_string(id.number));
  if (inner_)
    inner_->CancelTask(id);
}

void RecordingTabBarTarget::CloseTab(const WbTabClose& close) {
  requests.push_back("close " + std::to_string(close.closed.id.number));
  if (inner_)
    inner_->CloseTab(close);
}

void RecordingTabBarTarget::ActivateTab(const WbTabEntry& entry) {
  requests.push_back("activate " + std::to_string(entry.kind) + " " +
                     std::to_string(entry.info.id.number));
  if (inner_)
    inner_->ActivateTab(entry);
}

void RecordingTabBarTarget::RenameDocument(const WbTabEntry& entry,
                                           const std::string& name) {
  requests.push_back("rename " + std::to_string(entry.info.id.number) + " " +
                     name);
  if (inner_)
    inner_->RenameDocument(entry, name);
}

void RecordingTabBarTarget::SetNewDocSettings(
    const WbNewDocSettings& settings) {
  requests.push_back("settings");
  if (inner_)
    inner_->SetNewDocSettings(settings);
}

WbTabInfo RecordingTabBarTarget::GetTabInfo(const WBID& id) const {
  return inner_ ? inner_->GetTabInfo(id) : WbTabInfo();
}

WbTabInfo RecordingTabBarTarget::GetCurrentTabInfo() const {
  return inner_ ? inner_->GetCurrentTabInfo() : WbTabInfo();
}

std::vector<WbTabInfo> RecordingTabBarTarget::GetTabInfos() const {
  return inner_ ? inner_->GetTabInfos() : std::vector<WbTabInfo>();
}

WbNewDocSettings RecordingTabBarTarget::GetNewDocSettings() const {
  return inner_ ? inner_->GetNewDocSettings() : WbNewDocSettings();
}

}  // namespace qttest
}  // namespace wb
