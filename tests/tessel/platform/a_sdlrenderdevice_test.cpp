// The SDL render device under the software renderer: pixels against references and against the
// general geometry path, formats, blending, clipping, text, read-back and the reset path.
#include "tessel/platform/sdl/a_sdlrenderdevice.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/image_compare.h"
#include "support/render_fixture.h"
#include "support/test_support.h"
#include "tessel/base/a_picturedecoder.h"

namespace {

using test::RenderFixture;

// The three channels differ, so a swap of red, green or blue shows up in a comparison.
constexpr std::uint32_t kBackground = 0xFF203040;
constexpr float kPi = 3.14159265358979f;

// The result is signed so that two channels can be subtracted without wrapping round below zero.
int channelOf(std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); }

::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
  // Shifts 0, 8 and 16 pick blue, green and red. Alpha is left out, so a test that cares about it
  // must compare the whole value. A tolerance of 0 demands equal colours.
  for (int shift : {0, 8, 16})
    if (std::abs(channelOf(actual, shift) - channelOf(expected, shift)) > tolerance)
      return ::testing::AssertionFailure() << std::hex << actual << " vs " << expected;
  return ::testing::AssertionSuccess();
}

// The defaults draw a whole 30x30 picture at its own size. White as the colour leaves the texels
// unchanged, and the centre (15, 15) is the middle of the picture, measured from its top-left
// corner.
aSpriteDraw sprite(aTextureId id, float x, float y, std::uint32_t colour = 0xFFFFFFFF) {
  aSpriteDraw s;
  s.texture = id;
  s.srcW = 30;
  s.srcH = 30;
  s.x = x;
  s.y = y;
  s.colour = colour;
  s.centerX = 15;
  s.centerY = 15;
  return s;
}

// The centre is given in scaled pixels, so it has to grow with the scale or the sprite would turn
// about another point. At scale 2 it is (30, 30): a sprite at (20, 20) covers 20..80 and turns
// about (50, 50). The sprite is passed by value, so the caller's copy stays as it was.
aSpriteDraw rotated(aSpriteDraw s, float radians, float scale) {
  s.scaleX = s.scaleY = scale;
  s.centerX = 15 * scale;
  s.centerY = 15 * scale;
  s.rotation = radians;
  return s;
}

// Scenes drawn once through the automatic path choice and once through geometry only.
class SpritePaths : public RenderFixture {
 protected:
  // The path is set on the device and stays set, so it is chosen anew for each render. The frame
  // comes back row by row, 800 pixels wide, and callers index it as y * 800 + x.
  std::vector<std::uint32_t> render(const std::vector<aSpriteDraw>& sprites, aSdlRenderDevice::SpritePath path) {
    m_device.setSpritePath(path);
    m_device.clear(kBackground);
    m_device.beginScene();
    m_device.beginSprites();
    for (const auto& s : sprites) m_device.drawSprite(s);
    m_device.endSprites();
    m_device.endScene();
    return frame();
  }
};

TEST_F(SpritePaths, ColourModulationWithAlphaMatchesTheReference) {
  const aTextureId id = texture(test::quadrantPicture(), 30, 30);
  // The third sprite shows how alpha enters. At 0x80 it contributes 128/255 of its red and leaves
  // 127/255 of the background: red 128 + 16 = 144, green 24, blue 32, which is 0xFF8F1820 within
  // the tolerance of 2.
  const std::vector<aSpriteDraw> scene = {
      sprite(id, 10, 10, 0xFFFFFFFF),
      sprite(id, 50, 10, 0xFF808080),
      sprite(id, 90, 10, 0x80FFFFFF),
      sprite(id, 10, 50, 0xFFFF0000),
      sprite(id, 50, 50, 0xC000FFFF),
      sprite(id, 90, 50, 0xFF000000),
      // Overlapping half-transparent sprites: order and alpha of both count.
      sprite(id, 20, 80, 0x80FF8000),
      sprite(id, 35, 90, 0x8000FF80),
  };
  const auto fast = render(scene, aSdlRenderDevice::SpritePath::Auto);
  // The counters are not reset here, so this relies on the fixture starting them at zero. It shows
  // that none of the eight sprites left the copy path.
  EXPECT_EQ(m_device.pathCounts().copies, long(scene.size()));
  EXPECT_TRUE(
      test::compareWithReference(test::crop(fast, 800, 0, 0, 130, 130), 130, 130, "graphics/sprite_modulate.png"));
  // Spot checks: red quadrant through grey is half red; black colour draws opaque black.
  EXPECT_TRUE(near(fast[20 * 800 + 60], 0xFF800000, 1));
  // Index 60 * 800 + 100 is the point (100, 60), ten pixels into the sprite at (90, 50).
  EXPECT_TRUE(near(fast[60 * 800 + 100], 0xFF000000, 0));
  // Half alpha over the background.
  EXPECT_TRUE(near(fast[20 * 800 + 100], 0xFF8F1820, 2));

  const auto general = render(scene, aSdlRenderDevice::SpritePath::Geometry);
  // The geometry count equals one scene, so the automatic pass before it added nothing to this
  // counter.
  EXPECT_EQ(m_device.pathCounts().geometry, long(scene.size()));
  std::string report;
  // The two paths may round differently, so a channel may be off by 2, but no pixel may differ by
  // more.
  EXPECT_EQ(test::countDifferences(fast, general, 2, false, &report), 0) << report;
}

TEST_F(SpritePaths, ScaleAndRotationAboutTheCentre) {
  const aTextureId id = texture(test::quadrantPicture(), 30, 30);
  const std::vector<aSpriteDraw> scene = {
      rotated(sprite(id, 20, 20), 0, 2.0f),          // scaled about the top-left: 20..80
      rotated(sprite(id, 120, 20), kPi / 2, 1.0f),   // quarter turn clockwise about (135, 35)
      rotated(sprite(id, 200, 20), kPi, 1.0f),       // half turn
      rotated(sprite(id, 260, 20), kPi / 4, 1.5f),   // eighth turn, scaled
      rotated(sprite(id, 20, 120), -kPi / 6, 1.0f),  // counter-clockwise
  };
  const auto pixels = render(scene, aSdlRenderDevice::SpritePath::Auto);
  EXPECT_TRUE(
      test::compareWithReference(test::crop(pixels, 800, 0, 0, 330, 170), 330, 170, "graphics/sprite_rotate.png"));
  // Points are given as (x, y) and turned into an index into rows of 800.
  auto at = [&](int x, int y) { return pixels[std::size_t(y) * 800 + x]; };
  // Scaled 2x: the black mark covers 20..26, red from there, green from x = 50.
  EXPECT_TRUE(near(at(21, 21), 0xFF000000, 0));
  // At scale 2 the point (30, 30) is texel (5, 5), in the red quadrant, and (55, 30) is texel (17,
  // 5), in the green one. The sprite ends at 20 + 60 = 80, so x = 81 is background again.
  EXPECT_TRUE(near(at(30, 30), 0xFFFF0000, 0));
  EXPECT_TRUE(near(at(55, 30), 0xFF00FF00, 0));
  EXPECT_TRUE(near(at(81, 30), kBackground, 0));
  // Quarter turn clockwise: the top-left mark goes to the top-right, red to the top-right
  // quadrant, blue (bottom-left) to the top-left.
  EXPECT_TRUE(near(at(148, 21), 0xFF000000, 0));
  // With y pointing down, a clockwise quarter turn takes an offset (dx, dy) from the centre to
  // (-dy, dx). The point (142, 26) is (7, -9) from (135, 35), so it comes from (-9, -7), in the
  // red top-left quadrant. The point (126, 26) comes from (-9, 9), in the blue bottom-left one.
  EXPECT_TRUE(near(at(142, 26), 0xFFFF0000, 0));
  EXPECT_TRUE(near(at(126, 26), 0xFF0000FF, 0));
  // Half turn: the mark is at the bottom-right.
  EXPECT_TRUE(near(at(228, 48), 0xFF000000, 0));
  // ... and the half-transparent white quadrant at the top-left.
  EXPECT_TRUE(near(at(205, 25), 0xFF8F979F, 2));
  // The eighth turn's centre stays at (260 + 22.5, 20 + 22.5); its corners reach out to
  // 22.5 * sqrt(2) = 31.8 on the axes.
  EXPECT_FALSE(near(at(282, 42), kBackground, 0));
  // Row 12 lies above y = 20, where the sprite would begin if it were not turned, so colour here
  // shows that a corner now points up.
  EXPECT_FALSE(near(at(282, 20 + 22 - 30), kBackground, 0));
  // The unturned corner is about 22.5 from the centre on both axes. The sum of 45 is more than the
  // reach of 31.8, so the turned sprite no longer covers it.
  EXPECT_TRUE(near(at(260, 20), kBackground, 0));
}

TEST_F(SpritePaths, FastPathsGiveTheGeneralPathsPixels) {
  const aTextureId id = texture(test::quadrantPicture(), 30, 30);
  struct Case {
    const char* name;
    aSpriteDraw s;
  };
  // The rows cover the ways a sprite can vary while the copy path still takes it: position, scale,
  // colour and a whole-numbered source rectangle.
  aSpriteDraw scaledUp = rotated(sprite(id, 40, 40, 0xFFFF8040), 0, 3.0f);
  aSpriteDraw scaledDown = rotated(sprite(id, 40, 40, 0x80FFFFFF), 0, 0.5f);
  // Different factors for the two axes catch a path that applies one scale to both.
  aSpriteDraw uneven = sprite(id, 40, 40);
  uneven.scaleX = 2.0f;
  uneven.scaleY = 1.5f;
  // A source rectangle of 15x20 starting at (10, 5) catches mixed-up width and height as well as a
  // lost offset.
  aSpriteDraw part = sprite(id, 41, 43, 0xFF80FF80);
  part.srcX = 10;
  part.srcY = 5;
  part.srcW = 15;
  part.srcH = 20;
  const Case cases[] = {
      {"plain", sprite(id, 40, 40)},
      {"half-pixel position", sprite(id, 40.25f, 39.75f, 0xC0FFFFFF)},
      {"negative position", sprite(id, -10.5f, -7.25f)},
      {"scaled up", scaledUp},
      {"scaled down", scaledDown},
      {"uneven scale", uneven},
      {"part of the picture", part},
      {"source past the picture",
       [&] {
         // The source spans 20..50 across and -5..25 down on a 30x30 picture, so it runs over the
         // right edge and over the top. Both paths must treat the outside part alike.
         aSpriteDraw s = sprite(id, 40, 40, 0xFFFFFFFF);
         s.srcX = 20;
         s.srcY = -5;
         s.scaleX = 2;
         return s;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fast = render({c.s}, aSdlRenderDevice::SpritePath::Auto);
    // A case that fell through to geometry would compare that path with itself and prove nothing,
    // so the count has to confirm that the copy was used.
    EXPECT_EQ(m_device.pathCounts().copies, 1);
    // The counters add up over renders, so they are cleared before the next one or the check for
    // exactly 1 would fail in the next round.
    m_device.resetPathCounts();
    const auto general = render({c.s}, aSdlRenderDevice::SpritePath::Geometry);
    m_device.resetPathCounts();
    std::string report;
    // Off the top-left edge SDL's clipped copy starts at a whole texel where the rasteriser
    // keeps the fraction: at most a row or column of neighbouring texels.
    const int differences = test::countDifferences(fast, general, 2, false, &report);
    // Of these cases, the one at (-10.5, -7.25) alone takes the looser bound; the others must
    // match.
    if (c.s.x >= 0 && c.s.y >= 0)
      EXPECT_EQ(differences, 0) << report;
    else
      EXPECT_LE(differences, 90) << report;
  }
}

TEST_F(SpritePaths, RotatedFlippedAndFractionalSpritesTakeTheGeometry) {
  const aTextureId id = texture(test::quadrantPicture(), 30, 30);
  aSpriteDraw flipped = sprite(id, 60, 40);
  // A negative scale mirrors the sprite about its position, so it extends to the left of x = 60.
  flipped.scaleX = -1;
  aSpriteDraw fractional = sprite(id, 40, 40);
  // SDL's copy takes its source rectangle in whole texels, so a start at 0.5 cannot be expressed
  // there.
  fractional.srcX = 0.5f;
  const aSpriteDraw cases[] = {rotated(sprite(id, 40, 40), 0.1f, 1.0f), flipped, fractional};
  for (const auto& s : cases) {
    // Cleared for each sprite, so the counts below belong to this one draw.
    m_device.resetPathCounts();
    render({s}, aSdlRenderDevice::SpritePath::Auto);
    EXPECT_EQ(m_device.pathCounts().geometry, 1);
    EXPECT_EQ(m_device.pathCounts().copies, 0);
  }
  // Mirrored about the top-left: the sprite covers 30..60 with the black mark at the right.
  const auto px = render({flipped}, aSdlRenderDevice::SpritePath::Auto);
  // Mirrored, column x shows texel 60 - x. Column 58 is near texel 2, within the mark, and column
  // 35 is near texel 25, in the green half. Column 61 lies past the edge.
  EXPECT_TRUE(near(px[41 * 800 + 58], 0xFF000000, 0));
  EXPECT_TRUE(near(px[45 * 800 + 35], 0xFF00FF00, 0));
  EXPECT_TRUE(near(px[45 * 800 + 61], kBackground, 0));
}

// One texel colour going in, the format it is stored in, and the colour that should reach the
// screen.
struct FormatCase {
  std::uint32_t format;
  std::uint32_t texel;
  std::uint32_t expected;  // over opaque black
};

// A parameterised test gets a new fixture for each case, so no texture or device state carries
// over from one format to the next.
class TextureFormats : public RenderFixture, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextureFormats, ReduceTheColoursOfTheFormat) {
  const FormatCase& c = GetParam();
  // With the same colour in the whole picture, it does not matter which texel the checked pixel
  // samples.
  const aTextureId id = texture(std::vector<std::uint32_t>(30 * 30, c.texel), 30, 30, c.format);
  // Over black the background adds nothing, so a pixel shows the reduced colour times its reduced
  // alpha.
  m_device.clear(0xFF000000);
  m_device.drawSprite(sprite(id, 0, 0));
  // Exact, but for the rounding of SDL's blend of a partly transparent texel.
  EXPECT_TRUE(near(pixel(10, 10), c.expected, (c.texel >> 24) == 0xFF ? 0 : 1));
}

// A channel loses its low bits and is widened by repeating its top ones. With 5 bits, 0x56 becomes
// 10, then (10 << 3) | (10 >> 2) = 0x52. Green has 6 bits in 5-6-5 but 5 in 1-5-5-5, so 0x34 stays
// 0x34 in the first and becomes 0x31 in the second. 0x070303 is below the smallest step in all
// three channels and turns black. X8R8G8B8 ignores the stored alpha of 0 and draws opaque.
INSTANTIATE_TEST_SUITE_P(SdlRenderDevice, TextureFormats,
                         ::testing::Values(FormatCase{aFormat_A8R8G8B8, 0xFF123456, 0xFF123456},
                                           FormatCase{aFormat_Unknown, 0xFF123456, 0xFF123456},
                                           FormatCase{aFormat_X8R8G8B8, 0x00123456, 0xFF123456},
                                           // 5-6-5: 0x12 -> 0x10, 0x34 -> 0x34, 0x56 -> 0x52 (top bits repeated).
                                           FormatCase{aFormat_R5G6B5, 0xFF123456, 0xFF103452},
                                           FormatCase{aFormat_R5G6B5, 0xFFFFFFFF, 0xFFFFFFFF},
                                           FormatCase{aFormat_R5G6B5, 0xFF070303, 0xFF000000},
                                           // 1-5-5-5: alpha is all or nothing.
                                           FormatCase{aFormat_A1R5G5B5, 0x80FFFFFF, 0xFFFFFFFF},
                                           FormatCase{aFormat_A1R5G5B5, 0x7FFFFFFF, 0xFF000000},
                                           FormatCase{aFormat_A1R5G5B5, 0xFF123456, 0xFF103152},
                                           // 4-4-4-4: 0x12 -> 0x11, 0x34 -> 0x33, 0x56 -> 0x55.
                                           FormatCase{aFormat_A4R4G4B4, 0xFF123456, 0xFF113355},
                                           // alpha 0x88 of white over black.
                                           FormatCase{aFormat_A4R4G4B4, 0x8FFFFFFF, 0xFF888888}));

TEST_F(RenderFixture, UnknownTextureFormatFails) {
  const std::string file = test::pngBytes(test::quadrantPicture(), 30, 30);
  aTextureInfo info;
  test::LogCapture log;
  // Id 0 reports failure, so a caller has to check for it. The log names the rejected format
  // number.
  EXPECT_EQ(m_device.createTexture(file.data(), file.size(), 77, info), 0u);
  EXPECT_TRUE(log.contains("Unsupported texture format 77"));
  // Here the format is supported but the data is cut off after 20 bytes, inside the PNG header, so
  // the decoder has to refuse it.
  EXPECT_EQ(m_device.createTexture(file.data(), 20, aFormat_A8R8G8B8, info), 0u);
}

// The vertex colour and mode of one draw, with the result expected from both sprite paths.
struct BlendCase {
  const char* name;
  int mode;
  std::uint32_t colour;
  std::uint32_t expected;  // white texels over 0xFF404040
};

TEST_F(RenderFixture, AlphaAndAdditiveBlending) {
  const aTextureId id = texture(std::vector<std::uint32_t>(30 * 30, 0xFFFFFFFF), 30, 30);
  // In mode 0 the background is weighted by one minus alpha: half red over 0x40 gives 128 + 32 =
  // 160 for red and 32 for the others. In mode 1 it is kept whole: half red gives 128 + 64 = 192,
  // and full red stops at 255. The results may be off by 2 from rounding.
  const BlendCase cases[] = {
      {"alpha, opaque", 0, 0xFFFF0000, 0xFFFF0000},           {"alpha, half", 0, 0x80FF0000, 0xFF9F2020},
      {"additive, opaque", 1, 0xFFFF0000, 0xFFFF4040},        {"additive, half", 1, 0x80FF0000, 0xFFBF4040},
      {"additive, green quarter", 1, 0x4000FF00, 0xFF407F40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto path : {aSdlRenderDevice::SpritePath::Auto, aSdlRenderDevice::SpritePath::Geometry}) {
      m_device.setSpritePath(path);
      m_device.clear(0xFF404040);
      m_device.setBlendMode(c.mode);
      m_device.drawSprite(sprite(id, 10, 10, c.colour));
      // The mode stays on the device after the draw, so it is put back to alpha blending before
      // the pixel is read and the next round begins.
      m_device.setBlendMode(0);
      EXPECT_TRUE(near(pixel(20, 20), c.expected, 2)) << std::hex << pixel(20, 20);
    }
  }
}

TEST_F(RenderFixture, ClipRectangleLimitsDrawingUntilTheFullScreenEndsIt) {
  const aTextureId id = texture(std::vector<std::uint32_t>(30 * 30, 0xFFFFFFFF), 30, 30);
  aSpriteDraw big = sprite(id, 0, 0);
  // Scaled by 4, this covers 0..120 on both axes, more than the clip on all sides.
  big.scaleX = big.scaleY = 4;
  // The rotation sends this one through geometry while the big sprite can be copied, so the clip
  // is checked on both paths.
  aSpriteDraw turned = rotated(sprite(id, 30, 30), 0.3f, 2.0f);
  m_device.clear(0xFF000000);
  // The rectangle is x, y, width and height: columns 10..39 and rows 20..59 may be drawn. The
  // checks below sit on the first and last pixels inside and just outside.
  m_device.setClip({10, 20, 30, 40});
  m_device.drawSprite(big);
  m_device.drawSprite(turned);
  m_device.present();  // the clip survives the switch of targets in present
  // Drawn again after present: if the clip had been lost there, this sprite would fill the pixels
  // that are expected to stay black.
  m_device.drawSprite(big);
  auto px = frame();
  auto white = [&](int x, int y) { return px[std::size_t(y) * 800 + x] == 0xFFFFFFFFu; };
  EXPECT_TRUE(white(10, 20));
  EXPECT_TRUE(white(39, 59));
  EXPECT_FALSE(white(9, 20));
  EXPECT_FALSE(white(10, 19));
  EXPECT_FALSE(white(40, 30));
  EXPECT_FALSE(white(20, 60));
  EXPECT_FALSE(white(70, 70));  // the rotated sprite outside the clip

  m_device.setClip({0, 0, 800, 600});
  m_device.drawSprite(big);
  px = frame();
  // The point (100, 100) lies inside the big sprite but outside the earlier clip, so it can be
  // white only if that clip has ended.
  EXPECT_TRUE(white(100, 100));

  // The clear is done under the full-screen clip, so the frame is black throughout before the
  // empty clip is tried.
  m_device.clear(0xFF000000);
  m_device.setClip({50, 50, 0, 0});  // empty: nothing is drawn
  m_device.drawSprite(big);
  m_device.setClip({0, 0, 800, 600});
  px = frame();
  EXPECT_EQ(test::countDifferences(px, std::vector<std::uint32_t>(px.size(), 0xFF000000u), 0), 0);
}

TEST_F(RenderFixture, IndexedTrianglesWithVertexColours) {
  const aTextureId id = texture(std::vector<std::uint32_t>(30 * 30, 0xFFFFFFFF), 30, 30);
  // The fields are position, diffuse colour and texture coordinates. The top edge is opaque red
  // and the bottom edge has alpha 0x80, so alpha falls from 255 to 128 over 40 rows.
  const aVertex quad[4] = {{100, 100, 0, 1, 0xFFFF0000, 0, 0},
                           {140, 100, 0, 1, 0xFFFF0000, 1, 0},
                           {140, 140, 0, 1, 0x80FF0000, 1, 1},
                           {100, 140, 0, 1, 0x80FF0000, 0, 1}};
  // Two triangles share the diagonal from vertex 0 to vertex 2.
  const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  m_device.clear(0xFF000000);
  EXPECT_TRUE(m_device.drawIndexedTriangles(id, quad, 4, indices, 6));
  EXPECT_TRUE(near(pixel(120, 101), 0xFFFF0000, 6));
  // Alpha falls towards the bottom.
  EXPECT_LT(channelOf(pixel(120, 138), 16), 160);
  // At row 138 the alpha has dropped to about 255 - 127 * 38.5 / 40 = 133, which over black is
  // also the red value. The limits of 110 and 160 leave room for the way the rasteriser
  // interpolates.
  EXPECT_GT(channelOf(pixel(120, 138), 16), 110);
  EXPECT_EQ(pixel(99, 120), 0xFF000000u);

  // Additive, untextured: red plus green.
  aVertex green[4];
  for (int i = 0; i < 4; ++i) green[i] = quad[i], green[i].diffuse = 0xFF00FF00;
  m_device.setBlendMode(1);
  // Texture id 0 draws with the vertex colours alone. The red from before is still in the target,
  // so adding green makes yellow.
  m_device.drawIndexedTriangles(0, green, 4, indices, 6);
  m_device.setBlendMode(0);
  EXPECT_TRUE(near(pixel(120, 101), 0xFFFFFF00, 6));

  // Texture coordinates past the picture are held at its edge.
  aVertex wide[4];
  // This stretches u from 0..1 to -1..2. Column 101 then samples near -0.89 and column 138 near
  // 1.89, both outside the picture, and must still come out in full blue.
  for (int i = 0; i < 4; ++i) wide[i] = quad[i], wide[i].diffuse = 0xFF0000FF, wide[i].u = wide[i].u * 3 - 1;
  m_device.clear(0xFF000000);
  m_device.drawIndexedTriangles(id, wide, 4, indices, 6);
  EXPECT_TRUE(near(pixel(101, 120), 0xFF0000FF, 6));
  EXPECT_TRUE(near(pixel(138, 120), 0xFF0000FF, 6));

  // An index past the vertices draws nothing.
  m_device.clear(0xFF000000);
  // Index 4 is one past the last of four vertices. The first triangle is valid and covers the
  // checked pixel, so black there shows that the whole call is refused, not just the bad triangle.
  const std::uint16_t bad[6] = {0, 1, 2, 0, 2, 4};
  EXPECT_FALSE(m_device.drawIndexedTriangles(id, quad, 4, bad, 6));
  EXPECT_EQ(pixel(120, 101), 0xFF000000u);
}

TEST_F(RenderFixture, TextInTheBoldFontLeftOrCentred) {
  ASSERT_TRUE(m_device.fontReady());
  // Counts the pixels that are not plain black, with x1 and y1 outside the range. The comparison
  // adds 1 or 0.
  auto inked = [&](const std::vector<std::uint32_t>& px, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += px[std::size_t(y) * 800 + x] != 0xFF000000u;
    return n;
  };
  m_device.clear(0xFF000000);
  EXPECT_TRUE(m_device.drawText("LOADING", {0, 300, 799, 20}, 0xFFFFFFFF, true));
  auto px = frame();
  // Centred in 0..799 the word should lie around x = 400. The count for the whole frame has to
  // equal this one, so a single stray pixel elsewhere fails the test.
  const int inside = inked(px, 300, 300, 500, 320);
  EXPECT_GT(inside, 100);
  EXPECT_EQ(inked(px, 0, 0, 800, 600), inside);  // all of it near the centre
  EXPECT_EQ(inked(px, 0, 300, 340, 320), 0);

  m_device.clear(0xFF000000);
  EXPECT_TRUE(m_device.drawText("fps: 60.0", {5, 5, 120, 20}, 0xFFFF0000, false));
  px = frame();
  EXPECT_GT(inked(px, 5, 5, 80, 25), 50);
  // The rectangle reaches to x = 125, but text set from its left edge has to end before 100.
  EXPECT_EQ(inked(px, 100, 0, 800, 600), 0);
  // The text takes the colour: no green or blue ink.
  for (auto p : px) EXPECT_EQ(p & 0xFFFF, 0u);
  // An empty text counts as success, so callers need not check for it first.
  EXPECT_TRUE(m_device.drawText("", {0, 0, 10, 10}, 0xFFFFFFFF, false));
}

TEST_F(RenderFixture, ScreenshotIsABmpOfTheBackBuffer) {
  const aTextureId id = texture(test::quadrantPicture(), 30, 30);
  m_device.clear(kBackground);
  m_device.drawSprite(sprite(id, 0, 0));
  // The shot is taken after present, so the back buffer must keep its picture through it.
  m_device.present();
  test::TempDir dir;
  const std::string path = dir.file("shot.bmp");
  ASSERT_TRUE(m_device.saveScreenshot(path.c_str(), {0, 0, 800, 600}));
  const std::string file = test::readFile(path);
  aPicture shot;
  ASSERT_TRUE(picture_decode(file.data(), file.size(), shot));
  EXPECT_EQ(shot.width, 800);
  EXPECT_EQ(shot.height, 600);
  // Whole 32-bit values are compared, so the alpha of each pixel must match as well as its colour.
  EXPECT_EQ(shot.pixels, frame());
  // The folders in this path do not exist, and the failure is reported through the return value.
  EXPECT_FALSE(m_device.saveScreenshot(dir.file("missing/dir/shot.bmp").c_str(), {0, 0, 800, 600}));
}

TEST_F(RenderFixture, DeviceResetEventTakesTheResetPathAndKeepsTextures) {
  const aTextureId id = texture(test::quadrantPicture(), 30, 30, aFormat_R5G6B5);
  EXPECT_EQ(m_device.testCooperativeLevel(), aCooperativeLevel::Ok);
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  // The pushed event takes the place of a real device reset. The next query must answer NotReset,
  // and a reset with the same settings brings the level back to Ok.
  SDL_PushEvent(&e);
  EXPECT_EQ(m_device.testCooperativeLevel(), aCooperativeLevel::NotReset);
  ASSERT_TRUE(m_device.reset(m_params));
  EXPECT_EQ(m_device.testCooperativeLevel(), aCooperativeLevel::Ok);
  m_device.clear(0xFF000000);
  m_device.drawSprite(sprite(id, 0, 0));
  // The point (20, 5) is in the green quadrant. Full green survives the reduction to 5-6-5
  // unchanged, so the value can be compared exactly. The texture was not loaded again by the test.
  EXPECT_EQ(pixel(20, 5), 0xFF00FF00u);  // the same id draws the same (reduced) picture

  // SDL sends this one when the contents of render targets are lost. It must lead the caller
  // through the same reset.
  e.type = SDL_RENDER_TARGETS_RESET;
  SDL_PushEvent(&e);
  EXPECT_EQ(m_device.testCooperativeLevel(), aCooperativeLevel::NotReset);
  ASSERT_TRUE(m_device.reset(m_params));
  EXPECT_EQ(m_device.testCooperativeLevel(), aCooperativeLevel::Ok);
  // SDL's queue belongs to the whole process, so events left in it could reach a test that runs
  // later.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(RenderFixture, ReleasedIdsAreReusedAndDrawNothing) {
  const aTextureId a = texture(test::quadrantPicture(), 30, 30);
  m_device.releaseTexture(a);
  m_device.clear(0xFF000000);
  // Drawing with a released id is allowed and leaves the target as it was.
  m_device.drawSprite(sprite(a, 0, 0));
  EXPECT_EQ(pixel(20, 20), 0xFF000000u);
  const aTextureId b = texture(std::vector<std::uint32_t>(4, 0xFFFFFFFF), 2, 2);
  // A released id is handed out again, so code that keeps one after the release would draw or free
  // another picture.
  EXPECT_EQ(b, a);
  m_device.releaseTexture(b);
  m_device.releaseTexture(b);  // twice: harmless
  m_device.releaseTexture(12345);

  // After the device is destroyed and made again, an id held from before names nothing.
  const aTextureId old = texture(test::quadrantPicture(), 30, 30);
  // Ids must not start over after this. If the new device gave out the same id, the release of the
  // old one below would free the fresh texture, and the pixel would not be red.
  m_device.destroy();
  ASSERT_TRUE(m_device.create(m_ws.nativeWindow(), m_params));
  const aTextureId fresh = texture(test::quadrantPicture(), 30, 30);
  EXPECT_NE(fresh, old);
  m_device.releaseTexture(old);
  m_device.clear(0xFF000000);
  m_device.drawSprite(sprite(fresh, 0, 0));
  EXPECT_EQ(pixel(5, 5), 0xFFFF0000u);
}

TEST(SdlRenderDeviceModes, LetterboxModesAreOffered) {
  aSdlWindowSystem ws;
  ASSERT_TRUE(ws.createWindow({}));
  aSdlRenderDevice device;
  aDisplayMode desktop;
  // The mode queries are made before create, so they must work on a device that has not been set
  // up.
  ASSERT_TRUE(device.getDesktopMode(desktop));
  const auto modes = device.enumerateModes();
  int found16 = 0, found32 = 0;
  for (const auto& m : modes) {
    // Other sizes are skipped. Both a 16-bit and a 32-bit mode must be listed at 800x600, and the
    // comparisons add 1 for each match.
    if (m.width != 800 || m.height != 600) continue;
    found16 += m.format == aFormat_R5G6B5;
    found32 += m.format == aFormat_X8R8G8B8;
  }
  EXPECT_GE(found16, 1);
  EXPECT_GE(found32, 1);
  aDeviceCaps caps;
  EXPECT_TRUE(device.getCaps(caps));
  EXPECT_FALSE(device.create(nullptr, {}));  // no window
  // After a failed create the level is Lost rather than NotReset, since NotReset would invite the
  // caller to try a reset.
  EXPECT_EQ(device.testCooperativeLevel(), aCooperativeLevel::Lost);
  // Zero settings fail; the device stays lost (no reset every frame) until good ones come.
  aPresentParams zero;
  zero.width = zero.height = 0;
  EXPECT_FALSE(device.create(ws.nativeWindow(), zero));
  EXPECT_EQ(device.testCooperativeLevel(), aCooperativeLevel::Lost);
  // reset is passed settings but no window, and must still bring up a device whose create has
  // failed. Default settings are valid ones.
  EXPECT_TRUE(device.reset(aPresentParams{}));
  EXPECT_EQ(device.testCooperativeLevel(), aCooperativeLevel::Ok);
  device.destroy();
}

}  // namespace
