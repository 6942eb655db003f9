// Whole-call timing of `pixmelt` (read, convert, write), loaded by name the
// way the program loads it, for the picture sizes the preview page and the
// download job meet, with every method.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pixmelt/pixmelt.h"

namespace {

// Opened once, on first use, with every symbol resolved at load (RTLD_NOW). A library that cannot
// be loaded ends the whole benchmark run with status 1 rather than timing nothing.
void* Library() {
    static void* library = dlopen(PIXMELT_LIBRARY, RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", PIXMELT_LIBRARY, dlerror());
        std::exit(1);
    }
    return library;
}

// Writes v little-endian into the four bytes at `at`, as the BMP header fields need. b must
// already hold at + 4 bytes.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A photo-like 24-bit picture: smooth gradients with some noise.
std::string MakePicture(const std::string& folder, int width, int height) {
    // BMP rows are padded to a multiple of four bytes: width 3 gives 72 bits, and (72 + 31) / 32 *
    // 4 = 12 bytes for 9 bytes of pixels. The widths benchmarked here (576, 2000, 8184) need no
    // padding.
    const std::uint32_t stride = ((24u * width + 31) / 32) * 4;
    // 54 bytes of file and info headers come before the pixels. The vector starts zeroed, so every
    // header field not written below stays 0.
    std::vector<std::uint8_t> file(54 + static_cast<std::size_t>(stride) * height, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
    Put32(file, 10, 54);
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<std::uint32_t>(width));
    Put32(file, 22, static_cast<std::uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    // A fixed seed makes every run and every method convert the same pixels.
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = &file[54 + static_cast<std::size_t>(y) * stride];
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            // The top five bits of the linear congruential state give noise from 0 to 31, which is
            // added to each channel.
            const int n = static_cast<int>((noise >> 24) & 31);
            row[3 * x] = static_cast<std::uint8_t>((x * 255 / width + n) & 0xFF);
            row[3 * x + 1] = static_cast<std::uint8_t>((y * 255 / height + n) & 0xFF);
            row[3 * x + 2] =
                static_cast<std::uint8_t>(((x + y) * 127 / (width + height) + n * 3) & 0xFF);
        }
    }
    const std::string path =
        folder + "/bench-" + std::to_string(width) + "x" + std::to_string(height) + ".bmp";
    // The picture is rewritten for each benchmark before its timed loop, so writing it is not
    // measured; a failed write is not checked.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    return path;
}

const std::string& Folder() {
    static const std::string folder = [] {
        const char* env = std::getenv("PIXMELT_BENCH_DIR");
        std::string f = env != nullptr ? env : "/tmp/pixmelt-bench";
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

// Methods 0..3 through `pixmelt`, 4..7 (the methods for thermal paper)
// through `pixmelt_convert`.
int Call(const std::string& input, char* output, int method) {
    // Both entry points are looked up once, on the first call, and kept for every later iteration.
    static const auto pixmelt = reinterpret_cast<PixmeltFunction>(dlsym(Library(), "pixmelt"));
    static const auto convert =
        reinterpret_cast<PixmeltConvertFunction>(dlsym(Library(), "pixmelt_convert"));
    if (method <= kPixmeltErrorDiff)
        return pixmelt(input.c_str(), output, method, 0, 0);
    // Zero-initialised, so the fields not set here keep their zero value.
    PixmeltOptions options{};
    options.size = sizeof options;
    options.inputPath = input.c_str();
    options.outputPath = output;
    options.method = method;
    return convert(&options);
}

void Convert(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int method = static_cast<int>(state.range(2));
    const std::string input = MakePicture(Folder(), width, height);
    char output[PIXMELT_OUTPUT_PATH_SIZE];
    for (auto _ : state) {
        // Each call starts from the same empty output buffer.
        std::memset(output, 0, sizeof output);
        // Any return other than 1 stops this size and method and marks it failed instead of
        // reporting a time.
        if (Call(input, output, method) != 1) {
            state.SkipWithError("pixmelt failed");
            break;
        }
    }
    state.SetLabel("method " + std::to_string(method));
}

void Sizes(benchmark::internal::Benchmark* b) {
    // Three sizes times eight methods gives 24 benchmarks, each passed as {width, height, method}.
    for (auto [w, h] : {std::pair{576, 400}, {2000, 1000}, {8184, 2304}}) {
        for (int method = 0; method <= 7; ++method)
            b->Args({w, h, method});
    }
}

// Wall-clock time, because the call spends part of its time reading and writing files, which CPU
// time would not count.
BENCHMARK(Convert)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
