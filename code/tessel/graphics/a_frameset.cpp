// Frame lists shared by reference count, and stepping through them.
#include "tessel/graphics/a_frameset.h"

// Plays a list of image rectangles as an animation. Copies and assignments share one counted
// FrameList, while each aFrameSet keeps its own position in m_current and m_stepsLeft. Adding or
// clearing frames therefore shows in every sharer, but only the set that was called has its
// position adjusted. Because of that, reads of the current frame go through currentFramePtr(),
// which gives null for a stale index, and the stepping methods check the frame count before they
// index.
aFrameSet::aFrameSet() : m_frames(new FrameList) {}

aFrameSet::aFrameSet(const aFrameSet& other) : m_frames(other.m_frames) {
  ++m_frames->refs;
  rewind();
}

aFrameSet& aFrameSet::operator=(const aFrameSet& other) {
  // Assigning a set to itself keeps its position, whereas share() would rewind it.
  if (this != &other) share(other);
  return *this;
}

aFrameSet::~aFrameSet() { releaseList(); }

void aFrameSet::releaseList() {
  if (--m_frames->refs <= 0) delete m_frames;  // the frames' image references go with it
  m_frames = nullptr;
}

void aFrameSet::share(const aFrameSet& other) {
  if (m_frames != other.m_frames) {
    FrameList* list = other.m_frames;
    // The new list is counted before the old one is released, so it stays alive throughout the
    // switch.
    ++list->refs;
    releaseList();
    m_frames = list;
  }
  rewind();
}

void aFrameSet::addFrame(std::uint16_t steps, const aImage* image, const Rect16& rect) {
  AnimFrame frame;
  frame.steps = steps;
  frame.rect = rect;
  if (image) frame.image = *image;
  m_frames->frames.push_back(std::move(frame));
  rewind();
}

void aFrameSet::addGridFrames(std::uint16_t steps, const aImage* image, std::uint16_t count, std::uint16_t columns,
                              std::uint16_t rows) {
  if (!image || columns == 0 || rows == 0) return;
  // Integer division drops leftover pixels: a 100 pixel wide image in 3 columns gives cells 33
  // wide, at x 0, 33 and 66, and the last pixel column is unused.
  const std::uint16_t w = image->width() / columns;
  const std::uint16_t h = image->height() / rows;
  unsigned added = 0;
  for (unsigned row = 0; row < rows && added < count; ++row) {
    for (unsigned column = 0; column < columns && added < count; ++column, ++added) {
      const Rect16 rect{static_cast<std::int16_t>(column * w), static_cast<std::int16_t>(row * h), w, h};
      addFrame(steps, image, rect);
    }
  }
}

void aFrameSet::clear() {
  // The list itself stays shared and counted; frames added later by one sharer appear in all of
  // them.
  m_frames->frames.clear();
  m_current = 0;
  m_stepsLeft = 0;
}

std::uint16_t aFrameSet::frameCount() const { return static_cast<std::uint16_t>(m_frames->frames.size()); }

const AnimFrame* aFrameSet::frame(std::uint16_t index) const {
  return index < m_frames->frames.size() ? &m_frames->frames[index] : nullptr;
}

// Another sharer may have cleared the list under this one's position.
const AnimFrame* aFrameSet::currentFramePtr() const { return frame(m_current); }

std::uint16_t aFrameSet::frameWidth() const {
  const AnimFrame* f = currentFramePtr();
  return f ? f->rect.width : 0;
}

std::uint16_t aFrameSet::frameHeight() const {
  const AnimFrame* f = currentFramePtr();
  return f ? f->rect.height : 0;
}

void aFrameSet::rewind() {
  m_current = 0;
  const AnimFrame* f = currentFramePtr();
  m_stepsLeft = f ? f->steps : 0;
}

void aFrameSet::toLastFrame() {
  if (m_frames->frames.empty()) return;
  m_current = frameCount() - 1;
  m_stepsLeft = m_frames->frames[m_current].steps;
}

void aFrameSet::setFrame(std::uint16_t index, std::uint16_t steps) {
  const AnimFrame* f = frame(index);
  if (!f) return;
  m_current = index;
  // A non-zero steps lasts for this showing only; when playback comes round again the frame's own
  // count applies.
  m_stepsLeft = steps != 0 ? steps : f->steps;
}

bool aFrameSet::atLast() const { return !m_frames->frames.empty() && m_current == frameCount() - 1; }

bool aFrameSet::nextFrame() {
  const std::uint16_t count = frameCount();
  if (count == 0) return false;
  // A frame with 3 steps gives false twice and moves on at the third call. A frame with 0 steps
  // moves on at every call.
  if (m_stepsLeft > 0 && --m_stepsLeft > 0) return false;
  // The >= test also brings back to 0 a position left past the end when another sharer shortened
  // the list.
  m_current = m_current + 1 >= count ? 0 : m_current + 1;
  m_stepsLeft = m_frames->frames[m_current].steps;
  return true;
}

bool aFrameSet::prevFrame() {
  const std::uint16_t count = frameCount();
  if (count == 0) return false;
  if (m_stepsLeft > 0 && --m_stepsLeft > 0) return false;
  // A position beyond a shortened list goes to the last frame, as stepping back from frame 0 does.
  m_current = m_current == 0 || m_current >= count ? count - 1 : m_current - 1;
  m_stepsLeft = m_frames->frames[m_current].steps;
  return true;
}

void aFrameSet::draw(float x, float y, std::uint32_t colour, const aVec2* scale, float rotation,
                     const aVec2* centre) const {
  const AnimFrame* f = currentFramePtr();
  if (!f || f->hidden) return;
  f->image.draw(x, y, f->rect, colour, scale, rotation, centre);
}

void aFrameSet::drawPart(float x, float y, const Rect16& part, std::uint32_t colour, const aVec2* scale, float rotation,
                         const aVec2* centre) const {
  const AnimFrame* f = currentFramePtr();
  if (!f || f->hidden) return;
  // The part is moved into image coordinates: a frame at x 64 with a part at x 8 reads from x 72.
  // The part is not clipped to the frame's rectangle.
  const Rect16 rect{static_cast<std::int16_t>(f->rect.x + part.x), static_cast<std::int16_t>(f->rect.y + part.y),
                    part.width, part.height};
  f->image.draw(x, y, rect, colour, scale, rotation, centre);
}
