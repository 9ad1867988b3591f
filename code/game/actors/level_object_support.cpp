// Small pieces the level objects share.
#include "game/actors/level_object_support.h"

#include "game/config/c_config.h"
#include "tessel/audio/a_sound.h"
#include "tessel/audio/a_soundmanager.h"

namespace levelobject {

aSound* FindSound(const char* name) {
  const aSoundManager* sounds = aSoundManager::getSingleton();
  return sounds ? sounds->find(name) : nullptr;
}

void PlayUnlessPlaying(aSound* sound) {
  if (sound && !sound->isPlaying()) sound->play();
}

// An unknown name returns before any output is written, so the caller's animation and offsets keep
// their values. A missing offset is no failure: GetOffset logs it and gives (0,0), and the result
// is still true.
bool TakeAnim(const CConfig& config, const std::string& name, aAnim* anim, float* offsetX, float* offsetY) {
  const aAnim* found = config.GetAnim(name.c_str());
  if (found == nullptr) return false;
  *anim = *found;
  const aVec2 offset = config.GetOffset(name.c_str());
  *offsetX = offset.x;
  *offsetY = offset.y;
  return true;
}

// Rewinding comes first so that play starts from the beginning rather than from wherever the
// animation had stopped.
void Restart(aAnim& anim) {
  anim.rewind();
  anim.play();
}

}  // namespace levelobject
