/*
 * Hosts the native windows the played video is drawn in and hands out the cell for it.
 * AcquirePlaybackCell reuses a spare cell or makes one, then gives it a renderer;
 * ReleasePlaybackCell takes it out again. The root reports empty places through
 * OnWidgetEmptyCellsChanged, which fills them with spare cells for the next acquire. The flag on a
 * cell is what tells a spare one from one in use.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_container.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMimeData>

#include "meeting/conference/ui/brivantel_wrapper/conf_cell_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_display_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"

namespace conf {

namespace {

// The engine draws the whole picture kept in proportion.
constexpr int kCellFillMode = 1;

// Loads the picture from the theme's skin folder. Without a data center, or when the file cannot
// be read, the result is a null QImage.
QImage SkinImage(const char* name) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (!center)
    return QImage();
  return QImage(QString::fromStdString(
      center->theme().GetThemeSkinDir().AppendASCII(name).value()));
}

}  // namespace

ConfMediaPlayerPlaybackContainer::ConfMediaPlayerPlaybackContainer(
    QWidget* parent)
    : QWidget(parent) {
  InitUI();
}

// The cells and the root go here, while root_window_, on which the root was built, still exists;
// ~QWidget deletes that window later as a child of the page.
ConfMediaPlayerPlaybackContainer::~ConfMediaPlayerPlaybackContainer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (root_) {
    root_->RemoveAllChildWidgets(true);
    root_->RemoveObserver(this);
    root_.reset();
  }
}

void ConfMediaPlayerPlaybackContainer::InitUI() {
  setAcceptDrops(true);
  // Set before any cell is made, so that the first display window already has its idle pictures.
  ConfMediaPlayerPlaybackDisplayWindow::SetIdleImages(
      SkinImage("media_bk.png"), SkinImage("media_bk_icon.png"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  root_window_ = new BaseNativeWindow(this, true);
  root_window_->setObjectName(QStringLiteral("media_root_window"));
  root_ = std::make_unique<Container>(root_window_);
  root_->set_owned_by_client();
  root_->set_spacing(1);
  root_->SetLayoutType(0);
  // This limit is what lets AcquirePlaybackCell return null: once one cell is in use, CanAddChild
  // refuses another.
  root_->set_max_children(1);
  root_->AddObserver(this);
  layout->addWidget(root_window_);
}

VideoContainer* ConfMediaPlayerPlaybackContainer::CreatePlaybackCell(
    bool spare) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The band and video windows are children of the cell's window, which is itself a child of the
  // root window, so the three move and hide together.
  auto* cell_window = new BaseNativeWindow(root_window_, false);
  auto* band_window = new BaseNativeWindow(cell_window, false);
  auto* video_window = new ConfMediaPlayerPlaybackDisplayWindow(cell_window);
  auto* cell =
      new VideoContainer(cell_window, band_window, video_window, nullptr);
  cell->SetID(cell_counter_++);
  cell->SetFlag(spare);
  cell->SetFillMode(kCellFillMode);
  cell->SetSoundbandVisible(false);
  // From here on the root holds the cell. Layout is left to the caller, so that several cells can
  // be added and laid out once.
  root_->AddChildWidget(cell);
  return cell;
}

VideoContainer* ConfMediaPlayerPlaybackContainer::AcquirePlaybackCell() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The cast relies on the root's children being VideoContainers, as CreatePlaybackCell adds them.
  auto* cell = static_cast<VideoContainer*>(root_->FirstFlaggedChild());
  if (cell) {
    // Clears the spare mark; otherwise the next call would hand out the same cell again.
    cell->SetFlag(false);
  } else {
    if (!root_->CanAddChild())
      return nullptr;
    cell = CreatePlaybackCell(false);
    root_->LayoutIfVisible();
  }
  // The video's native window is the display window made in CreatePlaybackCell, which is also a
  // QWidget; the cast gets from one base to the other. A reused spare cell gets its renderer here
  // too.
  auto* window = dynamic_cast<QWidget*>(cell->video()->native_window());
  cell->SetRenderer(
      std::unique_ptr<vv::VideoRenderInterface>(CreateWindowRenderer(window)));
  return cell;
}

void ConfMediaPlayerPlaybackContainer::ReleasePlaybackCell(
    VideoContainer* cell) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!cell)
    return;
  // The caller's pointer is dead after this call.
  root_->RemoveChildWidget(cell);
  root_->LayoutIfVisible();
}

void ConfMediaPlayerPlaybackContainer::OnWidgetEmptyCellsChanged(
    views::Widget* widget,
    int /*previous_empty_cells*/) {
  if (widget != root_.get())
    return;
  // Counted once before the loop, since each new cell lowers the number: tested afresh against
  // four empty places, the loop would end after two.
  const int count = root_->GetEmptyCellCount();
  if (count <= 0)
    return;
  for (int i = 0; i < count; ++i)
    CreatePlaybackCell(true);
  root_->LayoutIfVisible();
}

void ConfMediaPlayerPlaybackContainer::dragEnterEvent(QDragEnterEvent* event) {
  event->acceptProposedAction();
}

void ConfMediaPlayerPlaybackContainer::dropEvent(QDropEvent* event) {
  AddDroppedMedia(event->mimeData());
}

}  // namespace conf
