// A level in play: creation from its record, the frame update, drawing and resets.
#include "game/world/c_level.h"

#include <cstdio>

#include "game/actors/c_birthpoint.h"
#include "game/actors/c_bonus.h"
#include "game/actors/c_button.h"
#include "game/actors/c_door.h"
#include "game/actors/c_enemy.h"
#include "game/actors/c_hero.h"
#include "game/actors/c_levelstatus.h"
#include "game/actors/c_portal.h"
#include "game/actors/c_spikes.h"
#include "game/actors/game_random.h"
#include "game/config/c_config.h"
#include "game/level/c_grid.h"
#include "game/level/c_levelfile.h"
#include "tessel/graphics/a_particlesystem.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/input/a_keys.h"
#include "tessel/shell/a_log.h"

namespace {
// Shared by consecutive levels: the name of the loaded background and its picture.
std::string g_backgroundName;
// Belongs to g_backgroundName: both change together and outlive any single level.
aImage g_background;

template <class T>
void deleteAll(std::vector<T*>& list) {
  for (T* p : list) delete p;
  list.clear();
}

void useBackground(const std::string& name) {
  // The same name keeps the loaded picture. An empty name releases it, and Draw then paints no
  // background.
  if (name == g_backgroundName) return;
  g_backgroundName = name;
  g_background.release();
  if (!name.empty()) g_background.create(("gamedata:images/backgrounds/" + name).c_str(), 0, 0);
}
}  // namespace

const std::string& CLevel::LoadedBackgroundName() { return g_backgroundName; }
const aImage& CLevel::LoadedBackground() { return g_background; }
void CLevel::ForgetShared() {
  // The name must go along with the picture. If it stayed, useBackground would take the released
  // picture as loaded and return early.
  g_backgroundName.clear();
  g_background.release();
  CLevelFile::Forget();
}

void CLevel::LowerStep(float maxStep) {
  // Create calls this for each actor, so m_step ends as the smallest step any of them allows, and
  // at most the 1.0 it starts from.
  if (maxStep < m_step) m_step = maxStep;
}

void CLevel::AddUpper(aParticleSystem* ps) {
  if (!ps) return;
  // A system listed twice would be updated and drawn twice a frame, so repeats are dropped.
  for (aParticleSystem* p : m_upperParticles)
    if (p == ps) return;
  m_upperParticles.push_back(ps);
}

void CLevel::AddLower(aParticleSystem* ps) {
  if (!ps) return;
  for (aParticleSystem* p : m_lowerParticles)
    if (p == ps) return;
  m_lowerParticles.push_back(ps);
}

// Builds the level in an order the constructors depend on: status and grid first, then the hero,
// then the actors that take them. An actor that turns out invalid is deleted and left out, and the
// level is still returned. The caller owns the result.
CLevel* CLevel::Create(int k, int d) {
  const CLevelFile* file = CLevelFile::Get(d);
  if (!file || k <= 0 || k > file->GetLevelCount()) return nullptr;
  LevelRecord record;
  if (!file->GetLevel(k, &record)) return nullptr;

  CLevel* level = new CLevel();
  level->m_levelNumber = k;
  level->m_step = 1.0f;
  // The codes are kept because Update looks up what a cell held at loading to decide whether the
  // hero may respawn there.
  for (int i = 0; i < kCellCount; ++i) level->m_objects[i] = record.objects[i];

  // 1-2: status and grid.
  level->m_status = new CLevelStatus(k);
  CLevelStatus* status = level->m_status;
  level->m_grid = new CGrid(record.tiles, file->GetNames(kTableTiles));
  CGrid* grid = level->m_grid;

  // 3: the hero at the first hero start.
  int heroCell = -1;
  // The search stops at the first hero start, and any later ones are ignored.
  for (int i = 0; i < kCellCount && heroCell < 0; ++i)
    if (object_kind(record.objects[i]) == kObjectHero) heroCell = i;
  if (heroCell >= 0) {
    level->m_respawnCell = heroCell;
    level->m_respawnDirection = object_index(record.objects[heroCell]);
    CHero* hero = new CHero(grid, status);
    // Without a valid hero the level goes on with m_hero null. The actors below are then given a
    // null hero, and Update, Reset and Draw test for it.
    if (hero->IsValid()) {
      level->m_hero = hero;
      level->LowerStep(hero->GetMaxStep());
    } else {
      delete hero;
    }
  }
  if (!level->m_hero) writeLog("Level %i. Hero not created", k);
  CHero* hero = level->m_hero;

  // 4: the objects of the cells.
  int portalEnds[kPortalEnds];
  // -1 marks an end not met yet, since 0 is a valid cell.
  for (int& e : portalEnds) e = -1;
  for (int cell = 0; cell < kCellCount; ++cell) {
    const std::uint16_t code = record.objects[cell];
    const int index = object_index(code);
    switch (object_kind(code)) {
      case kObjectBonus: {
        const char* name = file->GetName(kTableBonus, index);
        if (!name) break;
        CBonus* b = new CBonus(grid, hero, status, name);
        if (!b->IsValid()) {
          delete b;
          break;
        }
        level->LowerStep(b->GetMaxStep());
        status->RegisterBonus(b);
        level->AddUpper(b->GetParticles());
        level->m_bonuses.push_back(b);
        // Runs parallel to m_bonuses and is filled only for bonuses that were kept. Reset relies
        // on equal indexes in both.
        level->m_bonusHome.push_back(cell);
        break;
      }
      case kObjectBirth: {
        const char* name = file->GetName(kTableBirth, index);
        if (!name) break;
        CBirthPoint* bp = new CBirthPoint(grid, cell, name);
        if (!bp->IsValid()) {
          delete bp;
          break;
        }
        level->LowerStep(bp->GetMaxStep());
        level->AddLower(bp->GetParticles());
        level->m_birthPoints.push_back(bp);
        break;
      }
      case kObjectPortal: {
        if (index < 0 || index >= kPortalEnds) break;
        portalEnds[index] = cell;
        // Ends pair up as 0-1, 2-3 and 4-5, and the portal is made when the second of a pair is
        // met. With end 3 in cell 50 and end 2 in cell 120, cell 50 only records itself; cell 120
        // then makes "portal2" with cells 120 and 50, the even end first whatever the cell order.
        const int partner = index ^ 1;
        if (portalEnds[partner] < 0) break;
        const int even = index & ~1;
        char name[32];
        std::snprintf(name, sizeof name, "portal%i", even);
        CPortal* p = new CPortal(grid, portalEnds[even], portalEnds[even + 1], hero, name);
        if (!p->IsValid()) {
          delete p;
          break;
        }
        level->LowerStep(p->GetMaxStep());
        level->AddUpper(p->GetParticles());
        level->m_portals.push_back(p);
        break;
      }
      case kObjectSpikes: {
        const char* name = file->GetName(kTableSpikes, index);
        if (!name) break;
        CSpikes* s = new CSpikes(grid, cell, hero, name);
        if (!s->IsValid()) {
          delete s;
          break;
        }
        level->LowerStep(s->GetMaxStep());
        level->m_spikes.push_back(s);
        break;
      }
      case kObjectButton: {
        const char* name = file->GetName(kTableButton, index);
        if (!name) break;
        CButton* b = new CButton(grid, cell, hero, name);
        if (!b->IsValid()) {
          delete b;
          break;
        }
        level->LowerStep(b->GetMaxStep());
        // Its doors are added after the whole scan, because a door may lie in a later cell than
        // its button.
        level->m_buttons.push_back(b);
        break;
      }
      case kObjectDoor: {
        const char* name = file->GetName(kTableDoor, index);
        if (!name) break;
        CDoor* dr = new CDoor(grid, cell, name);
        if (!dr->IsValid()) {
          delete dr;
          break;
        }
        level->LowerStep(dr->GetMaxStep());
        level->m_doors.push_back(dr);
        break;
      }
      default:
        break;
    }
  }

  // 5: buttons hold the doors of their open mask.
  for (CButton* b : level->m_buttons)
    for (CDoor* dr : level->m_doors)
      if (dr->GetOpenMask() == b->GetOpenMask()) b->AddDoor(dr);

  // 6: the extra bonus limit.
  level->m_extraLimit = status->ClearPlaced();

  // 7: the background, shared with the previous level when the name is the same.
  std::string back;
  // With no background index, no such name or no configuration, back stays empty and the previous
  // level's picture is released.
  if (record.background >= 0) {
    const char* name = file->GetName(kTableBack, record.background);
    if (name && CConfig::Get()) back = CConfig::Get()->GetBack(name);
  }
  useBackground(back);

  // 8: extra bonuses, fewer than the limit.
  for (std::int32_t index : record.extraBonuses) {
    // Keeps at most one fewer than the limit: a limit of 5 allows 4. Bonuses that could not be
    // made do not count, so later entries can take their place.
    if (static_cast<int>(level->m_extraBonuses.size()) >= level->m_extraLimit - 1) break;
    const char* name = file->GetName(kTableBonus, index);
    if (!name) continue;
    CBonus* b = new CBonus(grid, hero, status, name);
    if (!b->IsValid()) {
      delete b;
      continue;
    }
    level->LowerStep(b->GetMaxStep());
    status->RegisterBonus(b);
    level->AddUpper(b->GetParticles());
    level->m_extraBonuses.push_back(b);
  }

  // 9: enemies, handed to the birth points in turn.
  if (!level->m_birthPoints.empty()) {
    const std::size_t count = level->m_birthPoints.size();
    for (const LevelEnemy& e : record.enemies) {
      const char* name = file->GetName(kTableEnemy, e.name);
      if (!name) continue;
      // The turn follows the enemies already kept, so a failed one does not use up a birth point.
      // With three points, the fourth enemy kept goes back to point 0.
      CBirthPoint* home = level->m_birthPoints[level->m_enemies.size() % count];
      CEnemy* enemy = new CEnemy(grid, home, hero, status, name, e.normalSpeed, e.fleeSpeed, e.chaseSpeed,
                                 e.escapeSpeed, e.sightRange, e.birthDelay);
      if (!enemy->IsValid()) {
        delete enemy;
        continue;
      }
      level->LowerStep(enemy->GetMaxStep());
      level->AddUpper(enemy->GetCrashParticles());
      level->m_enemies.push_back(enemy);
    }
  }
  return level;
}

CLevel::~CLevel() {
  // The actors were given the grid, status and hero, so they are deleted before those three.
  // m_bonusCells and the particle lists only borrow their pointers and are not deleted here.
  deleteAll(m_birthPoints);
  deleteAll(m_bonuses);
  deleteAll(m_extraBonuses);
  deleteAll(m_enemies);
  deleteAll(m_portals);
  deleteAll(m_spikes);
  deleteAll(m_doors);
  deleteAll(m_buttons);
  delete m_hero;
  delete m_grid;
  delete m_status;
}

// A full reset starts the level afresh. A partial one leaves the grid, the bonuses and the count
// of extra bonuses as they are and restarts the rest, with the hero at the last respawn cell
// Update recorded.
void CLevel::Reset(bool full) {
  GameSeed(GameTimeSeed());
  m_status->Reset();
  if (full) m_grid->Reset();
  if (m_hero) m_hero->Reset(m_respawnCell, m_respawnDirection);
  for (aParticleSystem* p : m_lowerParticles) p->reset();
  for (aParticleSystem* p : m_upperParticles) p->reset();
  if (full) {
    for (CBonus* b : m_extraBonuses) b->Reset();
    for (CBonus* b : m_bonuses) b->Reset();
  }
  for (CPortal* p : m_portals) p->Reset();
  for (CBirthPoint* b : m_birthPoints) b->Reset();
  for (CEnemy* e : m_enemies) e->Reset();
  for (CSpikes* s : m_spikes) s->Reset();
  for (CDoor* dr : m_doors) dr->Reset();
  for (CButton* b : m_buttons) b->Reset();
  if (full) {
    // Each bonus goes back to the cell it was made for; a cell whose bonus could not be made
    // stays empty.
    for (CBonus*& b : m_bonusCells) b = nullptr;
    // The cells were emptied first, so extra bonuses that had taken over a cell give it back to
    // the bonus made for it.
    for (std::size_t i = 0; i < m_bonuses.size(); ++i) {
      m_bonusCells[m_bonusHome[i]] = m_bonuses[i];
      m_bonuses[i]->Place(m_bonusHome[i], 1.0f);
    }
    const int e = static_cast<int>(m_extraBonuses.size());
    // Mixes the order in which extra bonuses will appear, by e / 2 random swaps. With none or one
    // the loop does not run, so the remainder by e never divides by zero.
    for (int i = 0; i < e / 2; ++i) {
      const int a = GameRand() % e;
      const int b = GameRand() % e;
      std::swap(m_extraBonuses[static_cast<std::size_t>(a)], m_extraBonuses[static_cast<std::size_t>(b)]);
    }
    m_extraPlaced = 0;
  }
}

// Offers the next extra bonus once enough has been collected, at most one per call. The thresholds
// split the limit evenly: with a limit of 100 and 4 extra bonuses they are 20, 40, 60 and 80.
void CLevel::PlaceExtraBonus() {
  const int e = static_cast<int>(m_extraBonuses.size());
  const int b = m_extraPlaced;
  if (b >= e) return;
  const float collected = static_cast<float>(m_status->ClearCollected());
  if (collected < static_cast<float>(b + 1) * static_cast<float>(m_extraLimit) / static_cast<float>(e + 1)) return;
  int count = 0;
  for (CBonus* c : m_bonusCells)
    if (c && !c->IsPlaced()) ++count;
  if (count > 0) {
    // Picks evenly among the cells whose bonus is no longer placed: the first loop counts them,
    // this one walks to number n. With count 3 and n = 1 the second such cell is taken.
    int n = GameRand() % count;
    for (int cell = 0; cell < kCellCount; ++cell) {
      CBonus* c = m_bonusCells[cell];
      if (!c || c->IsPlaced()) continue;
      if (n-- == 0) {
        // The extra bonus takes over the cell's slot. The former bonus stays in m_bonuses, still
        // updated by Pass but no longer drawn, until a full reset puts it back.
        m_bonusCells[cell] = m_extraBonuses[static_cast<std::size_t>(b)];
        m_bonusCells[cell]->Place(cell, 0.0f);
        break;
      }
    }
  }
  // The turn is used up even when no cell was free, so that extra bonus is passed over until the
  // next full reset.
  ++m_extraPlaced;
}

int CLevel::MakeInputFlags(bool mouseMoved, int leftButton, int left, int right, int up, int down) {
  // Pressed (2) and held (3) both count as down; released (1) does not.
  auto held = [](int state) { return state == 2 || state == 3; };
  int flags = mouseMoved ? Input_MouseMoved : 0;
  // With the button down the mouse steers alone.
  if (held(leftButton)) return flags | Input_MouseButton;
  // Each key is tested on its own, so several arrows, even opposite ones, can be set together.
  if (held(left)) flags |= Input_Left;
  if (held(right)) flags |= Input_Right;
  if (held(up)) flags |= Input_Up;
  if (held(down)) flags |= Input_Down;
  return flags;
}

LevelInput CLevel::ReadInput() {
  LevelInput in;
  aInputServer* input = aInputServer::getSingleton();
  // Without an input server the result is the default one, with no flags set.
  if (!input) return in;
  int mx = 0, my = 0;
  input->getMousePos(mx, my);
  in.mouseX = static_cast<float>(mx);
  in.mouseY = static_cast<float>(my);
  const aMouseSnapshot& raw = input->rawMouse();
  in.flags = MakeInputFlags(raw.x != 0 || raw.y != 0, input->getMouseButton(aMouse_Left), input->getKey(DIK_LEFT),
                            input->getKey(DIK_RIGHT), input->getKey(DIK_UP), input->getKey(DIK_DOWN));
  return in;
}

// When not playing, the input server is not asked at all and empty input is passed on.
int CLevel::Update(float dt, bool playing) { return Update(dt, playing, playing ? ReadInput() : LevelInput()); }

// One sub-step of the actors. The hero moves first, so the others see its new position. When not
// playing, the hero and the enemies stand still while the rest goes on.
void CLevel::Pass(float dt, bool playing) {
  ++m_lastPasses;
  if (playing && m_hero) m_hero->Update(dt);
  for (CBonus* b : m_extraBonuses) b->Update(dt);
  for (CBonus* b : m_bonuses) b->Update(dt);
  for (CPortal* p : m_portals) p->Update(dt);
  for (CBirthPoint* b : m_birthPoints) b->Update(dt);
  if (playing)
    for (CEnemy* e : m_enemies) e->Update(dt);
  for (CSpikes* s : m_spikes) s->Update(dt);
  for (CDoor* dr : m_doors) dr->Update(dt);
  for (CButton* b : m_buttons) b->Update(dt);
}

// Grid, status and particles take the whole frame time at once; only the actors go through
// sub-steps.
int CLevel::Update(float dt, bool playing, const LevelInput& input) {
  m_grid->Update(dt);
  m_status->Update(dt);
  for (aParticleSystem* p : m_lowerParticles) p->update(dt);
  for (aParticleSystem* p : m_upperParticles) p->update(dt);

  // Comes before the passes, so a bonus placed now is already updated in this frame.
  PlaceExtraBonus();

  if (m_hero) m_hero->SetInput(input.mouseX, input.mouseY, playing ? input.flags : 0);

  m_lastPasses = 0;
  // No pass is longer than m_step, which must be above zero for the loop to end. With a step of
  // 0.25 and dt of 0.6 there are two passes of 0.25 and a last one of about 0.1. A dt of zero runs
  // none.
  while (dt > m_step) {
    Pass(m_step, playing);
    dt -= m_step;
  }
  if (dt > 0) Pass(dt, playing);

  if (!playing || !m_hero) return 0;

  const int h = m_hero->CellIndex();
  if (h >= 0 && h < kCellCount) {
    const int kind = object_kind(m_objects[h]);
    const CBonus* b = m_bonusCells[h];
    // The respawn cell follows the hero only over cells that were loaded empty, as a hero start,
    // or with a bonus that is no longer placed. Cells with birth points, portals, spikes, buttons
    // or doors leave the previous one in force.
    if (kind == kObjectNothing || kind == kObjectHero || (kind == kObjectBonus && b && !b->IsPlaced())) {
      m_respawnCell = h;
      m_respawnDirection = m_hero->GetDirection();
    }
  }
  // Read after all passes, so the result reflects the hero's state at the end of the frame.
  if (m_hero->GetState() == CHero::Completed) return 1;
  if (m_hero->GetState() == CHero::Dead) return 2;
  return 0;
}

// Later calls paint over earlier ones, so the order decides what covers what.
void CLevel::Draw() {
  if (!g_background.isEmpty()) g_background.drawWhole(200, 0);
  m_grid->Draw();
  for (CBirthPoint* b : m_birthPoints) b->Draw();
  for (CButton* b : m_buttons) b->Draw();
  for (CSpikes* s : m_spikes) s->Draw();
  // Goes by cell and not by the bonus lists, so extra bonuses without a cell and bonuses replaced
  // by them are not drawn.
  for (CBonus* b : m_bonusCells)
    if (b) b->Draw();
  for (CPortal* p : m_portals) p->Draw();
  // A dead hero and enemies in the EyesReturning state are drawn before the doors and lie beneath
  // them. Further down, the opposite tests draw the others above the doors, so each is drawn once.
  if (m_hero && m_hero->GetState() == CHero::Dead) m_hero->Draw();
  for (CEnemy* e : m_enemies)
    if (e->GetState() == CEnemy::EyesReturning) e->Draw();
  for (CDoor* dr : m_doors) dr->Draw();
  for (aParticleSystem* p : m_lowerParticles) p->draw();
  for (CEnemy* e : m_enemies)
    if (e->GetState() != CEnemy::EyesReturning) e->Draw();
  if (m_hero && m_hero->GetState() != CHero::Dead) m_hero->Draw();
  for (aParticleSystem* p : m_upperParticles) p->draw();
  m_status->Draw();
}
