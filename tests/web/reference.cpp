// The reference for the browser tests: runs the start-up program on the
// headless front end through a script of steps and prints the screen after
// each step as one JSON line, for the page to be compared with.
//
//   web_reference [--monochrome] [--args TEXT] STEP...
//
// Steps: "at:MS" runs to MS milliseconds of virtual time; "idle" runs to
// the next key wait, or the end; "key:SCAN,CHAR,FLAGS" types a key at the
// next key wait; "module:on" and "module:off" put the stand-in module file
// into the current folder or take it away.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/headless/headless_pc.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

using headless::Outcome;

void SetModule(bool present) {
  const std::filesystem::path module = "MENUDOS.TBC";
  if (!present) {
    std::filesystem::remove(module);
    return;
  }
  std::ofstream(module) << "#!/bin/sh\n# CHAIN-SHARED-BLOCK:INT16*12;\n";
  std::filesystem::permissions(module, std::filesystem::perms::owner_all);
}

const char* OutcomeName(Outcome::Kind kind) {
  switch (kind) {
    case Outcome::Kind::kReplaced: return "replaced";
    case Outcome::Kind::kFailed: return "failed";
    case Outcome::Kind::kExited: return "exited";
    default: return "running";
  }
}

void PrintCells(const pc::ScreenCells& cells) {
  std::printf("\"cells\":[");
  for (std::size_t i = 0; i < cells.size(); ++i)
    std::printf(i == 0 ? "%u" : ",%u", cells[i]);
  std::printf("]");
}

void Print(const std::string& step, const Outcome& outcome,
           const headless::HeadlessPc& pc) {
  std::printf("{\"step\":\"%s\",\"outcome\":\"%s\",\"code\":%d,", step.c_str(),
              OutcomeName(outcome.kind), outcome.code);
  if (outcome.replacement) {
    std::printf("\"shared\":[");
    for (std::size_t i = 0; i < outcome.replacement->shared.size(); ++i)
      std::printf(i == 0 ? "%d" : ",%d", outcome.replacement->shared[i]);
    std::printf("],");
    PrintCells(outcome.replacement->screen.cells);
  } else {
    PrintCells(pc.machine().DisplayedCells());
  }
  std::printf("}\n");
}

}  // namespace

int main(int argc, char** argv) {
  headless::Options options;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string_view option = argv[first];
    if (option == "--monochrome") {
      options.adapter = pc::Adapter::kMonochrome;
    } else if (option == "--args" && first + 1 < argc) {
      options.commandLine = argv[++first];
    } else {
      break;
    }
  }
  test_support::TempCurrentFolder folder("web-reference");
  headless::HeadlessPc pc(options);
  pc.Start([] { ProgramEntry(); });
  Outcome outcome;
  for (int i = first; i < argc; ++i) {
    const std::string step = argv[i];
    if (step.starts_with("at:")) {
      outcome = pc.RunUntil(std::stoull(step.substr(3)) * pc::kMillisecond);
    } else if (step == "idle") {
      outcome = pc.RunUntilIdle();
    } else if (step.starts_with("key:")) {
      unsigned scan = 0, character = 0, flags = 0;
      if (std::sscanf(step.c_str() + 4, "%u,%u,%u", &scan, &character,
                      &flags) != 3) {
        std::fprintf(stderr, "bad step %s\n", step.c_str());
        return 2;
      }
      pc.PressWhenWaiting({static_cast<std::uint8_t>(scan),
                           static_cast<std::uint8_t>(character),
                           static_cast<std::uint8_t>(flags)});
      continue;
    } else if (step == "module:on" || step == "module:off") {
      SetModule(step == "module:on");
      continue;
    } else {
      std::fprintf(stderr, "bad step %s\n", step.c_str());
      return 2;
    }
    Print(step, outcome, pc);
  }
  return 0;
}
