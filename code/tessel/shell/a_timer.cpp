// aTimer over std::chrono::steady_clock, or over an installed virtual source.
#include "tessel/shell/a_timer.h"

#include <chrono>
#include <thread>

namespace {
class SteadySource : public aTimeSource {
 public:
  double now() override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  void sleepUntil(double until) override {
    const double left = until - now();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
  bool isReal() const override { return true; }
};

SteadySource g_steady;
aTimeSource* g_source = &g_steady;
}  // namespace

void timer_setSource(aTimeSource* source) { g_source = source ? source : &g_steady; }
aTimeSource& timer_source() { return *g_source; }

aTimer::aTimer() = default;

void aTimer::reset() { m_start = g_source->now(); }

float aTimer::getSeconds() const { return static_cast<float>(g_source->now() - m_start); }

int aTimer::getWholeSeconds() const { return static_cast<int>(g_source->now() - m_start); }

int aTimer::getMilliseconds() const { return static_cast<int>((g_source->now() - m_start) * 1000.0); }

void aTimer::wait(int milliseconds) const { waitFor(milliseconds * 0.001); }

void aTimer::waitFor(double seconds) const {
  const double from = g_source->now();
  const double until = from + seconds;
  // The sleep ends a millisecond early (the scheduler may oversleep); the spin hits the instant.
  if (seconds > 0.001) g_source->sleepUntil(until - 0.001);
  // Against the end instant: now - from can stay a rounding error short of the span for ever.
  while (g_source->now() < until) g_source->spinUntil(until);
}
