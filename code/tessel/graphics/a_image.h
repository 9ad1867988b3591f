// A counted handle to a shared texture, and the sprite drawing on it.
#pragma once

#include <cstdint>

#include "tessel/graphics/a_rect16.h"
#include "tessel/graphics/a_texture.h"

class aImage {
 public:
  // An empty handle: no texture, size 0, draws nothing.
  aImage() = default;
  // Same as create().
  aImage(const char* file, std::uint32_t format16, std::uint32_t format32);
  aImage(const aImage& other);
  aImage(aImage&& other) noexcept;
  aImage& operator=(const aImage& other);
  aImage& operator=(aImage&& other) noexcept;
  ~aImage();

  // Drops the current texture and loads a new one with a single reference.
  void create(const char* file, std::uint32_t format16, std::uint32_t format32);
  // Drops this handle's reference; the handle becomes empty.
  void release();

  bool isEmpty() const { return m_texture == nullptr; }
  aTexture* texture() const { return m_texture; }
  std::uint16_t width() const;
  std::uint16_t height() const;
  std::uint16_t texWidth() const;
  std::uint16_t texHeight() const;
  void setPriority(unsigned priority) const;

  // The sprite primitive: the rectangle of the picture at (x, y), the colour multiplied by the
  // graphics server's global colour, scaled about the top-left, rotated (radians) about centre
  // (relative to the top-left, before scaling; null = the middle). Null scale = (1, 1).
  void draw(float x, float y, const Rect16& rect, std::uint32_t colour = 0xFFFFFFFF, const aVec2* scale = nullptr,
            float rotation = 0.0f, const aVec2* centre = nullptr) const;
  // The whole picture.
  void drawWhole(std::int16_t x, std::int16_t y, std::uint32_t colour = 0xFFFFFFFF, const aVec2* scale = nullptr,
                 float rotation = 0.0f, const aVec2* centre = nullptr) const;
  void drawRect(std::int16_t x, std::int16_t y, const Rect16& rect, std::uint32_t colour = 0xFFFFFFFF,
                const aVec2* scale = nullptr, float rotation = 0.0f, const aVec2* centre = nullptr) const;

 private:
  aTexture* m_texture = nullptr;
};

// Fills dst with copies of the src rectangle of the image, the pattern shifted by the scroll
// amounts; the last row and column are cut at dst's edges. A null image draws nothing.
void image_drawTiled(const aImage* image, const Rect16& src, const Rect16& dst, std::uint32_t colour,
                     float scrollY = 0.0f, float scrollX = 0.0f);

// Each channel of colour times the graphics server's global colour, divided by 255.
std::uint32_t image_modulate(std::uint32_t colour);
