#include "meeting/whiteboard/renderer/anim_effects.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <numeric>

#include "meeting/whiteboard/renderer/slide_animator.h"

namespace wb {

namespace {

// Routines that allocate or step per pixel of the target do not animate a
// target larger than the largest canvas: it could never be drawn anyway.
bool TargetTooLarge(const gfx::Rect& t) {
  return !FitsCanvasBounds(t);
}

// 1500 ms spread over `steps`, at least 1 ms and at most `clamp`.
void SetInterval(SlideAnimator* a, int steps, int clamp) {
  const int ms = steps > 0 ? 1500 / steps : 1;
  a->interval = base::TimeDelta::FromMilliseconds(std::clamp(ms, 1, clamp));
}

void AppearAtOnce(SlideAnimator* a) {
  if (a->setup)
    a->remaining = 0;
}

void Cut(SlideAnimator* a) {
  if (!a->setup)
    return;
  a->remaining = 0;
  if (a->code != 258 || !a->client)
    return;
  PlayPaintScope scope(a->client, a->page, a->target);
  if (!scope.buffer())
    return;
  jgdi::FillImageBufferRect(scope.buffer(), a->target.x(), a->target.y(),
                            a->target.width(), a->target.height(), 0);
  scope.Commit();
}

bool BlindsVertical(int code) {
  return code == 770;
}

void Blinds(SlideAnimator* a) {
  const gfx::Rect& t = a->target;
  const bool vertical = BlindsVertical(a->code);
  if (a->setup) {
    a->paramA = 4;
    const int size = vertical ? t.width() : t.height();
    const int band = size / 6;
    a->paramE = size % 6;
    a->paramB = band / 4;
    a->paramD = band % 4;
    a->counter = 1;
    a->remaining = band / 4;
    SetInterval(a, band, 20);
    a->ComposeLayerOpaque();
    return;
  }
  const int size = vertical ? t.width() : t.height();
  const int band = size / 6;
  const int k = a->counter;
  for (int i = 0; i < 6; ++i) {
    const int start = i * band + std::min(i, a->paramE);
    const int thickness =
        4 * k + std::min(k, a->paramD) + (i < a->paramE ? 1 : 0);
    if (vertical)
      a->BlitLayer(t.x() + start, t.y(), thickness, t.height());
    else
      a->BlitLayer(t.x(), t.y() + start, t.width(), thickness);
  }
  ++a->counter;
}

void Dissolve(SlideAnimator* a) {
  const gfx::Rect& t = a->target;
  if (a->setup) {
    const int m = std::min(std::abs(t.width()), std::abs(t.height()));
    if (m == 0 || TargetTooLarge(t)) {
      a->remaining = 0;
      return;
    }
    const int cell = m <= 9 ? m : 10;
    a->paramB = cell;
    const int rows = (t.height() + cell - 1) / cell;
    const int columns = (t.width() + cell - 1) / cell;
    a->paramE = columns;
    a->remaining = rows * columns;
    a->counter = a->remaining > 399 ? a->remaining / 100 : 4;
    SetInterval(a, a->remaining, 10);
    a->scratch.resize(static_cast<size_t>(a->remaining));
    std::iota(a->scratch.begin(), a->scratch.end(), 0);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    a->ComposeLayerOpaque();
    return;
  }
  const int cell = a->paramB;
  const int columns = a->paramE;
  for (int n = 0; n < a->counter && a->remaining > 0; ++n) {
    if (static_cast<size_t>(a->remaining) > a->scratch.size())
      break;
    const int j = std::rand() % a->remaining;
    std::swap(a->scratch[j], a->scratch[a->remaining - 1]);
    const int c = a->scratch[a->remaining - 1];
    gfx::Rect box(t.x() + (c % columns) * cell, t.y() + (c / columns) * cell,
                  cell, cell);
    box.Intersect(t);
    a->BlitLayer(box.x(), box.y(), box.width(), box.height());
    --a->remaining;
  }
  ++a->remaining;
}

void Fade(SlideAnimator* a) {
  if (a->setup) {
    a->remaining = 64;
    a->interval = base::TimeDelta::FromMilliseconds(15);
    a->ComposeLayerOpaque();
    return;
  }
  a->BlendLayer(a->target, (a->remaining * 252) % 256);
}

bool RandomBarsVertical(int code) {
  return code == 2306;
}

void RandomBars(SlideAnimator* a) {
  const gfx::Rect& t = a->target;
  const bool vertical = RandomBarsVertical(a->code);
  if (a->setup) {
    const int lines = vertical ? t.width() : t.height();
    if (lines <= 0 || TargetTooLarge(t)) {
      a->remaining = 0;
      return;
    }
    a->remaining = lines;
    SetInterval(a, lines, 20);
    a->paramB = lines;
    a->paramD = lines > 99 ? lines / 100 : 1;
    a->scratch.resize(static_cast<size_t>(lines));
    std::iota(a->scratch.begin(), a->scratch.end(), 0);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    a->ComposeLayerOpaque();
    return;
  }
  for (int n = 0; n < a->paramD && a->remaining > 0; ++n) {
    if (static_cast<size_t>(a->remaining) > a->scratch.size())
      break;
    const int j = std::rand() % a->remaining;
    std::swap(a->scratch[j], a->scratch[a->remaining - 1]);
    const int line = a->scratch[a->remaining - 1];
    if (vertical)
      a->BlitLayer(t.x() + line, t.y(), 1, t.height());
    else
      a->BlitLayer(t.x(), t.y() + line, t.width(), 1);
    --a->remaining;
  }
  ++a->remaining;
}

bool WipeAcross(int code) {
  return code == 2817 || code == 2819 || code == 22;
}

void Wipe(SlideAnimator* a) {
  const gfx::Rect& t = a->target;
  const bool across = WipeAcross(a->code);
  const int size = across ? t.width() : t.height();
  if (a->setup) {
    a->paramA = 2;
    // The interval divides by the size, not by the step count.
    SetInterval(a, size, 20);
    a->remaining = size / 2;
    a->paramD = size % 2;
    a->counter = 0;
    a->ComposeLayerOpaque();
    return;
  }
  int w = 2;
  int o = 2 * a->counter;
  if (a->remaining <= a->paramD) {
    w = 3;
    o += a->paramD - a->remaining;
  }
  const bool mirrored = a->code == 2817 || a->code == 2818;
  const int at = mirrored ? size - o - w : o;
  if (across)
    a->BlitLayer(t.x() + at, t.y(), w, t.height());
  else
    a->BlitLayer(t.x(), t.y() + at, t.width(), w);
  ++a->counter;
}

// A rectangle of T's proportions whose short side is `s`, centred in T.
gfx::Rect CentredBox(const gfx::Rect& t, int s) {
  const int short_side = std::min(t.width(), t.height());
  const int long_side = std::max(t.width(), t.height());
  const int other =
      short_side > 0
          ? static_cast<int>(static_cast<float>(s) * long_side / short_side)
          : 0;
  const int w = t.width() >= t.height() ? other : s;
  const int h = t.width() >= t.height() ? s : other;
  return gfx::Rect(t.x() + (t.width() - w) / 2, t.y() + (t.height() - h) / 2, w,
                   h);
}

void Box(SlideAnimator* a) {
  const gfx::Rect& t = a->target;
  if (a->setup) {
    const int m = std::min(t.width(), t.height());
    a->paramA = 4;
    a->paramD = m % 4;
    a->counter = 1;
    a->remaining = m / 4;
    SetInterval(a, a->remaining, 20);
    a->ComposeLayerOpaque();
    return;
  }
  if (a->code == 3073) {
    int s = 4 * a->counter;
    if (a->remaining <= a->paramD)
      s += a->paramD - a->remaining + 1;
    const gfx::Rect box = CentredBox(t, s);
    a->BlitLayer(box.x(), box.y(), box.width(), box.height());
    ++a->counter;
    return;
  }
  a->BlitLayer(t.x(), t.y(), t.width(), t.height());
  const int hole = a->paramD < a->remaining ? a->remaining * 4 + a->paramD
                                            : a->remaining * 5 - 1;
  a->Restore(gfx::IntersectRects(CentredBox(t, std::max(hole, 0)), t));
}

bool SplitHorizontal(int code) {
  return code == 3585 || code == 3586 || code == 16;
}

void Split(SlideAnimator* a) {
  const gfx::Rect& t = a->target;
  const bool horizontal = SplitHorizontal(a->code);
  const int size = horizontal ? t.height() : t.width();
  if (a->setup) {
    const int half = size / 2 + size % 2;
    a->paramE = half;
    const int p = half > 199 ? half / 200 : 1;
    a->paramA = p;
    a->paramD = half % p;
    a->counter = 0;
    a->remaining = half / p;
    SetInterval(a, a->remaining, 10);
    a->ComposeLayerOpaque();
    if (a->remaining > 0)
      a->remaining += 1;
    return;
  }
  const int k = a->counter;
  const int p = a->paramA;
  const int w = p + (k < a->paramD ? 1 : 0);
  const int d = k * p + std::min(k, a->paramD);
  const bool out = a->code == 3585 || a->code == 3587;
  const int first = out ? a->paramE - d : d;
  const int second = out ? a->paramE + d : size - w - d;
  for (int at : {first, second}) {
    gfx::Rect strip = horizontal ? gfx::Rect(t.x(), t.y() + at, t.width(), w)
                                 : gfx::Rect(t.x() + at, t.y(), w, t.height());
    strip.Intersect(t);
    a->BlitLayer(strip.x(), strip.y(), strip.width(), strip.height());
  }
  ++a->counter;
}

void FlashOnce(SlideAnimator* a) {
  if (a->setup) {
    const int ms = a->code == 3842 ? 800 : a->code == 3843 ? 1000 : 60;
    a->interval = base::TimeDelta::FromMilliseconds(ms);
    a->remaining = 2;
    a->ComposeLayerOpaque();
    return;
  }
  if (a->remaining == 2) {
    a->BlitLayer(a->target.x(), a->target.y(), a->target.width(),
                 a->target.height());
    return;
  }
  // The shape's place is shown from the base again; the delivery of the
  // done step repaints it on the page from the UI thread.
  a->Restore(a->target);
}

void FadeSmoothly(SlideAnimator* a) {
  if (a->setup) {
    a->remaining = 8;
    a->paramA = 31;
    a->paramD = 0;
    a->counter = 1;
    a->interval = base::TimeDelta::FromMilliseconds(20);
    a->ComposeLayerOpaque();
    return;
  }
  ++a->paramD;
  a->FillFrame(a->target, 0);
  // The layer from its origin, whatever part of the shape T is.
  const gfx::Rect& t = a->target;
  const gfx::Rect saved = a->shapeRect;
  a->shapeRect.set_origin(t.origin());
  a->BlendLayer(t, a->paramD * a->paramA);
  a->shapeRect = saved;
}

struct Row {
  int32_t code;
  AnimEffectFunc routine;
  // False where the moving, shaped and timeline routines are not written
  // yet: those shapes appear at once.
  bool animates;
};

constexpr Row kTable[] = {
    {-2, AppearAtOnce, false},
    {513, AppearAtOnce, false},
    {24, AppearAtOnce, false},
    {257, Cut, false},
    {258, Cut, false},
    {3844, AppearAtOnce, false},
    {1, AppearAtOnce, false},
    {769, Blinds, true},
    {770, Blinds, true},
    {3, Blinds, true},
    {1025, AppearAtOnce, false},
    {1026, AppearAtOnce, false},
    {5, AppearAtOnce, false},
    {1281, AppearAtOnce, false},
    {1282, AppearAtOnce, false},
    {1283, AppearAtOnce, false},
    {1284, AppearAtOnce, false},
    {1285, AppearAtOnce, false},
    {1286, AppearAtOnce, false},
    {1287, AppearAtOnce, false},
    {1288, AppearAtOnce, false},
    {3329, AppearAtOnce, false},
    {3330, AppearAtOnce, false},
    {3331, AppearAtOnce, false},
    {3332, AppearAtOnce, false},
    {3333, AppearAtOnce, false},
    {3334, AppearAtOnce, false},
    {3335, AppearAtOnce, false},
    {3336, AppearAtOnce, false},
    {2, AppearAtOnce, false},
    {3341, AppearAtOnce, false},
    {3342, AppearAtOnce, false},
    {3343, AppearAtOnce, false},
    {3344, AppearAtOnce, false},
    {7, AppearAtOnce, false},
    {1537, Dissolve, true},
    {9, Dissolve, true},
    {1793, Fade, true},
    {10, Fade, true},
    {2049, AppearAtOnce, false},
    {2050, AppearAtOnce, false},
    {2051, AppearAtOnce, false},
    {2052, AppearAtOnce, false},
    {2053, AppearAtOnce, false},
    {2054, AppearAtOnce, false},
    {2055, AppearAtOnce, false},
    {2056, AppearAtOnce, false},
    {2305, RandomBars, true},
    {2306, RandomBars, true},
    {14, RandomBars, true},
    {2561, AppearAtOnce, false},
    {2562, AppearAtOnce, false},
    {2563, AppearAtOnce, false},
    {2564, AppearAtOnce, false},
    {2565, AppearAtOnce, false},
    {2566, AppearAtOnce, false},
    {2567, AppearAtOnce, false},
    {2568, AppearAtOnce, false},
    {18, AppearAtOnce, false},
    {2817, Wipe, true},
    {2818, Wipe, true},
    {2819, Wipe, true},
    {2820, Wipe, true},
    {22, Wipe, true},
    {3073, Box, true},
    {3074, Box, true},
    {4, Box, true},
    {3337, AppearAtOnce, false},
    {3338, AppearAtOnce, false},
    {3339, AppearAtOnce, false},
    {3340, AppearAtOnce, false},
    {12, AppearAtOnce, false},
    {3345, AppearAtOnce, false},
    {3346, AppearAtOnce, false},
    {3347, AppearAtOnce, false},
    {3348, AppearAtOnce, false},
    {3349, AppearAtOnce, false},
    {3350, AppearAtOnce, false},
    {23, AppearAtOnce, false},
    {3351, AppearAtOnce, false},
    {3352, AppearAtOnce, false},
    {3353, AppearAtOnce, false},
    {3354, AppearAtOnce, false},
    {3355, AppearAtOnce, false},
    {17, AppearAtOnce, false},
    {50, AppearAtOnce, false},
    {3356, AppearAtOnce, false},
    {19, AppearAtOnce, false},
    {3357, AppearAtOnce, false},
    {15, AppearAtOnce, false},
    {3585, Split, true},
    {3586, Split, true},
    {3587, Split, true},
    {3588, Split, true},
    {16, Split, true},
    {3841, FlashOnce, true},
    {3842, FlashOnce, true},
    {3843, FlashOnce, true},
    {11, FlashOnce, true},
    {3845, AppearAtOnce, false},
    {6, AppearAtOnce, false},
    {3846, AppearAtOnce, false},
    {8, AppearAtOnce, false},
    {3847, AppearAtOnce, false},
    {3848, AppearAtOnce, false},
    {3849, FadeSmoothly, true},
    {3850, AppearAtOnce, false},
    {3851, AppearAtOnce, false},
    {13, AppearAtOnce, false},
    {3852, AppearAtOnce, false},
    {3853, AppearAtOnce, false},
    {3854, AppearAtOnce, false},
    {3855, AppearAtOnce, false},
    {3856, AppearAtOnce, false},
    {20, AppearAtOnce, false},
    {3857, AppearAtOnce, false},
    {3858, AppearAtOnce, false},
    {3859, AppearAtOnce, false},
    {3860, AppearAtOnce, false},
    {3861, AppearAtOnce, false},
    {21, AppearAtOnce, false},
    {25, AppearAtOnce, false},
    {30, AppearAtOnce, false},
    {26, AppearAtOnce, false},
    {28, AppearAtOnce, false},
    {32, AppearAtOnce, false},
    {33, AppearAtOnce, false},
    {35, AppearAtOnce, false},
    {36, AppearAtOnce, false},
    {38, AppearAtOnce, false},
    {43, AppearAtOnce, false},
    {46, AppearAtOnce, false},
    {47, AppearAtOnce, false},
    {49, AppearAtOnce, false},
    {51, AppearAtOnce, false},
    {53, AppearAtOnce, false},
};

static_assert(sizeof(kTable) / sizeof(kTable[0]) == 136,
              "one row per effect code");

const Row* FindRow(int32_t code) {
  for (const Row& row : kTable) {
    if (row.code == code)
      return &row;
  }
  return nullptr;
}

}  // namespace

AnimEffectFunc FindAnimEffect(int32_t code) {
  const Row* row = FindRow(code);
  return row ? row->routine : nullptr;
}

size_t AnimEffectCount() {
  return sizeof(kTable) / sizeof(kTable[0]);
}

int32_t AnimEffectCode(size_t row) {
  return row < AnimEffectCount() ? kTable[row].code : 0;
}

bool AnimEffectAnimates(int32_t code) {
  const Row* row = FindRow(code);
  return row && row->animates;
}

}  // namespace wb
