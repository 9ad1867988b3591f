/*
 * Runs the game frame by frame under scripted, recorded or automatic input and turns the outcome
 * into an exit status and a report. run_main parses the arguments and prints the report; run_game
 * does the work. It fixes the random seeds, builds a scratch home folder, installs a platform and
 * opens the driver, then loops: script steps, autoplayer, one driver step, then the checks that
 * may end the run. The lambdas in run_game share its status and report, and a status other than
 * Run_Ok ends the loop. Once the platform is gone, the log is searched for failed internal checks,
 * which turn a good result into a failure.
 */
#include "runner/runner.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "game/actors/game_random.h"
#include "game/flow/c_current.h"
#include "game/flow/c_game.h"
#include "game/flow/c_gamedriver.h"
#include "game/world/c_level.h"
#include "runner/run_audio.h"
#include "runner/run_autoplay.h"
#include "runner/run_script.h"
#include "runner/run_state.h"
#include "tessel/base/a_picturedecoder.h"
#include "tessel/graphics/a_graphserver.h"
#include "tessel/input/a_inputserver.h"
#include "tessel/platform/null/a_nullplatform.h"
#include "tessel/platform/sdl/a_sdlplatform.h"
#include "tessel/shell/a_exception.h"
#include "tessel/shell/a_log.h"
#include "tessel/shell/a_random.h"

namespace fs = std::filesystem;

namespace {

// Frames between clearing what the null devices record: a long run keeps no history.
constexpr long kForgetEvery = 64;
// Without --frames or --until, the autoplayer stops at a game's end or after an hour of play.
constexpr double kAutoplayHours = 1.0;

bool readText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Writes beside the target and renames over it, so a program that polls the state file finds
// either the old text or the new, not half of one. The inner block closes the stream before the
// rename.
bool writeText(const std::string& path, const std::string& text) {
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  return !ec;
}

// A home folder for the driver: "data" and "userdata" point at the chosen folders.
class RunHome {
 public:
  bool Make(const std::string& data, const std::string& user, std::string& error) {
    // mkdtemp replaces the X characters in place, which is why it gets the string's own buffer.
    // m_path is set only after it succeeds, so after a failure the destructor has nothing to
    // remove.
    std::string pattern = (fs::temp_directory_path() / "korvane-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      error = "cannot make a scratch folder";
      return false;
    }
    m_path = pattern;
    std::error_code ec;
    // The target is made absolute because a relative link would be resolved from the scratch
    // folder rather than from the working directory.
    fs::create_directory_symlink(fs::absolute(data), fs::path(m_path) / "data", ec);
    if (ec) {
      error = "cannot link the data folder: " + ec.message();
      return false;
    }
    // With no user folder given, userdata is a real folder inside the scratch one and is deleted
    // with it, log included. A given folder is only linked, and User() returns its own path, so
    // what is written there outlives the run.
    if (user.empty()) {
      fs::create_directory(fs::path(m_path) / "userdata", ec);
      m_user = (fs::path(m_path) / "userdata").string();
    } else {
      fs::create_directories(user, ec);
      // Whether the folder exists now is what decides, not the error code of the call before,
      // which is cleared so that the check after the branch sees only the result of linking.
      if (!fs::is_directory(user)) {
        error = "cannot make the user folder " + user;
        return false;
      }
      ec.clear();
      fs::create_directory_symlink(fs::absolute(user), fs::path(m_path) / "userdata", ec);
      m_user = user;
    }
    if (ec) {
      error = "cannot prepare the user folder: " + ec.message();
      return false;
    }
    return true;
  }
  ~RunHome() {
    // Links are removed, not followed: the data and a given user folder stay.
    std::error_code ec;
    if (!m_path.empty()) fs::remove_all(m_path, ec);
  }
  const std::string& Path() const { return m_path; }
  const std::string& User() const { return m_user; }

 private:
  std::string m_path;
  std::string m_user;
};

// The null platform with the run's audio, or SDL video over the same scripted input and sound.
struct RunPlatform {
  // When drawing, just the window, renderer and keyboard come from SDL. Input and audio are the
  // same objects in both cases, so a script drives a drawn run through the same devices as an
  // undrawn one.
  explicit RunPlatform(bool draw) {
    if (draw) {
      sdl = std::make_unique<aSdlPlatform>();
      parts = std::make_unique<aPlatform>(
          aPlatform{"sdl video, scripted input", sdl->window, sdl->render, null.input, audio, sdl->keyboard});
    } else {
      parts =
          std::make_unique<aPlatform>(aPlatform{"null", null.window, null.render, null.input, audio, null.keyboard});
    }
    install = std::make_unique<aPlatformInstall>(*parts);
  }
  ~RunPlatform() {
    // Reverse order of construction: install was made from parts, and parts from members of sdl
    // when drawing.
    install.reset();
    parts.reset();
    sdl.reset();
  }
  void Forget() {
    null.input.calls.clear();
    null.window.calls.clear();
    null.render.clearRecord();
    audio.calls.clear();
  }

  aNullPlatform null;
  CRunAudio audio;
  std::unique_ptr<aSdlPlatform> sdl;
  std::unique_ptr<aPlatform> parts;
  std::unique_ptr<aPlatformInstall> install;
};

bool takeShot(const std::string& path, std::string& error) {
  aGraphServer* graphics = aGraphServer::getSingleton();
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  if (!graphics || !graphics->device().readPixels(pixels, width, height)) {
    error = "no back buffer to save as " + path;
    return false;
  }
  if (!picture_writePng(path.c_str(), pixels.data(), width, height)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Reads and checks the script; typing needs the platform's keyboard layout.
bool loadScript(const RunOptions& options, std::vector<RunOp>& ops, RunReport& report) {
  if (!options.script.empty()) {
    std::string text;
    if (!readText(options.script, text)) {
      report.error = "cannot read the script " + options.script;
      return false;
    }
    if (!run_parseScript(text, ops, report.error)) {
      report.error = options.script + ": " + report.error;
      return false;
    }
    // Refusing a shot here, before the first frame, spares a long run that could only fail at that
    // line.
    if (!options.draw)
      for (const RunOp& op : ops)
        if (op.kind == RunOp::Shot) {
          report.error = options.script + ": line " + std::to_string(op.line) + ": shot needs drawing";
          return false;
        }
  }
  return true;
}

}  // namespace

bool run_isCheckLine(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  // "[hh:mm:ss:mmm] " first.
  if (line.empty() || line[0] != '[') return false;
  const std::size_t stamp = line.find("] ");
  if (stamp == std::string::npos) return false;
  const std::string message = line.substr(stamp + 2);
  // "... (file, line N)" last.
  if (message.empty() || message.back() != ')') return false;
  const std::size_t open = message.rfind(" (");
  if (open == std::string::npos) return false;
  // The 3 drops the space and both parentheses. The length cannot go below zero, since the message
  // is known to end in a closing parenthesis after this opening one.
  const std::string where = message.substr(open + 2, message.size() - open - 3);
  const std::size_t comma = where.find(", line ");
  if (comma == std::string::npos || comma == 0) return false;
  if (where.substr(0, comma).find_first_of("(),") != std::string::npos) return false;
  const std::string number = where.substr(comma + 7);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  // "function: condition" before it.
  const std::string head = message.substr(0, open);
  const std::size_t colon = head.find(": ");
  return colon != std::string::npos && colon > 0 && colon + 2 < head.size() && head[0] != ' ';
}

// Returns one of the Run_ codes, with the reason in the report's error text. A null reportOut is
// allowed: the results then go into a local report and are dropped. The report is reset first, so
// a caller may reuse one.
int run_game(const RunOptions& options, RunReport* reportOut) {
  RunReport local;
  RunReport& report = reportOut ? *reportOut : local;
  report = RunReport();

  // Headless unless told otherwise.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);

  const std::string data = options.data.empty() ? std::string(KORVANE_RUN_DEFAULT_DATA) : options.data;
  if (!fs::is_directory(data)) {
    report.error = "no gamedata folder " + data;
    return Run_Usage;
  }
  // "--until a|b": the first of several.
  std::vector<RunCondition> untils;
  // For "cleared|gameover" the first bar is at 7, giving "cleared"; start becomes 8, no further
  // bar is found and the rest, "gameover", ends the loop. The <= lets a trailing bar hand an empty
  // condition to Parse instead of being silently dropped.
  for (std::size_t start = 0; !options.until.empty() && start <= options.until.size();) {
    const std::size_t bar = options.until.find('|', start);
    RunCondition c;
    if (!RunCondition::Parse(options.until.substr(start, bar == std::string::npos ? bar : bar - start), c,
                             report.error))
      return Run_Usage;
    untils.push_back(c);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  const auto untilHolds = [&untils](const RunView& view) {
    for (const RunCondition& c : untils)
      if (c.Holds(view)) return true;
    return false;
  };
  // Declared outside the platform's block because the log may lie in this folder and is read after
  // that block; the destructor deletes the folder when the function returns.
  RunHome home;
  if (!home.Make(data, options.user, report.error)) return Run_Usage;

  // Every random draw and every time-seeded step starts from the seed.
  a_srand(options.seed);
  GameSeed(options.seed);
  // The time source takes a copy of the seed, as it can be called after this function and its
  // options are gone.
  const std::uint32_t seed = options.seed;
  SetGameTimeSource([seed] { return seed; });
  // A run starts like a first start in a fresh process; a settings file in the user folder wins.
  CurrentName().clear();
  CurrentProgress() = GameProgress{};
  CurrentSettings() = GameSettings{};
  CurrentSettings().fullscreen = 0;
  CGame::ForgetPlaylist();
  CLevel::ForgetShared();

  const std::string logPath = (fs::path(home.User()) / "tessel.log").string();
  // If the caller already has a log open, this run neither opens, closes nor searches one, so
  // checkLines stays empty.
  const bool ownLog = !log_isOpen();
  std::uintmax_t logStart = 0;
  if (ownLog) {
    log_open(logPath.c_str());
    std::error_code ec;
    // The size at this point marks where the run's own lines start, so check lines left by earlier
    // runs in a kept user folder are not counted against this one.
    logStart = fs::file_size(logPath, ec);
    if (ec) logStart = 0;
    writeLog("korvane-run: seed %u, dt %g", options.seed, options.dt);
  }

  int status = Run_Ok;
  {
    // First in the block, so it is destroyed last: the script player holds a reference to its
    // input devices, and the autoplayer and driver are also gone before the platform is
    // uninstalled.
    RunPlatform platform(options.draw);
    std::vector<RunOp> ops;
    if (!loadScript(options, ops, report)) status = Run_Usage;
    CRunInput script(platform.null.input);
    script.Add(ops);
    std::unique_ptr<CAutoPlayer> autoplayer;
    bool autoplay = options.autoplay;
    // Made on first use and then kept, so a script that switches autoplay off and on again goes on
    // with the same player. Each place that sets autoplay to true also calls this, which is why
    // the loop can use the pointer without a test.
    const auto autoplayerOn = [&] {
      if (!autoplayer)
        autoplayer =
            std::make_unique<CAutoPlayer>(platform.null.input, options.difficulty, options.level, options.profile);
    };
    if (autoplay) autoplayerOn();

    CGameDriver driver(home.Path());
    RunView view;
    double gameTime = 0;
    // Counts as ended from the start when there is no input log, so that the stop test in the loop
    // needs no special case.
    bool logEnded = options.inputLog.empty();
    bool reached = false;
    int lastLevel = 0;
    std::vector<RunShot> shots = options.shots;
    // Takes the shots due once this many frames have run; frame 0 is the picture before the first
    // step. Shots taken are erased from the local copy, so whatever remains after the loop was
    // never reached.
    const auto due = [&](long frame) {
      for (auto it = shots.begin(); it != shots.end();) {
        if (it->frame == frame) {
          if (!takeShot(it->path, report.error)) status = Run_Failed;
          it = shots.erase(it);
        } else {
          ++it;
        }
      }
    };
    const auto saveState = [&] {
      if (!options.state.empty() && !writeText(options.state, run_stateJson(view, gameTime))) {
        report.error = "cannot write " + options.state;
        status = Run_Failed;
      }
    };

    const auto wallStart = std::chrono::steady_clock::now();
    try {
      if (status != Run_Ok) {
        // the script was refused
      } else if (!driver.Open()) {
        report.error = "the start-up failed: " + driver.Error();
        writeLog("\n\n%s\n", driver.Error().c_str());
        status = Run_Failed;
      } else {
        view.game = driver.Game();
        if (!options.inputLog.empty()) {
          aInputServer* input = aInputServer::getSingleton();
          if (!input || !input->startPlaybackFile(options.inputLog.c_str(), [&logEnded] { logEnded = true; })) {
            report.error = "cannot play the input log " + options.inputLog;
            status = Run_Usage;
          }
        }
        due(0);
        const bool limited = options.frames >= 0 || !untils.empty();
        // Hours become seconds and then frames: a dt of 0.125 gives 3600 / 0.125 = 28800 frames.
        const long autoplayCap = static_cast<long>(kAutoplayHours * 3600 / options.dt);
        while (status == Run_Ok) {
          // Tested before the script advances, so a limit of 0 runs no frame at all. A negative
          // limit means none was set.
          if (options.frames >= 0 && view.frames >= options.frames) break;
          CRunInput::Effects effects;
          if (!script.Advance(view, effects, report.error)) {
            // A wait-for still at the front means its time ran out, which is a result of the run;
            // a failure at another kind of step is treated as a mistake in the script.
            status = script.Waiting() ? Run_Unreached : Run_Usage;
            break;
          }
          for (const std::string& path : effects.shots)
            if (!takeShot(path, report.error)) status = Run_Failed;
          if (effects.autoplay == 1) autoplay = true, autoplayerOn();
          if (effects.autoplay == 0 && autoplayer) autoplay = false, autoplayer->Release();
          // Leaves before the step, so an end in the script costs no extra frame, and shots asked
          // for together with it show the last frame that was run.
          if (effects.end || status != Run_Ok) break;
          // Comes after the script has advanced, because Idle() must describe the step now in
          // front: the autoplayer is told whether the script is busy with input of its own.
          if (autoplay) autoplayer->Prepare(view, script.Idle());

          platform.audio.SetNow(gameTime);
          view.ended = driver.Step(options.dt, options.draw);
          ++view.frames;
          gameTime += CGame::ClampFrameTime(static_cast<float>(options.dt));  // the time the game saw
          platform.audio.Expire(gameTime);

          // Both flags stay set once raised, as the window or the level change that raised them
          // may be gone a frame later. The level must fall to 0 from a positive number, so a run
          // that starts at 0 does not count as completed.
          if (run_topWindowName(*view.game) == "GameOver") view.gameOver = true;
          const int level = CurrentProgress().level;
          if (level == 0 && lastLevel > 0) view.completed = true;
          lastLevel = level;

          due(view.frames);
          if (options.onFrame) options.onFrame(view);
          if (options.stateEvery > 0 && view.frames % options.stateEvery == 0) saveState();
          if (view.frames % kForgetEvery == 0) platform.Forget();
          if (view.ended) break;
          if (!untils.empty() && untilHolds(view)) {
            reached = true;
            break;
          }
          // With no limit set, autoplay ends at a game over, at completion or at the cap.
          // Otherwise the run lasts until the script and the input log are used up; with neither,
          // that is after one frame.
          if (!limited) {
            if (autoplay && (view.gameOver || view.completed || view.frames >= autoplayCap)) break;
            if (!autoplay && script.Empty() && logEnded) break;
          }
        }
        if (status == Run_Ok && !untils.empty() && !reached) {
          report.error =
              "--until " + options.until + " did not come true in " + std::to_string(view.frames) + " frames";
          status = Run_Unreached;
        }
        // Covers a run that stopped for another reason, such as the frame limit, while a wait-for
        // was still open. An earlier failure keeps its own message.
        if (status == Run_Ok && script.Waiting()) {
          const RunOp* op = script.Front();
          report.error = "line " + std::to_string(op->line) + ": the run ended while waiting for " + op->condition.text;
          status = Run_Unreached;
        }
        // Setting the status inside the loop means that just the first leftover shot is reported.
        for (const RunShot& shot : shots)
          if (status == Run_Ok) {
            report.error = "--shot " + std::to_string(shot.frame) + ":" + shot.path + " was never reached";
            status = Run_Unreached;
          }
        // Written for unreached and failed runs as well, where the final state helps most. A
        // start-up that failed does not get here.
        saveState();
      }
      driver.Close();
    } catch (const aException& e) {
      report.error = std::string("exception: ") + e.getText();
      writeLog("\n\n%s\n", e.getText());
      status = Run_Failed;
    } catch (const std::exception& e) {
      report.error = std::string("exception: ") + e.what();
      writeLog("\n\n%s\n", e.what());
      status = Run_Failed;
    }
    report.frames = view.frames;
    // Includes opening and closing the driver, not just the frames, so very short runs show a low
    // frame rate.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  }

  if (ownLog) {
    // Closing comes first so that buffered lines are in the file before it is read back.
    log_close();
    std::ifstream in(logPath, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(logStart));
    std::string line;
    while (std::getline(in, line))
      if (run_isCheckLine(line)) report.checkLines.push_back(line);
  }
  // Every check line is reported, but only a run that was otherwise good has its status and
  // message replaced.
  if (!report.checkLines.empty() && status == Run_Ok) {
    report.error = "internal check failed: " + report.checkLines.front();
    status = Run_Failed;
  }
  return status;
}

// Requested help goes to standard output and returns Run_Ok; messages about a run go to standard
// error. The quiet option drops just the summary line, so errors and check lines are still
// printed.
int run_main(const std::vector<std::string>& args) {
  RunOptions options;
  std::string error;
  bool help = false;
  if (!run_parseArgs(args, options, error, help)) {
    std::fprintf(stderr, "korvane-run: %s\n%s", error.c_str(), run_usage());
    return Run_Usage;
  }
  if (help) {
    std::fputs(run_usage(), stdout);
    return Run_Ok;
  }
  RunReport report;
  const int status = run_game(options, &report);
  for (const std::string& line : report.checkLines) std::fprintf(stderr, "korvane-run: logged: %s\n", line.c_str());
  if (!report.error.empty()) std::fprintf(stderr, "korvane-run: %s\n", report.error.c_str());
  if (!options.quiet) {
    // Guards against a wall time of 0, which is what a run refused before its clock started may
    // report; 600 frames in 0.5 s give 1200.
    const double fps = report.wallSeconds > 0 ? report.frames / report.wallSeconds : 0;
    std::fprintf(stderr, "korvane-run: %ld frames in %.3f s of wall time (%.0f frames/s), %s, exit %d\n", report.frames,
                 report.wallSeconds, fps, options.draw ? "drawn" : "not drawn", status);
  }
  return status;
}
