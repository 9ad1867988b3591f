// Bitmap fonts: the glyphs of one 8-bit character set in a picture, described by a font file,
// drawn as scaled and tinted sprites.
#pragma once

#include <cstdint>
#include <string>

#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_rect16.h"

// Alignment flags of aFont::print. Horizontal (bits 0–1) and vertical (bits 2–3) combine.
enum aFontFlags : int {
  aFont_Left = 0,
  aFont_Right = 1,   // x is the right edge
  aFont_Center = 2,  // x is the centre
  aFont_Top = 0,
  aFont_Middle = 4,  // y is the middle
  aFont_Bottom = 8,  // y is the bottom edge
  aFont_Pixel = 16,  // every glyph at whole pixels
};

class aFont {
 public:
  // An empty font: no picture, no glyphs; draws nothing.
  aFont();
  // Loads the font file (an options file with [general] and [chars]); its picture is named
  // relative to the font file's directory.
  explicit aFont(const char* fontFile);

  void load(const char* fontFile);

  // Width and height of the text at the current scale.
  aVec2 measure(const char* text) const;
  // Draws the text with the current colour and scale; flags are aFontFlags.
  void print(float x, float y, const char* text, int flags = 0) const;
  // Formats into a 256-byte buffer (longer results are cut at 255 characters), then prints.
  void printf(float x, float y, int flags, const char* format, ...) const __attribute__((format(printf, 5, 6)));

  // Shared drawing state: whoever draws sets them first.
  float getScale() const { return m_scale; }
  void setScale(float scale) { m_scale = scale; }
  std::uint32_t getColour() const { return m_colour; }
  void setColour(std::uint32_t argb) { m_colour = argb; }

  std::uint16_t getHeight() const { return m_height; }
  std::int16_t getTracking() const { return m_tracking; }
  const Rect16& getGlyph(unsigned char code) const { return m_glyphs[code]; }
  const aImage& getImage() const { return m_image; }
  std::uint32_t getFormat16() const { return m_format16; }
  std::uint32_t getFormat32() const { return m_format32; }

  // The texture format of a font file's code (373 is the octal reading of 0565); 0 for others.
  static std::uint32_t formatFromCode(int code);

 private:
  aImage m_image;
  Rect16 m_glyphs[256];
  std::uint16_t m_height = 0;
  std::int16_t m_tracking = 0;
  float m_scale = 1.0f;
  std::uint32_t m_colour = 0xFFFFFFFF;
  std::uint32_t m_format16 = 0, m_format32 = 0;
};
