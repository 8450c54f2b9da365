#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QVariant>

#include <initializer_list>

namespace conf {

namespace {

struct OptionChoice {
  int32_t code;
  const char* text;
};

QString OptionText(const char* text) {
  return QCoreApplication::translate("QObject", text);
}

void AppendOption(QComboBox* combo, const QString& text, const QVariant& data) {
  combo->insertItem(combo->count(), QIcon(), text, data);
}

void SelectOption(QComboBox* combo, int32_t value) {
  combo->setCurrentIndex(combo->findData(value, Qt::UserRole));
}

void FillOptions(QComboBox* combo,
                 std::initializer_list<OptionChoice> choices) {
  for (const OptionChoice& c : choices)
    AppendOption(combo, OptionText(c.text), c.code);
}

void FillOptionsAndSelect(QComboBox* combo,
                          std::initializer_list<OptionChoice> choices,
                          int32_t current) {
  FillOptions(combo, choices);
  SelectOption(combo, current);
}

}  // namespace

void RegisterOptionListTypes() {
  static const int id =
      qRegisterMetaType<tag_LocalResolutionData>("tag_LocalResolutionData");
  (void)id;
}

QString PixelFormatName(int32_t code) {
  static const char* const kNames[] = {"I420", "IYUV",     "RGB24",  "ABGR",
                                       "ARGB", "ARGB4444", "RGB565", "ARGB1555",
                                       "YUY2", "YV12",     "UYVY",   "MJPEG",
                                       "NV21", "NV12",     "BGRA"};
  if (code >= 1 && code <= static_cast<int32_t>(std::size(kNames)))
    return QString::fromLatin1(kNames[code - 1]);
  return QStringLiteral("Unknown");
}

void FillAudioCodecCombo(QComboBox* combo, const std::vector<int32_t>& codecs) {
  static const char* const kCodecs[] = {
      "Opus codec", "ISAC codec", "Speex codec", "ILBC codec", "L16 codec"};
  for (int32_t code : codecs) {
    if (code >= 0 && code < static_cast<int32_t>(std::size(kCodecs)))
      AppendOption(combo, OptionText(kCodecs[code]), code);
  }
}

void FillPacketTimeCombo(QComboBox* combo,
                         const std::function<bool(int32_t)>& supported) {
  for (const OptionChoice& c :
       {OptionChoice{1, "60 ms"}, OptionChoice{2, "90 ms"},
        OptionChoice{3, "120 ms"}}) {
    if (supported && supported(c.code))
      AppendOption(combo, OptionText(c.text), c.code);
  }
}

void FillDelayModeCombo(QComboBox* combo, int32_t current) {
  // The modes of this list are the voice module's io modes.
  FillIoModeCombo(combo, current);
}

void FillIoModeCombo(QComboBox* combo, int32_t current) {
  FillOptionsAndSelect(
      combo, {{0, "Default mode"}, {1, "Adaptive mode"}, {2, "Reliable mode"}},
      current);
}

tag_LocalResolutionData FillLocalResolutionCombo(
    QComboBox* combo,
    const std::vector<tag_LocalResolutionData>& capabilities,
    const tag_LocalResolutionData& current) {
  RegisterOptionListTypes();
  combo->clear();
  tag_LocalResolutionData selected;
  int selected_index = -1;
  for (const tag_LocalResolutionData& format : capabilities) {
    const float ratio = format.width != 0 ? static_cast<float>(format.height) /
                                                static_cast<float>(format.width)
                                          : 0.0f;
    const char* pattern = "%1 * %2 (%3 frame)(%4 format)";
    if (ratio == 0.75f)
      pattern = "%1 * %2 (4:3)(%3 frame)(%4 format)";
    else if (ratio == 0.5625f)
      pattern = "%1 * %2 (16:9)(%3 frame)(%4 format)";
    const QString text =
        OptionText(pattern)
            .arg(format.width)
            .arg(format.height)
            .arg(static_cast<double>(format.frame_rate), 0, 'g', 6)
            .arg(PixelFormatName(format.pixel_format));
    AppendOption(combo, text, QVariant::fromValue(format));
    if (format.SameFormat(current)) {
      selected_index = combo->count() - 1;
      selected = format;
    }
  }
  combo->setCurrentIndex(selected_index);
  return selected;
}

void FillVideoTextCombo(QComboBox* combo, int32_t video_text_mode) {
  FillOptions(combo, {{0, "No text"}, {1, "Show video name"}});
  int32_t code = 0;
  if (video_text_mode == 0)
    code = 1;
  else if (video_text_mode == 2 || video_text_mode == 3)
    code = video_text_mode;
  SelectOption(combo, code);
}

void FillTextPositionCombo(QComboBox* combo, int32_t current) {
  // In reading order; the codes number the top row, the left centre, the
  // bottom row, the right centre and then the centre.
  FillOptionsAndSelect(combo,
                       {{0, "Left top"},
                        {1, "Top center"},
                        {2, "Right top"},
                        {3, "Left center"},
                        {8, "Center"},
                        {7, "Right center"},
                        {4, "Left bottom"},
                        {5, "Bottom center"},
                        {6, "Right bottom"}},
                       current);
}

void FillFillModeCombo(QComboBox* combo, int32_t current) {
  FillOptionsAndSelect(combo,
                       {{0, "Adaptive proportion fill"},
                        {1, "Adaptive proportion"},
                        {2, "Adaptive window fill"}},
                       current);
}

void FillBitstreamCombo(QComboBox* combo, int32_t current) {
  FillOptionsAndSelect(combo,
                       {{0, "Self adaption"},
                        {1, "Low bitstream"},
                        {2, "Moderate bitstream"},
                        {3, "High bitstream"}},
                       current);
}

void FillDegradationCombo(QComboBox* combo, int32_t current) {
  FillOptionsAndSelect(
      combo,
      {{1, "Maintain frame rate"}, {2, "Maintain resolution"}, {3, "Balanced"}},
      current);
}

void FillRateControlCombo(QComboBox* combo, int32_t current) {
  FillOptionsAndSelect(combo, {{0, "Constant bitstream"}, {1, "Constant mass"}},
                       current);
}

void FillRecordFormatCombo(QComboBox* combo, int32_t current) {
  FillOptionsAndSelect(combo, {{0, "MP4"}, {1, "FLV"}}, current);
}

void FillRecordUserCombo(QComboBox* combo, int32_t current) {
  FillOptionsAndSelect(combo,
                       {{0, "Select all user"},
                        {1, "Select all speaker"},
                        {2, "Custom selection"}},
                       current);
}

void FillSampleRateCombo(QComboBox* combo, int32_t current) {
  FillOptionsAndSelect(combo, {{44100, "44.1 kHz"}, {48000, "48 kHz"}},
                       current);
}

void FillChannelsCombo(QComboBox* combo, int32_t current) {
  FillOptionsAndSelect(combo, {{1, "Mono"}, {2, "Stereo"}}, current);
}

void FillPtzProtocolCombo(QComboBox* combo) {
  FillOptions(combo, {{-1, "None"},
                      {0, "Tac20P"},
                      {1, "Visca"},
                      {2, "Pelco_P"},
                      {3, "Pelco_D"}});
}

void FillBaudRateCombo(QComboBox* combo) {
  for (int32_t rate : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200,
                       38400, 57600, 115200, 128000, 256000})
    AppendOption(combo, QString::number(rate), rate);
}

void FillComboFromList(QComboBox* combo, const std::vector<std::string>& list) {
  for (const std::string& item : list) {
    const QString text = QString::fromStdString(item);
    AppendOption(combo, text, text);
  }
}

void FillScreenIndexCombo(QComboBox* combo, int frame_count) {
  for (int i = 0; i < frame_count; ++i)
    AppendOption(combo, OptionText("%1 screen").arg(i + 1), i);
}

QString VoteStateText(int32_t state) {
  switch (state) {
    case 0:
      return OptionText("Not started");
    case 1:
      return OptionText("Voting");
    case 2:
      return OptionText("Vote end");
    case 3:
      // A state, not the command that led to it.
      return OptionText("Result published");
    default:
      return QString();
  }
}

}  // namespace conf
