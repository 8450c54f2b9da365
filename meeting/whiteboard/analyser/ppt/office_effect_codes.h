// The presentation application's entry-effect codes of LibreOffice's
// animations: an entrance effect's preset (and its sub-type, the direction)
// and a slide transition's type and sub-type become the codes the slide
// player plays. A preset or transition without a row has no code (0): its
// shape stays part of the slide picture, its slide changes at once.
#ifndef MEETING_WHITEBOARD_ANALYSER_PPT_OFFICE_EFFECT_CODES_H_
#define MEETING_WHITEBOARD_ANALYSER_PPT_OFFICE_EFFECT_CODES_H_

#include <string>
#include <vector>

namespace wb {

// The code of entrance preset |preset| ("ooo-entrance-fly-in") with
// |sub_type| ("from-left"; empty when it has none), or 0.
int EntryEffectOfPreset(const std::string& preset, const std::string& sub_type);

// The presets EntryEffectOfPreset knows, as the slide reader reads them:
// "preset" when any sub-type has the same code, else "preset/sub-type".
std::vector<std::string> KnownPresets();

// The code of a transition of LibreOffice's TransitionType |type| and
// TransitionSubType |sub_type|, played backwards when |reverse|, or 0.
int TransitionEffectOf(int type, int sub_type, bool reverse);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_PPT_OFFICE_EFFECT_CODES_H_
