/*
 * Turns the reader's slides.json into a ReadPresentation, working from the top down: the root
 * object gives the slide size, then each slide is filled in, then each of its shapes. Every level
 * appends an empty entry to its parent first and fills it in place. One Check object is handed
 * down all levels, so the place that finds a fault names it and false then travels straight up. A
 * failed read can therefore leave slides and shapes filled in part, and callers must go by the
 * return value.
 */
#include "meeting/whiteboard/analyser/ppt/slide_reader_output.h"

#include <cmath>
#include <memory>

#include "base/file_util.h"
#include "base/json_reader.h"
#include "base/values.h"
#include "meeting/whiteboard/analyser/ppt/office_effect_codes.h"

namespace wb {

namespace {

constexpr char kIndexName[] = "slides.json";
// 32 MiB, that is 33,554,432 bytes; the limit applies before any parsing.
constexpr size_t kMaxIndexBytes = 32u << 20;
constexpr size_t kMaxSlides = 10000;
constexpr size_t kMaxShapesPerSlide = 1000;
constexpr size_t kMaxBoxes = 4096;
// Positions and sizes in points beyond this are not a slide's.
constexpr double kMaxPoints = 1e6;

using Dict = base::Value;

// The reader's failures: the first text names what was wrong.
class Check {
 public:
  // The text stays the caller's and must outlive this object; null means that no reason is wanted.
  explicit Check(std::string* error) : error_(error) {}
  bool Fail(const std::string& what) {
    // Only an empty text is filled, so the first reason survives later ones. A text that is not
    // empty when the read starts is kept as it is.
    if (error_ && error_->empty())
      *error_ = what;
    return false;
  }

 private:
  std::string* error_;
};

// Leaves |out| alone on failure, so callers keep their initial value. JSON writes 12 as an int and
// 12.5 as a double, and both are accepted; a number inside a string is not.
bool Number(const Dict& dict, const char* key, double* out) {
  const base::Value* value = dict.FindKey(key);
  if (!value || !(value->is_double() || value->is_int()))
    return false;
  const double number = value->GetDouble();
  // Not-a-number needs its own test because it compares false with any limit. Exactly 1e6 still
  // passes. The bound also makes the callers' later casts to int32_t and int well defined.
  if (!std::isfinite(number) || std::fabs(number) > kMaxPoints)
    return false;
  *out = number;
  return true;
}

// A missing key and a value of another type both read as empty text, so callers can't tell them
// apart.
std::string Text(const Dict& dict, const char* key) {
  const base::Value* value = dict.FindKey(key);
  return value && value->is_string() ? value->GetString() : std::string();
}

bool Flag(const Dict& dict, const char* key) {
  const base::Value* value = dict.FindKey(key);
  return value && value->is_bool() && value->GetBool();
}

// A plain file name inside |folder|, or empty.
bool PictureIn(const base::FilePath& folder,
               const std::string& name,
               base::FilePath* file) {
  // With '/' and the two dot names refused, the appended name can't lead out of the folder. A JSON
  // string can carry a zero character, at which a C file call would cut the name short.
  if (name.empty() || name.size() > 255 || name == "." || name == ".." ||
      name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    return false;
  }
  *file = folder.Append(name);
  return true;
}

bool Box(const base::Value& value, ShapeRectList::Box* box) {
  if (!value.is_list() || value.GetList().size() != 4)
    return false;
  // The list's order is left, top, right, bottom: [10, 20, 110, 70] gives left 10, top 20, right
  // 110 and bottom 70. On failure the fields before the bad number are already set.
  float* fields[] = {&box->left, &box->top, &box->right, &box->bottom};
  for (size_t i = 0; i < 4; ++i) {
    const base::Value& number = value.GetList()[i];
    if (!(number.is_double() || number.is_int()))
      return false;
    const double v = number.GetDouble();
    if (!std::isfinite(v) || std::fabs(v) > kMaxPoints)
      return false;
    *fields[i] = static_cast<float>(v);
  }
  return true;
}

// Appends to |boxes|, and a bad item leaves the ones before it there. An empty list is accepted; a
// missing one is not.
bool Boxes(const Dict& dict,
           const char* key,
           std::vector<ShapeRectList::Box>* boxes) {
  const base::Value* list = dict.FindKey(key);
  if (!list || !list->is_list() || list->GetList().size() > kMaxBoxes)
    return false;
  for (const base::Value& item : list->GetList()) {
    ShapeRectList::Box box;
    if (!Box(item, &box))
      return false;
    boxes->push_back(box);
  }
  return true;
}

bool ReadShapeFacts(const base::FilePath& folder,
                    const base::Value& value,
                    ReadShape* shape,
                    Check* check) {
  if (!value.is_dict())
    return check->Fail("a shape is not an object");
  // A preset without a code is no failure: the shape is kept with effect 0.
  shape->effect =
      EntryEffectOfPreset(Text(value, "preset"), Text(value, "subtype"));
  double order = 0;
  double delay = 0;
  double duration = 0;
  // All three numbers are required, even for a shape marked unsupported. Only the order has to be
  // zero or more, which keeps it apart from the default of -1.
  if (!Number(value, "order", &order) || order < 0 ||
      !Number(value, "delay", &delay) ||
      !Number(value, "duration", &duration)) {
    return check->Fail("a shape without its order or timing");
  }
  // The cast drops a fraction, so 2.9 becomes order 2.
  shape->order = static_cast<int32_t>(order);
  shape->advanceTime = static_cast<float>(delay);
  shape->duration = static_cast<float>(duration);
  // Any trigger other than "on-click", a missing one included, counts as timed, although the
  // struct's own default is kOnClick.
  shape->advanceMode = Text(value, "trigger") == "on-click"
                           ? ReadShape::kOnClick
                           : ReadShape::kOnTime;
  shape->leaves = Flag(value, "leaves");
  // Such a shape succeeds with its order and timing only; its rectangle stays zero and its picture
  // path empty, so these keys may be absent.
  if (Flag(value, "unsupported"))
    return true;
  ShapeRectList::Box rect;
  const base::Value* rect_value = value.FindKey("rect");
  if (!rect_value || !Box(*rect_value, &rect))
    return check->Fail("a shape without its rectangle");
  shape->left = rect.left;
  shape->top = rect.top;
  shape->right = rect.right;
  shape->bottom = rect.bottom;
  if (!PictureIn(folder, Text(value, "picture"), &shape->picture))
    return check->Fail("a shape's picture is not a file of the folder");
  const std::string build = Text(value, "build");
  // At most one of the two flags is set. Another build value, or none, leaves the shape whole and
  // its box lists empty.
  if (build == "paragraph") {
    shape->byParagraph = true;
    if (!Boxes(value, "paragraphs", &shape->paragraphs))
      return check->Fail("a shape's paragraph boxes");
  } else if (build == "character") {
    shape->byCharacter = true;
    if (!Boxes(value, "characters", &shape->characters))
      return check->Fail("a shape's character boxes");
  }
  return true;
}

bool ReadSlideFacts(const base::FilePath& folder,
                    const base::Value& value,
                    ReadSlide* slide,
                    Check* check) {
  if (!value.is_dict())
    return check->Fail("a slide is not an object");
  if (!PictureIn(folder, Text(value, "picture"), &slide->picture))
    return check->Fail("a slide's picture is not a file of the folder");
  // The transition is optional, and one without usable numbers is passed over instead of failing
  // the slide; the code then stays 0.
  if (const base::Value* transition = value.FindKey("transition")) {
    double type = 0;
    double sub_type = 0;
    if (transition->is_dict() && Number(*transition, "type", &type) &&
        Number(*transition, "subtype", &sub_type)) {
      slide->transition =
          TransitionEffectOf(static_cast<int>(type), static_cast<int>(sub_type),
                             Flag(*transition, "reverse"));
    }
  }
  const base::Value* shapes = value.FindKey("shapes");
  if (!shapes || !shapes->is_list() ||
      shapes->GetList().size() > kMaxShapesPerSlide) {
    return check->Fail("a slide's shapes");
  }
  for (const base::Value& item : shapes->GetList()) {
    // The reference from back() stays valid during the call because nothing is appended to the
    // list until it returns.
    slide->shapes.emplace_back();
    if (!ReadShapeFacts(folder, item, &slide->shapes.back(), check))
      return false;
  }
  return true;
}

}  // namespace

constexpr int32_t ReadShape::kOnClick;
constexpr int32_t ReadShape::kOnTime;

bool ReadSlideReaderOutput(const base::FilePath& folder,
                           ReadPresentation* presentation,
                           std::string* error) {
  Check check(error);
  *presentation = ReadPresentation();
  // The result was reset above, so nothing from an earlier read survives even when the file can't
  // be opened.
  std::string json;
  if (!base::ReadFileToStringWithMaxSize(folder.Append(kIndexName), &json,
                                         kMaxIndexBytes)) {
    return check.Fail("no slides.json, or one too large");
  }
  std::unique_ptr<base::Value> root = base::JSONReader::Read(json);
  if (!root || !root->is_dict())
    return check.Fail("slides.json is not a JSON object");
  double width = 0;
  double height = 0;
  // A size of 0 passes; only negative, missing or out of range values fail.
  if (!Number(*root, "width", &width) || !Number(*root, "height", &height) ||
      width < 0 || height < 0) {
    return check.Fail("slides.json without the slide size");
  }
  presentation->width = static_cast<float>(width);
  presentation->height = static_cast<float>(height);
  const base::Value* slides = root->FindKey("slides");
  if (!slides || !slides->is_list() || slides->GetList().size() > kMaxSlides)
    return check.Fail("slides.json without its slides");
  for (const base::Value& item : slides->GetList()) {
    presentation->slides.emplace_back();
    if (!ReadSlideFacts(folder, item, &presentation->slides.back(), &check))
      return false;
  }
  return true;
}

// An empty path, as an unsupported shape has, ends here without touching the disk. An empty result
// also stands for a file of zero bytes.
std::vector<uint8_t> ReadPictureFile(const base::FilePath& file, size_t limit) {
  std::string bytes;
  if (file.empty() || !base::ReadFileToStringWithMaxSize(file, &bytes, limit))
    return std::vector<uint8_t>();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace wb
