/*
 * Walks XML in one forward pass without building a tree, and escapes text for writing XML. The
 * walk keeps two stacks in step, the open elements' names and the text gathered for each, pushed
 * at a start tag and popped after the end visitor has run. Visitors get references into this
 * state, so they must copy whatever they keep past the call.
 */
#include "plugins/onvif/xml_walker.h"

#include <QByteArray>
#include <QString>
#include <QStringRef>
#include <QXmlStreamReader>

namespace onvif {
namespace {

std::string Utf8(const QStringRef& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// For "  ab " start is 2 and end is 3, so two characters are kept; all-blank text gives "".
std::string Trimmed(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos)
    return std::string();
  const size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(start, end - start + 1);
}

}  // namespace

// An absent attribute and an empty one look the same here. As prefixes are gone, two names may
// coincide, and the first wins.
std::string XmlElement::Attribute(std::string_view wanted) const {
  for (const auto& [name, value] : attributes) {
    if (name == wanted)
      return value;
  }
  return std::string();
}

// With path {a, b, c} and names {b, c} the comparison starts at index 1. An empty list matches any
// path.
bool XmlElement::EndsWith(std::initializer_list<std::string_view> names) const {
  if (names.size() > path.size())
    return false;
  auto it = path.end() - static_cast<std::ptrdiff_t>(names.size());
  for (std::string_view name : names) {
    if (*it++ != name)
      return false;
  }
  return true;
}

bool WalkXml(std::string_view xml,
             const XmlVisitor& on_start,
             const XmlVisitor& on_end) {
  // fromRawData makes no copy, so the bytes behind `xml` must stay alive and unchanged during the
  // walk.
  QXmlStreamReader reader(
      QByteArray::fromRawData(xml.data(), static_cast<int>(xml.size())));
  reader.setNamespaceProcessing(true);
  std::vector<std::string> path;
  // The text of each open element.
  std::vector<std::string> texts;
  const std::vector<std::pair<std::string, std::string>> no_attributes;
  const std::string no_text;
  bool had_root = false;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
      case QXmlStreamReader::EntityReference:
        return false;
      case QXmlStreamReader::StartElement: {
        // Checked before the push: the 64th level is accepted, the 65th refused.
        if (path.size() >= kMaxXmlDepth)
          return false;
        had_root = true;
        path.push_back(Utf8(reader.name()));
        texts.emplace_back();
        if (on_start) {
          std::vector<std::pair<std::string, std::string>> attributes;
          for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            attributes.emplace_back(Utf8(attribute.name()),
                                    Utf8(attribute.value()));
          }
          if (!on_start(XmlElement{path, attributes, no_text}))
            return false;
        }
        break;
      }
      case QXmlStreamReader::Characters:
        // Text may come in pieces around children: <a>x<b>y</b>z</a> gives "y" for b, then "xz"
        // for a.
        if (!texts.empty())
          texts.back() += Utf8(reader.text());
        break;
      case QXmlStreamReader::EndElement: {
        if (path.empty())
          return false;
        if (on_end &&
            !on_end(XmlElement{path, no_attributes, Trimmed(texts.back())})) {
          return false;
        }
        path.pop_back();
        texts.pop_back();
        break;
      }
      default:
        break;
    }
  }
  // A parse error also ends the loop, so visitors may already have seen elements of a document
  // that fails here.
  return !reader.hasError() && had_root && path.empty();
}

std::string XmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // A single pass over the input keeps the & of an added entity from being escaped again.
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

}  // namespace onvif
