// Small pieces the level objects share: named sounds, animations with offsets, playing a sound
// only when it is not already playing.
#pragma once
#include <string>

#include "tessel/graphics/a_anim.h"

class aSound;
class CConfig;

namespace levelobject {

// The sound of that name from the sound registry; null (logged by the registry) when unknown or
// when there is no registry.
aSound* FindSound(const char* name);
void PlayUnlessPlaying(aSound* sound);
// Copies the named animation (sharing its frames) and its offset; false when it is unknown.
bool TakeAnim(const CConfig& config, const std::string& name, aAnim* anim, float* offsetX, float* offsetY);
// Rewinds and plays.
void Restart(aAnim& anim);
// Stopped without moving its frame.
inline void MarkFinished(aAnim& anim) { anim.stop(); }

}  // namespace levelobject
