// The mixed-screen and desktop video source menus over the program's data
// center and its settings file: the defaults they show, that choosing what
// is already chosen writes nothing (the file's modification time), that
// the mixed rate is taken on release and the qualities on every step, that
// a stored value outside a list selects nothing, and that clicks inside the
// form keep the menu open.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QWidgetAction>

#include <string>

#include <gtest/gtest.h>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_mix_video_source_setting_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_screen_video_source_setting_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"

namespace conf {
namespace {

class VideoSourceMenusTest : public AvRoomTest {
 protected:
  template <typename T>
  static T* Find(QWidget* menu, const char* name) {
    return menu->findChild<T*>(QLatin1String(name));
  }
  static QString Shown(QWidget* menu, const char* combo) {
    return Find<CustomComboBox>(menu, combo)->currentText();
  }
  // Picks the combo box's item as a user does.
  static void Pick(QWidget* menu, const char* name, int index) {
    auto* combo = Find<CustomComboBox>(menu, name);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
};

TEST_F(VideoSourceMenusTest, ShowTheDefaults) {
  QWidget parent;
  ConfMixVideoSourceSettingWidget mix(&parent);
  struct Case {
    QWidget* menu;
    const char* combo;
    const char* text;
  } const kCases[] = {
      {&mix, "mix_resolution_combo", "1280*720 (16:9)"},
      {&mix, "mix_video_layout_combo", "Self adaption screen"},
      {&mix, "mix_fill_mode_combo", "Adaptive proportion fill"},
      {&mix, "mix_audio_sample_rate_combo", "44.1 kHz"},
      {&mix, "mix_audio_channel_combo", "Mono"},
      {&mix, "mix_user_combo", "Select all speaker"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(Shown(c.menu, c.combo), c.text) << c.combo;
  EXPECT_EQ(Find<ClickedSlider>(&mix, "mix_fps_slider")->value(), 20);
  EXPECT_EQ(Find<QLabel>(&mix, "mix_fps_label")->text(), "20");
  EXPECT_EQ(Find<ClickedSlider>(&mix, "mix_quality_slider")->value(), 80);
  EXPECT_EQ(Find<CustomComboBox>(&mix, "mix_resolution_combo")->count(), 8);
  EXPECT_EQ(Find<CustomComboBox>(&mix, "mix_video_layout_combo")->count(), 13);

  ConfScreenVideoSourceSettingWidget screen(&parent);
  EXPECT_EQ(Shown(&screen, "screen_zoom_combo"), "100%");
  EXPECT_EQ(Shown(&screen, "screen_audio_sample_rate_combo"), "44.1 kHz");
  EXPECT_EQ(Shown(&screen, "screen_audio_channel_combo"), "Mono");
  EXPECT_EQ(Find<ClickedSlider>(&screen, "screen_quality_slider")->value(), 80);
  EXPECT_EQ(Find<ClickedSlider>(&screen, "screen_quality_slider")->toolTip(),
            "80");
  EXPECT_FALSE(screen.findChild<QCheckBox*>()->isChecked());

  // One widget action each, which clicks inside leave open.
  for (QWidget* menu :
       {static_cast<QWidget*>(&mix), static_cast<QWidget*>(&screen)}) {
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_NE(qobject_cast<QWidgetAction*>(menu->actions()[0]), nullptr);
    EXPECT_TRUE(menu->actions()[0]->property("no_hide").toBool());
  }
}

TEST_F(VideoSourceMenusTest, OnlyChangesAreWritten) {
  QWidget parent;
  SaveAndAge();
  {
    ConfMixVideoSourceSettingWidget mix(&parent);
    // The item already chosen: nothing written.
    Pick(&mix, "mix_resolution_combo", 4);
    EXPECT_FALSE(SavedFileRewritten());
    Pick(&mix, "mix_resolution_combo", 6);
    EXPECT_EQ(settings()->video_source.mix.resolution, 1920 * 65536 + 1080);
    EXPECT_TRUE(SavedFileRewritten());
    SaveAndAge();
    // The sound format follows every index change.
    Find<CustomComboBox>(&mix, "mix_audio_channel_combo")->setCurrentIndex(1);
    EXPECT_EQ(settings()->video_source.mix.audio_format.channels, 2);
    EXPECT_TRUE(SavedFileRewritten());
    SaveAndAge();

    // The rate is taken when the handle is released; the quality at every
    // step.
    auto* fps = Find<ClickedSlider>(&mix, "mix_fps_slider");
    // A drag: the handle moves while held.
    fps->setSliderDown(true);
    for (int position : {21, 22, 23})
      fps->setSliderPosition(position);
    EXPECT_EQ(settings()->video_source.mix.fps, 20);
    EXPECT_FALSE(SavedFileRewritten());
    fps->setSliderDown(false);
    EXPECT_EQ(settings()->video_source.mix.fps, 23);
    EXPECT_EQ(Find<QLabel>(&mix, "mix_fps_label")->text(), "23");
    EXPECT_TRUE(SavedFileRewritten());
    auto* quality = Find<ClickedSlider>(&mix, "mix_quality_slider");
    quality->setSliderDown(true);
    for (int step : {81, 82}) {
      SaveAndAge();
      quality->setSliderPosition(step);
      EXPECT_EQ(settings()->video_source.mix.quality, step);
      EXPECT_TRUE(SavedFileRewritten());
    }
    quality->setSliderDown(false);
  }
  {
    ConfScreenVideoSourceSettingWidget screen(&parent);
    SaveAndAge();
    auto* sound = screen.findChild<QCheckBox*>();
    QTest::mouseClick(sound, Qt::LeftButton);
    EXPECT_TRUE(settings()->video_source.screen.share_audio);
    EXPECT_TRUE(SavedFileRewritten());
    SaveAndAge();
    Pick(&screen, "screen_zoom_combo", 0);
    EXPECT_FALSE(SavedFileRewritten());
    Pick(&screen, "screen_zoom_combo", 2);
    EXPECT_EQ(settings()->video_source.screen.zoom, 50);
    EXPECT_TRUE(SavedFileRewritten());
  }
}

TEST_F(VideoSourceMenusTest, AStoredValueOutsideTheListSelectsNothing) {
  settings()->video_source.mix.resolution = 1024 * 65536 + 768;
  settings()->video_source.screen.zoom = 30;
  QWidget parent;
  ConfMixVideoSourceSettingWidget mix(&parent);
  EXPECT_EQ(Find<CustomComboBox>(&mix, "mix_resolution_combo")->currentIndex(),
            -1);
  ConfScreenVideoSourceSettingWidget screen(&parent);
  EXPECT_EQ(Find<CustomComboBox>(&screen, "screen_zoom_combo")->currentIndex(),
            -1);
  // Choosing an item then stores it.
  Pick(&mix, "mix_resolution_combo", 0);
  EXPECT_EQ(settings()->video_source.mix.resolution, 640 * 65536 + 360);
}

}  // namespace
}  // namespace conf
