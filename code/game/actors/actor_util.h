// Small helpers the actors share: configuration and resource look-ups that tolerate missing
// servers, the inset frame drawing, opacity colours and safe number formats from data files.
#pragma once

#include <cstdint>
#include <string>

#include "game/config/c_config.h"

class aAnim;
class aImage;
class aParticleSystem;
class aSound;

// The loaded main.ini settings; all zero when no configuration exists.
const MainSettings& actor_main();
CConfig* actor_config();
// Null when the sound manager or the sound is missing (the manager logs the miss).
aSound* actor_findSound(const char* name);
// An empty handle when the image is missing.
aImage actor_findImage(const char* name);
// Plays a sound; with onlyIfSilent a sound still playing is left alone.
void actor_play(aSound* sound, bool onlyIfSilent = false);

// The current frame of an animation of a set, its source rectangle shrunk by one pixel on every
// side.
void actor_drawInset(const aAnim* anim, float x, float y, std::uint32_t colour = 0xFFFFFFFF,
                     const aVec2* scale = nullptr);
// 0xFFFFFF under the opacity byte of a: 255 at 1 or more, 0 at 0 or less, else rounded.
std::uint8_t actor_opacityByte(float a);
std::uint32_t actor_opacityColour(float a);

// Formats value with a pattern from a data file (FormatInts with one value, not logged): a stray
// %s or a second conversion is shown as plain text and can never read past the arguments.
std::string actor_formatInt(const std::string& pattern, int value);

// Rewinds and plays.
void actor_restart(aAnim* anim);
// Rewinds and marks finished.
void actor_rest(aAnim* anim);
