// The high-resolution clock: seconds since a reset, and a busy wait.
#pragma once

// Where time comes from. The default reads a monotonic counter; tests and the headless game
// runner install a virtual one so that time passes only when they say.
class aTimeSource {
 public:
  virtual ~aTimeSource() = default;
  // Seconds since an arbitrary origin, monotonic.
  virtual double now() = 0;
  // Called while busy-waiting for `until` (a value of now()); a virtual source jumps there.
  virtual void spinUntil(double until) { (void)until; }
  // Gives the processor away until about `until`; a source that cannot sleep returns at once and
  // the wait spins instead.
  virtual void sleepUntil(double until) { (void)until; }
  // True for the real clock: only then does the graphics server pace frames on its own.
  virtual bool isReal() const { return false; }
};

// Installs the process-wide time source; null restores the monotonic counter.
void timer_setSource(aTimeSource* source);
aTimeSource& timer_source();

class aTimer {
 public:
  aTimer();

  void reset();
  float getSeconds() const;
  int getWholeSeconds() const;
  int getMilliseconds() const;
  // Waits at least the given milliseconds: sleeps for all but the last one, then spins to the
  // instant. The start of the timer is untouched.
  void wait(int milliseconds) const;
  // The same for a span in seconds, to the resolution of the clock.
  void waitFor(double seconds) const;

 private:
  // Kept in double precision so long uptimes keep sub-millisecond resolution.
  double m_start = 0.0;
};

// A clock that moves only when told to.
class aVirtualClock : public aTimeSource {
 public:
  double now() override { return m_now; }
  void spinUntil(double until) override {
    if (until > m_now) m_now = until;
  }
  void advance(double seconds) { m_now += seconds; }
  void set(double seconds) { m_now = seconds; }

 private:
  double m_now = 1000.0;
};
