// Presentations read through LibreOffice's UNO interface by the slide
// reader: a presentation made here (flat ODF text, saved by LibreOffice as
// ODP and PPTX) with one slide of animated shapes and a transition, read
// back record by record; and the reader's failures.
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/platform_thread.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/string_number_conversions.h"
#include "base/string_split.h"
#include "base/string_util.h"
#include "base/time.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/png_codec.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/com/office_servers.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/com/tests/support/office_fixtures.h"
#include "meeting/whiteboard/analyser/tests/support/analyser_engine_fixture.h"
#include "meeting/whiteboard/analyser/tests/support/animated_presentation.h"
#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"
#include "meeting/whiteboard/analyser/wb_ppt_analyser.h"
#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"

namespace wb::test {
// Named: the folder's tests compile in batches.
namespace ppt_reader_test {

using Shape = SlideShape;

// The slide, 960 x 540 points: three filled shapes entering by appear, fly
// in from the left and fade (after 1.5 s), a text box built paragraph by
// paragraph, one built letter by letter, and a shape whose effect (spinner)
// the player does not know; then a fade transition.
const Shape kRed = {"id1", 0xFF0000, 50, 50, 100, 80};
const Shape kGreen = {"id2", 0x00C000, 200, 50, 120, 60};
const Shape kBlue = {"id3", 0x0000FF, 400, 50, 90, 90};
const Shape kParagraphs = {"id4", 0xC000C0, 50, 200, 300, 150};
const Shape kLetters = {"id5", 0x00A0A0, 500, 200, 300, 60};
const Shape kSpinner = {"id6", 0xFF8000, 600, 350, 100, 100};

std::string AnimatedPresentation() {
  const std::string letters =
      "<anim:iterate smil:begin=\"0s\" smil:fill=\"hold\" "
      "anim:iterate-type=\"by-letter\" anim:iterate-interval=\"0.05s\" "
      "smil:targetElement=\"id5\"><anim:set smil:begin=\"0s\" "
      "smil:dur=\"0.001s\" smil:fill=\"hold\" "
      "smil:attributeName=\"visibility\" smil:to=\"visible\"/></anim:iterate>";
  const std::string spin =
      ShowAtOnce(kSpinner.id) +
      "<anim:animateTransform smil:dur=\"1s\" smil:fill=\"hold\" "
      "smil:targetElement=\"id6\" smil:attributeName=\"rotate\" "
      "smil:values=\"-90;0\" smil:keyTimes=\"0;1\" svg:type=\"rotate\"/>";
  FlatSlide slide;
  slide.shapes = FilledRect(kRed) + FilledRect(kGreen) + FilledRect(kBlue) +
                 TextBox(kParagraphs, {"First line", "Second", "Third one"}) +
                 TextBox(kLetters, {"Hi you"}) + FilledRect(kSpinner);
  slide.clicks =
      EntranceClick("ooo-entrance-appear", "", "0s", ShowAtOnce(kRed.id)) +
      EntranceClick("ooo-entrance-fly-in", "from-left", "0s",
                    FlyInFromLeft(kGreen.id)) +
      EntranceClick("ooo-entrance-fade-in", "", "1.5s", FadeIn(kBlue.id));
  for (int i = 0; i < 3; ++i) {
    slide.clicks += EntranceClick("ooo-entrance-appear", "", "0s",
                                  ShowAtOnce("id4p" + std::to_string(i)));
  }
  slide.clicks += EntranceClick("ooo-entrance-appear", "", "0s", letters) +
                  EntranceClick("ooo-entrance-spinner", "", "0s", spin);
  return FlatPresentation(
      ShapeStyles({kRed, kGreen, kBlue, kParagraphs, kLetters, kSpinner}),
      {slide});
}

// The presentation as ODP and PPTX, made once per test program.
class Presentations {
 public:
  static Presentations& Get() {
    static Presentations* made = new Presentations;
    return *made;
  }
  base::FilePath odp;
  base::FilePath pptx;

 private:
  Presentations() {
    if (!dir_.CreateUniqueTempDir())
      return;
    const base::FilePath flat = dir_.GetPath().Append("animated.fodp");
    if (!base::WriteFile(flat, AnimatedPresentation()))
      return;
    Zt_OleDispatchDriver office;
    if (!office.CreateDispatch("Powerpoint.Application"))
      return;
    office.set_work_folder(dir_.GetPath());
    try {
      odp = office.Convert(flat, "odp", "odp");
      pptx =
          office.Convert(flat, "pptx:Impress MS PowerPoint 2007 XML", "pptx");
    } catch (OleError* error) {
      delete error;
    }
  }
  base::ScopedTempDir dir_;
};

std::vector<uint8_t> BytesOf(const scoped_refptr<base::WrappedMemory>& block) {
  if (!block)
    return {};
  base::ReleasableMemory data = block->data();
  return std::vector<uint8_t>(data.data(), data.data() + block->size());
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint32_t At(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 4;
    return (uint32_t{rgba[at]} << 16) | (uint32_t{rgba[at + 1]} << 8) |
           rgba[at + 2];
  }
  uint8_t AlphaAt(int x, int y) const {
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
  }
  // Opaque pixels near |colour|.
  int Count(uint32_t colour) const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        n += AlphaAt(x, y) > 200 && NearColour(At(x, y), colour);
    }
    return n;
  }
};

Picture Decoded(const std::vector<uint8_t>& png) {
  Picture p;
  if (!base::PngCodec::Decode(png.data(), png.size(),
                              base::PngCodec::FORMAT_RGBA, &p.rgba, &p.width,
                              &p.height)) {
    p = Picture();
  }
  return p;
}

// What a slide's page record holds.
struct Record {
  std::vector<WBPptShapeStorage> shapes;
  std::vector<std::vector<uint8_t>> pictures;
  WBPptSlideRecord slide;
  std::vector<uint8_t> slidePicture;
};

Record Parse(const std::vector<uint8_t>& data) {
  Record r;
  base::ByteStream stream(data.data(), data.size());
  const uint32_t count = stream.ReadUInt32();
  for (uint32_t i = 0; i < count; ++i) {
    WBPptShapeStorage shape;
    shape.Read(stream, 0);
    r.pictures.emplace_back(
        data.begin() + shape.imagePosition,
        data.begin() + shape.imagePosition + shape.imageLength);
    r.shapes.push_back(std::move(shape));
  }
  r.slide.Read(stream, 0);
  r.slidePicture.assign(data.begin() + r.slide.position,
                        data.begin() + r.slide.position + r.slide.length);
  EXPECT_EQ(data.size(), r.slide.position + r.slide.length);
  return r;
}

class PptReaderTest : public AnalyserEngineFixture {
 protected:
  void SetUp() override {
    AnalyserEngineFixture::SetUp();
    WBPptAnalyser::SetLogSinkForTesting(
        [this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    AnalyserEngineFixture::TearDown();
    WBPptAnalyser::SetLogSinkForTesting(nullptr);
    Zt_OleDispatchDriver::SetTimeLimitForTesting(base::TimeDelta());
  }
  void Run(const base::FilePath& file, RecordingObserver* observer) {
    WBPptAnalyser* analyser = WBPptAnalyser::Get();
    ASSERT_NE(nullptr, analyser);
    const int task = analyser->Analyse(observer, file, "", 0, 0, 0);
    ASSERT_GE(task, 0);
    observer->WaitForTaskOver();
    WaitForAnalyserThread();
    analyser->CancelTask(task);
  }
  // Processes whose command line names the scratch folder (the reader and
  // the LibreOffice it started), by process group.
  std::vector<int> ReaderGroups() {
    std::vector<int> groups;
    for (const auto& [pid, group] : ReaderProcesses())
      groups.push_back(group);
    return groups;
  }
  // Whether the reader's processes are all gone within `timeout`. Those
  // its end killed go on for a moment while the kernel takes them down,
  // longer on a busy machine; each one's process descriptor tells when it
  // has ended.
  bool ReaderProcessesEnd(base::TimeDelta timeout) {
    const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
    for (;;) {
      const std::vector<std::pair<int, int>> left = ReaderProcesses();
      if (left.empty())
        return true;
      const base::TimeDelta wait = deadline - base::TimeTicks::Now();
      if (wait <= base::TimeDelta())
        return false;
      const int ended =
          static_cast<int>(syscall(SYS_pidfd_open, left[0].first, 0));
      if (ended < 0)
        continue;  // gone since it was listed
      pollfd watched = {ended, POLLIN, 0};
      poll(&watched, 1, static_cast<int>(wait.InMilliseconds()) + 1);
      close(ended);
    }
  }
  // The (process, process group) pairs of those processes, but the ended
  // ones that wait for their parent.
  std::vector<std::pair<int, int>> ReaderProcesses() {
    std::vector<std::pair<int, int>> found;
    base::FileEnumerator processes(base::FilePath("/proc"), false,
                                   base::FileEnumerator::DIRECTORIES);
    for (base::FilePath entry = processes.Next(); !entry.empty();
         entry = processes.Next()) {
      std::string command;
      std::string stat;
      if (!base::ReadFileToString(entry.Append("cmdline"), &command) ||
          command.find(dir_.GetPath().value()) == std::string::npos ||
          !base::ReadFileToString(entry.Append("stat"), &stat)) {
        continue;
      }
      const size_t close = stat.rfind(')');
      const std::vector<std::string> fields =
          base::SplitString(stat.substr(close + 2), " ", base::KEEP_WHITESPACE,
                            base::SPLIT_WANT_NONEMPTY);
      int pid = 0;
      int group = 0;
      if (fields.size() > 2 && fields[0] != "Z" &&
          base::StringToInt(entry.BaseName().value(), &pid) &&
          base::StringToInt(fields[2], &group)) {
        found.emplace_back(pid, group);
      }
    }
    return found;
  }
  std::vector<std::string> lines_;
};

void ExpectBox(const WBPptShapeStorage& s, const Shape& expected) {
  EXPECT_NEAR(expected.x, s.left, 1.0f);
  EXPECT_NEAR(expected.y, s.top, 1.0f);
  EXPECT_NEAR(expected.x + expected.width, s.right, 1.0f);
  EXPECT_NEAR(expected.y + expected.height, s.bottom, 1.0f);
}

TEST_F(PptReaderTest, AnimatedShapesAreRecordedWithTheirEffects) {
  ASSERT_TRUE(HasPresentationReader());
  const Presentations& made = Presentations::Get();
  ASSERT_FALSE(made.odp.empty());
  ASSERT_FALSE(made.pptx.empty());
  for (const base::FilePath& file : {made.odp, made.pptx}) {
    SCOPED_TRACE(file.BaseName().value());
    RecordingObserver observer;
    Run(file, &observer);
    const std::vector<std::string> order = {"begin", "count", "page", "end"};
    ASSERT_EQ(order, observer.order);
    EXPECT_EQ(4, observer.begins[0].docKind);
    EXPECT_EQ(0, observer.ends[0].result);
    const AnalysedPage& page = observer.pages[0];
    EXPECT_EQ(960, page.width);
    EXPECT_EQ(540, page.height);
    // The slide, three shapes, three paragraphs and the lettered text.
    EXPECT_EQ(8, page.stepCount);
    const Record r = Parse(BytesOf(page.primaryData));
    ASSERT_EQ(5u, r.shapes.size());

    struct Expected {
      const Shape* shape;
      int32_t effect;
      uint32_t flags;
      float time;
    } const expected[] = {
        {&kRed, 3844, 0, 0.0f},     {&kGreen, 3329, 0, 0.0f},
        {&kBlue, 1793, 0, 1.5f},    {&kParagraphs, 3844, 1, 0.0f},
        {&kLetters, 3844, 2, 0.0f},
    };
    int32_t previous_order = 0;
    for (size_t i = 0; i < 5; ++i) {
      SCOPED_TRACE(expected[i].shape->id);
      const WBPptShapeStorage& s = r.shapes[i];
      EXPECT_EQ(expected[i].effect, s.effect);
      EXPECT_GT(s.order, previous_order);
      previous_order = s.order;
      EXPECT_EQ(0, s.mode);
      EXPECT_EQ(1, s.attribute);
      EXPECT_NEAR(expected[i].time, s.value, 0.01f);
      EXPECT_EQ(2, s.imageFormat);
      EXPECT_EQ(expected[i].flags, s.flags);
      ExpectBox(s, *expected[i].shape);
      const Picture picture = Decoded(r.pictures[i]);
      ASSERT_GT(picture.width, 0);
      // Filled shapes are their colour throughout; text shows its colour
      // and is clear around it.
      EXPECT_GT(
          picture.Count(expected[i].shape->colour),
          expected[i].flags ? 50 : picture.width * picture.height * 9 / 10);
      if (expected[i].flags) {
        EXPECT_EQ(0, picture.AlphaAt(picture.width - 1, picture.height - 1));
      }
    }
    // Paragraph boxes: one per paragraph, top to bottom inside the shape.
    const WBPptShapeStorage& text = r.shapes[3];
    ASSERT_EQ(3u, text.firstPoints.size());
    float bottom = kParagraphs.y;
    for (const WBPptShapeStorage::PointEntry& box : text.firstPoints) {
      EXPECT_NEAR(kParagraphs.x, box[0], 1.0f);
      EXPECT_GE(box[1], bottom - 0.01f);
      EXPECT_GT(box[3], box[1]);
      EXPECT_LE(box[2], kParagraphs.x + kParagraphs.width);
      bottom = box[3];
    }
    EXPECT_LT(bottom, kParagraphs.y + 3 * 40);
    // Character boxes: the five letters of "Hi you" (the space skipped),
    // left to right, relative to the shape.
    const WBPptShapeStorage& letters = r.shapes[4];
    ASSERT_EQ(5u, letters.secondPoints.size());
    float left = -1;
    for (const WBPptShapeStorage::PointEntry& box : letters.secondPoints) {
      EXPECT_GT(box[0], left);
      EXPECT_GE(box[1], 0.0f);
      EXPECT_LT(box[3], 40.0f);
      left = box[0];
    }
    EXPECT_GT(letters.secondPoints[2][0] - letters.secondPoints[1][2], 3.0f);

    // The slide without the recorded shapes; the spinner, which the player
    // does not know, stays in it.
    EXPECT_EQ(3849u, r.slide.effect);
    EXPECT_EQ(2u, r.slide.value);
    const Picture slide = Decoded(r.slidePicture);
    ASSERT_EQ(960, slide.width);
    ASSERT_EQ(540, slide.height);
    for (const Shape* s : {&kRed, &kGreen, &kBlue}) {
      EXPECT_EQ(0xFFFFFFu, slide.At(static_cast<int>(s->x + s->width / 2),
                                    static_cast<int>(s->y + s->height / 2)))
          << s->id;
    }
    EXPECT_EQ(0, slide.Count(kParagraphs.colour));
    EXPECT_EQ(0, slide.Count(kLetters.colour));
    EXPECT_TRUE(NearColour(slide.At(650, 400), kSpinner.colour));
    EXPECT_TRUE(lines_.empty());
  }
  EXPECT_TRUE(ReaderProcessesEnd(base::TimeDelta::FromSeconds(30)));
}

// A presentation of |count| slides, each with a small grey square of the
// one style.
std::string ManySlides(int count) {
  const Shape square = {"sq", 0x808080, 10, 10, 20, 20};
  std::vector<FlatSlide> slides(count);
  for (int i = 0; i < count; ++i) {
    Shape shape = square;
    shape.id = "sq" + std::to_string(i);
    std::string rect = FilledRect(shape);
    const std::string style = "\"f" + shape.id + "\"";
    rect.replace(rect.find(style), style.size(), "\"fsq\"");
    slides[i].shapes = rect;
  }
  return FlatPresentation(ShapeStyles({square}), slides);
}

// A slide whose red square enters by appear beside a rectangle without
// fill or line (nothing to picture) entering the same way.
const Shape kBlank = {"id9", 0x0000FF, 400, 300, 100, 100};
std::string ShapeWithoutPicture() {
  std::string blank = FilledRect(kBlank);
  const std::string style = "\"f" + kBlank.id + "\"";
  blank.replace(blank.find(style), style.size(), "\"tb\"");
  FlatSlide slide;
  slide.shapes = FilledRect(kRed) + blank;
  slide.clicks =
      EntranceClick("ooo-entrance-appear", "", "0s", ShowAtOnce(kRed.id)) +
      EntranceClick("ooo-entrance-appear", "", "0s", ShowAtOnce(kBlank.id));
  return FlatPresentation(ShapeStyles({kRed, kBlank}), {slide});
}

// The notifications of a task that delivers |pages| pages.
std::vector<std::string> PagesDelivered(int pages) {
  std::vector<std::string> order = {"begin", "count"};
  order.insert(order.end(), pages, "page");
  order.push_back("end");
  return order;
}

TEST_F(PptReaderTest, FailuresEndTheTaskAndLeaveNoOfficeBehind) {
  ASSERT_TRUE(HasPresentationReader());
  const Presentations& made = Presentations::Get();
  ASSERT_FALSE(made.odp.empty());
  struct Case {
    const char* name;
    // A file of these bytes (named |file|), or the made presentation when
    // empty.
    std::string bytes;
    const char* file;
    base::TimeDelta limit;
    bool cancel;
    std::vector<std::string> order;
    int32_t result;
    // Shapes recorded on each delivered page.
    size_t shapes;
  } const cases[] = {
      {"a file LibreOffice cannot open",
       "\x01\x02 not a presentation",
       "broken.pptx",
       base::TimeDelta(),
       false,
       {"begin", "end"},
       -1,
       0},
      {"past the time limit",
       "",
       nullptr,
       base::TimeDelta::FromMilliseconds(300),
       false,
       {"begin", "end"},
       -1,
       0},
      {"cancelled while LibreOffice runs",
       "",
       nullptr,
       base::TimeDelta(),
       true,
       {},
       0,
       0},
      // The shape is left out and the slide keeps what it shows.
      {"an animated shape without a picture", ShapeWithoutPicture(),
       "no_picture.fodp", base::TimeDelta(), false, PagesDelivered(1), 0, 1},
      {"300 slides", ManySlides(300), "many.fodp", base::TimeDelta(), false,
       PagesDelivered(300), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Zt_OleDispatchDriver::SetTimeLimitForTesting(c.limit);
    const base::FilePath file = c.file ? WriteFile(c.file, c.bytes) : made.odp;
    RecordingObserver observer;
    WBPptAnalyser* analyser = WBPptAnalyser::Get();
    const base::TimeTicks start = base::TimeTicks::Now();
    const int task = analyser->Analyse(&observer, file, "", 0, 0, 0);
    ASSERT_GE(task, 0);
    if (c.cancel) {
      // Cancelled once LibreOffice has been started for the reader.
      const base::TimeTicks deadline =
          base::TimeTicks::Now() + base::TimeDelta::FromSeconds(60);
      while (ReaderGroups().size() < 2 && base::TimeTicks::Now() < deadline)
        base::PlatformThread::YieldCurrentThread();
      ASSERT_GE(ReaderGroups().size(), 2u);
      analyser->CancelTask(task);
      WaitForAnalyserThread();
      base::RunLoop().RunUntilIdle();
    } else {
      observer.WaitForTaskOver();
      WaitForAnalyserThread();
      ASSERT_EQ(1u, observer.ends.size());
      EXPECT_EQ(c.result, observer.ends[0].result);
    }
    analyser->CancelTask(task);
    // A cancelled task's notifications are dropped, its begin too.
    EXPECT_EQ(c.order, observer.order);
    if (!observer.begins.empty()) {
      EXPECT_EQ(0, observer.begins[0].result);
    }
    for (size_t i = 0; i < observer.pages.size(); ++i) {
      const AnalysedPage& page = observer.pages[i];
      EXPECT_EQ(static_cast<int32_t>(i), page.pageIndex);
      const Record r = Parse(BytesOf(page.primaryData));
      ASSERT_EQ(c.shapes, r.shapes.size()) << "page " << i;
      EXPECT_EQ(static_cast<int32_t>(c.shapes) + 1, page.stepCount);
      const Picture slide = Decoded(r.slidePicture);
      ASSERT_EQ(960, slide.width) << "page " << i;
      if (c.shapes == 0) {
        // Every slide its own grey square, still in its picture.
        EXPECT_TRUE(NearColour(slide.At(20, 20), 0x808080)) << "page " << i;
      } else {
        // The red square enters by itself: the slide is white where it is.
        EXPECT_EQ(0xFFFFFFu, slide.At(100, 90)) << "page " << i;
        ExpectBox(r.shapes[0], kRed);
      }
    }
    EXPECT_LT(base::TimeTicks::Now() - start,
              Zt_OleDispatchDriver::kDefaultTimeLimit);
    EXPECT_TRUE(ReaderProcessesEnd(base::TimeDelta::FromSeconds(30)));
  }
}

}  // namespace ppt_reader_test
}  // namespace wb::test
