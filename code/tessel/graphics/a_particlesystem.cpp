// Particle systems: the .psys reader, emission, motion and the one-call draw.
#include "tessel/graphics/a_particlesystem.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tessel/files/a_stringlist.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/graphics/a_graphstate.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_random.h"

namespace {

// Simulates and draws short-lived textured quads thrown out by a movable emitter. Parameters come
// from a text file or the caller, and createBuffers sizes the storage from them once. Records sit
// in one of two linked lists threaded through m_records by index: emit takes one from the free
// list or appends it, and update returns it when its life is over. update advances the clock,
// moves the live particles, then emits what is due; draw turns each live particle into four
// vertices for a single device call.
constexpr float kPi = 3.14159265358979323846f;

// 0 when ≤ 0 (or not a number), 255 when ≥ 1, otherwise rounded.
std::uint32_t channel(float c) {
  if (c >= 1.0f) return 255;
  if (!(c > 0.0f)) return 0;
  return static_cast<std::uint32_t>(std::floor(c * 255.0f + 0.5f));
}

std::uint32_t pack(const aParticleColour& c) {
  return (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

aParticleColour unpackArgb(unsigned argb) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
          ((argb >> 24) & 0xFF) / 255.0f};
}

// The first blank-separated word of a line, as "%s" would read it.
std::string keyword(const char* line) {
  while (*line && std::isspace(static_cast<unsigned char>(*line))) ++line;
  const char* end = line;
  while (*end && !std::isspace(static_cast<unsigned char>(*end))) ++end;
  return std::string(line, end);
}

}  // namespace

void aParticleSystem::seedRandom(unsigned seed) { a_srand(seed); }

int aParticleSystem::random() { return a_rand(); }

float aParticleSystem::rnd() const { return static_cast<float>(a_rand()) / static_cast<float>(A_RAND_MAX); }

aParticleParams aParticleSystem::readParams(aStringList& lines) {
  aParticleParams p;
  for (lines.first(); !lines.isEnd(); lines.next()) {
    const char* line = lines.getCurrent().c_str();
    const std::string word = keyword(line);
    // Each format reads straight into the parameter, so a short line keeps the values it lacks.
    if (word == "max_particles") {
      std::sscanf(line, "%*s %hu", &p.maxParticles);
    } else if (word == "fps") {
      std::sscanf(line, "%*s %hu", &p.fps);
    } else if (word == "emitter_type") {
      std::sscanf(line, "%*s %i", &p.emitterType);
    } else if (word == "emitter_life") {
      std::sscanf(line, "%*s %f", &p.emitterLife);
    } else if (word == "emitter_size") {
      std::sscanf(line, "%*s %f %f", &p.emitterSizeX, &p.emitterSizeY);
    } else if (word == "emit_per_sec") {
      std::sscanf(line, "%*s %hu", &p.emitPerSec);
    } else if (word == "blend_mode") {
      std::sscanf(line, "%*s %i", &p.blendMode);
    } else if (word == "spread") {
      std::sscanf(line, "%*s %f %f", &p.spread.lo, &p.spread.hi);
    } else if (word == "spread_relative") {
      unsigned v = p.spreadRelative ? 1 : 0;
      std::sscanf(line, "%*s %u", &v);
      p.spreadRelative = v != 0;
    } else if (word == "spin_by_dir") {
      unsigned v = p.spinByDir ? 1 : 0;
      std::sscanf(line, "%*s %u", &v);
      p.spinByDir = v != 0;
    } else if (word == "particle_life") {
      std::sscanf(line, "%*s %f %f", &p.particleLife.lo, &p.particleLife.hi);
    } else if (word == "gravity") {
      std::sscanf(line, "%*s %f %f", &p.gravity.lo, &p.gravity.hi);
    } else if (word == "wind") {
      std::sscanf(line, "%*s %f %f", &p.wind.lo, &p.wind.hi);
    } else if (word == "radial_acc") {
      std::sscanf(line, "%*s %f %f", &p.radialAcc.lo, &p.radialAcc.hi);
    } else if (word == "tangential_acc") {
      std::sscanf(line, "%*s %f %f", &p.tangentialAcc.lo, &p.tangentialAcc.hi);
    } else if (word == "velocity") {
      std::sscanf(line, "%*s %f %f", &p.velocity.lo, &p.velocity.hi);
    } else if (word == "spin") {
      std::sscanf(line, "%*s %f %f %f", &p.spin.start, &p.spin.end, &p.spin.variation);
    } else if (word == "size") {
      std::sscanf(line, "%*s %f %f %f", &p.size.start, &p.size.end, &p.size.variation);
    } else if (word == "color") {
      unsigned start = 0, end = 0;
      // n counts the converted values, without the skipped keyword. A line with one colour gives 1
      // and leaves colourEnd as it was.
      int n = std::sscanf(line, "%*s %x %x %f %f", &start, &end, &p.colourVar, &p.alphaVar);
      if (n >= 1) p.colourStart = unpackArgb(start);
      if (n >= 2) p.colourEnd = unpackArgb(end);
    }
  }
  // Indices are 16 bits wide and each particle has four vertices: 1000 particles need indices up
  // to 3999.
  if (p.maxParticles > kMaxParticles) p.maxParticles = kMaxParticles;
  return p;
}

aParticleSystem::aParticleSystem(const char* psysFile) {
  aStringList lines(psysFile);
  m_params = readParams(lines);
  createBuffers();
}

aParticleSystem::aParticleSystem(const aParticleParams& params) : m_params(params) {
  if (m_params.maxParticles > kMaxParticles) m_params.maxParticles = kMaxParticles;
  createBuffers();
}

// Buffers are built anew, so the copy starts with empty lists, a clock at 0 and the emitter at (0,
// 0).
aParticleSystem::aParticleSystem(const aParticleSystem& other)
    : m_params(other.m_params), m_texture(other.m_texture), m_rect(other.m_rect) {
  std::memcpy(m_u, other.m_u, sizeof m_u);
  std::memcpy(m_v, other.m_v, sizeof m_v);
  createBuffers();
}

aParticleSystem::~aParticleSystem() = default;

void aParticleSystem::createBuffers() {
  const std::size_t n = m_params.maxParticles;
  m_records.reserve(n);
  aVertex blank{0, 0, 0, 1, 0, 0, 0};
  m_vertices.assign(n * 4, blank);
  m_indices.resize(n * 6);
  for (std::size_t i = 0; i < n; ++i) {
    // Corners run top left, top right, bottom left, bottom right, so the two triangles share the
    // edge between corners 1 and 2. Particle 1 gets 4, 5, 6 and 5, 6, 7. draw packs its quads from
    // the front, so this table never changes.
    const auto base = static_cast<std::uint16_t>(i * 4);
    std::uint16_t* q = &m_indices[i * 6];
    q[0] = base;
    q[1] = base + 1;
    q[2] = base + 2;
    q[3] = base + 1;
    q[4] = base + 2;
    q[5] = base + 3;
  }
}

void aParticleSystem::setTexture(const aImage* image, const Rect16* rect) {
  m_texture.release();
  m_rect = Rect16{};
  if (image) {
    m_texture = *image;
    m_rect = rect ? *rect : Rect16{0, 0, m_texture.width(), m_texture.height()};
  }
  const float tw = m_texture.texWidth(), th = m_texture.texHeight();
  float left = 0, top = 0, right = 0, bottom = 0;
  // The device texture may be larger than the picture, so coordinates are fractions of its size: x
  // 32 and width 64 in a 256 wide texture give 0.125 to 0.375. The test avoids dividing by the
  // zero size of a missing texture.
  if (tw > 0 && th > 0) {
    left = m_rect.x / tw;
    top = m_rect.y / th;
    right = (m_rect.x + m_rect.width) / tw;
    bottom = (m_rect.y + m_rect.height) / th;
  }
  m_u[0] = left, m_v[0] = top;
  m_u[1] = right, m_v[1] = top;
  m_u[2] = left, m_v[2] = bottom;
  m_u[3] = right, m_v[3] = bottom;
}

void aParticleSystem::startAt(float x, float y) {
  m_x = m_prevX = x;
  m_y = m_prevY = y;
  start();
}

void aParticleSystem::start() {
  // An emitter life of 0 means a burst: emitPerSec is then a plain count, emitted at once on each
  // call. Otherwise a call during emission changes nothing, so it does not extend the emitter's
  // life.
  if (m_params.emitterLife == 0.0f) {
    emit(m_params.emitPerSec);
  } else if (!m_emitting) {
    m_lastEmission = m_startTime = m_clock;
    m_emitting = true;
  }
}

void aParticleSystem::stop() { m_emitting = false; }

void aParticleSystem::moveTo(float x, float y) {
  m_prevX = m_x;
  m_prevY = m_y;
  m_x = x;
  m_y = y;
}

void aParticleSystem::reset() {
  // Records move to the free list and m_records keeps its size, so emit can reuse them.
  // m_lastEmission and m_startTime may stay stale, as start sets them before emission resumes.
  while (m_live >= 0) {
    aParticle& p = m_records[m_live];
    const std::int32_t next = p.next;
    p.next = m_free;
    m_free = m_live;
    m_live = next;
  }
  m_liveCount = 0;
  m_clock = 0;
  m_accumulator = 0;
  m_emitting = false;
}

void aParticleSystem::emit(unsigned count) {
  const aParticleParams& s = m_params;
  // A relative spread is measured from the direction opposite to the last move: moving right gives
  // atan2(0, 1) + pi, so particles trail to the left. An emitter at rest gets the same base, from
  // atan2(0, 0) = 0.
  const float base = s.spreadRelative ? std::atan2(m_y - m_prevY, m_x - m_prevX) + kPi : 0.0f;
  if (m_liveCount >= s.maxParticles) return;
  const unsigned room = s.maxParticles - m_liveCount;
  const unsigned k = count < room ? count : room;

  for (unsigned i = 0; i < k; ++i) {
    std::int32_t id;
    // With an empty free list every record is live, so m_records.size() equals m_liveCount and is
    // still below maxParticles when one is appended.
    if (m_free >= 0) {
      id = m_free;
      m_free = m_records[id].next;
    } else {
      id = static_cast<std::int32_t>(m_records.size());
      m_records.emplace_back();  // within the reserved capacity
    }
    aParticle& p = m_records[id];
    p = aParticle{};
    p.birth = m_clock;
    p.next = m_live;
    m_live = id;

    p.life = inRange(s.particleLife);
    p.accX = inRange(s.wind);
    p.accY = inRange(s.gravity);
    // Variation sets how far towards the end value a particle may begin: start 1, end 3, variation
    // 0.5 and a draw of 0.5 give 1.5.
    p.size = s.size.start + rnd() * s.size.variation * (s.size.end - s.size.start);
    // One draw serves red, green and blue, so the tint stays on the line between both colours;
    // alpha has its own.
    const float rc = rnd();
    p.colour.r = s.colourStart.r + rc * s.colourVar * (s.colourEnd.r - s.colourStart.r);
    p.colour.g = s.colourStart.g + rc * s.colourVar * (s.colourEnd.g - s.colourStart.g);
    p.colour.b = s.colourStart.b + rc * s.colourVar * (s.colourEnd.b - s.colourStart.b);
    p.colour.a = s.colourStart.a + rnd() * s.alphaVar * (s.colourEnd.a - s.colourStart.a);
    const float angle = base + inRange(s.spread);
    p.dirX = std::cos(angle);
    p.dirY = std::sin(angle);
    const float speed = inRange(s.velocity);
    p.velX = speed * p.dirX;
    p.velY = speed * p.dirY;
    p.radialAcc = inRange(s.radialAcc);
    p.tangentialAcc = inRange(s.tangentialAcc);
    p.spinByDir = s.spinByDir;
    p.rotation = s.spinByDir ? std::atan2(p.velY, p.velX)
                             : s.spin.start + rnd() * s.spin.variation * (s.spin.end - s.spin.start);
    // A particle without life dies at the next update; it needs no rates.
    if (p.life > 0.0f) {
      // The rates lead from the drawn value to the end value over the particle's life: size 1.5 to
      // 3 in 2 seconds is 0.75 per second.
      const float inv = 1.0f / p.life;
      p.colourDelta.r = (s.colourEnd.r - p.colour.r) * inv;
      p.colourDelta.g = (s.colourEnd.g - p.colour.g) * inv;
      p.colourDelta.b = (s.colourEnd.b - p.colour.b) * inv;
      p.colourDelta.a = (s.colourEnd.a - p.colour.a) * inv;
      p.sizeDelta = (s.size.end - p.size) * inv;
      p.rotationDelta = (s.spin.end - p.rotation) * inv;
    }
    // The origin set here is what radial and tangential acceleration refer to: the particle's own
    // birth point for a box, the emitter's position at birth for a ring. It does not follow later
    // moves.
    if (s.emitterType != 0) {
      p.x = m_x + (-s.emitterSizeX + rnd() * 2.0f * s.emitterSizeX);
      p.y = m_y + (-s.emitterSizeY + rnd() * 2.0f * s.emitterSizeY);
      p.originX = p.x;
      p.originY = p.y;
    } else {
      const float radius = s.emitterSizeX + rnd() * (s.emitterSizeY - s.emitterSizeX);
      p.x = m_x + radius * p.dirX;
      p.y = m_y + radius * p.dirY;
      p.originX = m_x;
      p.originY = m_y;
    }
    ++m_liveCount;
  }
}

void aParticleSystem::update(float dt) {
  if (m_params.fps > 0) {
    const float step = 1.0f / m_params.fps;
    // A call runs one step at most and carries the rest over. With fps 50 the step is 0.02: a dt
    // of 0.016 only accumulates, a second makes 0.032, runs one step and leaves 0.012.
    m_accumulator += dt;
    if (m_accumulator < step) return;
    m_accumulator -= step;
    dt = step;
  } else {
    m_accumulator = 0;
  }
  m_clock += dt;

  // link points at the index that leads to the current particle, either m_live or the previous
  // one's next, so a dead particle is cut out without a search for its predecessor.
  std::int32_t* link = &m_live;
  while (*link >= 0) {
    const std::int32_t id = *link;
    aParticle& p = m_records[id];
    if (!(m_clock - p.birth < p.life)) {  // a life that is not a number ends too
      *link = p.next;
      p.next = m_free;
      m_free = id;
      --m_liveCount;
      continue;
    }
    p.velX += dt * p.radialAcc * p.dirX;
    p.velY += dt * p.radialAcc * p.dirY;
    p.velX += dt * p.tangentialAcc * -p.dirY;
    p.velY += dt * p.tangentialAcc * p.dirX;
    p.velX += dt * p.accX;
    p.velY += dt * p.accY;
    p.colour.r += dt * p.colourDelta.r;
    p.colour.g += dt * p.colourDelta.g;
    p.colour.b += dt * p.colourDelta.b;
    p.colour.a += dt * p.colourDelta.a;
    p.size += dt * p.sizeDelta;
    // Velocity is counted in pixels per step, so dt does not appear here, while the accelerations
    // above are scaled by it.
    p.x += p.velX;
    p.y += p.velY;
    const float ox = p.x - p.originX, oy = p.y - p.originY;
    // A particle exactly on its origin keeps its old direction. The inner test covers offsets so
    // tiny that their squares underflow to 0.
    if (ox != 0.0f || oy != 0.0f) {
      const float len = std::sqrt(ox * ox + oy * oy);
      if (len > 0.0f) {
        p.dirX = ox / len;
        p.dirY = oy / len;
      }
    }
    if (p.spinByDir)
      p.rotation = std::atan2(p.velY, p.velX);
    else
      p.rotation += dt * p.rotationDelta;
    link = &p.next;
  }

  if (m_emitting && m_params.emitterLife != 0.0f) {
    if (m_params.emitPerSec > 0) {
      // Only whole particles are emitted and the time of the fraction is kept: 50 per second after
      // 0.05 seconds gives 2.5, so 2 are due and m_lastEmission moves by 0.04. That time is spent
      // even if emit has no room, so no backlog builds up.
      const double due = double(m_params.emitPerSec) * double(m_clock - m_lastEmission);
      unsigned n = 0;
      if (due >= 65535.0)
        n = 65535;
      else if (due > 0.0)
        n = static_cast<unsigned>(due);
      m_lastEmission += float(n) / float(m_params.emitPerSec);
      emit(n);
    } else {
      m_lastEmission = m_clock;
    }
    // Tested after emitting, so the last step still contributes its particles. Live ones carry on
    // until their own life ends.
    if (m_params.emitterLife > 0.0f && m_clock - m_startTime >= m_params.emitterLife) m_emitting = false;
  }
  m_prevX = m_x;
  m_prevY = m_y;
}

std::vector<aParticle> aParticleSystem::getParticles() const {
  std::vector<aParticle> out;
  out.reserve(m_liveCount);
  for (std::int32_t id = m_live; id >= 0; id = m_records[id].next) out.push_back(m_records[id]);
  return out;
}

void aParticleSystem::draw() {
  const aTexture* texture = m_texture.texture();
  if (!texture || texture->texture() == 0 || m_liveCount == 0 || graphstate_suspended()) return;
  const float hw = m_rect.width * 0.5f, hh = m_rect.height * 0.5f;
  static const float cornerX[4] = {-1, 1, -1, 1};
  static const float cornerY[4] = {-1, -1, 1, 1};

  aVertex* v = m_vertices.data();
  for (std::int32_t id = m_live; id >= 0; id = m_records[id].next) {
    const aParticle& p = m_records[id];
    const float c = std::cos(p.rotation), n = std::sin(p.rotation);
    const std::uint32_t colour = pack(p.colour);
    // Each corner is offset from the centre by half the rectangle times the size, then rotated.
    // The corner order must match m_u, m_v and the index table.
    for (int k = 0; k < 4; ++k, ++v) {
      const float ox = cornerX[k] * hw * p.size, oy = cornerY[k] * hh * p.size;
      v->x = p.x + ox * c - oy * n;
      v->y = p.y + ox * n + oy * c;
      v->diffuse = colour;
      v->u = m_u[k];
      v->v = m_v[k];
    }
  }

  // The blend mode is shared state; the previous one is put back even when the draw fails.
  const int previous = graphstate_blendMode();
  graphstate_setBlendMode(m_params.blendMode == 1 ? 1 : 0);
  if (!platform_renderDevice().drawIndexedTriangles(texture->texture(), m_vertices.data(), m_liveCount * 4,
                                                    m_indices.data(), m_liveCount * 6))
    writeLog("aParticleSystem. Render error");
  graphstate_setBlendMode(previous);
}
