// Presentations with animations for tests and benchmarks, as flat ODF text
// that LibreOffice opens (and saves as ODP or PPTX): slides of 960 x 540
// points on white, each changing by a fade, with filled rectangles and text
// boxes that enter by LibreOffice's entrance presets.
#ifndef MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_ANIMATED_PRESENTATION_H_
#define MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_ANIMATED_PRESENTATION_H_

#include <cstdint>
#include <string>
#include <vector>

namespace wb::test {

// A shape of a slide: its id (unique in the presentation), colour
// (0xRRGGBB: the fill of a rectangle, the text of a text box) and place in
// points.
struct SlideShape {
  std::string id;
  uint32_t colour;
  float x, y, width, height;
};

// A rectangle filled with its colour, no line.
std::string FilledRect(const SlideShape& shape);
// A text box without fill or padding, its paragraphs in bold 28-point
// Liberation Sans of its colour; paragraph i has the id "<id>p<i>".
std::string TextBox(const SlideShape& shape,
                    const std::vector<std::string>& paragraphs);
// The styles the shapes of |shapes| name.
std::string ShapeStyles(const std::vector<SlideShape>& shapes);

// One click of the main sequence: entrance |preset| (with |sub_type| when
// not empty), starting |begin> ("0s") after the click, made of |body|.
std::string EntranceClick(const std::string& preset,
                          const std::string& sub_type,
                          const std::string& begin,
                          const std::string& body);
// Bodies of effects on |target|: shown at once; flown in from the left;
// faded in over 2 s.
std::string ShowAtOnce(const std::string& target);
std::string FlyInFromLeft(const std::string& target);
std::string FadeIn(const std::string& target);
// Three clicks at once after each other: |first| appears, |second| flies in
// from the left, |third| fades in.
std::string AppearFlyInFadeClicks(const std::string& first,
                                  const std::string& second,
                                  const std::string& third);

struct FlatSlide {
  // The slide's shapes, then the clicks of its main sequence.
  std::string shapes;
  std::string clicks;
};

// The whole document, |styles| among its automatic styles.
std::string FlatPresentation(const std::string& styles,
                             const std::vector<FlatSlide>& slides);

}  // namespace wb::test

#endif  // MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_ANIMATED_PRESENTATION_H_
