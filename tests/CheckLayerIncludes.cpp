// Checks the layer rules: reads every quoted #include of the sources, tests,
// benchmarks and fuzz targets under the root given as the argument, and names file
// and line of every include that its layer may not make. Exit status 0 when there is
// none.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Layers by folder, most specific first.
const std::vector<std::pair<std::string, std::string>> kFolders = {
    {"platform/system/", "system"},   {"platform/imaging/", "imaging"}, {"platform/annotation/", "annotation"},
    {"core/", "core"},                {"ui/", "ui"},                    {"analysis/", "analysis"},
    {"tools/", "tools"},              {"shell/", "shell"},              {"res/", "res"},
    {"tests/support/", "fixtures"},   {"tests/system/", "tests/system"}, {"tests/imaging/", "tests/imaging"},
    {"tests/annotation/", "tests/annotation"}, {"tests/core/", "tests/core"}, {"tests/ui/", "tests/ui"},
    {"tests/analysis/", "tests/analysis"}, {"tests/tools/", "tests/tools"}, {"tests/shell/", "tests/shell"},
    {"tests/", "tests"},              {"bench/", "bench"},              {"fuzz/", "fuzz"},
};

const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"system", {"system"}},
    {"imaging", {"system", "imaging"}},
    {"annotation", {"system", "imaging", "annotation"}},
    {"core", {"system", "imaging", "annotation", "core"}},
    {"ui", {"system", "ui"}},
    {"analysis", {"system", "imaging", "annotation", "core", "ui", "analysis"}},
    {"tools", {"system", "imaging", "annotation", "ui", "tools"}},
    {"shell", {"system", "imaging", "annotation", "core", "ui", "analysis", "tools", "shell"}},
    {"res", {"system", "imaging"}},
    {"fixtures", {"system", "imaging", "annotation", "core", "ui", "fixtures"}},
    {"tests", {"system"}},
    {"bench", {"system", "imaging", "annotation", "core", "ui", "analysis", "tools", "fixtures", "bench"}},
    {"fuzz", {"system", "imaging", "annotation", "core", "fuzz"}},
};

// Headers only their own layer may include: the image library's records stay its
// own, and what other layers need of an image they ask through its public calls.
const std::set<std::string> kPrivateHeaders = {
    "platform/imaging/DisplayState.h",
    "platform/imaging/ImageRecord.h",
    "platform/imaging/ImageRegistry.h",
    "platform/imaging/LibraryState.h",
};

std::optional<std::string> layerOf(const std::string& path)
{
    for (const auto& [folder, layer] : kFolders)
        if (path.rfind(folder, 0) == 0)
            return layer;
    return std::nullopt;
}

std::set<std::string> allowedFor(const std::string& layer)
{
    // The tests of a layer may include what the layer may, the fixtures and their own files.
    if (layer.rfind("tests/", 0) == 0) {
        std::set<std::string> allowed = kMayInclude.at(layer.substr(6));
        allowed.insert("fixtures");
        allowed.insert(layer);
        return allowed;
    }
    return kMayInclude.at(layer);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <repository root>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    int faults = 0;
    int files = 0;
    // Nothing but the shell (and its own tests) includes the shell, and the dialog
    // runner's layer stands on the system layer alone: a table that says otherwise
    // is a fault of its own.
    for (const auto& [layer, allowed] : kMayInclude) {
        if (layer != "shell" && allowed.count("shell") != 0) {
            std::printf("the table lets the %s layer include the shell\n", layer.c_str());
            ++faults;
        }
    }
    if (kMayInclude.at("ui") != std::set<std::string>{"system", "ui"}) {
        std::printf("the table lets the ui layer include more than the system layer\n");
        ++faults;
    }
    for (const char* top : {"platform", "core", "analysis", "ui", "tools", "shell", "res", "tests", "bench", "fuzz"}) {
        if (!fs::exists(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const std::optional<std::string> layer = layerOf(file);
            if (!layer)
                continue;
            ++files;
            const std::set<std::string> allowed = allowedFor(*layer);
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include))
                    continue;
                const std::string target = match[1];
                const std::optional<std::string> targetLayer = layerOf(target);
                if (!targetLayer) {
                    std::printf("%s:%d: include \"%s\" is not named from the repository root\n", file.c_str(),
                                number, target.c_str());
                    ++faults;
                } else if (allowed.count(*targetLayer) == 0) {
                    std::printf("%s:%d: the %s layer may not include \"%s\" (%s)\n", file.c_str(), number,
                                layer->c_str(), target.c_str(), targetLayer->c_str());
                    ++faults;
                } else if (kPrivateHeaders.count(target) != 0 && *layer != *targetLayer) {
                    std::printf("%s:%d: \"%s\" is private to the %s layer\n", file.c_str(), number,
                                target.c_str(), targetLayer->c_str());
                    ++faults;
                }
            }
        }
    }
    std::printf("%d files read, %d forbidden includes\n", files, faults);
    return faults == 0 && files > 0 ? 0 : 1;
}
