// The reference for the browser tests: runs the start-up program on the
// headless front end through a script of steps and prints the screen after
// each step as one JSON line, for the page to be compared with.
//
//   web_reference [--monochrome] [--args TEXT] STEP...
//
// Steps: "at:MS" runs to MS milliseconds of virtual time; "idle" runs to
// the next key wait, or the end; "key:SCAN,CHAR,FLAGS" types a key at the
// next key wait; "press:MS:SCAN,CHAR,FLAGS" types a key at MS milliseconds;
// "module:on", "module:junk" and "module:off" put a module file into the
// current folder (the stand-in, or a file that is not a module) or take it
// away. Each line also gives the tones started so far.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "palette/hand_over_contract.h"
#include "platform/headless/headless_pc.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace {

using headless::Outcome;

void SetModule(std::string_view kind) {
  const std::filesystem::path module = "MENUDOS.TBC";
  std::filesystem::remove(module);
  if (kind == "off") return;
  std::ofstream(module) << (kind == "on"
                                ? "#!/bin/sh\n# CHAIN-SHARED-BLOCK:INT16*12;\n"
                                : "not a module\n");
  std::filesystem::permissions(module, std::filesystem::perms::owner_all);
}

std::optional<pc::KeyPress> ParseKey(const char* text) {
  unsigned scan = 0, character = 0, flags = 0;
  if (std::sscanf(text, "%u,%u,%u", &scan, &character, &flags) != 3)
    return std::nullopt;
  return pc::KeyPress{static_cast<std::uint8_t>(scan),
                      static_cast<std::uint8_t>(character),
                      static_cast<std::uint8_t>(flags)};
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
  std::printf("{\"step\":\"%s\",\"outcome\":\"%s\",\"code\":%d,\"tones\":%zu,",
              step.c_str(), OutcomeName(outcome.kind), outcome.code,
              pc.tones().size());
  if (outcome.replacement) {
    std::printf("\"shared\":[");
    for (std::size_t i = 0; i < outcome.replacement->block.values.size(); ++i)
      std::printf(i == 0 ? "%d" : ",%d", outcome.replacement->block.values[i]);
    std::printf("],\"names\":[");
    for (std::size_t i = 0; i < startup::kSharedValueNames.size(); ++i)
      std::printf(i == 0 ? "\"%s\"" : ",\"%s\"",
                  std::string(startup::kSharedValueNames[i]).c_str());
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
    } else if (step.starts_with("key:") && ParseKey(step.c_str() + 4)) {
      pc.PressWhenWaiting(*ParseKey(step.c_str() + 4));
      continue;
    } else if (const std::size_t colon = step.find(':', 6);
               step.starts_with("press:") && colon != std::string::npos &&
               ParseKey(step.c_str() + colon + 1)) {
      pc.PressAt(std::stoull(step.substr(6, colon - 6)) * pc::kMillisecond,
                 *ParseKey(step.c_str() + colon + 1));
      continue;
    } else if (step == "module:on" || step == "module:junk" ||
               step == "module:off") {
      SetModule(step.substr(7));
      continue;
    } else {
      std::fprintf(stderr, "bad step %s\n", step.c_str());
      return 2;
    }
    Print(step, outcome, pc);
  }
  return 0;
}
