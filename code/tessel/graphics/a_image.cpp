// Image handles and the sprite drawing on them.
#include "tessel/graphics/a_image.h"

#include <cmath>

#include "tessel/graphics/a_graphstate.h"

// Draws rectangles of a shared, counted aTexture as sprites. A handle owns at most one reference,
// which copying adds to, moving hands over and release() gives back. The drawing calls, tiling
// included, all end in aImage::draw(), which checks that drawing is possible, applies the global
// colour and passes one sprite to the render device.
aImage::aImage(const char* file, std::uint32_t format16, std::uint32_t format32) { create(file, format16, format32); }

aImage::aImage(const aImage& other) : m_texture(other.m_texture) {
  if (m_texture) m_texture->addRef();
}

// The source is left empty, so its destructor gives back nothing and the count stays right.
aImage::aImage(aImage&& other) noexcept : m_texture(other.m_texture) { other.m_texture = nullptr; }

aImage& aImage::operator=(const aImage& other) {
  aTexture* texture = other.m_texture;  // other may be this handle
  // Counting before release() keeps the texture alive when both handles hold the same one, even if
  // this was its last reference.
  if (texture) texture->addRef();
  release();
  m_texture = texture;
  return *this;
}

aImage& aImage::operator=(aImage&& other) noexcept {
  if (this != &other) {
    release();
    m_texture = other.m_texture;
    other.m_texture = nullptr;
  }
  return *this;
}

aImage::~aImage() { release(); }

void aImage::create(const char* file, std::uint32_t format16, std::uint32_t format32) {
  // The old reference goes back before the pointer is overwritten, or that texture would never be
  // freed.
  release();
  m_texture = new aTexture(file, format16, format32);
}

void aImage::release() {
  if (m_texture) m_texture->releaseRef();
  // Cleared so that a second release, such as the destructor's after an explicit one, does
  // nothing.
  m_texture = nullptr;
}

std::uint16_t aImage::width() const { return m_texture ? m_texture->width() : 0; }
std::uint16_t aImage::height() const { return m_texture ? m_texture->height() : 0; }
std::uint16_t aImage::texWidth() const { return m_texture ? m_texture->texWidth() : 0; }
std::uint16_t aImage::texHeight() const { return m_texture ? m_texture->texHeight() : 0; }

void aImage::setPriority(unsigned priority) const {
  if (m_texture) m_texture->setPriority(priority);
}

std::uint32_t image_modulate(std::uint32_t colour) {
  const std::uint32_t global = graphstate_globalColour();
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = (colour >> shift) & 0xFF;
    const std::uint32_t g = (global >> shift) & 0xFF;
    // Each 8 bit channel is scaled by the global one: 128 with a global 128 gives 64, and a global
    // 255 leaves it unchanged.
    out |= (c * g / 255) << shift;
  }
  return out;
}

void aImage::draw(float x, float y, const Rect16& rect, std::uint32_t colour, const aVec2* scale, float rotation,
                  const aVec2* centre) const {
  // The texture object can exist without a device texture, so both are checked.
  if (!m_texture || !m_texture->texture() || graphstate_suspended() || rect.width == 0 || rect.height == 0) return;
  aSpriteDraw sprite;
  sprite.texture = m_texture->texture();
  sprite.colour = image_modulate(colour);
  const aVec2 s = scale ? *scale : aVec2{1.0f, 1.0f};
  sprite.scaleX = s.x;
  sprite.scaleY = s.y;
  sprite.srcX = rect.x;
  sprite.srcY = rect.y;
  sprite.srcW = rect.width;
  sprite.srcH = rect.height;
  if (centre) {
    // The caller's centre is in unscaled pixels: 10 at scale 2 becomes 20. Without one, the middle
    // of the scaled rectangle is used.
    sprite.centerX = centre->x * s.x;
    sprite.centerY = centre->y * s.y;
  } else {
    sprite.centerX = rect.width * s.x * 0.5f;
    sprite.centerY = rect.height * s.y * 0.5f;
  }
  sprite.rotation = rotation;
  sprite.x = x;
  sprite.y = y;
  platform_renderDevice().drawSprite(sprite);
}

void aImage::drawWhole(std::int16_t x, std::int16_t y, std::uint32_t colour, const aVec2* scale, float rotation,
                       const aVec2* centre) const {
  // Without a texture the size is 0 by 0, and draw() returns at once.
  const Rect16 whole{0, 0, width(), height()};
  draw(static_cast<float>(x), static_cast<float>(y), whole, colour, scale, rotation, centre);
}

void aImage::drawRect(std::int16_t x, std::int16_t y, const Rect16& rect, std::uint32_t colour, const aVec2* scale,
                      float rotation, const aVec2* centre) const {
  draw(static_cast<float>(x), static_cast<float>(y), rect, colour, scale, rotation, centre);
}

// Fills dst with copies of src, row by row, starting inside the tile by the scroll amounts. These
// should lie from 0 to below the tile size: a scroll of a whole tile or more leaves no first row
// or column, and nothing is drawn.
void image_drawTiled(const aImage* image, const Rect16& src, const Rect16& dst, std::uint32_t colour, float scrollY,
                     float scrollX) {
  // A zero-sized tile would never advance the loops below.
  if (!image || src.width == 0 || src.height == 0 || dst.width == 0 || dst.height == 0) return;
  // The scroll is split: for 5.25 the first tile starts 5 pixels into the source, and the
  // remaining 0.25 shifts the drawing position up or left.
  const int scrollYInt = static_cast<int>(scrollY);
  const int scrollXInt = static_cast<int>(scrollX);
  const float right = static_cast<float>(dst.x) + dst.width;
  const float bottom = static_cast<float>(dst.y) + dst.height;

  float y = dst.y - (scrollY - scrollYInt);
  int h = src.height - scrollYInt;
  int top = src.y + scrollYInt;
  // The first row and column are cut like the last ones, so a destination smaller than one tile
  // is not overdrawn.
  auto cut = [](int size, int edge, float at) {
    // Limits a tile to what is left before the edge: with the edge at 100 and a position of 96.5,
    // a 32 pixel tile is cut to 4.
    const int rest = edge - static_cast<int>(at);
    return rest < size ? rest : size;
  };
  h = cut(h, dst.y + dst.height, y);
  while (y < bottom && h > 0) {
    float x = dst.x - (scrollX - scrollXInt);
    int w = src.width - scrollXInt;
    int left = src.x + scrollXInt;
    // For a 32 pixel tile, scroll 5 and a destination 100 wide from x 0, the widths are 27, 32, 32
    // and 9.
    w = cut(w, dst.x + dst.width, x);
    while (x < right && w > 0) {
      const Rect16 rect{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::uint16_t>(w),
                        static_cast<std::uint16_t>(h)};
      image->draw(x, y, rect, colour);
      x += w;
      // Only the first column starts inside the tile; later ones begin at the source's left edge.
      // The rows do the same with top.
      left = src.x;
      w = cut(src.width, dst.x + dst.width, x);
    }
    y += h;
    top = src.y;
    h = cut(src.height, dst.y + dst.height, y);
  }
}
