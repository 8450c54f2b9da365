/*
 * Writes a one-colour skin background, builds a panel, opens three cameras and then pumps the Qt
 * loop, grabbing a picture on each try, until every camera's chroma is found in its own cell and
 * in no other. The background is on disk before the panel is built, and the cameras are opened in
 * tint order because cell i is compared with tint i. The last grab then serves the check of the
 * empty fourth cell.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/camera_cells_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_util.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// How far coding may move the mean chroma of a picture's centre.
constexpr double kChromaSlack = 20;
const QColor kBackground(250, 240, 10);

QRect CellRect(ConfVideoWindowContainer* cell) {
  const gfx::Rect b = cell->GetBounds();
  return QRect(b.x(), b.y(), b.width(), b.height());
}

}  // namespace

void CheckCameraCells(VideoAreaRoom* room,
                      int width,
                      int height,
                      const std::function<QImage(QWidget* panel)>& grab) {
  const base::FilePath skin = room->center()->theme().GetThemeSkinDir();
  base::CreateDirectory(skin);
  // One solid colour stays the same however the picture is scaled or tiled, and PNG is lossless,
  // so the later check can ask for the exact colour.
  QImage background(16, 16, QImage::Format_RGB32);
  background.fill(kBackground);
  ASSERT_TRUE(background.save(
      QString::fromStdString(skin.AppendASCII("video_bk.png").value())));
  PanelWindow window(0, width, height);
  ASSERT_TRUE(window.WaitLaidOut());
  ConfVideoContainerPanel* panel = window.panel();
  panel->SetScreenLayout(16);
  ConfControlCenter* center = room->center()->control_center();
  const CameraTint kTints[] = {VideoAreaRoom::kChair, VideoAreaRoom::kBob,
                               VideoAreaRoom::kCarl};
  for (const CameraTint& tint : kTints) {
    ASSERT_EQ(0, center->OpenAccountVideo(tint.account,
                                          room->CameraOf(tint.account), 0, 0));
  }
  const std::vector<ConfVideoWindowContainer*> cells = panel->VisibleCells();
  ASSERT_EQ(4u, cells.size());

  const auto reading = [&](const QImage& image, size_t cell, size_t tint) {
    return CentralChroma(image, CellRect(cells[cell]), kTints[tint].u,
                         kTints[tint].v);
  };
  const auto all_tinted = [&](const QImage& image) {
    for (size_t i = 0; i < 3; ++i) {
      for (size_t j = 0; j < 3; ++j) {
        // A reading without pixels has both means at zero and so matches any tint; requiring a
        // mismatch for i != j keeps a null grab from passing.
        if (reading(image, i, j).Matches(kChromaSlack) != (i == j))
          return false;
      }
    }
    return true;
  };
  QImage grabbed;
  // The last grab outlives the wait: the failure message, built only when the wait fails, and the
  // background check both read it.
  EXPECT_TRUE(PumpUntil([&] {
    grabbed = grab(panel);
    return all_tinted(grabbed);
  })) <<
      [&] {
        std::string seen;
        for (size_t i = 0; i < 3; ++i) {
          seen += std::string(kTints[i].account) + " " +
                  reading(grabbed, i, i).ToString() + "; ";
        }
        return seen;
      }();
  EXPECT_TRUE(cells[3]->IsFlagged());
  EXPECT_EQ(kBackground, grabbed.pixelColor(CellRect(cells[3]).center()));
  for (const CameraTint& tint : kTints)
    center->CloseAccountVideos(tint.account);
}

}  // namespace conf
