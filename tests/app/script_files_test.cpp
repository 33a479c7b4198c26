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

TEST_P(ScriptFiles, PrintsTheExpectedLinesInOrder) {
    const ScriptFile& file = GetParam();
    const ProcessRun run = run_binary(file.script, file.args);
    ASSERT_EQ(run.exit_code, 0) << run.text;
    size_t at = 0;
    for (const auto& expected : file.expected) {
        while (at < run.lines.size() && run.lines[at] != expected) ++at;
        ASSERT_LT(at, run.lines.size()) << "missing, or out of order: \"" << expected << "\"\n--- output:\n" << run.text;
        ++at;
    }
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

}  // namespace
