// Runs a fuzz target once on every file of the folders (or files) given, as the
// test suite does with the seed corpus and the kept crash inputs; no fuzzer needed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path given(argv[i]);
        std::error_code error;
        if (fs::is_directory(given, error)) {
            for (const fs::directory_entry &entry : fs::directory_iterator(given)) {
                if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                    inputs.push_back(entry.path());
            }
        } else if (fs::is_regular_file(given, error)) {
            inputs.push_back(given);
        } else {
            // A target without kept crash inputs has no regressions folder.
            std::fprintf(stderr, "Not found, skipped: %s\n", given.c_str());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "No inputs to run: a corpus folder is missing or empty.\n");
        return 1;
    }
    for (const fs::path &path : inputs) {
        // Named before the run, so a crash's output says which input it was.
        std::fprintf(stderr, "Running: %s\n", path.c_str());
        std::ifstream file(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::fprintf(stderr, "Ran %zu inputs.\n", inputs.size());
    return 0;
}
