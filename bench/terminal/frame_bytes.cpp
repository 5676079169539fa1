// Bytes a terminal receives for each frame of the whole run, from the start
// to the hand-over: the frames of a headless run (space bar at each page)
// drawn by this system's renderer (with and without REP) and through
// ncurses, in 16 colours (xterm-256color) and in 24-bit colour
// (xterm-direct), and by the renderer alone in 256 colours, on an 80x25
// terminal. Both sides start from a cleared screen in the PC's default
// colours, which is not counted: each frame's figure is what changes it
// from the previous one. Run it in a folder holding MENUDOS.TBC, so that
// the run ends in the hand-over.
//
// Usage: frame_bytes [--frames FILE] [PRESS_NS PRESS_NS PRESS_NS]
//
// Prints one line per frame: its number, when it shows (virtual time in
// nanoseconds), then the bytes in the columns the first line names; a last
// line gives the times of the key presses. With --frames, FILE receives the
// frames themselves: 2000 cells of 16 bits (little-endian) each.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "flow/start_up.h"
#include "platform/headless/headless_pc.h"
#include "platform/pc/colors.h"
#include "platform/pc/cp437.h"
#include "platform/pc/keys.h"
#include "platform/platform.h"
#include "platform/terminal/screen_renderer.h"

namespace {

using Frame = std::array<std::uint16_t, platform::kScreenCells>;
using Counts = std::vector<long>;

// ANSI colour number for PC colour 0-7.
constexpr int kAnsiForPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// PC colour 0-15 as a 24-bit value.
int PcRgb(int color) {
  const pc::Rgb rgb = pc::kTextColors[static_cast<std::size_t>(color)];
  return rgb.red << 16 | rgb.green << 8 | rgb.blue;
}

Counts RendererBytes(const std::vector<Frame>& frames,
                     terminal::ColorDepth depth, bool repeat) {
  terminal::ScreenRenderer renderer(depth);
  renderer.SetRepeatAvailable(repeat);
  renderer.Invalidate(platform::kScreenColumns, platform::kScreenRows);
  std::string out;
  renderer.Reset(out);
  Counts counts;
  for (const Frame& frame : frames) {
    out.clear();
    renderer.Render(frame, out);
    counts.push_back(static_cast<long>(out.size()));
  }
  return counts;
}

// One colour pair per PC attribute without its blink bit (pair 0 is the
// terminal's default).
void InitPairs(bool trueColor) {
  for (int attribute = 0; attribute < 128; ++attribute) {
    const int fg = attribute & 0x0F;
    const int bg = attribute >> 4 & 0x07;
    if (trueColor)
      init_extended_pair(attribute + 1, PcRgb(fg), PcRgb(bg));
    else
      init_extended_pair(attribute + 1, kAnsiForPc[fg & 7] + (fg & 8),
                         kAnsiForPc[bg]);
  }
}

cchar_t CursesCell(std::uint16_t cell) {
  const int attribute = cell >> 8;
  wchar_t text[2] = {static_cast<wchar_t>(pc::cp437::ToUnicode(cell & 0xFF)),
                     0};
  const int pair = (attribute & 0x7F) + 1;
  cchar_t shown;
  setcchar(&shown, text, (attribute & 0x80) ? A_BLINK : A_NORMAL,
           static_cast<short>(pair), nullptr);
  return shown;
}

// Empty when the terminal description is missing.
Counts CursesBytes(const std::vector<Frame>& frames, const char* term,
                   bool trueColor) {
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  Counts counts;
  SCREEN* screen = newterm(term, out, in);
  if (screen != nullptr) {
    start_color();
    curs_set(0);
    InitPairs(trueColor);
    const cchar_t blank = CursesCell(platform::kBlankCell);
    wbkgrnd(stdscr, &blank);
    refresh();  // the cleared screen
    std::fflush(out);
    long before = std::ftell(out);
    for (const Frame& frame : frames) {
      for (int row = 0; row < platform::kScreenRows; ++row) {
        for (int col = 0; col < platform::kScreenColumns; ++col) {
          const cchar_t cell = CursesCell(frame[static_cast<std::size_t>(
              row * platform::kScreenColumns + col)]);
          mvadd_wch(row, col, &cell);
        }
      }
      refresh();
      std::fflush(out);
      const long after = std::ftell(out);
      counts.push_back(after - before);
      before = after;
    }
    endwin();
    delscreen(screen);
  }
  std::fclose(out);
  std::fclose(in);
  return counts;
}

// Writes the frames' cells to `path`.
bool WriteFrames(const std::vector<Frame>& frames, const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  for (const Frame& frame : frames) {
    for (const std::uint16_t cell : frame) {
      const unsigned char bytes[2] = {static_cast<unsigned char>(cell & 0xFF),
                                      static_cast<unsigned char>(cell >> 8)};
      std::fwrite(bytes, 1, 2, file);
    }
  }
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  const char* framesPath = nullptr;
  if (argc > 2 && std::string(argv[1]) == "--frames") {
    framesPath = argv[2];
    argc -= 2;
    argv += 2;
  }
  std::vector<Frame> frames;
  std::vector<pc::Nanos> times;
  std::vector<pc::Nanos> presses;
  {
    headless::HeadlessPc pc({.commandLine = "", .recordFrames = true});
    pc.Start([] { startup::StartUp(); });
    // The space bar a second after each page waits, as a person presses it
    // (the page's last text and its removal are then frames of their own),
    // or at the virtual times the arguments give.
    for (int page = 0; page < 3; ++page) {
      if (pc.RunUntilIdle().kind != headless::Outcome::Kind::kWaitingForKey)
        break;
      presses.push_back(page + 1 < argc
                            ? std::strtoull(argv[page + 1], nullptr, 10)
                            : pc.machine().now() + pc::kSecond);
      pc.PressAt(presses.back(), pc::keys::Space());
    }
    const headless::Outcome outcome = pc.RunUntilIdle();
    if (outcome.kind != headless::Outcome::Kind::kReplaced) {
      std::fprintf(stderr, "the run ended %s, not in the hand-over\n",
                   headless::KindName(outcome.kind));
      return 1;
    }
    frames = pc.frames();
    times = pc.frameTimes();
  }
  if (framesPath != nullptr && !WriteFrames(frames, framesPath)) {
    std::fprintf(stderr, "cannot write %s\n", framesPath);
    return 1;
  }
  using terminal::ColorDepth;
  const Counts columns[] = {
      RendererBytes(frames, ColorDepth::kSixteen, true),
      RendererBytes(frames, ColorDepth::kSixteen, false),
      CursesBytes(frames, "xterm-256color", false),
      RendererBytes(frames, ColorDepth::kTrueColor, true),
      RendererBytes(frames, ColorDepth::kTrueColor, false),
      CursesBytes(frames, "xterm-direct", true),
      RendererBytes(frames, ColorDepth::kIndexed, true),
      RendererBytes(frames, ColorDepth::kIndexed, false),
  };
  for (const Counts& column : columns) {
    if (column.size() != frames.size()) {
      std::fprintf(stderr, "ncurses has no xterm-256color or xterm-direct\n");
      return 1;
    }
  }
  std::printf(
      "frame at sixteen sixteen_no_rep ncurses_sixteen truecolor "
      "truecolor_no_rep ncurses_truecolor indexed indexed_no_rep\n");
  for (std::size_t f = 0; f < frames.size(); ++f) {
    std::printf("%zu %llu", f, static_cast<unsigned long long>(times[f]));
    for (const Counts& column : columns) std::printf(" %ld", column[f]);
    std::printf("\n");
  }
  std::printf("presses");
  for (const pc::Nanos press : presses)
    std::printf(" %llu", static_cast<unsigned long long>(press));
  std::printf("\n");
  return 0;
}
