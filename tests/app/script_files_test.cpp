// Runs every runner script in tests/scripts through the real busdrive binary, one process each,
// so no class-level state leaks from one script to the next. A script file holds the commands,
// then a line "---- expect" and the lines that must appear in stdout, in that order. An optional
// first line "# args: ..." adds runner options (for example --scene Level1); "{source}" in them
// stands for the source folder, so a script can name a file of its own (a level file).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct ScriptFile {
    std::string name;
    std::string args;
    std::string script;
    std::vector<std::string> expected;
};

void PrintTo(const ScriptFile& file, std::ostream* out) { *out << file.name; }

std::string with_source_folder(std::string args) {
    const std::string token = "{source}";
    for (size_t at = args.find(token); at != std::string::npos; at = args.find(token, at))
        args.replace(at, token.size(), BUSDRIVE_SOURCE_DIR);
    return args;
}

ScriptFile read_script_file(const std::filesystem::path& path) {
    ScriptFile file{path.stem().string(), "", "", {}};
    std::ifstream in(path);
    bool expecting = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# args:", 0) == 0 && file.script.empty()) file.args = with_source_folder(line.substr(7));
        else if (line == "---- expect") expecting = true;
        else if (expecting) {
            if (!line.empty()) file.expected.push_back(line);
        } else file.script += line + "\n";
    }
    return file;
}

std::vector<ScriptFile> all_script_files() {
    std::vector<ScriptFile> files;
    const std::filesystem::path folder = std::filesystem::path(BUSDRIVE_SOURCE_DIR) / "tests" / "scripts";
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".test") files.push_back(read_script_file(entry.path()));
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

struct ProcessRun {
    int exit_code;
    std::vector<std::string> lines;
    std::string text;
};

ProcessRun run_binary(const std::string& script, const std::string& args) {
    const std::string script_path = std::filesystem::temp_directory_path() / ("busdrive-script-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script_path) << script;
    const std::string command = std::string(BUSDRIVE_BINARY) + " --headless --script " + script_path + " " + args + " 2>&1";
    ProcessRun run{0, {}, ""};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) run.text += buffer;
    run.exit_code = pipe ? pclose(pipe) : -1;
    std::filesystem::remove(script_path);
    std::istringstream stream(run.text);
    for (std::string line; std::getline(stream, line);) run.lines.push_back(line);
    return run;
}

class ScriptFiles : public ::testing::TestWithParam<ScriptFile> {};

void expect_lines_in_order(const ProcessRun& run, const std::vector<std::string>& expected_lines) {
    ASSERT_EQ(run.exit_code, 0) << run.text;
    size_t at = 0;
    for (const auto& expected : expected_lines) {
        while (at < run.lines.size() && run.lines[at] != expected) ++at;
        ASSERT_LT(at, run.lines.size()) << "missing, or out of order: \"" << expected << "\"\n--- output:\n" << run.text;
        ++at;
    }
}

TEST_P(ScriptFiles, PrintsTheExpectedLinesInOrder) {
    const ScriptFile& file = GetParam();
    expect_lines_in_order(run_binary(file.script, file.args), file.expected);
}

TEST_P(ScriptFiles, PrintsTheSameOnASecondRun) {
    const ScriptFile& file = GetParam();
    const ProcessRun first = run_binary(file.script, file.args);
    const ProcessRun second = run_binary(file.script, file.args);
    EXPECT_EQ(first.text, second.text);
}

// The suite above would vanish silently if the folder were empty or moved.
TEST(ScriptFilesFolder, HoldsScripts) { EXPECT_FALSE(all_script_files().empty()); }

INSTANTIATE_TEST_SUITE_P(Runner, ScriptFiles, ::testing::ValuesIn(all_script_files()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScriptFiles);

// Every script that drives a level with the autopilot on bus 1 runs again on buses 2 to 5 and must
// print the same lines, but for the stored results, which differ from bus to bus (stars, time).
struct BusRun {
    ScriptFile file;
    int bus_number;
};

void PrintTo(const BusRun& run, std::ostream* out) { *out << run.file.name << " bus " << run.bus_number; }

constexpr const char* kBusOneLine = "set-int SelectedBus 1\n";

std::vector<BusRun> autopilot_runs_on_other_buses() {
    std::vector<BusRun> runs;
    for (const ScriptFile& file : all_script_files()) {
        if (file.script.find(kBusOneLine) == std::string::npos || file.script.find("autopilot on") == std::string::npos)
            continue;
        for (int bus = 2; bus <= 5; ++bus) runs.push_back({file, bus});
    }
    return runs;
}

class EveryBus : public ::testing::TestWithParam<BusRun> {};

TEST_P(EveryBus, CompletesTheLevelAsBusOneDoes) {
    const BusRun& run = GetParam();
    std::string script = run.file.script;
    script.replace(script.find(kBusOneLine), std::string(kBusOneLine).size(),
                   "set-int SelectedBus " + std::to_string(run.bus_number) + "\n");
    std::vector<std::string> expected;
    for (const std::string& line : run.file.expected)
        if (line.rfind("store ", 0) != 0) expected.push_back(line);
    expect_lines_in_order(run_binary(script, run.file.args), expected);
}

INSTANTIATE_TEST_SUITE_P(Runner, EveryBus, ::testing::ValuesIn(autopilot_runs_on_other_buses()),
                         [](const auto& info) {
                             std::string name = info.param.file.name + "_bus" + std::to_string(info.param.bus_number);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryBus);

}  // namespace
