// fontgen: renders the printable Latin-1 glyphs of a TrueType/OpenType face into one PNG glyph
// picture and writes the font file the engine's bitmap font reads.
//
//   fontgen --font FILE --size PX --out DIR/NAME [options]
// writes DIR/NAME.png and DIR/NAME.fnt. See README.md for the options.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
  std::string font;
  std::string out;
  int size = 0;
  int outline = 0;  // outline radius in pixels, 0 = none
  std::uint32_t outlineColour = 0xFF000000;
  int shadowX = 0, shadowY = 0;  // shadow offset, 0,0 = none
  std::uint32_t shadowColour = 0x80000000;
  std::uint32_t top = 0xFFFFFFFF;  // vertical gradient, top to bottom of the cell
  std::uint32_t bottom = 0xFFFFFFFF;
  int tracking = 0;
  // Tells an explicit 0 from no option at all, since main replaces a missing value with minus the
  // outline width.
  bool trackingGiven = false;
  int atlasWidth = 512;
  std::string format16 = "4444";
  std::string format32 = "8888";
};

// A glyph as rendered and placed.
struct Glyph {
  int code = 0;
  int width = 0;                      // cell width = advance in the font file
  std::vector<std::uint32_t> pixels;  // width × cell height, 0xAARRGGBB, not premultiplied
  int x = 0, y = 0;                   // place in the picture
};

void usage() {
  std::fprintf(stderr,
               "usage: fontgen --font FILE --size PX --out DIR/NAME [--outline PX] [--outline-colour AARRGGBB]\n"
               "               [--shadow DX,DY] [--shadow-colour AARRGGBB] [--gradient TOP,BOTTOM]\n"
               "               [--tracking N] [--width PX] [--formats F16,F32]\n");
}

// Parsing stops at a comma, so the same function reads both halves of a "TOP,BOTTOM" pair; empty
// text and other trailing characters are refused. Alpha has to be given: "FF0000" reads as alpha
// 0, an invisible red.
bool parseColour(const char* text, std::uint32_t& out) {
  char* end = nullptr;
  unsigned long v = std::strtoul(text, &end, 16);
  if (end == text || (*end && *end != ',')) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

// Arguments are read in pairs of name and value. An unknown name, a last name without a value or a
// result outside the limits returns false, and main then prints the usage.
bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--font") {
      o.font = v;
    } else if (a == "--out") {
      o.out = v;
    } else if (a == "--size") {
      o.size = std::atoi(v);
    } else if (a == "--outline") {
      o.outline = std::atoi(v);
    } else if (a == "--outline-colour") {
      if (!parseColour(v, o.outlineColour)) return false;
    } else if (a == "--shadow") {
      if (std::sscanf(v, "%d,%d", &o.shadowX, &o.shadowY) != 2) return false;
    } else if (a == "--shadow-colour") {
      if (!parseColour(v, o.shadowColour)) return false;
    } else if (a == "--gradient") {
      const char* comma = std::strchr(v, ',');
      if (!comma || !parseColour(v, o.top) || !parseColour(comma + 1, o.bottom)) return false;
    } else if (a == "--tracking") {
      o.tracking = std::atoi(v);
      o.trackingGiven = true;
    } else if (a == "--width") {
      o.atlasWidth = std::atoi(v);
    } else if (a == "--formats") {
      const char* comma = std::strchr(v, ',');
      if (!comma) return false;
      o.format16.assign(v, comma);
      o.format32 = comma + 1;
    } else {
      return false;
    }
  }
  // atoi turns text that is no number into 0, which these ranges refuse for the size and the
  // picture width. The outline limit also bounds dilate, whose work per pixel grows with the
  // square of the radius.
  return !o.font.empty() && !o.out.empty() && o.size > 0 && o.size <= 512 && o.outline >= 0 && o.outline <= 16 &&
         std::abs(o.shadowX) <= 16 && std::abs(o.shadowY) <= 16 && o.atlasWidth >= 64 && o.atlasWidth <= 8192;
}

// Coverage maps are 8-bit, one byte per pixel.
using Coverage = std::vector<std::uint8_t>;

// Grey-level dilation by a disc: the outline's coverage.
Coverage dilate(const Coverage& src, int w, int h, int r) {
  // Each pixel takes the highest coverage found within the disc around it; places beyond the map
  // count as empty.
  Coverage out(src.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int best = 0;
      for (int dy = -r; dy <= r && best < 255; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          // With r = 1 the limit is 2, so the diagonal neighbours (1 + 1) are included. With r = 2
          // it is 6, which takes in the offset (2, 1) at 5 but leaves out the corner (2, 2) at 8.
          if (dx * dx + dy * dy > r * r + r) continue;  // a slightly rounder disc than r²
          int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          best = std::max(best, int(src[sy * w + sx]));
        }
      out[y * w + x] = static_cast<std::uint8_t>(best);
    }
  return out;
}

struct Rgba {
  float r, g, b, a;  // premultiplied, 0–1
};

Rgba premul(std::uint32_t argb, float coverage) {
  float a = ((argb >> 24) & 0xFF) / 255.0f * coverage;
  return {((argb >> 16) & 0xFF) / 255.0f * a, ((argb >> 8) & 0xFF) / 255.0f * a, (argb & 0xFF) / 255.0f * a, a};
}

// Both colours must be premultiplied for this sum to hold. Half-covering white, 0.5 in all four
// fields, over opaque black gives 0.5 grey with alpha 1.
Rgba over(Rgba top, Rgba below) {
  float k = 1.0f - top.a;
  return {top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k};
}

// Blends all four bytes, alpha included. t must lie in 0 to 1, or a byte could spill into its
// neighbour. Halfway from 0 to 255 is 127.5, which rounds to 128.
std::uint32_t lerpColour(std::uint32_t a, std::uint32_t b, float t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
    out |= std::uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

std::uint32_t unpremul(Rgba c) {
  // A fully transparent pixel has no colour to recover, and dividing by its alpha must be avoided.
  if (c.a <= 0.0f) return 0;
  auto ch = [&](float v) { return std::uint32_t(std::clamp(std::lround(v / c.a * 255.0f), 0L, 255L)); };
  std::uint32_t a = std::uint32_t(std::clamp(std::lround(c.a * 255.0f), 0L, 255L));
  return (a << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

bool writePng(const std::string& path, const std::vector<std::uint32_t>& argb, int w, int h) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(std::size_t(w) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = argb[std::size_t(y) * w + x];
      row[x * 4 + 0] = (p >> 16) & 0xFF;
      row[x * 4 + 1] = (p >> 8) & 0xFF;
      row[x * 4 + 2] = p & 0xFF;
      row[x * 4 + 3] = (p >> 24) & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

std::string baseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Measures one common cell, renders each glyph into its own cell with the effects, packs the cells
// into a picture and writes the PNG, then the font file. The font file is opened only after the
// PNG succeeded. Bad arguments exit with 2, other failures with 1.
int main(int argc, char** argv) {
  Options o;
  if (!parseArgs(argc, argv, o)) {
    usage();
    return 2;
  }
  if (!o.trackingGiven) o.tracking = -o.outline;  // outlines of neighbours may touch

  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib)) {
    std::fprintf(stderr, "fontgen: cannot start FreeType\n");
    return 1;
  }
  if (FT_New_Face(lib, o.font.c_str(), 0, &face)) {
    std::fprintf(stderr, "fontgen: cannot open font %s\n", o.font.c_str());
    return 1;
  }
  // A width of 0 means the same as the height. The Unicode charmap lets the Latin-1 codes below be
  // looked up directly, as both share those code points.
  if (FT_Set_Pixel_Sizes(face, 0, o.size) || FT_Select_Charmap(face, FT_ENCODING_UNICODE)) {
    std::fprintf(stderr, "fontgen: %s has no Unicode charmap or no size %d\n", o.font.c_str(), o.size);
    return 1;
  }

  // One cell height for every glyph: ascender to descender plus the room the effects need.
  const int ascender = int(std::ceil(face->size->metrics.ascender / 64.0));
  const int descender = int(std::floor(face->size->metrics.descender / 64.0));  // negative
  const int pad = o.outline;
  // The outline needs room on both sides, the shadow only on the side it falls to: outline 2 and a
  // shadow offset of 3 add 7 pixels.
  const int extraX = 2 * pad + std::abs(o.shadowX);
  const int extraY = 2 * pad + std::abs(o.shadowY);
  const int cellH = ascender - descender + extraY;
  // A shadow to the left needs its room before the glyph, so the origin moves right: outline 2
  // with offset -3 gives 5, with offset 3 it stays 2.
  const int originX = pad + std::max(0, -o.shadowX);  // pen origin inside the cell
  const int baseline = pad + std::max(0, -o.shadowY) + ascender;

  // The gradient runs from the capital height down to the baseline, where most ink lies;
  // above and below it the end colours continue.
  int capTop = baseline - ascender;
  if (FT_Load_Char(face, 'H', FT_LOAD_DEFAULT) == 0 && face->glyph->metrics.horiBearingY > 0)
    capTop = baseline - int(std::lround(face->glyph->metrics.horiBearingY / 64.0));
  // The last row above the baseline is baseline - 1. With baseline 20 and capTop 6 the span is 13,
  // so row 6 gets t = 0 and row 19 gets t = 1. The minimum of 1 avoids a division by zero.
  const float gradientSpan = float(std::max(1, baseline - 1 - capTop));

  std::vector<Glyph> glyphs;
  for (int code = 32; code <= 255; ++code) {
    if (code >= 127 && code < 160) continue;  // controls in Latin-1
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
    // Index 0 means the face lacks this character. It is left out of the font file, with a message
    // only for the ASCII range.
    if (index == 0) {
      if (code <= 126) std::fprintf(stderr, "fontgen: %s has no glyph for %d\n", o.font.c_str(), code);
      continue;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const int advance = int(std::lround(slot->advance.x / 64.0));
    const int left = slot->bitmap_left;
    // The cell covers the advance and any ink hanging over either side of it.
    const int inkLeft = std::min(0, left);
    // With left -1, bitmap width 10 and advance 8, the ink runs from -1 to 9, so the cell is 10
    // wide plus the room for effects.
    const int inkRight = std::max(advance, left + int(bm.width));
    Glyph g;
    g.code = code;
    g.width = inkRight - inkLeft + extraX;
    if (g.width <= 0) continue;  // nothing to draw and no advance (a soft hyphen): no glyph
    const int w = g.width, h = cellH;

    Coverage ink(std::size_t(w) * h, 0);
    for (unsigned by = 0; by < bm.rows; ++by)
      for (unsigned bx = 0; bx < bm.width; ++bx) {
        int x = originX - inkLeft + left + int(bx);
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction.
        int y = baseline - slot->bitmap_top + int(by);
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        // Other pixel modes stay 0. One-bit bitmaps hold eight pixels per byte, leftmost in the
        // highest bit: column 10 is bit 0x20 of byte 1.
        std::uint8_t v = 0;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
          v = bm.buffer[by * bm.pitch + bx];
        else if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
          v = (bm.buffer[by * bm.pitch + bx / 8] & (0x80 >> (bx % 8))) ? 255 : 0;
        ink[std::size_t(y) * w + x] = v;
      }
    // The shadow below is taken from this shape as well, so it follows the outlined glyph and not
    // just the ink.
    Coverage shape = o.outline > 0 ? dilate(ink, w, h, o.outline) : ink;

    g.pixels.assign(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
      const float t = std::clamp(float(y - capTop) / gradientSpan, 0.0f, 1.0f);
      const std::uint32_t fill = lerpColour(o.top, o.bottom, t);
      for (int x = 0; x < w; ++x) {
        Rgba c{0, 0, 0, 0};
        if (o.shadowX || o.shadowY) {
          // Looking back by the offset moves the shadow forward by it; the layers are then stacked
          // from the bottom up as shadow, outline and fill.
          int sx = x - o.shadowX, sy = y - o.shadowY;
          if (sx >= 0 && sy >= 0 && sx < w && sy < h)
            c = premul(o.shadowColour, shape[std::size_t(sy) * w + sx] / 255.0f);
        }
        // The outline also lies under the ink, so soft ink edges blend into its colour and not
        // into the background.
        if (o.outline > 0) c = over(premul(o.outlineColour, shape[std::size_t(y) * w + x] / 255.0f), c);
        c = over(premul(fill, ink[std::size_t(y) * w + x] / 255.0f), c);
        g.pixels[std::size_t(y) * w + x] = unpremul(c);
      }
    }
    glyphs.push_back(std::move(g));
  }
  if (glyphs.empty()) {
    std::fprintf(stderr, "fontgen: no glyphs in %s\n", o.font.c_str());
    return 1;
  }

  // Shelf packing, one pixel of clear border around each glyph so that scaled drawing does not
  // pick up a neighbour.
  const int gap = 1;
  int x = gap, y = gap, atlasW = o.atlasWidth;
  for (Glyph& g : glyphs) {
    // A glyph too wide for the picture widens it: 70 pixels in a width of 64 gives 72. Rows
    // already placed stay valid, as they only gain free space on the right.
    if (g.width + 2 * gap > atlasW) atlasW = g.width + 2 * gap;
    // The right border counts too: at x = 500 in a 512 wide picture, a 12 pixel glyph would need
    // 513 and so starts a new row.
    if (x + g.width + gap > atlasW) {
      x = gap;
      y += cellH + gap;
    }
    g.x = x;
    g.y = y;
    x += g.width + gap;
  }
  const int atlasH = y + cellH + gap;
  if (atlasW > 65535 || atlasH > 65535) {
    std::fprintf(stderr, "fontgen: picture too large\n");
    return 1;
  }
  // Zero is transparent, which keeps the borders between glyphs clear. Cells are copied row by row
  // because the picture is wider than a cell.
  std::vector<std::uint32_t> atlas(std::size_t(atlasW) * atlasH, 0);
  for (const Glyph& g : glyphs)
    for (int gy = 0; gy < cellH; ++gy)
      std::memcpy(&atlas[std::size_t(g.y + gy) * atlasW + g.x], &g.pixels[std::size_t(gy) * g.width],
                  std::size_t(g.width) * 4);

  const std::string png = o.out + ".png";
  if (!writePng(png, atlas, atlasW, atlasH)) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", png.c_str());
    return 1;
  }
  const std::string fnt = o.out + ".fnt";
  FILE* f = std::fopen(fnt.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", fnt.c_str());
    return 1;
  }
  std::fprintf(f, "; %s at %d px, made by fontgen\n", baseName(o.font).c_str(), o.size);
  std::fprintf(f, "[general]\n");
  std::fprintf(f, "image = %s %s %s\n", baseName(png).c_str(), o.format16.c_str(), o.format32.c_str());
  std::fprintf(f, "size = 1\n");
  std::fprintf(f, "height = %d\n", cellH);
  std::fprintf(f, "tracking = %d\n", o.tracking);
  std::fprintf(f, "[chars]\n");
  // Writes code, x, y and width per glyph; the height is given once above because all cells share
  // it.
  for (const Glyph& g : glyphs) std::fprintf(f, "%d = %d %d %d\n", g.code, g.x, g.y, g.width);
  bool ok = std::fclose(f) == 0;

  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return ok ? 0 : 1;
}
