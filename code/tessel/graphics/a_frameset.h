// Frame lists shared between copies, and the frame stepping over them.
#pragma once

#include <cstdint>
#include <vector>

#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_rect16.h"

// One frame: a rectangle cut from an image, shown for a number of playback steps.
struct AnimFrame {
  std::uint16_t steps = 1;
  Rect16 rect;
  std::uint8_t hidden = 0;
  aImage image;  // its own counted reference
};

class aFrameSet {
 public:
  // An empty frame list of its own.
  aFrameSet();
  // Copies share the other's frame list and start at its first frame.
  aFrameSet(const aFrameSet& other);
  aFrameSet& operator=(const aFrameSet& other);
  virtual ~aFrameSet();

  // Appends a frame holding a new reference to image (null: no image), then rewinds.
  void addFrame(std::uint16_t steps, const aImage* image, const Rect16& rect);
  // Cuts the picture into columns × rows equal cells, row by row, left to right, until count
  // frames are added or the rows are used up.
  void addGridFrames(std::uint16_t steps, const aImage* image, std::uint16_t count, std::uint16_t columns,
                     std::uint16_t rows);
  // Empties the shared list: every sharer sees no frames.
  void clear();

  std::uint16_t frameCount() const;
  // Size of the current frame's rectangle; 0 without frames.
  std::uint16_t frameWidth() const;
  std::uint16_t frameHeight() const;
  std::uint16_t currentFrame() const { return m_current; }
  std::uint16_t stepsLeft() const { return m_stepsLeft; }
  // The frame at index, null past the end.
  const AnimFrame* frame(std::uint16_t index) const;

  void rewind();
  void toLastFrame();
  // Ignored past the last frame; steps 0 = the frame's own steps.
  void setFrame(std::uint16_t index, std::uint16_t steps = 0);
  // One playback step; true when the current frame changed. Both wrap around.
  bool nextFrame();
  bool prevFrame();
  bool atFirst() const { return m_current == 0; }
  bool atLast() const;

  // The current frame through the sprite primitive; nothing without frames or when hidden.
  void draw(float x, float y, std::uint32_t colour = 0xFFFFFFFF, const aVec2* scale = nullptr, float rotation = 0.0f,
            const aVec2* centre = nullptr) const;
  // The part (relative to the current frame's rectangle) of the current frame.
  void drawPart(float x, float y, const Rect16& part, std::uint32_t colour = 0xFFFFFFFF, const aVec2* scale = nullptr,
                float rotation = 0.0f, const aVec2* centre = nullptr) const;

  // Drops the own list, shares other's and rewinds.
  void share(const aFrameSet& other);
  // Whether both see the same frame list.
  bool sharesFramesWith(const aFrameSet& other) const { return m_frames == other.m_frames; }

 private:
  struct FrameList {
    std::vector<AnimFrame> frames;
    int refs = 1;
  };
  const AnimFrame* currentFramePtr() const;
  void releaseList();

  FrameList* m_frames;
  std::uint16_t m_current = 0;
  std::uint16_t m_stepsLeft = 0;
};
