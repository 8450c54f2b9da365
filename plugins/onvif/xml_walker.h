// Reads a camera's XML with Qt's stream reader and hands each element to a
// visitor: at its start with its attributes, at its end with its own text.
// Names are local (prefixes and namespaces dropped: cameras use many). A
// document with a DTD, one nested deeper than kMaxXmlDepth or one that is
// not well formed is refused.
#ifndef PLUGINS_ONVIF_XML_WALKER_H_
#define PLUGINS_ONVIF_XML_WALKER_H_

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace onvif {

constexpr size_t kMaxXmlDepth = 64;

struct XmlElement {
  // Local names from the root to this element.
  const std::vector<std::string>& path;
  // Local names and values; at the start only.
  const std::vector<std::pair<std::string, std::string>>& attributes;
  // The element's own character data, trimmed; at the end only.
  const std::string& text;

  const std::string& name() const { return path.back(); }
  // The attribute's value, or "".
  std::string Attribute(std::string_view name) const;
  // Whether the path ends with `names`.
  bool EndsWith(std::initializer_list<std::string_view> names) const;
};

// `on_start` and `on_end` may be empty; a visitor returning false stops the
// walk, which then fails.
using XmlVisitor = std::function<bool(const XmlElement&)>;
bool WalkXml(std::string_view xml,
             const XmlVisitor& on_start,
             const XmlVisitor& on_end);

// `text` with &, <, >, " and ' escaped, for element content and attribute
// values.
std::string XmlEscape(std::string_view text);

}  // namespace onvif

#endif  // PLUGINS_ONVIF_XML_WALKER_H_
