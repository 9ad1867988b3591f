// Painting a window: the panel, then every shown element by its kind, list rows clipped.
#include <cstring>
#include <string>

#include "tessel/graphics/a_font.h"
#include "tessel/graphics/a_graphstate.h"
#include "tessel/gui/a_gui.h"

namespace {

// Each byte raised by the highlight, saturating at 255.
std::uint32_t raise(std::uint32_t colour, float highlight) {
  // The fraction is dropped, and all four bytes are raised, the top one too. With a highlight of
  // 100, 0xFF204060 becomes 0xFF84A4C4: the top byte stays at 255 while the others gain 0x64.
  const int add = static_cast<int>(highlight);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int sum = static_cast<int>((colour >> shift) & 0xFF) + add;
    out |= static_cast<std::uint32_t>(sum < 256 ? sum : 255) << shift;
  }
  return out;
}

// Replaces the top byte with the highlight, so an overlay fades in as the highlight grows. The
// value is masked, not clamped: 127.9 gives 127, but 256 would give 0, so highlights must stay
// within 0 to 255.
std::uint32_t withAlpha(std::uint32_t colour, float highlight) {
  return (colour & 0x00FFFFFF) | (static_cast<std::uint32_t>(static_cast<int>(highlight)) & 0xFF) << 24;
}

// The cast matters for characters above 127: where char is signed they would otherwise reach
// getGlyph as negative numbers.
int advance(const aFont& font, char c) { return font.getGlyph(static_cast<unsigned char>(c)).width; }

}  // namespace

// Elements are painted in vector order, so a later one covers an earlier one. A panel style of
// kGuiNoIndex fails the range test and nothing is painted behind them.
void aGUI::draw() {
  if (m_panelStyle < m_boxStyles.size())
    m_boxStyles[m_panelStyle].draw(m_rect.x, m_rect.y, m_rect.width, m_rect.height);
  for (GuiElement& e : m_elements)
    if (e.visibility != aGuiHidden) drawElement(e);
}

void aGUI::drawElement(GuiElement& e) {
  const int x = m_rect.x + e.rect.x;
  const int y = m_rect.y + e.rect.y;
  // Text kinds show the highlight by brightening their colour. The other kinds keep the plain
  // colour here and draw an active style or picture on top instead.
  const std::uint32_t textColour = e.isTextKind() ? raise(e.colour, e.highlight) : e.colour;

  Rect16 saved{};
  // The current viewport is read only when there is a clip area, and clipping is skipped if it
  // cannot be read, since it could not be restored afterwards.
  const bool clip = e.clipRect.width != 0 && e.clipRect.height != 0 && graphstate_viewport(saved);
  if (clip) {
    // Works on a copy, because the stored rectangle must stay relative to the window.
    Rect16 r = e.clipRect;
    r.x = static_cast<std::int16_t>(r.x + m_rect.x);
    r.y = static_cast<std::int16_t>(r.y + m_rect.y);
    graphstate_setViewport(r);
  }
  switch (e.kind) {
    case aGuiKind_Text:
      drawText(e, textColour, x, y);
      break;
    case aGuiKind_CenteredText:
      drawCenteredText(e, textColour, x, y);
      break;
    case aGuiKind_FormattedText:
      drawFormattedText(e, textColour, x, y);
      break;
    case aGuiKind_Button:
      // The frame goes first so that the caption lies on top. The caption uses the unraised
      // colour; the button's highlight comes from its active box style.
      drawBoxStyleElement(e, x, y);
      drawCenteredText(e, e.colour, x, y);
      break;
    case aGuiKind_Image:
      drawImage(e, x, y);
      break;
    case aGuiKind_AnimImage:
      drawAnimImage(e, x, y);
      break;
    case aGuiKind_Box:
      drawBoxStyleElement(e, x, y);
      break;
    default:
      break;
  }
  // Restores the viewport so that the clip does not carry over to the next element.
  if (clip) graphstate_setViewport(saved);
}

// The normal style is always painted first and the active one laid over it with the highlight as
// its alpha, so a half-raised highlight shows a blend of both. Missing styles fail the range tests
// and are skipped.
void aGUI::drawBoxStyleElement(const GuiElement& e, int x, int y) {
  if (e.boxStyle < m_boxStyles.size()) m_boxStyles[e.boxStyle].draw(x, y, e.rect.width, e.rect.height);
  if (e.highlight != 0.0f && e.activeBoxStyle < m_boxStyles.size()) {
    const BoxStyle& active = m_boxStyles[e.activeBoxStyle];
    active.draw(x, y, e.rect.width, e.rect.height, withAlpha(active.colour, e.highlight));
  }
}

void aGUI::drawText(const GuiElement& e, std::uint32_t colour, int x, int y) {
  aFont* font = fontAt(e.font);
  if (!font) return;
  // The font object is shared by elements and windows, so colour and scale are set anew before
  // printing.
  font->setColour(colour);
  font->setScale(e.textScale);
  // The first "%>" splits the text: what precedes it starts at the left edge, what follows ends at
  // the right edge. With x 10, a width of 200 and a tail 30 wide, the tail starts at 180.
  const std::size_t split = e.text.find("%>");
  if (split == std::string::npos) {
    font->print(static_cast<float>(x), static_cast<float>(y), e.text.c_str(), aFont_Pixel);
    return;
  }
  const std::string head = e.text.substr(0, split);
  const std::string tail = e.text.substr(split + 2);
  font->print(static_cast<float>(x), static_cast<float>(y), head.c_str(), aFont_Pixel);
  const float tailWidth = font->measure(tail.c_str()).x;
  font->print(x + e.rect.width - tailWidth, static_cast<float>(y), tail.c_str(), aFont_Pixel);
}

void aGUI::drawCenteredText(const GuiElement& e, std::uint32_t colour, int x, int y) {
  aFont* font = fontAt(e.font);
  if (!font) return;
  font->setColour(colour);
  font->setScale(e.textScale);
  const aVec2 size = font->measure(e.text.c_str());
  // Half the free space goes on each side: text 60 wide in an element 100 wide starts 20 in. Text
  // larger than the element gives a negative offset and sticks out on both sides.
  const int dx = static_cast<int>(e.rect.width - size.x) >> 1;
  const int dy = static_cast<int>(e.rect.height - size.y) >> 1;
  font->print(static_cast<float>(x + dx), static_cast<float>(y + dy), e.text.c_str(), aFont_Pixel);
}

// Justified word wrap: unscaled advances for the layout, the font's current scale for drawing.
void aGUI::drawFormattedText(const GuiElement& e, std::uint32_t colour, int x0, int y0) {
  aFont* font = fontAt(e.font);
  if (!font) return;
  font->setColour(colour);
  const int lineHeight = static_cast<int>(font->measure(" ").y);
  if (lineHeight <= 0) return;  // no line would ever advance
  const std::string& text = e.text;
  const std::size_t n = text.size();
  const int width = e.rect.width;
  auto isBreak = [&](std::size_t i) { return i < n && (text[i] == '\r' || text[i] == '\n'); };

  std::size_t pos = 0;
  int y = y0;
  // A line is drawn only if it ends strictly above the bottom edge: with a height of 40 and lines
  // of 10, three lines are drawn, because the fourth would end exactly at 40.
  while (pos < n && y + lineHeight < y0 + e.rect.height) {
    std::size_t i = pos;
    int lineWidth = 0, spaces = 0;
    // The last place where the line can be cut: the width and the number of spaces before it, and
    // the index of the space that ends the word.
    int breakWidth = 0, breakSpaces = 0;
    std::size_t breakEnd = std::string::npos;
    bool seenWord = false, unfit = false;
    for (; i < n && !isBreak(i); ++i) {
      const char c = text[i];
      const int a = advance(*font, c);
      if (lineWidth + a > width) {
        unfit = true;
        break;
      }
      if (c == ' ') {
        // Leading spaces count towards the width but not as stretchable gaps. Only the first space
        // of a run marks a break, so a cut line ends right after a word. Reading text[i - 1] is
        // within range because a word has already been seen on this line.
        if (seenWord) {
          if (text[i - 1] != ' ') {
            breakWidth = lineWidth;
            breakSpaces = spaces;
            breakEnd = i;
          }
          ++spaces;
        }
      } else {
        seenWord = true;
      }
      lineWidth += a;
    }
    std::size_t end = i;
    bool wideWord = false;
    // If the character that does not fit is a space, the line already ends there and needs no
    // cutting back.
    if (unfit && text[i] != ' ') {
      // Cut back to the last break; a word wider than the element is never drawn.
      wideWord = breakEnd == std::string::npos;
      end = wideWord ? pos : breakEnd;
      lineWidth = wideWord ? 0 : breakWidth;
      spaces = wideWord ? 0 : breakSpaces;
    }
    float extra = 0.0f;
    // Spreads the leftover width over the gaps in hundredths of a pixel: 30 left over 4 spaces
    // gives 750, so 7.5 each. Lines closed by a line break keep their natural spacing, and the
    // test on spaces avoids a division by zero.
    if (spaces > 0 && lineWidth != width && !isBreak(end))
      extra = static_cast<int>((width - lineWidth) * 100 / spaces) * 0.01f;

    float x = static_cast<float>(x0);
    seenWord = false;
    // Glyphs are printed one at a time because the gaps are stretched. The extra is added after
    // the same spaces that were counted above, so leading ones stay unstretched.
    for (std::size_t k = pos; k < end; ++k) {
      const char glyph[2] = {text[k], 0};
      font->print(x, static_cast<float>(y), glyph, aFont_Pixel);
      x += advance(*font, text[k]);
      if (text[k] == ' ') {
        if (seenWord) x += extra;
      } else {
        seenWord = true;
      }
    }
    // Advances even when a word was too wide to draw, so such a word leaves an empty line.
    y += lineHeight;
    pos = end;
    if (wideWord) {
      // Step over the word that can never fit, so the text after it is still laid out.
      while (pos < n && text[pos] == ' ') ++pos;
      while (pos < n && text[pos] != ' ' && !isBreak(pos)) ++pos;
    }
    // Consumes exactly one line break, with "\r\n" as a single one, so two in a row give an empty
    // line. After a wrap, the spaces at the cut are skipped instead and the next line starts with
    // a word.
    if (pos < n && text[pos] == '\r') {
      ++pos;
      if (pos < n && text[pos] == '\n') ++pos;
    } else if (pos < n && text[pos] == '\n') {
      ++pos;
    } else {
      while (pos < n && text[pos] == ' ') ++pos;
    }
  }
}

// Stretches the picture piece to the element: a piece 32 wide in an element 64 wide gets a scale
// of 2. The size tests prevent a division by zero and skip pieces that were not given. The active
// piece has its own scale, since its size may differ.
void aGUI::drawImage(const GuiElement& e, int x, int y) {
  const Rect16& normal = e.pictureRect;
  if (normal.height != 0 && normal.width != 0) {
    const aVec2 scale{static_cast<float>(e.rect.width) / normal.width,
                      static_cast<float>(e.rect.height) / normal.height};
    e.picture.draw(static_cast<float>(x), static_cast<float>(y), normal, e.colour, &scale);
  }
  const Rect16& active = e.activePictureRect;
  if (e.highlight != 0.0f && active.height != 0 && active.width != 0) {
    const aVec2 scale{static_cast<float>(e.rect.width) / active.width,
                      static_cast<float>(e.rect.height) / active.height};
    e.picture.draw(static_cast<float>(x), static_cast<float>(y), active, withAlpha(e.colour, e.highlight), &scale);
  }
}

// Works like drawImage, but the scale comes from the first frame's rectangle, which holds for the
// whole animation because its frames share one size. Either animation is null when its key was
// absent.
void aGUI::drawAnimImage(const GuiElement& e, int x, int y) {
  const Rect16& normal = e.pictureRect;
  if (e.anim && normal.width != 0 && normal.height != 0) {
    const aVec2 scale{static_cast<float>(e.rect.width) / normal.width,
                      static_cast<float>(e.rect.height) / normal.height};
    e.anim->draw(static_cast<float>(x), static_cast<float>(y), e.colour, &scale);
  }
  const Rect16& active = e.activePictureRect;
  if (e.highlight != 0.0f && e.activeAnim && active.width != 0 && active.height != 0) {
    const aVec2 scale{static_cast<float>(e.rect.width) / active.width,
                      static_cast<float>(e.rect.height) / active.height};
    e.activeAnim->draw(static_cast<float>(x), static_cast<float>(y), withAlpha(e.colour, e.highlight), &scale);
  }
}
