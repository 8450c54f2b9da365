/*
 * Builds a pop-up form whose eight rows are bound straight to the mixed-screen part of the stored
 * video source settings. InitUI() hands each row helper a getter and a setter that work on the
 * same settings object, and for combo boxes also a function that fills in the choices. The two
 * tables here supply the resolutions and layouts; the other lists come from shared fill functions.
 * The setters merely assign a field and contain no save of their own.
 */
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_mix_video_source_setting_widget.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_video_source_form.h"
#include "widgets/clicked_slider.h"
#include "widgets/custom_combo_box.h"

namespace conf {

namespace {

// One combo box entry: `value` is what the settings hold, `text` is the untranslated source
// string, and `icon` is a theme image path or null for an entry without a picture.
struct MixChoice {
  int32_t value;
  const char* text;
  const char* icon;
};

// Width in the upper 16 bits, height in the lower.
constexpr int32_t Resolution(int32_t width, int32_t height) {
  return width * 65536 + height;
}

// Entries are identified by value, not by position: 1280*720 is 1280 * 65536 + 720 = 83886800.
// Rows can change places without altering the meaning of a stored resolution, but a changed value
// would no longer match one stored earlier. The largest width here, 1920, still fits in the signed
// 32 bits.
const MixChoice kMixResolutions[] = {
    {Resolution(640, 360), QT_TRANSLATE_NOOP("QObject", "640*360 (16:9)"),
     nullptr},
    {Resolution(640, 480), QT_TRANSLATE_NOOP("QObject", "640*480 (4:3)"),
     nullptr},
    {Resolution(800, 450), QT_TRANSLATE_NOOP("QObject", "800*450 (16:9)"),
     nullptr},
    {Resolution(800, 600), QT_TRANSLATE_NOOP("QObject", "800*600 (4:3)"),
     nullptr},
    {Resolution(1280, 720), QT_TRANSLATE_NOOP("QObject", "1280*720 (16:9)"),
     nullptr},
    {Resolution(1280, 960), QT_TRANSLATE_NOOP("QObject", "1280*960 (4:3)"),
     nullptr},
    {Resolution(1920, 1080), QT_TRANSLATE_NOOP("QObject", "1920*1080 (16:9)"),
     nullptr},
    {Resolution(1920, 1440), QT_TRANSLATE_NOOP("QObject", "1920*1440 (4:3)"),
     nullptr},
};

// The native view library's child layout types.
const MixChoice kMixLayouts[] = {
    {13, QT_TRANSLATE_NOOP("QObject", "Self adaption screen"),
     "layout/self_adaption_checked.png"},
    {6, QT_TRANSLATE_NOOP("QObject", "Two screen"), "layout/two_checked.png"},
    {7, QT_TRANSLATE_NOOP("QObject", "Positive triangle"),
     "layout/positive_triangle_checked.png"},
    {8, QT_TRANSLATE_NOOP("QObject", "Inverted triangle"),
     "layout/inverted_triangle_checked.png"},
    {1, QT_TRANSLATE_NOOP("QObject", "L screen"), "layout/l_checked.png"},
    {2, QT_TRANSLATE_NOOP("QObject", "Reverse L screen"),
     "layout/reverse_l_checked.png"},
    {3, QT_TRANSLATE_NOOP("QObject", "Ring screen"), "layout/ring_checked.png"},
    {4, QT_TRANSLATE_NOOP("QObject", "PiP screen"), "layout/pip_checked.png"},
    {9, QT_TRANSLATE_NOOP("QObject", "Main screen (left)"),
     "layout/main_left_checked.png"},
    {10, QT_TRANSLATE_NOOP("QObject", "Main screen (right)"),
     "layout/main_right_checked.png"},
    {11, QT_TRANSLATE_NOOP("QObject", "One to n screen"),
     "layout/1_to_n_checked.png"},
    {12, QT_TRANSLATE_NOOP("QObject", "Two to n screen"),
     "layout/2_to_n_checked.png"},
    {0, QT_TRANSLATE_NOOP("QObject", "Free screen"), "layout/free_checked.png"},
};

// The tables hold source strings that QT_TRANSLATE_NOOP only marks for extraction; the lookup
// happens here, at run time. The context "QObject" must equal the one in those marks, or the
// translation is not found.
QString MixText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

// Taking the array by reference keeps its length N, so a table can grow without a separate count.
// The value goes in as the item's user data, next to the translated text.
template <size_t N>
void FillMixChoices(CustomComboBox* combo, const MixChoice (&choices)[N]) {
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  for (const MixChoice& choice : choices) {
    const QIcon icon =
        choice.icon ? QIcon(theme.GetThemeImagePath(QLatin1String(choice.icon)))
                    : QIcon();
    combo->addItem(icon, MixText(choice.text), choice.value);
  }
}

ConfSettingData* MixSettings() {
  return ConfDataCenter::GetInstance(true)->settings();
}

}  // namespace

ConfMixVideoSourceSettingWidget::ConfMixVideoSourceSettingWidget(
    QWidget* parent)
    : CustomMenu(parent) {
  InitUI();
}

ConfMixVideoSourceSettingWidget::~ConfMixVideoSourceSettingWidget() = default;

void ConfMixVideoSourceSettingWidget::InitUI() {
  // Without settings there is nothing to bind the rows to, and the menu stays empty.
  ConfSettingData* settings = MixSettings();
  if (!settings)
    return;
  // The lambdas below capture this reference, so they refer to the settings object itself and not
  // to a local copy. They remain usable after InitUI() returns, but only as long as that object
  // lives: replacing it while the menu exists would leave them dangling.
  auto& mix = settings->video_source.mix;
  QGridLayout* grid = BuildVideoSourceForm(
      this, MixText(QT_TRANSLATE_NOOP("QObject",
                                      "Mixed screen video source setting")));
  AddVideoSourceCombo(
      grid, 0, MixText(QT_TRANSLATE_NOOP("QObject", "Video resolution:")),
      "mix_resolution_combo", false,
      [](CustomComboBox* combo) { FillMixChoices(combo, kMixResolutions); },
      [&mix] { return mix.resolution; },
      [&mix](int32_t value) { mix.resolution = value; });
  AddVideoSourceSlider(
      grid, 1, MixText(QT_TRANSLATE_NOOP("QObject", "Video fps:")),
      "mix_fps_slider", "mix_fps_label", 1, 30, 5, false,
      [&mix] { return mix.fps; }, [&mix](int32_t value) { mix.fps = value; });
  AddVideoSourceSlider(
      grid, 2, MixText(QT_TRANSLATE_NOOP("QObject", "Video quality:")),
      "mix_quality_slider", "mix_quality_label", 0, 100, 10, true,
      [&mix] { return mix.quality; },
      [&mix](int32_t value) { mix.quality = value; });
  // This combo box is kept in a variable because it needs more setup: its entries have icons,
  // drawn at 40 by 40, and the list shows 6 of the 13 layouts at a time.
  CustomComboBox* layout = AddVideoSourceCombo(
      grid, 3, MixText(QT_TRANSLATE_NOOP("QObject", "Video layout:")),
      "mix_video_layout_combo", false,
      [](CustomComboBox* combo) { FillMixChoices(combo, kMixLayouts); },
      [&mix] { return mix.video_layout; },
      [&mix](int32_t value) { mix.video_layout = value; });
  layout->setIconSize(QSize(40, 40));
  layout->setMaxVisibleItems(6);
  // The fill function gets -1 instead of the stored mode; the stored mode is supplied by the
  // getter. The sample rate, channel and user rows follow the same pattern.
  AddVideoSourceCombo(
      grid, 4, MixText(QT_TRANSLATE_NOOP("QObject", "Video filling mode:")),
      "mix_fill_mode_combo", false,
      [](CustomComboBox* combo) { FillFillModeCombo(combo, -1); },
      [&mix] { return mix.video_fill_mode; },
      [&mix](int32_t value) { mix.video_fill_mode = value; });
  // Sample rate and channels are two fields of one audio_format, and each setter changes its own
  // field and leaves the other alone.
  AddVideoSourceCombo(
      grid, 5, MixText(QT_TRANSLATE_NOOP("QObject", "Audio sample rate:")),
      "mix_audio_sample_rate_combo", true,
      [](CustomComboBox* combo) { FillSampleRateCombo(combo, -1); },
      [&mix] { return mix.audio_format.sample_rate; },
      [&mix](int32_t value) { mix.audio_format.sample_rate = value; });
  AddVideoSourceCombo(
      grid, 6, MixText(QT_TRANSLATE_NOOP("QObject", "Audio channel:")),
      "mix_audio_channel_combo", true,
      [](CustomComboBox* combo) { FillChannelsCombo(combo, -1); },
      [&mix] { return mix.audio_format.channels; },
      [&mix](int32_t value) { mix.audio_format.channels = value; });
  AddVideoSourceCombo(
      grid, 7, MixText(QT_TRANSLATE_NOOP("QObject", "Select users:")),
      "mix_user_combo", true,
      [](CustomComboBox* combo) { FillRecordUserCombo(combo, -1); },
      [&mix] { return mix.user_mode; },
      [&mix](int32_t value) { mix.user_mode = value; });
}

}  // namespace conf
