// Shared helpers of the actors.
#include "game/actors/actor_util.h"

#include <cstdio>

#include "game/config/c_textformat.h"
#include "tessel/audio/a_sound.h"
#include "tessel/audio/a_soundmanager.h"
#include "tessel/graphics/a_anim.h"
#include "tessel/graphics/a_image.h"
#include "tessel/graphics/a_imagemanager.h"

// Stateless helpers that stand between the actors and the configuration, sound and image
// singletons. The look-ups ask for the singleton on each call and keep no pointer, and when it is
// absent they return a neutral value: zeroed settings, a null sound or an empty image. The
// drawing, opacity and animation helpers work only on what they are given, and those taking a
// pointer accept null and do nothing.
const MainSettings& actor_main() {
  static const MainSettings empty;
  CConfig* c = CConfig::Get();
  return c ? c->GetMain() : empty;
}

CConfig* actor_config() { return CConfig::Get(); }

aSound* actor_findSound(const char* name) {
  aSoundManager* m = aSoundManager::getSingleton();
  return m ? m->find(name) : nullptr;
}

aImage actor_findImage(const char* name) {
  aImageManager* m = aImageManager::getSingleton();
  aImage* image = m ? m->getImage(name) : nullptr;
  return image ? *image : aImage();
}

void actor_play(aSound* sound, bool onlyIfSilent) {
  if (!sound) return;
  if (onlyIfSilent && sound->isPlaying()) return;
  sound->play();
}

void actor_drawInset(const aAnim* anim, float x, float y, std::uint32_t colour, const aVec2* scale) {
  if (!anim) return;
  const std::uint16_t w = anim->frameWidth(), h = anim->frameHeight();
  // A width of 1 would wrap to 65535 in the unsigned cast below, and 2 would leave an empty
  // rectangle.
  if (w <= 2 || h <= 2) return;
  const Rect16 part{1, 1, static_cast<std::uint16_t>(w - 2), static_cast<std::uint16_t>(h - 2)};
  anim->drawPart(x, y, part, colour, scale);
}

std::uint8_t actor_opacityByte(float a) {
  if (a >= 1.0f) return 255;
  if (a <= 0.0f) return 0;
  // Adding a half before truncation rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
  return static_cast<std::uint8_t>(static_cast<int>(a * 255.0f + 0.5f));
}

// Opacity fills the top byte, so 0.5 becomes 0x80FFFFFF.
std::uint32_t actor_opacityColour(float a) { return (std::uint32_t(actor_opacityByte(a)) << 24) | 0xFFFFFFu; }

std::string actor_formatInt(const std::string& pattern, int value) {
  // Drawn every frame: a refused pattern is not logged each time.
  return FormatInts(pattern, {value}, false);
}

void actor_restart(aAnim* anim) {
  if (!anim) return;
  anim->rewind();
  anim->play();
}

void actor_rest(aAnim* anim) {
  if (!anim) return;
  anim->rewind();
  anim->stop();
}
