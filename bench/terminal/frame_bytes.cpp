// Bytes a terminal receives for the whole run, from the start to the
// hand-over: the frames of a headless run (space bar at each page) drawn
// once by this system's renderer and once through ncurses. Run it in a
// folder holding MENUDOS.TBC, so that the run ends in the hand-over.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/start_up.h"
#include "platform/headless/headless_pc.h"
#include "platform/pc/cp437.h"
#include "platform/pc/keys.h"
#include "platform/terminal/screen_renderer.h"

namespace {

using Frame = std::array<std::uint16_t, pc::kCells>;

// ANSI colour number for PC colour 0-7.
constexpr int kAnsiForPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::size_t RendererBytes(const std::vector<Frame>& frames) {
  terminal::ScreenRenderer renderer(terminal::ColorDepth::kSixteen);
  std::size_t bytes = 0;
  for (const Frame& frame : frames) {
    std::string out;
    renderer.Render(frame, out);
    bytes += out.size();
  }
  return bytes;
}

std::size_t CursesBytes(const std::vector<Frame>& frames) {
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  SCREEN* screen = newterm("xterm-256color", out, in);
  if (screen == nullptr) return 0;
  start_color();
  curs_set(0);
  for (int attribute = 0; attribute < 128; ++attribute) {
    const int fg = kAnsiForPc[attribute & 7] + (attribute & 8);
    const int bg = kAnsiForPc[attribute >> 4 & 7];
    init_pair(static_cast<short>(attribute + 1), static_cast<short>(fg),
              static_cast<short>(bg));
  }
  for (const Frame& frame : frames) {
    for (int row = 0; row < pc::kRows; ++row) {
      for (int col = 0; col < pc::kColumns; ++col) {
        const std::uint16_t cell =
            frame[static_cast<std::size_t>(row * pc::kColumns + col)];
        const int attribute = cell >> 8;
        wchar_t text[2] = {
            static_cast<wchar_t>(pc::cp437::ToUnicode(cell & 0xFF)), 0};
        cchar_t shown;
        setcchar(&shown, text, (attribute & 0x80) ? A_BLINK : A_NORMAL,
                 static_cast<short>((attribute & 0x7F) + 1), nullptr);
        mvadd_wch(row, col, &shown);
      }
    }
    refresh();
  }
  endwin();
  std::fflush(out);
  const long bytes = std::ftell(out);
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  return static_cast<std::size_t>(bytes);
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "C.UTF-8");
  std::vector<Frame> frames;
  {
    headless::HeadlessPc pc({.commandLine = "", .recordFrames = true});
    pc.Start([] { StartUp(); });
    for (int page = 0; page < 3; ++page) pc.PressWhenWaiting(pc::keys::Space());
    const headless::Outcome outcome = pc.RunUntilIdle();
    if (outcome.kind != headless::Outcome::Kind::kReplaced) {
      std::fprintf(stderr, "the run ended %s, not in the hand-over\n",
                   headless::KindName(outcome.kind));
      return 1;
    }
    frames = pc.frames();
  }
  std::printf("frames %zu\nrenderer %zu\nncurses %zu\n", frames.size(),
              RendererBytes(frames), CursesBytes(frames));
  return 0;
}
