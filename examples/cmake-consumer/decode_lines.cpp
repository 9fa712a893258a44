// Decodes each argument with Auto, as the Decode command does, and prints
// every reading behind its charset's name:
//   decode_lines %E6%97%A5%E6%9C%AC   SJIS: 譌･譛ｬ
//                                     UTF8: 日本
// Built against the installed engine, with find_package(Varnoke) or
// pkg-config varnoke.
#include <convert.h>

#include <cstdio>
#include <cstring>

namespace {

class PrintReadings final : public DecodeSink {
public:
    bool Take(const DecodedReading& reading) override {
        std::printf("%s: %.*s\n", CharsetName(reading.charset), static_cast<int>(reading.shown),
                    reading.text);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        PrintReadings readings;
        const DecodeOptions options{true, kCharsetUtf8, TextForm::kUtf8};
        if (Decode(argv[i], std::strlen(argv[i]), options, readings) != ConvertStatus::kDone) {
            std::fprintf(stderr, "decode_lines: cannot decode argument %d\n", i);
            return 1;
        }
    }
    return 0;
}
