// The level reader fuzzer's checks run once over each input of its corpus,
// without the fuzzing engine: built by any compiler, and part of the suite,
// so that a fault those checks see in a corpus input fails every test run,
// not only the fuzzing stage. Usage: level_reader_corpus CORPUS_FOLDER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool readInput(const std::filesystem::path& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    int inputs = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], error)) {
        std::vector<char> bytes;
        if (!readInput(entry.path(), bytes)) {
            std::fprintf(stderr, "Failed to read %s\n", entry.path().string().c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    if (error) {
        std::fprintf(stderr, "Failed to list %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    if (inputs == 0) {
        std::fprintf(stderr, "No input in %s\n", argv[1]);
        return 1;
    }
    std::printf("%d inputs of the corpus checked\n", inputs);
    return 0;
}
