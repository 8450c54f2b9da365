#include "meeting/whiteboard/analyser/tests/support/animated_presentation.h"

#include "base/stringprintf.h"

namespace wb::test {

namespace {

std::string Hex(uint32_t colour) {
  return base::StringPrintf("#%06x", colour);
}

std::string Place(const SlideShape& s) {
  return base::StringPrintf(
      "xml:id=\"%s\" draw:id=\"%s\" svg:x=\"%gpt\" svg:y=\"%gpt\" "
      "svg:width=\"%gpt\" svg:height=\"%gpt\"",
      s.id.c_str(), s.id.c_str(), s.x, s.y, s.width, s.height);
}

}  // namespace

std::string FilledRect(const SlideShape& s) {
  return "<draw:rect draw:style-name=\"f" + s.id + "\" " + Place(s) + "/>";
}

std::string TextBox(const SlideShape& s,
                    const std::vector<std::string>& paragraphs) {
  std::string body;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    body += base::StringPrintf(
        "<text:p text:style-name=\"t%s\" xml:id=\"%sp%zu\">%s</text:p>",
        s.id.c_str(), s.id.c_str(), i, paragraphs[i].c_str());
  }
  return "<draw:frame draw:style-name=\"tb\" " + Place(s) + "><draw:text-box>" +
         body + "</draw:text-box></draw:frame>";
}

std::string ShapeStyles(const std::vector<SlideShape>& shapes) {
  std::string styles;
  for (const SlideShape& s : shapes) {
    styles += base::StringPrintf(
        "<style:style style:name=\"f%s\" style:family=\"graphic\">"
        "<style:graphic-properties draw:fill=\"solid\" "
        "draw:fill-color=\"%s\" draw:stroke=\"none\"/></style:style>"
        "<style:style style:name=\"t%s\" style:family=\"paragraph\">"
        "<style:text-properties fo:color=\"%s\" fo:font-size=\"28pt\" "
        "fo:font-weight=\"bold\" style:font-name=\"Liberation Sans\" "
        "fo:font-family=\"'Liberation Sans'\"/></style:style>",
        s.id.c_str(), Hex(s.colour).c_str(), s.id.c_str(),
        Hex(s.colour).c_str());
  }
  return styles;
}

std::string EntranceClick(const std::string& preset,
                          const std::string& sub_type,
                          const std::string& begin,
                          const std::string& body) {
  return "<anim:par smil:begin=\"indefinite\"><anim:par smil:begin=\"0s\">"
         "<anim:par smil:begin=\"" +
         begin +
         "\" smil:fill=\"hold\" presentation:node-type=\"on-click\" "
         "presentation:preset-class=\"entrance\" presentation:preset-id=\"" +
         preset + "\"" +
         (sub_type.empty()
              ? std::string()
              : " presentation:preset-sub-type=\"" + sub_type + "\"") +
         ">" + body + "</anim:par></anim:par></anim:par>";
}

std::string ShowAtOnce(const std::string& target) {
  return "<anim:set smil:begin=\"0s\" smil:dur=\"0.001s\" smil:fill=\"hold\" "
         "smil:targetElement=\"" +
         target + "\" smil:attributeName=\"visibility\" smil:to=\"visible\"/>";
}

std::string FlyInFromLeft(const std::string& target) {
  std::string body = ShowAtOnce(target);
  for (const char* axis : {"x", "y"}) {
    body += base::StringPrintf(
        "<anim:animate smil:dur=\"0.5s\" smil:fill=\"hold\" "
        "smil:targetElement=\"%s\" smil:attributeName=\"%s\" "
        "smil:values=\"%s\" smil:keyTimes=\"0;1\" "
        "presentation:additive=\"base\"/>",
        target.c_str(), axis, *axis == 'x' ? "0-width/2;x" : "y;y");
  }
  return body;
}

std::string FadeIn(const std::string& target) {
  return ShowAtOnce(target) +
         "<anim:transitionFilter smil:dur=\"2s\" smil:targetElement=\"" +
         target + "\" smil:type=\"fade\" smil:subtype=\"crossfade\"/>";
}

std::string AppearFlyInFadeClicks(const std::string& first,
                                  const std::string& second,
                                  const std::string& third) {
  return EntranceClick("ooo-entrance-appear", "", "0s", ShowAtOnce(first)) +
         EntranceClick("ooo-entrance-fly-in", "from-left", "0s",
                       FlyInFromLeft(second)) +
         EntranceClick("ooo-entrance-fade-in", "", "0s", FadeIn(third));
}

std::string FlatPresentation(const std::string& styles,
                             const std::vector<FlatSlide>& slides) {
  std::string pages;
  for (size_t i = 0; i < slides.size(); ++i) {
    pages += base::StringPrintf(
                 "<draw:page draw:name=\"s%zu\" draw:style-name=\"dp1\" "
                 "draw:master-page-name=\"Default\">",
                 i + 1) +
             slides[i].shapes +
             "<anim:par presentation:node-type=\"timing-root\">"
             "<anim:seq presentation:node-type=\"main-sequence\">" +
             slides[i].clicks + "</anim:seq></anim:par></draw:page>";
  }
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
             "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:"
             "1.0\" "
             "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
             "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
             "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:"
             "presentation:1.0\" "
             "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:"
             "xsl-fo-compatible:1.0\" "
             "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:"
             "svg-compatible:1.0\" "
             "xmlns:smil=\"urn:oasis:names:tc:opendocument:xmlns:"
             "smil-compatible:1.0\" "
             "xmlns:anim=\"urn:oasis:names:tc:opendocument:xmlns:"
             "animation:1.0\" "
             "office:version=\"1.2\" office:mimetype=\"application/"
             "vnd.oasis.opendocument.presentation\">"
             // Without a styles element Impress keeps its default slide size.
             "<office:styles/><office:automatic-styles>"
             "<style:page-layout style:name=\"PM1\">"
             "<style:page-layout-properties fo:margin-top=\"0cm\" "
             "fo:margin-bottom=\"0cm\" fo:margin-left=\"0cm\" "
             "fo:margin-right=\"0cm\" fo:page-width=\"33.8667cm\" "
             "fo:page-height=\"19.05cm\" "
             "style:print-orientation=\"landscape\"/></style:page-layout>"
             "<style:style style:name=\"dp1\" style:family=\"drawing-page\">"
             "<style:drawing-page-properties draw:background-size=\"full\" "
             "draw:fill=\"solid\" draw:fill-color=\"#ffffff\" "
             "presentation:transition-type=\"manual\" smil:type=\"fade\" "
             "smil:subtype=\"crossfade\" smil:dur=\"1s\"/></style:style>"
             "<style:style style:name=\"tb\" style:family=\"graphic\">"
             "<style:graphic-properties draw:fill=\"none\" "
             "draw:stroke=\"none\" draw:auto-grow-height=\"false\" "
             "draw:textarea-vertical-align=\"top\" fo:padding-top=\"0pt\" "
             "fo:padding-bottom=\"0pt\" fo:padding-left=\"0pt\" "
             "fo:padding-right=\"0pt\"/></style:style>") +
         styles +
         "</office:automatic-styles><office:master-styles>"
         "<style:master-page style:name=\"Default\" "
         "style:page-layout-name=\"PM1\"/></office:master-styles>"
         "<office:body><office:presentation>" +
         pages + "</office:presentation></office:body></office:document>";
}

}  // namespace wb::test
