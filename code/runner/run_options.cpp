/*
 * Reads the command line from left to right into a RunOptions, whose defaults stand for whatever
 * is not given. Numbers and choices are checked as they are met, and the first bad one ends the
 * parse with a message; the options before it have then already been stored. Conditions and file
 * paths are kept as plain text and are not examined here.
 */
#include "runner/run_options.h"

#include <cerrno>
#include <cstdlib>

namespace {

// The decimal number must reach to the end of the text: "12x" and an empty text fail and leave
// value as it was.
bool toLong(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno || *end) return false;
  value = v;
  return true;
}

// The digits are the values RunOptions keeps; -1 tells the caller that the word is unknown.
int difficultyOf(const std::string& text) {
  if (text == "easy" || text == "0") return 0;
  if (text == "medium" || text == "1") return 1;
  if (text == "hard" || text == "2") return 2;
  return -1;
}

}  // namespace

const char* run_usage() {
  return "usage: korvane-run [options]\n"
         "  --data DIR          gamedata root (default: the data the build made)\n"
         "  --user DIR          userdata root (default: a scratch folder, removed at the end)\n"
         "  --seed N            seed of every random draw and time-seeded step (default 1)\n"
         "  --dt SECONDS        fixed frame time (default 1/60)\n"
         "  --frames N          stop after N frames\n"
         "  --until COND        stop once COND holds (menu, playing, level:N, cleared[:N],\n"
         "                      window:NAME, state:NAME, lifelost, gameover, completed)\n"
         "  --script PATH       readable input script (see README.md)\n"
         "  --input-log PATH    engine input log to play back\n"
         "  --autoplay          the planner plays; menus follow the default path\n"
         "  --difficulty D      easy|medium|hard for the default path (default easy)\n"
         "  --level N           the default path skips ahead to level N\n"
         "  --profile NAME      profile name the default path creates (default Runner)\n"
         "  --shot FRAME:PATH   PNG of the back buffer after FRAME frames (repeatable)\n"
         "  --state PATH        JSON state at the end\n"
         "  --state-every N     ... and every N frames\n"
         "  --no-draw           skip drawing (no screenshots)\n"
         "  --quiet             no summary line\n";
}

bool run_parseArgs(const std::vector<std::string>& args, RunOptions& o, std::string& error, bool& help) {
  help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves i past it, so that it is not read as an option
    // next. It is taken whatever it looks like: "--user --quiet" makes "--quiet" the folder.
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long n = 0;
    if (a == "--help" || a == "-h") {
      // Help ends the parse at once: later arguments are not read and the check after the loop is
      // skipped.
      help = true;
      return true;
    } else if (a == "--data") {
      if (!value(o.data)) return false;
    } else if (a == "--user") {
      if (!value(o.user)) return false;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      const unsigned long long s = std::strtoull(v.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps, turning "-18446744073709551615" into 1, so the
      // sign is looked for in the text itself. The upper bound is what the 32-bit seed can hold.
      if (v.empty() || v[0] == '-' || errno || *end || s > 0xFFFFFFFFull) {
        error = "--seed wants a number 0..4294967295, not '" + v + "'";
        return false;
      }
      o.seed = static_cast<std::uint32_t>(s);
    } else if (a == "--dt") {
      if (!value(v)) return false;
      char* end = nullptr;
      const double dt = std::strtod(v.c_str(), &end);
      // Written as !(dt > 0) so that "nan", which strtod accepts, is refused too.
      if (v.empty() || *end || !(dt > 0) || dt > 1) {
        error = "--dt wants seconds above 0 and at most 1, not '" + v + "'";
        return false;
      }
      o.dt = dt;
    } else if (a == "--frames" || a == "--state-every" || a == "--level") {
      if (!value(v)) return false;
      // Zero is a valid frame limit, but not a valid state interval or level. The cap of 1000 on
      // the level also keeps the later cast to int in range.
      const long least = a == "--frames" ? 0 : 1;
      if (!toLong(v, n) || n < least || (a == "--level" && n > 1000)) {
        error = a + " wants a count of at least " + std::to_string(least) + ", not '" + v + "'";
        return false;
      }
      if (a == "--frames")
        o.frames = n;
      else if (a == "--state-every")
        o.stateEvery = n;
      else
        o.level = static_cast<int>(n);
    } else if (a == "--until") {
      if (!value(o.until)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--input-log") {
      if (!value(o.inputLog)) return false;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--difficulty") {
      if (!value(v)) return false;
      o.difficulty = difficultyOf(v);
      if (o.difficulty < 0) {
        error = "--difficulty wants easy, medium or hard, not '" + v + "'";
        return false;
      }
    } else if (a == "--profile") {
      if (!value(o.profile)) return false;
      if (o.profile.empty()) {
        error = "--profile wants a name";
        return false;
      }
    } else if (a == "--shot") {
      if (!value(v)) return false;
      // The first colon splits, so the path may hold more of them: "120:out:a.png" is frame 120
      // and path "out:a.png".
      const std::size_t colon = v.find(':');
      RunShot shot;
      if (colon == std::string::npos || !toLong(v.substr(0, colon), shot.frame) || shot.frame < 0 ||
          colon + 1 >= v.size()) {
        error = "--shot wants FRAME:PATH, not '" + v + "'";
        return false;
      }
      shot.path = v.substr(colon + 1);
      o.shots.push_back(shot);
    } else if (a == "--state") {
      if (!value(o.state)) return false;
    } else if (a == "--no-draw") {
      o.draw = false;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  // Checked after the loop so that the order of --shot and --no-draw does not matter.
  if (!o.draw && !o.shots.empty()) {
    error = "--shot needs drawing; drop --no-draw";
    return false;
  }
  return true;
}
