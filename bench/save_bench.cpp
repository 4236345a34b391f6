// Writing and reading the six-pair progress table in memory, and the same with the platform's
// own serializer under Mono (when mono and mcs are installed) for comparison.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/progress_table.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace {

sg::ProgressTable SixPairs() {
    // The same table as the Mono tool's "bench" command.
    sg::ProgressTable t;
    t.Set(10, 12, 1234);
    t.Set(20, 345, -2222);
    t.Set(30, 1.25f, 0);
    t.Set(40, 0.5f, 0);
    t.Set(50, 3, 77);
    t.Set(51, 1, 5);
    return t;
}

void BM_SaveTableWriteRead(benchmark::State& state) {
    sg::ProgressTable table = SixPairs();
    for (auto _ : state) {
        auto bytes = table.Encode();
        sg::ProgressTable back = sg::ProgressTable::Decode(bytes);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SaveTableWriteRead);

// What the command printed, or nothing when it failed.
std::string Capture(const std::string& command) {
    sg::test::CommandResult r = sg::test::RunCommand(command);
    return r.exitCode == 0 ? r.out : std::string();
}

int Status(const std::string& command) {
    return sg::test::RunCommand(command).exitCode;
}

// Builds tools/mono in a temporary folder and lets it time itself in process; the time reported
// is its time per write+read.
void BM_SaveTableWriteRead_Mono(benchmark::State& state) {
    auto source =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "tools" / "mono" / "SaveInterop.cs";
    const sg::test::TempDir dir{"bench-mono"};
    auto exe = dir.Path() / "Assembly-Foundation.exe";
    std::string ns;
    if (std::filesystem::exists(source) && Status("command -v mono && command -v mcs >/dev/null") == 0 &&
        Status("mcs -nologo -out:'" + exe.string() + "' '" + source.string() + "'") == 0) {
        std::string out = Capture("mono '" + exe.string() + "' bench 20000");
        auto colon = out.rfind(": ");
        if (colon != std::string::npos) ns = out.substr(colon + 2);
    }
    if (ns.empty()) {
        state.SkipWithError("mono and mcs are needed for the comparison");
        for (auto _ : state) {
        }
        return;
    }
    double seconds = std::atof(ns.c_str()) * 1e-9;
    for (auto _ : state) state.SetIterationTime(seconds);
}
BENCHMARK(BM_SaveTableWriteRead_Mono)->UseManualTime()->Iterations(1);

}  // namespace
