// Bitmap fonts: loading the font file, measuring and printing text.
#include "tessel/graphics/a_font.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tessel/files/a_optionsfile.h"
#include "tessel/shell/a_log.h"

namespace {

// The root-prefixed directory of a path, kept unresolved so that archives still apply.
std::string fontDir(const char* path) {
  // Remembers the last slash or backslash; the colon after a root counts only when there is none.
  // The separator stays in the result, so "gamedata:fonts/a.fnt" gives "gamedata:fonts/" and
  // "gamedata:a.fnt" gives "gamedata:".
  const char* slash = nullptr;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') slash = p;
  if (!slash) slash = std::strchr(path, ':');
  return slash ? std::string(path, slash + 1) : std::string();
}

}  // namespace

aFont::aFont() = default;

aFont::aFont(const char* fontFile) { load(fontFile); }

std::uint32_t aFont::formatFromCode(int code) {
  switch (code) {
    case 373:
      return aFormat_R5G6B5;
    case 1555:
      return aFormat_A1R5G5B5;
    case 4444:
      return aFormat_A4R4G4B4;
    case 8888:
      return aFormat_A8R8G8B8;
    default:
      return aFormat_Unknown;
  }
}

void aFont::load(const char* fontFile) {
  if (!fontFile) fontFile = "";
  aOptionsFile file(fontFile);

  char picture[256] = "";
  int code16 = 0, code32 = 0;
  const std::string image = file.getString("general", "image");
  // %i reads a leading zero as octal, so "0565" arrives as 5*64 + 6*8 + 5 = 373, the case
  // formatFromCode expects; %d would yield 565 and an unknown format. Fields that are not there
  // keep their empty or zero start values.
  std::sscanf(image.c_str(), "%255s %i %i", picture, &code16, &code32);
  m_format16 = formatFromCode(code16);
  m_format32 = formatFromCode(code32);
  if (m_format16 == aFormat_Unknown) writeLog("aFont. Unknown image format: %s", fontFile);
  if (m_format32 == aFormat_Unknown) writeLog("aFont. Unknown image format: %s", fontFile);

  // Text that is not a number sets the scale to 0, not back to the default of 1.
  m_scale = static_cast<float>(std::atof(file.getString("general", "size").c_str()));
  m_height = static_cast<std::uint16_t>(std::atoi(file.getString("general", "height").c_str()));
  m_tracking = static_cast<std::int16_t>(std::atoi(file.getString("general", "tracking").c_str()));

  m_image.release();
  if (picture[0]) m_image.create((fontDir(fontFile) + picture).c_str(), m_format16, m_format32);

  // Cleared before the early return, so a reload without [chars] keeps no glyphs of the previous
  // font.
  for (Rect16& g : m_glyphs) g = Rect16{};
  if (!file.findSection("chars")) return;
  for (file.firstKey(); !file.isKeysEnd(); file.nextKey()) {
    // strtol, not atoi: a key far out of range must not overflow.
    const long code = std::strtol(file.getKeyName().c_str(), nullptr, 10);
    if (code < 0 || code > 255) continue;  // no glyph slot for it
    unsigned short x = 0, y = 0, width = 0;
    std::sscanf(file.getKeyValue().c_str(), "%hu %hu %hu", &x, &y, &width);
    // Each glyph copies m_height, which therefore has to be read before this loop.
    m_glyphs[code] = Rect16{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), width, m_height};
  }
}

// Adds up in unscaled units and scales once: widths 10 and 12 with tracking 1 at scale 0.5 give
// (11 + 13) * 0.5 = 12. Null text has zero width but still the full line height.
aVec2 aFont::measure(const char* text) const {
  std::int64_t sum = 0;
  if (text)
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
      sum += m_tracking + m_glyphs[*c].width;
  // A negative total (tracking below zero on glyphless characters) is no width at all.
  if (sum < 0) sum = 0;
  return aVec2{static_cast<float>(sum) * m_scale, m_height * m_scale};
}

void aFont::print(float x, float y, const char* text, int flags) const {
  if (!text) return;
  const aVec2 size = measure(text);
  switch (flags & 3) {
    case aFont_Right:
      x -= size.x;
      break;
    case aFont_Center:
      x -= size.x * 0.5f;
      break;
  }
  switch (flags & 12) {
    case aFont_Bottom:
      y -= size.y;
      break;
    case aFont_Middle:
      y -= size.y * 0.5f;
      break;
  }
  const aVec2 scale{m_scale, m_scale};
  const bool whole = (flags & aFont_Pixel) != 0;
  // Read as unsigned, since codes from 128 up could otherwise become negative indexes into
  // m_glyphs.
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    const Rect16& g = m_glyphs[*c];
    if (g.width == 0) continue;
    // Only the drawn copy is truncated; x keeps its fraction, so rounding does not add up. Steps
    // of 5.5 from 0 draw at 0, 5 and 11.
    const float gx = whole ? std::trunc(x) : x;
    const float gy = whole ? std::trunc(y) : y;
    m_image.draw(gx, gy, g, m_colour, &scale, 0.0f, nullptr);
    x += (m_tracking + g.width) * m_scale;
  }
}

void aFont::printf(float x, float y, int flags, const char* format, ...) const {
  if (!format) return;
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  print(x, y, buffer, flags);
}
