// The driver the fuzz targets are linked with in the ordinary test build (gcc, AddressSanitizer and
// UndefinedBehaviorSanitizer), where libFuzzer is not at hand. It feeds the target every file of the
// seed corpus, then mutated copies of them for the given seconds: bit flips, byte runs, cuts,
// copies and splices, drawn from a fixed seed so a failing run repeats. Before each input it keeps
// the bytes where a crash handler can write them out, so a failure leaves its input behind.
//
//   <target> [--seconds N] [--seed N] [--crash-file PATH] <corpus folder>...

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present when a sanitizer is linked in; the ordinary test build always has one.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxInput = 64 * 1024;

// Where the input under test is kept for the crash handlers; they may only call write() and friends.
Bytes current;
char crashPath[4096] = "fuzz-crash";

void writeCurrentInput() {
    const int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    std::size_t done = 0;
    while (done < current.size()) {
        const ssize_t n = ::write(fd, current.data() + done, current.size() - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    ::close(fd);
    static const char note[] = "\nfuzz replay: the failing input was written to the crash file\n";
    [[maybe_unused]] const ssize_t ignored = ::write(2, note, sizeof note - 1);
}

void onFatalSignal(int signal) {
    writeCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Bytes that steer the parsers under test into their interesting branches.
constexpr std::array<std::uint8_t, 24> kTokens = {'<',  '>',  '/', '\x1b', '[',  ';',  'm',  '{',
                                                  '}',  '"',  ':', ',',    '\n', '\r', '\0', 0xff,
                                                  0xc3, 0x80, '0', '9',    '-',  '.',  'e',  '\\'};

class Mutator {
  public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    Bytes mutate(const Bytes& base, const std::vector<Bytes>& corpus) {
        Bytes out = base;
        const int steps = 1 + int(below(4));
        for (int i = 0; i < steps; ++i)
            step(out, corpus);
        if (out.size() > kMaxInput)
            out.resize(kMaxInput);
        return out;
    }

  private:
    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::size_t(random_() % n); }

    std::uint8_t anyByte() { return below(2) ? kTokens[below(kTokens.size())] : std::uint8_t(random_()); }

    void step(Bytes& out, const std::vector<Bytes>& corpus) {
        switch (below(7)) {
        case 0: // flip a bit
            if (!out.empty())
                out[below(out.size())] ^= std::uint8_t(1u << below(8));
            break;
        case 1: // overwrite a byte
            if (!out.empty())
                out[below(out.size())] = anyByte();
            break;
        case 2: { // insert a short run of one byte, sometimes a long one
            const std::size_t count = below(8) == 0 ? below(4096) : 1 + below(8);
            out.insert(out.begin() + std::ptrdiff_t(below(out.size() + 1)), count, anyByte());
            break;
        }
        case 3: { // cut a range
            if (out.empty())
                break;
            const std::size_t at = below(out.size());
            const std::size_t count = 1 + below(std::min<std::size_t>(out.size() - at, 64));
            out.erase(out.begin() + std::ptrdiff_t(at), out.begin() + std::ptrdiff_t(at + count));
            break;
        }
        case 4: { // copy a range of itself elsewhere
            if (out.empty())
                break;
            const std::size_t at = below(out.size());
            const std::size_t count = 1 + below(std::min<std::size_t>(out.size() - at, 256));
            const Bytes piece(out.begin() + std::ptrdiff_t(at), out.begin() + std::ptrdiff_t(at + count));
            out.insert(out.begin() + std::ptrdiff_t(below(out.size() + 1)), piece.begin(), piece.end());
            break;
        }
        case 5: { // splice in a piece of another corpus entry
            const Bytes& other = corpus[below(corpus.size())];
            if (other.empty())
                break;
            const std::size_t at = below(other.size());
            const std::size_t count = 1 + below(other.size() - at);
            out.insert(out.begin() + std::ptrdiff_t(below(out.size() + 1)),
                       other.begin() + std::ptrdiff_t(at), other.begin() + std::ptrdiff_t(at + count));
            break;
        }
        default: // truncate
            out.resize(below(out.size() + 1));
            break;
        }
    }

    std::mt19937 random_;
};

void run(const Bytes& input) {
    current = input;
    LLVMFuzzerTestOneInput(current.data(), current.size());
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 0;
    std::uint32_t seed = 1;
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--crash-file" && i + 1 < argc)
            std::snprintf(crashPath, sizeof crashPath, "%s", argv[++i]);
        else
            folders.emplace_back(arg);
    }

    std::vector<Bytes> corpus;
    for (const auto& folder : folders) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        if (error) {
            std::fprintf(stderr, "fuzz replay: cannot read %s: %s\n", folder.c_str(),
                         error.message().c_str());
            return 2;
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            corpus.push_back(readFile(file));
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "fuzz replay: no seed inputs found\n");
        return 2;
    }

    std::signal(SIGABRT, onFatalSignal);
    std::signal(SIGSEGV, onFatalSignal);
    std::signal(SIGFPE, onFatalSignal);
    std::signal(SIGILL, onFatalSignal);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(writeCurrentInput);

    for (const Bytes& input : corpus)
        run(input);
    run({});

    Mutator mutator(seed);
    std::uint64_t mutated = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::mt19937 pick(seed ^ 0x9e3779b9u);
    while (std::chrono::steady_clock::now() < end) {
        run(mutator.mutate(corpus[pick() % corpus.size()], corpus));
        ++mutated;
    }
    std::printf("fuzz replay: %zu seed inputs and %llu mutated inputs, seed %u, no failure\n", corpus.size(),
                static_cast<unsigned long long>(mutated), seed);
    return 0;
}
