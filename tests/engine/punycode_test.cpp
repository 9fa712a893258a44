// Punycode's decoding against RFC 3492's own sample strings (section 7.1),
// its refusals, and a host's labels from ASCII to Unicode.
#include "punycode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Sample {
    const char* id;
    const char* punycode;
    const char32_t* unicode;
};

// Each sample's letter, its Punycode, and the code points it stands for.
const Sample kRfcSamples[] = {
    {"A", "egbpdaj6bu4bxfgehfvwxn",
     U"\u0644\u064A\u0647\u0645\u0627\u0628\u062A\u0643\u0644\u0645\u0648\u0634\u0639\u0631\u0628"
     U"\u064A\u061F"},  // Arabic (Egyptian)
    {"B", "ihqwcrb4cv8a8dqg056pqjye",
     U"\u4ED6\u4EEC\u4E3A\u4EC0\u4E48\u4E0D\u8BF4\u4E2D\u6587"},  // Chinese (simplified)
    {"C", "ihqwctvzc91f659drss3x8bo0yb",
     U"\u4ED6\u5011\u7232\u4EC0\u9EBD\u4E0D\u8AAA\u4E2D\u6587"},  // Chinese (traditional)
    {"D", "Proprostnemluvesky-uyb24dma41a",
     U"Pro\u010Dprost\u011Bnemluv\u00ED\u010Desky"},  // Czech
    {"E", "4dbcagdahymbxekheh6e0a7fei0b",
     U"\u05DC\u05DE\u05D4\u05D4\u05DD\u05E4\u05E9\u05D5\u05D8\u05DC\u05D0\u05DE\u05D3\u05D1\u05E8"
     U"\u05D9\u05DD\u05E2\u05D1\u05E8\u05D9\u05EA"},  // Hebrew
    {"F", "i1baa7eci9glrd9b2ae1bj0hfcgg6iyaf8o0a1dig0cd",
     U"\u092F\u0939\u0932\u094B\u0917\u0939\u093F\u0928\u094D\u0926\u0940\u0915\u094D\u092F"
     U"\u094B\u0902\u0928\u0939\u0940\u0902\u092C\u094B\u0932\u0938\u0915\u0924\u0947\u0939"
     U"\u0948\u0902"},  // Hindi (Devanagari)
    {"G", "n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa",
     U"\u306A\u305C\u307F\u3093\u306A\u65E5\u672C\u8A9E\u3092\u8A71\u3057\u3066\u304F\u308C\u306A"
     U"\u3044\u306E\u304B"},  // Japanese (kanji and hiragana)
    {"H", "989aomsvi5e83db1d2a355cv1e0vak1dwrv93d5xbh15a0dt30a5jpsd879ccm6fea98c",
     U"\uC138\uACC4\uC758\uBAA8\uB4E0\uC0AC\uB78C\uB4E4\uC774\uD55C\uAD6D\uC5B4\uB97C\uC774\uD574"
     U"\uD55C\uB2E4\uBA74\uC5BC\uB9C8\uB098\uC88B\uC744\uAE4C"},  // Korean (Hangul syllables)
    {"I", "b1abfaaepdrnnbgefbaDotcwatmq2g4l",
     U"\u043F\u043E\u0447\u0435\u043C\u0443\u0436\u0435\u043E\u043D\u0438\u043D\u0435\u0433\u043E"
     U"\u0432\u043E\u0440\u044F\u0442\u043F\u043E\u0440\u0443\u0441\u0441\u043A\u0438"},  // Russian
                                                                                          // (Cyrillic)
    {"J", "PorqunopuedensimplementehablarenEspaol-fmd56a",
     U"Porqu\u00E9nopuedensimplementehablarenEspa\u00F1ol"},  // Spanish
    {"K", "TisaohkhngthchnitingVit-kjcr8268qyxafd2f1b9g",
     U"T\u1EA1isaoh\u1ECDkh\u00F4ngth\u1EC3ch\u1EC9n\u00F3iti\u1EBFngVi\u1EC7t"},  // Vietnamese
    {"L", "3B-ww4c5e180e575a65lsy2b",
     U"3\u5E74B\u7D44\u91D1\u516B\u5148\u751F"},  // 3<nen>B<gumi><kinpachi><sensei>
    {"M", "-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n",
     U"\u5B89\u5BA4\u5948\u7F8E\u6075-with-SUPER-MONKEYS"},  // <amuro><namie>-with-SUPER-MONKEYS
    {"N", "Hello-Another-Way--fc4qua05auwb3674vfr0b",
     U"Hello-Another-Way-\u305D\u308C\u305E\u308C\u306E\u5834\u6240"},  // Hello-Another-Way-<sorezore><no><basho>
    {"O", "2-u9tlzr9756bt3uc0v",
     U"\u3072\u3068\u3064\u5C4B\u6839\u306E\u4E0B2"},  // <hitotsu><yane><no><shita>2
    {"P", "MajiKoi5-783gue6qz075azm5e",
     U"Maji\u3067Koi\u3059\u308B5\u79D2\u524D"},  // Maji<de>Koi<suru>5<byou><mae>
    {"Q", "de-jg4avhby1noc0d",
     U"\u30D1\u30D5\u30A3\u30FCde\u30EB\u30F3\u30D0"},                        // <pafii>de<runba>
    {"R", "d9juau41awczczp", U"\u305D\u306E\u30B9\u30D4\u30FC\u30C9\u3067"},  // <sono><supiido><de>
    {"S", "-> $1.00 <--", U"-> $1.00 <-"},                                    // -> $1.00 <-
};

std::u32string Decoded(const char* text) {
    char32_t out[kMaxPunycodeLabel];
    uint32_t codes[kMaxPunycodeLabel];
    const long count = DecodePunycode(text, std::strlen(text), codes, kMaxPunycodeLabel);
    if (count < 0)
        return U"(not Punycode)";
    for (long i = 0; i < count; ++i)
        out[i] = codes[i];
    return std::u32string(out, static_cast<size_t>(count));
}

TEST(Punycode, DecodesEverySampleOfTheRfc) {
    for (const Sample& sample : kRfcSamples)
        EXPECT_EQ(Decoded(sample.punycode), sample.unicode) << "sample " << sample.id;
}

TEST(Punycode, RefusesWhatIsNotPunycode) {
    const char* const cases[] = {
        "b",            // a number that does not end
        "99999999",     // a number beyond the code space
        "a-\xC3\xA9",   // a byte that is no digit
        "\xC3\xA9-a",   // a basic code point beyond ASCII
        "x!",           // no digit at all
        "zzzzzzzzzzz",  // a delta that overflows
    };
    for (const char* text : cases)
        EXPECT_EQ(Decoded(text), U"(not Punycode)") << text;
    // Room for fewer code points than the text decodes to.
    uint32_t codes[3];
    EXPECT_EQ(DecodePunycode("n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa", 38, codes, 3), -1);
}

std::string Host(const char* host) {
    std::string out(4 * std::strlen(host), '\0');
    out.resize(HostToUnicode(host, std::strlen(host), out.data()));
    return out;
}

TEST(Punycode, TurnsEachXnLabelOfAHostToUnicode) {
    const char* const cases[][2] = {
        {"xn--wgv71a119e.example", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.example"},
        {"www.XN--wgv71a119e.jp", "www.\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.jp"},
        {"xn--Proprostnemluvesky-uyb24dma41a.cz",
         "pro\xC4\x8Dprost\xC4\x9Bnemluv\xC3\xAD\xC4\x8D"
         "esky.cz"},
        // Not Punycode, or no "xn--": as written.
        {"xn--b.example", "xn--b.example"},
        {"example.org", "example.org"},
        {"xn-wgv71a119e.", "xn-wgv71a119e."},
        {"", ""},
    };
    for (const auto& [host, unicode] : cases)
        EXPECT_EQ(Host(host), unicode) << host;
}

}  // namespace
