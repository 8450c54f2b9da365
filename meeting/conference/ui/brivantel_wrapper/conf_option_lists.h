// The choices of the enumerated settings as the settings pages and dialogs
// show them: each list appends its entries to a combo box in a fixed order,
// with the display text and the integer code the settings store (and the
// engine modules take) as item data, and most select the entry of the
// current value. Texts are translated in the context "QObject", except the
// pixel format names and plain string lists.
//
// UI thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_OPTION_LISTS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_OPTION_LISTS_H_

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;

// One capture format of a camera, kept as item data of the resolution list.
struct tag_LocalResolutionData {
  int32_t width = 0;
  int32_t height = 0;
  float frame_rate = 0;
  int32_t pixel_format = 0;  // the video module's numbering, 1 "I420" ...

  bool SameFormat(const tag_LocalResolutionData& other) const {
    return width == other.width && height == other.height &&
           frame_rate == other.frame_rate && pixel_format == other.pixel_format;
  }
};
Q_DECLARE_METATYPE(tag_LocalResolutionData)

namespace conf {

// Registers the capture-format record with Qt's meta-type system under its
// own name; the resolution list does it before its first use.
void RegisterOptionListTypes();

// The pixel format's name as it stands, "Unknown" for a code without one.
QString PixelFormatName(int32_t code);

void FillAudioCodecCombo(QComboBox* combo, const std::vector<int32_t>& codecs);
// The packet times 1 (60 ms), 2 (90 ms) and 3 (120 ms) for which |supported|
// answers true, as the voice module answers for the codec.
void FillPacketTimeCombo(QComboBox* combo,
                         const std::function<bool(int32_t)>& supported);
void FillDelayModeCombo(QComboBox* combo, int32_t current);
// The voice module's io modes: "Default mode" 0, "Adaptive mode" 1,
// "Reliable mode" 2.
void FillIoModeCombo(QComboBox* combo, int32_t current);
// The camera's capture formats; the last entry equal to |current| is
// selected and returned, an all-zero record when none is.
tag_LocalResolutionData FillLocalResolutionCombo(
    QComboBox* combo,
    const std::vector<tag_LocalResolutionData>& capabilities,
    const tag_LocalResolutionData& current);
// |video_text_mode| is the video module's: mode 0 shows names.
void FillVideoTextCombo(QComboBox* combo, int32_t video_text_mode);
void FillTextPositionCombo(QComboBox* combo, int32_t current);
void FillFillModeCombo(QComboBox* combo, int32_t current);
void FillBitstreamCombo(QComboBox* combo, int32_t current);
void FillDegradationCombo(QComboBox* combo, int32_t current);
void FillRateControlCombo(QComboBox* combo, int32_t current);
void FillRecordFormatCombo(QComboBox* combo, int32_t current);
void FillRecordUserCombo(QComboBox* combo, int32_t current);
void FillSampleRateCombo(QComboBox* combo, int32_t current);
void FillChannelsCombo(QComboBox* combo, int32_t current);
// These two leave the selection to the caller.
void FillPtzProtocolCombo(QComboBox* combo);
void FillBaudRateCombo(QComboBox* combo);
// Each string is its own text and item data.
void FillComboFromList(QComboBox* combo, const std::vector<std::string>& list);
// "1 screen", "2 screen" ... for the main frames held, item data the
// position in the list.
void FillScreenIndexCombo(QComboBox* combo, int frame_count);

// The vote state's name, empty for an unknown state.
QString VoteStateText(int32_t state);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_OPTION_LISTS_H_
