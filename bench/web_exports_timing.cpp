// The web page's engine functions (web/engine_exports.cpp) built natively,
// timed on a file as bench/web_vs_native.mjs times the WebAssembly module on
// the same file, so that the two are set side by side:
//
//   varnoke_web_exports_timing decode|encode FILE ROUNDS
//
// Prints the best time of one run in milliseconds and the answer's lengths
// (which the module's must equal). Decode runs with Auto; Encode in UTF-8
// with the window's default toggles.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine_exports.h"

namespace {

bool ReadFile(const char* path, std::vector<char>* bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes->insert(bytes->end(), block, block + got);
    bool read = !std::ferror(file);
    std::fclose(file);
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "decode") != 0 && std::strcmp(argv[1], "encode") != 0)) {
        std::fprintf(stderr, "usage: %s decode|encode FILE ROUNDS\n", argv[0]);
        return 2;
    }
    const bool decode = std::strcmp(argv[1], "decode") == 0;
    std::vector<char> text;
    if (!ReadFile(argv[2], &text)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[2]);
        return 2;
    }
    const int rounds = std::atoi(argv[3]);
    const uint32_t length = static_cast<uint32_t>(text.size());

    double best = 1e30;
    unsigned long long answerLength = 0;
    for (int round = 0; round < rounds; ++round) {
        // The page copies the text in before every command; so does this.
        auto start = std::chrono::steady_clock::now();
        char* buffer = varnoke_text_buffer(length);
        if (!buffer)
            return 1;
        std::memcpy(buffer, text.data(), length);
        if (decode) {
            const DecodeAnswer* answer = varnoke_decode(length, 1, kCharsetUtf8, 0, 0);
            if (!answer->done)
                return 1;
            answerLength = 0;
            for (uint32_t i = 0; i < answer->count; ++i)
                answerLength += answer->reading[i].length;
        } else {
            const EncodeAnswer* answer = varnoke_encode(length, kCharsetUtf8, 0, 1, 1, 0);
            if (!answer->done)
                return 1;
            answerLength = answer->length;
        }
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best)
            best = took.count();
    }
    std::printf("%.3f %llu\n", best, answerLength);
    return 0;
}
