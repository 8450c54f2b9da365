/*
 * Builds a fixed skeleton of two top rows and six category rows, then hangs device rows below it.
 * Look-ups walk that skeleton: an item's type selects the branch, and the data roles in column 0
 * select the row. A video record is merged into its row by device id or entry id, while later
 * marking, greying and removal find the row by its live identity. The constructor fills the tree
 * before it joins the wrappers' observer lists, and the destructor leaves those lists while the
 * forwarders still exist. A missing wrapper, settings object or row ends the step quietly.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree.h"

#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QHeaderView>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_add_item.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_more_item.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_texts.h"

namespace conf {
namespace {

ConfDataCenter* TreeCenter() {
  return ConfDataCenter::GetInstance(true);
}

// The result may be null, with or without a wrapper, so callers test it before every use.
Voice* TreeVoice() {
  ConfAudioWrapper* wrapper = TreeCenter()->audio_wrapper();
  return wrapper ? wrapper->voice() : nullptr;
}

Video* TreeVideo() {
  ConfVideoWrapper* wrapper = TreeCenter()->video_wrapper();
  return wrapper ? wrapper->video() : nullptr;
}

// Holds no value while the self account is empty; otherwise it is FindAttendee's answer. Without a
// record, AddOrUpdateVideoDeviceRow greys the row and gives it no main mark.
std::optional<QConfAttendee> TreeOwnAttendee() {
  ConfDataCenter* center = TreeCenter();
  const std::string self = center->GetSelfAccount();
  if (self.empty())
    return std::nullopt;
  return center->FindAttendee(self);
}

QString TreeText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

// The category row of a video device kind: 0 "Video device", 1 and 9
// "Virtual camera", 2 "Web camera", 3 "Network streaming media".
int CategoryTypeOfKind(int kind) {
  switch (kind) {
    case 0:
      return kVideoCategoryItem;
    case 1:
    case 9:
      return kVirtualCameraCategoryItem;
    case 2:
      return kWebCameraCategoryItem;
    case 3:
      return kNetworkStreamCategoryItem;
    // Any other kind, 4 for example, has no category. Callers must test for the negative result
    // before looking for a category, and such a device gets no row.
    default:
      return -1;
  }
}

// Relies on the numeric order of the item types: the three categories that FillTree puts under the
// external row must be no smaller than kWebCameraCategoryItem, and the local ones must be smaller.
// A new category value on the wrong side would be searched for under the wrong top row and never
// found.
int TopTypeOfCategory(int category) {
  return category >= kWebCameraCategoryItem ? kExternalDeviceItem
                                            : kLocalDeviceItem;
}

// The name the conference shows for a video device: the own record's,
// else the one the user gave it here, else the device's own.
QString DisplayName(const LocalVideoDevice& record,
                    const std::optional<QConfAttendee>& own) {
  // An empty name in the own record counts as no name, so the search goes on to the settings.
  if (own) {
    const std::string name = own->GetVideoDeviceName(record.id);
    if (!name.empty())
      return QString::fromStdString(name);
  }
  if (const ConfSettingData* settings = TreeCenter()->settings()) {
    const auto& names = settings->video.device_name_list;
    // The settings key is the device's id string, while the own record is asked by the numeric id.
    auto it = names.find(record.id_string);
    if (it != names.end())
      return QString::fromStdString(it->second);
  }
  return QString::fromStdString(record.name);
}

void SetRowName(QTreeWidgetItem* row, const QString& name) {
  row->setText(0, name);
  row->setToolTip(0, DeviceToolTip(name));
}

}  // namespace

// InitUI comes first so that all category rows exist before a notification can ask for them. The
// web camera and stream wrappers get the forwarders, not the tree itself, because their callbacks
// have the same names.
ConfDeviceTree::ConfDeviceTree(QWidget* parent) : QTreeWidget(parent) {
  InitUI();
  ConfDataCenter* center = TreeCenter();
  if (ConfAudioWrapper* audio = center->audio_wrapper())
    audio->AddObserver(this);
  if (ConfVideoWrapper* video = center->video_wrapper())
    video->AddObserver(this);
  if (ConfWebCameraWrapper* cameras = center->web_camera_wrapper())
    cameras->AddObserver(&web_camera_forwarder_);
  if (ConfNetworkStreamingWrapper* streams =
          center->network_streaming_wrapper()) {
    streams->AddObserver(&stream_forwarder_);
  }
}

ConfDeviceTree::~ConfDeviceTree() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Asks with false and accepts null, unlike TreeCenter, whose result is used unchecked. With no
  // center there are no wrappers to reach, so nothing is left to do. Each RemoveObserver below
  // must match an AddObserver in the constructor, or a wrapper would keep a pointer to a destroyed
  // tree or forwarder.
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return;
  if (ConfAudioWrapper* audio = center->audio_wrapper())
    audio->RemoveObserver(this);
  if (ConfVideoWrapper* video = center->video_wrapper())
    video->RemoveObserver(this);
  if (ConfWebCameraWrapper* cameras = center->web_camera_wrapper())
    cameras->RemoveObserver(&web_camera_forwarder_);
  if (ConfNetworkStreamingWrapper* streams =
          center->network_streaming_wrapper()) {
    streams->RemoveObserver(&stream_forwarder_);
  }
}

void ConfDeviceTree::InitUI() {
  setObjectName(QStringLiteral("device_tree"));
  setHeaderHidden(true);
  setColumnCount(2);
  setRootIsDecorated(false);
  setColumnWidth(1, kButtonColumnWidth);
  // By default the last section takes the spare width, which would stretch the button column. With
  // that off, column 0 stretches and column 1 keeps its 30 pixels.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
  header()->setSectionResizeMode(1, QHeaderView::Fixed);
  header()->resizeSection(1, kButtonColumnWidth);

  // The header modes above need the two columns to exist already, and filling comes before the
  // connections so that the signal handlers find a complete tree.
  FillTree();

  connect(this, &QTreeWidget::itemClicked, this,
          &ConfDeviceTree::OnItemClicked);
  // Without a control center the tree is still filled and clickable, but it does not follow the
  // control center's signals.
  ConfControlCenter* control = TreeCenter()->control_center();
  if (!control)
    return;
  connect(control, &ConfControlCenter::sig_ChangeAudioOutputDevice, this,
          &ConfDeviceTree::OnChangeAudioOutputDevice);
  connect(control, &ConfControlCenter::sig_ChangeAudioInputDevice, this,
          &ConfDeviceTree::OnChangeAudioInputDevice);
  connect(control, &ConfControlCenter::sig_SwitchMainVideo, this,
          &ConfDeviceTree::OnSwitchMainVideo);
  connect(control, &ConfControlCenter::sig_DisableVideoDevice, this,
          &ConfDeviceTree::OnDisableVideoDevice);
  connect(control, &ConfControlCenter::sig_ChangeVideoDeviceName, this,
          &ConfDeviceTree::OnChangeVideoDeviceName);
  connect(control, &ConfControlCenter::sig_RemoveVirtualFileCameraDevice, this,
          &ConfDeviceTree::OnRemoveVirtualFileCameraDevice);
  connect(control, &ConfControlCenter::sig_RemoveWebCameraDevice, this,
          &ConfDeviceTree::OnRemoveWebCameraDevice);
  connect(control, &ConfControlCenter::sig_RemoveNetworkStreamingDevice, this,
          &ConfDeviceTree::OnRemoveNetworkStreamingDevice);
}

// Meant to run once, from InitUI: it appends new top rows without clearing old ones, so a second
// call would double the skeleton. To bring the rows up to date, call the Refresh methods instead.
void ConfDeviceTree::FillTree() {
  auto* local = new QTreeWidgetItem(kLocalDeviceItem);
  local->setText(0, TreeText(kLocalDeviceText));
  addTopLevelItem(local);
  // The item must already be in the tree when its widget is set, because the view stores the
  // widget by the item's index. Hence addTopLevelItem comes first.
  setItemWidget(local, 1, new ConfDeviceTreeAddItem(local, this));
  for (const auto& [type, text] :
       {std::pair{kAudioOutputCategoryItem, kAudioOutputText},
        std::pair{kAudioInputCategoryItem, kAudioInputText},
        std::pair{kVideoCategoryItem, kVideoDeviceText}}) {
    auto* category = new QTreeWidgetItem(type);
    category->setText(0, TreeText(text));
    local->addChild(category);
  }
  auto* external = new QTreeWidgetItem(kExternalDeviceItem);
  external->setText(0, TreeText(kExternalDeviceText));
  addTopLevelItem(external);
  setItemWidget(external, 1, new ConfDeviceTreeAddItem(external, this));
  for (const auto& [type, text] :
       {std::pair{kWebCameraCategoryItem, kWebCameraText},
        std::pair{kNetworkStreamCategoryItem, kNetworkStreamText},
        std::pair{kVirtualCameraCategoryItem, kVirtualCameraText}}) {
    auto* category = new QTreeWidgetItem(type);
    category->setText(0, TreeText(text));
    external->addChild(category);
  }

  RefreshAudioOutputDevices();
  RefreshAudioInputDevices();
  // The remembered entries get their rows before the live devices are read. RefreshVideoDevices
  // then finds those rows by entry id and fills in identity, name and enabled state. A remembered
  // web camera that is also live thus ends up as one row, not two.
  RefreshExternalDevices();
  RefreshVirtualFileCameras();
  RefreshVideoDevices();

  // Expansion is set last so that it covers the whole branch: the local devices start open and the
  // external ones closed.
  SetExpandedRecursive(local, true);
  SetExpandedRecursive(external, false);
}

// The row joins the category before it gets its button, since an item widget can only be set on an
// item that is in the tree. The tree owns both the row and the button widget.
void ConfDeviceTree::AddDeviceRow(QTreeWidgetItem* category,
                                  QTreeWidgetItem* row) {
  category->addChild(row);
  setItemWidget(row, 1, new ConfDeviceTreeMoreItem(row, this));
}

QIcon ConfDeviceTree::CheckedIcon() const {
  return QIcon(TreeCenter()->theme().GetThemeImagePath(
      QStringLiteral("public/menu_checked.png")));
}

// Clears the category and builds it anew, so pointers to the old rows are invalid afterwards. The
// clearing precedes the engine check, which leaves the category empty when there is no voice
// engine.
void ConfDeviceTree::RefreshAudioOutputDevices() {
  if (QTreeWidgetItem* category =
          FindCategoryItem(kLocalDeviceItem, kAudioOutputCategoryItem)) {
    // takeChild only detaches the row, so it has to be deleted here. Counting down keeps the
    // remaining indexes valid.
    for (int i = category->childCount() - 1; i >= 0; --i)
      delete category->takeChild(i);
  }
  Voice* voice = TreeVoice();
  if (!voice)
    return;
  const std::vector<AudioDeviceInfo> devices = voice->GetAudioOutputDevices();
  const AudioDeviceInfo current = voice->GetCurrentOutputDevice();
  // Equal descriptions are told apart by the devices' names.
  const std::vector<QString> captions =
      ConfAudioDeviceMenu::DeviceCaptions(devices);
  // captions[i] belongs to devices[i], so the two lists must keep the same length and order.
  for (size_t i = 0; i < devices.size(); ++i) {
    const AudioDeviceInfo& device = devices[i];
    QTreeWidgetItem* category =
        FindCategoryItem(kLocalDeviceItem, kAudioOutputCategoryItem);
    if (!category)
      continue;
    auto* row = new QTreeWidgetItem(kAudioOutputItem);
    row->setData(0, kDeviceIdRole, QString::fromStdString(device.guid));
    SetRowName(row, captions[i]);
    // Both name and guid must agree with the current device; a match in only one of them leaves
    // the row unmarked.
    if (device.name == current.name && device.guid == current.guid)
      row->setIcon(0, CheckedIcon());
    AddDeviceRow(category, row);
  }
}

void ConfDeviceTree::RefreshAudioInputDevices() {
  if (QTreeWidgetItem* category =
          FindCategoryItem(kLocalDeviceItem, kAudioInputCategoryItem)) {
    for (int i = category->childCount() - 1; i >= 0; --i)
      delete category->takeChild(i);
  }
  Voice* voice = TreeVoice();
  if (!voice)
    return;
  const std::vector<AudioDeviceInfo> devices = voice->GetAudioInputDevices();
  const AudioDeviceInfo current = voice->GetCurrentInputDevice();
  const std::vector<QString> captions =
      ConfAudioDeviceMenu::DeviceCaptions(devices);
  for (size_t i = 0; i < devices.size(); ++i) {
    const AudioDeviceInfo& device = devices[i];
    const int kind = device.kind;
    // Only kind 0 and the loopback input are listed. Skipping inside the loop, not filtering the
    // list beforehand, keeps i in step with captions: if device 1 of 3 is skipped, device 2 still
    // gets captions[2].
    if (kind != 0 && kind != kLoopbackInputKind)
      continue;
    QTreeWidgetItem* category =
        FindCategoryItem(kLocalDeviceItem, kAudioInputCategoryItem);
    if (!category)
      continue;
    auto* row = new QTreeWidgetItem(kAudioInputItem);
    row->setData(0, kDeviceIdRole, QString::fromStdString(device.guid));
    // The kind stays on the row because the audio menu offers "Remove device" only for the
    // loopback input.
    row->setData(0, kKindRole, kind);
    SetRowName(row, captions[i]);
    if (device.name == current.name && device.guid == current.guid)
      row->setIcon(0, CheckedIcon());
    AddDeviceRow(category, row);
  }
}

// Only adds what is missing: an entry that already has a row is left as it is, so repeated calls
// create no duplicates. Rows of entries that have left the settings are not removed here.
void ConfDeviceTree::RefreshExternalDevices() {
  const ConfSettingData* settings = TreeCenter()->settings();
  if (!settings)
    return;
  for (const auto& entry : settings->external_device.device_list) {
    int category_type = -1;
    if (entry->type == EXTERNAL_DEVICE_NETWORK_CAMERA)
      category_type = kWebCameraCategoryItem;
    else if (entry->type == EXTERNAL_DEVICE_NETWORK_STREAM)
      category_type = kNetworkStreamCategoryItem;
    else
      continue;
    QTreeWidgetItem* category =
        FindCategoryItem(kExternalDeviceItem, category_type);
    if (category && !FindRowByEntryId(category, entry->id))
      AddExternalDeviceRow(category, *entry);
  }
}

void ConfDeviceTree::RefreshVirtualFileCameras() {
  const ConfSettingData* settings = TreeCenter()->settings();
  QTreeWidgetItem* category =
      FindCategoryItem(kExternalDeviceItem, kVirtualCameraCategoryItem);
  if (!settings || !category)
    return;
  // As with the external devices, the entry id decides whether a row exists; two entries with the
  // same name or path but different ids get separate rows.
  for (const auto& entry : settings->virtual_camera.file_list) {
    if (!FindRowByEntryId(category, entry->id))
      AddVirtualFileCameraRow(category, *entry);
  }
}

// Merges the engine's current devices into the tree. A row whose device is no longer reported is
// not touched; RemoveVideoDeviceRow deals with those.
void ConfDeviceTree::RefreshVideoDevices() {
  Video* video = TreeVideo();
  if (!video)
    return;
  std::vector<LocalVideoDevice> devices;
  video->GetLocalVideoDevices(&devices);
  for (const LocalVideoDevice& record : devices)
    AddOrUpdateVideoDeviceRow(record, false);
}

void ConfDeviceTree::AddExternalDeviceRow(QTreeWidgetItem* category,
                                          const ExternalDeviceEntry& entry) {
  auto* row = new QTreeWidgetItem(kExternalVideoItem);
  // A remembered entry has no live device yet, so it carries the placeholder identity until
  // AddOrUpdateVideoDeviceRow writes the real one. Until then the entry id is the key that finds
  // it.
  row->setData(0, kIdentityRole, kNoDeviceIdentity);
  if (entry.type == EXTERNAL_DEVICE_NETWORK_CAMERA)
    row->setData(0, kKindRole, 2);
  else if (entry.type == EXTERNAL_DEVICE_NETWORK_STREAM)
    row->setData(0, kKindRole, 3);
  row->setData(0, kEntryIdRole, entry.id);
  SetRowName(row, QString::fromStdString(entry.name));
  row->setDisabled(!entry.opened);
  AddDeviceRow(category, row);
}

void ConfDeviceTree::AddVirtualFileCameraRow(
    QTreeWidgetItem* category,
    const VirtualFileCameraEntry& entry) {
  auto* row = new QTreeWidgetItem(kVideoDeviceItem);
  // The file path serves as the device id. A live record of kind 9 is traced back to its entry
  // through the same path, in FindVirtualCameraByPath.
  row->setData(0, kDeviceIdRole, entry.path);
  row->setData(0, kKindRole, 9);
  row->setData(0, kIdentityRole, kNoDeviceIdentity);
  row->setData(0, kEntryIdRole, entry.id);
  SetRowName(row, QString::fromStdString(entry.name));
  row->setDisabled(!entry.opened);
  AddDeviceRow(category, row);
}

// Finds the row for a live device, creates it if needed, and then refreshes identity, name, mark
// and enabled state in one place for new and old rows alike. For example, a record of kind 2 leads
// to the web camera category under the external row; its index finds the settings entry, and the
// entry's id finds the row. `expand` opens the branch so that the device becomes visible.
void ConfDeviceTree::AddOrUpdateVideoDeviceRow(const LocalVideoDevice& record,
                                               bool expand) {
  ConfDataCenter* center = TreeCenter();
  const std::optional<QConfAttendee> own = TreeOwnAttendee();
  const vv::DeviceIdentity identity{record.id};
  const int kind = identity.GetKind();
  const int category_type = CategoryTypeOfKind(kind);
  if (category_type < 0)
    return;
  QTreeWidgetItem* category =
      FindCategoryItem(TopTypeOfCategory(category_type), category_type);
  if (!category)
    return;
  const QString device_id = QString::fromStdString(record.id_string);
  QTreeWidgetItem* row = nullptr;
  switch (kind) {
    // Kinds 0 and 1 have no settings entry, so the device id string alone tells their rows apart.
    case 0:
    case 1:
      row = FindRowByDeviceId(category, device_id);
      if (!row) {
        row = new QTreeWidgetItem(kVideoDeviceItem);
        row->setData(0, kDeviceIdRole, device_id);
        row->setData(0, kKindRole, kind);
        AddDeviceRow(category, row);
      }
      break;
    case 2:
    case 3: {
      ExternalDeviceEntry* entry =
          center->FindExternalDevice(kind == 2 ? EXTERNAL_DEVICE_NETWORK_CAMERA
                                               : EXTERNAL_DEVICE_NETWORK_STREAM,
                                     identity.GetIndex());
      // A web camera or stream without a settings entry gets no row, because the row could not be
      // tied to anything by entry id.
      if (!entry)
        return;
      row = FindRowByEntryId(category, entry->id);
      if (!row) {
        row = new QTreeWidgetItem(kExternalVideoItem);
        row->setData(0, kDeviceIdRole, device_id);
        row->setData(0, kKindRole, kind);
        row->setData(0, kEntryIdRole, entry->id);
        AddDeviceRow(category, row);
      }
      break;
    }
    case 9: {
      VirtualFileCameraEntry* entry =
          center->FindVirtualCameraByPath(record.id_string);
      if (!entry)
        return;
      row = FindRowByEntryId(category, entry->id);
      if (!row) {
        row = new QTreeWidgetItem(kVideoDeviceItem);
        row->setData(0, kDeviceIdRole, device_id);
        row->setData(0, kKindRole, kind);
        row->setData(0, kEntryIdRole, entry->id);
        AddDeviceRow(category, row);
      }
      break;
    }
    default:
      return;
  }
  // Written on every call, not only for new rows: a row built from the settings still holds
  // kNoDeviceIdentity, and FindVideoDeviceRow could not find it by the live identity.
  row->setData(0, kIdentityRole, record.id);
  SetRowName(row, DisplayName(record, own));
  if (own && own->Get().main_video_device() == record.id)
    row->setIcon(0, CheckedIcon());
  // The row is enabled only if the own attendee record lists this device; being known to the
  // engine is not enough.
  row->setDisabled(!(own && own->HasVideoDevice(record.id)));
  if (expand) {
    // Walks from the category to its top row, since a category opened under a closed top row would
    // stay hidden.
    for (QTreeWidgetItem* at = category; at; at = at->parent())
      at->setExpanded(true);
  }
}

// What happens depends on whether the row stands for something remembered. Kinds 0 and 1 lose
// their row once the device is gone. Kinds 2, 3 and 9 keep a greyed row, because their settings
// entry remains and can be opened again.
void ConfDeviceTree::RemoveVideoDeviceRow(vv::DeviceIdentity device,
                                          bool still_present) {
  QTreeWidgetItem* row = FindVideoDeviceRow(device.value);
  if (!row)
    return;
  ConfDataCenter* center = TreeCenter();
  switch (device.GetKind()) {
    case 0:
    case 1:
      if (!still_present) {
        // Deleting the item also takes it out of its category and the tree, so `row` must not be
        // used after this.
        delete row;
      } else {
        row->setDisabled(true);
        // Clears the tree's current item, so the greyed row does not stay selected as current.
        setCurrentItem(nullptr);
      }
      break;
    case 2:
    case 3: {
      row->setDisabled(true);
      setCurrentItem(nullptr);
      // The identity is dropped only when the device is really gone; while it is still present,
      // later notifications must find the row by it.
      if (!still_present)
        row->setData(0, kIdentityRole, kNoDeviceIdentity);
      // The entry is marked closed here whether or not the device is still present, unlike kind 9
      // below, which leaves its entry alone while the device remains.
      if (ExternalDeviceEntry* entry = center->FindExternalDeviceById(
              row->data(0, kEntryIdRole).toInt())) {
        entry->opened = false;
        entry->device_number = 0xFFFF;
      }
      break;
    }
    case 9: {
      row->setDisabled(true);
      setCurrentItem(nullptr);
      if (still_present)
        break;
      row->setData(0, kIdentityRole, kNoDeviceIdentity);
      if (VirtualFileCameraEntry* entry =
              center->FindVirtualCamera(row->data(0, kEntryIdRole).toInt())) {
        entry->opened = false;
      }
      break;
    }
    default:
      break;
  }
}

// The old mark is cleared before the new one is set. If both identities are the same, say 5 and 5,
// the row ends up marked; the reverse order would leave it bare. An identity without a row is
// skipped.
void ConfDeviceTree::UpdateMainVideoMark(uint32_t old_main, uint32_t new_main) {
  if (QTreeWidgetItem* old_row = FindVideoDeviceRow(old_main))
    old_row->setIcon(0, QIcon());
  if (QTreeWidgetItem* new_row = FindVideoDeviceRow(new_main))
    new_row->setIcon(0, CheckedIcon());
}

// Sets or clears the icon on every row, so at most the rows with this id stay marked, and an
// unknown id clears them all. `category` must not be null.
void ConfDeviceTree::MarkCurrentAudioDevice(QTreeWidgetItem* category,
                                            const std::string& device_id) {
  const QString id = QString::fromStdString(device_id);
  const QIcon checked = CheckedIcon();
  for (int i = 0; i < category->childCount(); ++i) {
    QTreeWidgetItem* row = category->child(i);
    row->setIcon(
        0, row->data(0, kDeviceIdRole).toString() == id ? checked : QIcon());
  }
}

void ConfDeviceTree::SetExpandedRecursive(QTreeWidgetItem* row, bool expanded) {
  if (!row)
    return;
  row->setExpanded(expanded);
  for (int i = 0; i < row->childCount(); ++i)
    SetExpandedRecursive(row->child(i), expanded);
}

// Returns the first match; FillTree creates one top row of each type.
QTreeWidgetItem* ConfDeviceTree::FindTopLevelItem(int type) const {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (topLevelItem(i)->type() == type)
      return topLevelItem(i);
  }
  return nullptr;
}

QTreeWidgetItem* ConfDeviceTree::FindChildItem(QTreeWidgetItem* parent,
                                               int type) {
  if (!parent)
    return nullptr;
  for (int i = 0; i < parent->childCount(); ++i) {
    if (parent->child(i)->type() == type)
      return parent->child(i);
  }
  return nullptr;
}

// A missing top row is passed on as null, which FindChildItem accepts, so callers need only one
// check.
QTreeWidgetItem* ConfDeviceTree::FindCategoryItem(int top_type,
                                                  int child_type) const {
  return FindChildItem(FindTopLevelItem(top_type), child_type);
}

QTreeWidgetItem* ConfDeviceTree::FindRowByDeviceId(QTreeWidgetItem* parent,
                                                   const QString& id) {
  if (!parent)
    return nullptr;
  for (int i = 0; i < parent->childCount(); ++i) {
    if (parent->child(i)->data(0, kDeviceIdRole).toString() == id)
      return parent->child(i);
  }
  return nullptr;
}

QTreeWidgetItem* ConfDeviceTree::FindRowByIdentity(QTreeWidgetItem* parent,
                                                   uint32_t identity) {
  if (!parent)
    return nullptr;
  for (int i = 0; i < parent->childCount(); ++i) {
    const QVariant value = parent->child(i)->data(0, kIdentityRole);
    // The validity test matters because an unset role converts to 0: without it, a search for
    // identity 0 would hit the first row that has no identity.
    if (value.isValid() && value.toUInt() == identity)
      return parent->child(i);
  }
  return nullptr;
}

QTreeWidgetItem* ConfDeviceTree::FindRowByEntryId(QTreeWidgetItem* parent,
                                                  int entry_id) {
  if (!parent)
    return nullptr;
  for (int i = 0; i < parent->childCount(); ++i) {
    const QVariant value = parent->child(i)->data(0, kEntryIdRole);
    // Rows of kinds 0 and 1 carry no entry id; the validity test keeps them from being taken for
    // entry 0.
    if (value.isValid() && value.toInt() == entry_id)
      return parent->child(i);
  }
  return nullptr;
}

// Derives the category from the kind held in the identity and searches only there, so a row must
// sit in the category of its own kind to be found.
QTreeWidgetItem* ConfDeviceTree::FindVideoDeviceRow(uint32_t identity) const {
  const int category_type =
      CategoryTypeOfKind(vv::DeviceIdentity{identity}.GetKind());
  if (category_type < 0)
    return nullptr;
  return FindRowByIdentity(
      FindCategoryItem(TopTypeOfCategory(category_type), category_type),
      identity);
}

}  // namespace conf
