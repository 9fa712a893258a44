#include "convert.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "charset_detection.h"
#include "code_page_runs.h"
#include "unicode_readings.h"
#include "visible_bytes.h"
#include "work_buffer.h"

namespace {

struct Seen {
    CandidateChoice choice{0, false};
    std::vector<DecodedReading> readings;
    std::vector<std::string> texts;  // each reading's whole text
};

class Recorder final : public DecodeSink {
public:
    explicit Recorder(CandidateMask keep = ~0u) : keep_(keep) {}
    CandidateMask Chosen(const CandidateChoice& choice) override {
        seen.choice = choice;
        return choice.candidates & keep_;
    }
    bool Take(const DecodedReading& reading) override {
        seen.readings.push_back(reading);
        seen.texts.emplace_back(reading.text, reading.length);
        EXPECT_EQ(reading.text[reading.shown], '\0') << ReadingLabel(reading.charset);
        return true;
    }
    Seen seen;

private:
    CandidateMask keep_;
};

Seen DecodeOne(const std::string& text, CharsetIndex selected, TextForm form,
               bool autoDetect = false, ConvertMemory* memory = nullptr) {
    Recorder recorder;
    EXPECT_EQ(Decode(text.c_str(), text.size(), {autoDetect, selected, form}, recorder, memory),
              ConvertStatus::kDone)
        << text;
    return recorder.seen;
}

// A decoded zero is a zero in the reading, and what lies behind it is read
// too; a box shows the reading up to it. Code page readings read each stretch
// between zeros as a text of its own.
TEST(Convert, ReadingsGoPastADecodedZeroAndTellWhereItIs) {
    const struct {
        const char* encoded;
        CharsetIndex charset;
        TextForm form;
        std::string whole;
        size_t shown;
    } cases[] = {
        {"%82%A0%00A", kCharsetSjis, TextForm::kCodePage, std::string("\x82\xA0\0A", 4), 2},
        {"%A4%A2%00%A4%A2", kCharsetEuc, TextForm::kCodePage, std::string("\x82\xA0\0\x82\xA0", 5),
         2},
        {"%A4%8E%00%8E%B1", kCharsetEuc, TextForm::kCodePage, std::string("\xA4\0\xB1", 3), 1},
        {"%E3%81%82%00%E3%81%82", kCharsetUtf8, TextForm::kCodePage,
         std::string("\x82\xA0\0\x82\xA0", 5), 2},
        {"a%00", kCharsetUtf8, TextForm::kCodePage, std::string("a\0", 2), 1},
        {"%u3042%00%u3042", kCharsetUtf16, TextForm::kCodePage,
         std::string("\x82\xA0\0\x82\xA0", 5), 2},
        {"%u3042abc", kCharsetUtf16, TextForm::kCodePage,
         "\x82\xA0"
         "abc",
         5},
        {"%82%A0%00A", kCharsetSjis, TextForm::kUtf8, std::string("\xE3\x81\x82\0A", 5), 3},
        {"%E3%81%82%00%E3%81%82", kCharsetUtf8, TextForm::kUtf8,
         std::string("\xE3\x81\x82\0\xE3\x81\x82", 7), 3},
        {"%u3042%00", kCharsetUtf16, TextForm::kUtf8, std::string("\xE3\x81\x82\0", 4), 3},
    };
    for (const auto& c : cases) {
        const Seen seen = DecodeOne(c.encoded, c.charset, c.form);
        ASSERT_EQ(seen.readings.size(), 1u) << c.encoded;
        EXPECT_EQ(Visible(seen.texts[0]), Visible(c.whole)) << c.encoded;
        EXPECT_EQ(seen.readings[0].shown, c.shown) << c.encoded;
        EXPECT_EQ(seen.readings[0].cutAtZero(), c.shown < c.whole.size()) << c.encoded;
    }
}

// The "?" that a code page reading writes for a character the code page
// lacks are counted; a "?" of the text itself is not.
TEST(Convert, CodePageReadingsCountWhatTheCodePageLacks) {
    const struct {
        const char* encoded;
        CharsetIndex charset;
        size_t lacked;
    } cases[] = {
        {"%3F%E0%B8%81?", kCharsetUtf8, 1},  // Thai ko kai
        {"%E0%B8%81%00%E0%B8%81", kCharsetUtf8, 2},
        {"%u0E01%3F%u0E01", kCharsetUtf16, 2},
        {"%u3042?", kCharsetUtf16, 0},
        {"%3F%3F", kCharsetSjis, 0},
    };
    for (const auto& c : cases) {
        const Seen seen = DecodeOne(c.encoded, c.charset, TextForm::kCodePage);
        ASSERT_EQ(seen.readings.size(), 1u) << c.encoded;
        EXPECT_EQ(seen.readings[0].lacked, c.lacked) << c.encoded;
    }
}

// The composer: one reading replaces the text; several each get a label and
// the caller's line break; a decoded zero ends the reading shown.
TEST(Convert, ComposerLabelsSeveralReadingsAndEndsEachAtItsZero) {
    const struct {
        const char* encoded;
        TextForm form;
        const char* lineBreak;
        std::string shown;
    } cases[] = {
        {"%D0%AF", TextForm::kUtf8, "\n", "SJIS: ﾐｯ\nEUC: 亊\nUTF8: Я\n"},
        {"%D0%AF", TextForm::kCodePage, "\r\n",
         "SJIS: \xD0\xAF\r\nEUC: \x98\xAD\r\nUTF8: \x84\x60\r\n"},
        {"%A4%A2%00%A4", TextForm::kCodePage, "\r\n", "SJIS: \xA4\xA2\r\nEUC: \x82\xA0\r\n"},
        {"%E3%81%82%00x", TextForm::kUtf8, "\n", "あ"},
    };
    for (const auto& c : cases) {
        ShownText text;
        ComposedReadings composer(text, c.lineBreak);
        const std::string encoded = c.encoded;
        EXPECT_EQ(Decode(encoded.c_str(), encoded.size(), {true, kCharsetSjis, c.form}, composer),
                  ConvertStatus::kDone);
        EXPECT_EQ(Visible(text.shown), Visible(c.shown)) << c.encoded;
    }
}

// A sink may keep fewer readings than were chosen; only those are made.
TEST(Convert, SinkChoosesWhichCandidatesAreRead) {
    const std::string encoded = "%D0%AF";
    Recorder recorder(kCandidateEuc);
    EXPECT_EQ(
        Decode(encoded.c_str(), encoded.size(), {true, kCharsetSjis, TextForm::kUtf8}, recorder),
        ConvertStatus::kDone);
    EXPECT_EQ(recorder.seen.choice.candidates, kCandidateSjis | kCandidateEuc | kCandidateUtf8);
    EXPECT_TRUE(recorder.seen.choice.detected);
    ASSERT_EQ(recorder.seen.readings.size(), 1u);
    EXPECT_EQ(recorder.seen.readings[0].charset, kCharsetEuc);
}

void* FailingAllocate(size_t) {
    return nullptr;
}
void NoRelease(void*) {}

// Too long and no work area are told apart, for both commands, and without
// a work area no reading is handed over.
Seen DecodeStandard(const std::string& text, bool autoDetect = true,
                    CharsetIndex selected = kCharsetUtf8, bool keepPlus = false,
                    CandidateMask keep = ~0u) {
    // The readings and parts stay in it until the next call.
    static ConvertMemory memory;
    Recorder recorder(keep);
    const DecodeOptions options{autoDetect, selected, TextForm::kUtf8, DecodeRules::kStandard,
                                keepPlus};
    EXPECT_EQ(Decode(text.c_str(), text.size(), options, recorder, &memory), ConvertStatus::kDone)
        << text;
    return recorder.seen;
}

std::string Charsets(const Seen& seen) {
    std::string names;
    for (const DecodedReading& reading : seen.readings) {
        char label[kLongestPartsLabel + 1];
        names += std::string(label, LabelOf(reading, label)) + (reading.best ? "(best)" : "");
    }
    return names;
}

// By standard rules the readings come best first, the first flagged; those
// with U+FFFD and those alike to one before them are left out; when no
// charset reads the whole text, the reading part by part alone, with its parts.
TEST(Convert, StandardRulesHandTheReadingsBestFirst) {
    const struct {
        const char* text;
        const char* charsets;
        std::vector<std::string> texts;
        CandidateMask candidates;
    } cases[] = {
        {"%A4%A2", "EUC: (best)SJIS: ", {"あ", "､｢"}, kCandidateEuc | kCandidateSjis},
        {"%E6%97%A5%E6%9C%AC",
         "UTF8: (best)SJIS: ",
         {"日本", "譌･譛ｬ"},
         kCandidateUtf8 | kCandidateSjis},
        {"%82%A0", "SJIS: (best)", {"あ"}, kCandidateSjis},
        {"abc", "UTF8: (best)", {"abc"}, kCandidateUtf8},  // alike in every charset
        {"x=%E3%81%82&y=%82%A0", "UTF8+SJIS: (best)", {"x=あ&y=あ"}, kCandidateParts},
        // "%u" escapes are text in the other readings, alike in all three.
        {"%u3042", "UTF16: (best)UTF8: ", {"あ", "%u3042"}, kCandidateUtf16 | kCandidateUtf8},
    };
    for (const auto& c : cases) {
        const Seen seen = DecodeStandard(c.text);
        EXPECT_EQ(Charsets(seen), c.charsets) << c.text;
        EXPECT_EQ(seen.texts, c.texts) << c.text;
        EXPECT_EQ(seen.choice.candidates, c.candidates) << c.text;
    }
    Recorder recorder;
    const std::string text = "x=%E3%81%82&y=%82%A0";
    ConvertMemory memory;
    ASSERT_EQ(Decode(text.c_str(), text.size(),
                     {true, kCharsetUtf8, TextForm::kUtf8, DecodeRules::kStandard, false}, recorder,
                     &memory),
              ConvertStatus::kDone);
    const DecodedReading& reading = recorder.seen.readings.at(0);
    ASSERT_TRUE(reading.byParts);
    ASSERT_EQ(reading.partCount, 2u);
    EXPECT_EQ(reading.parts[0].start, 2u);
    EXPECT_EQ(reading.parts[0].length, 9u);
    EXPECT_EQ(reading.parts[0].charset(), kCharsetUtf8);
    EXPECT_EQ(reading.parts[1].start, 14u);
    EXPECT_EQ(reading.parts[1].charset(), kCharsetSjis);
}

TEST(Convert, StandardRulesKeepPlusSelectedCharsetAndZeros) {
    EXPECT_EQ(DecodeStandard("a+b").texts, std::vector<std::string>{"a b"});
    EXPECT_EQ(DecodeStandard("a+b", true, kCharsetUtf8, true).texts,
              std::vector<std::string>{"a+b"});
    // Without Auto the selected charset alone, whatever fits better.
    const Seen euc = DecodeStandard("%82%A0", false, kCharsetEuc);
    EXPECT_EQ(Charsets(euc), "EUC: (best)");
    EXPECT_EQ(euc.readings.at(0).replacements, 2u);
    // A decoded zero ends nothing and is counted.
    const Seen zero = DecodeStandard("a%00b");
    EXPECT_EQ(zero.texts, std::vector<std::string>{std::string("a\0b", 3)});
    EXPECT_EQ(zero.readings.at(0).zeros, 1u);
    EXPECT_FALSE(zero.readings.at(0).cutAtZero());
    // The sink keeps one charset: only its reading is handed, flagged best.
    const Seen kept = DecodeStandard("%A4%A2", true, kCharsetUtf8, false, kCandidateSjis);
    EXPECT_EQ(Charsets(kept), "SJIS: (best)");
}

TEST(Convert, TellsTooLongFromNoMemory) {
    struct Encoded final : EncodeSink {
        bool Take(const char*, size_t) override { return taken = true; }
        bool taken = false;
    };
    const char* text = "%41";
    Recorder recorder;
    Encoded encoded;
    // Planning refuses the length before any byte of the text is read.
    EXPECT_EQ(Decode(text, 0x7FFFFFFF, {false, kCharsetSjis, TextForm::kCodePage}, recorder),
              ConvertStatus::kTooLong);
    EXPECT_EQ(Encode(text, 0x7FFFFFFF, {kCharsetSjis, {}, TextForm::kCodePage}, encoded),
              ConvertStatus::kTooLong);

    const WorkBufferAllocator previous = SetWorkBufferAllocator({FailingAllocate, NoRelease});
    const ConvertStatus decodeStatus =
        Decode(text, 3, {false, kCharsetSjis, TextForm::kCodePage}, recorder);
    const ConvertStatus autoStatus =
        Decode(text, 3, {true, kCharsetSjis, TextForm::kUtf8}, recorder);
    const ConvertStatus encodeStatus =
        Encode(text, 3, {kCharsetUtf8, {}, TextForm::kUtf8}, encoded);
    SetWorkBufferAllocator(previous);
    EXPECT_EQ(decodeStatus, ConvertStatus::kNoMemory);
    EXPECT_EQ(autoStatus, ConvertStatus::kNoMemory);
    EXPECT_EQ(encodeStatus, ConvertStatus::kNoMemory);
    EXPECT_TRUE(recorder.seen.readings.empty());
    EXPECT_FALSE(encoded.taken);
}

// Memory kept from one call to the next is cleared: a short text after a
// long one reads as it reads alone.
TEST(Convert, KeptMemoryReadsEachTextAsItReadsAlone) {
    ConvertMemory memory;
    const std::string longer = "%A4%A2%A4%A2%A4%A2%A4%A2%E3%81%82%E3%81%82";
    for (TextForm form : {TextForm::kCodePage, TextForm::kUtf8}) {
        for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc, kCharsetUtf8, kCharsetUtf16}) {
            DecodeOne(longer, charset, form, true, &memory);
            for (const char* shorter : {"%A4", "%E3%81", "%u30", "%D0%AF"}) {
                const Seen kept = DecodeOne(shorter, charset, form, true, &memory);
                const Seen alone = DecodeOne(shorter, charset, form, true);
                ASSERT_EQ(kept.texts.size(), alone.texts.size()) << shorter;
                for (size_t i = 0; i < kept.texts.size(); ++i)
                    EXPECT_EQ(Visible(kept.texts[i]), Visible(alone.texts[i])) << shorter;
            }
        }
    }
}

// Lines that LinesReadAsOne takes are read in one call as each is read alone,
// joined by "\n"; and it takes every line that is plainly safe.
struct JoinedLinesCase {
    std::vector<std::string> lines;
    DecodeRules rules;
    size_t taken;  // how many of the lines are taken, for every charset
};

// The reading of one text as DecodeOne gives it, with its counts.
struct CountedReading {
    std::string text;
    size_t replacements = 0;
    size_t zeros = 0;
};

CountedReading ReadAsOne(const std::string& text, const DecodeOptions& options,
                         ConvertMemory& memory) {
    Recorder recorder;
    EXPECT_EQ(Decode(text.c_str(), text.size(), options, recorder, &memory), ConvertStatus::kDone);
    EXPECT_EQ(recorder.seen.readings.size(), 1u) << Visible(text);
    CountedReading reading;
    if (recorder.seen.readings.size() != 1)
        return reading;
    reading.text = recorder.seen.texts[0];
    reading.replacements = recorder.seen.readings[0].replacements;
    reading.zeros = recorder.seen.readings[0].zeros;
    return reading;
}

// Checks the lines that LinesReadAsOne takes of `lines`, each ending in "\n";
// returns how many it took.
size_t CheckJoinedLines(const std::vector<std::string>& lines, const DecodeOptions& options,
                        ConvertMemory& memory) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    size_t count = 0;
    const size_t length = LinesReadAsOne(text.data(), text.size(), options, &count);
    std::string joinedText;
    CountedReading each;
    for (size_t i = 0; i < count; ++i) {
        joinedText += lines[i] + (i + 1 < count ? "\n" : "");
        const CountedReading alone = ReadAsOne(lines[i], options, memory);
        each.text += alone.text + (i + 1 < count ? "\n" : "");
        each.replacements += alone.replacements;
        each.zeros += alone.zeros;
    }
    const std::string what =
        Visible(text) + " in " + CharsetName(options.selected) +
        (options.rules == DecodeRules::kWindow ? " by the window's rules" : "");
    EXPECT_EQ(length, count ? joinedText.size() + 1 : 0) << what;
    if (count == 0)
        return 0;
    const CountedReading joined = ReadAsOne(joinedText, options, memory);
    EXPECT_EQ(Visible(joined.text), Visible(each.text)) << what;
    EXPECT_EQ(joined.replacements, each.replacements) << what;
    EXPECT_EQ(joined.zeros, each.zeros) << what;
    return count;
}

TEST(Convert, LinesReadAsOneReadAsEachLineAlone) {
    using R = DecodeRules;
    const JoinedLinesCase cases[] = {
        // A byte, a sequence or a surrogate waiting at a line's end.
        {{"%82", "%A0x", "%E3%81", "%82%A0", "%uD800", "%uDC00", "%8F%B0", "%8E"}, R::kStandard, 8},
        {{"%82", "%A0x", "%E3%81", "%82%A0", "%uD800", "%uDC00", "%8F%B0", "%8E"}, R::kWindow, 8},
        {{"a+b", "%", "%4", "%G1", "%u30", "日本%93%FA", "%00"}, R::kStandard, 7},
        {{"", "", "x"}, R::kWindow, 3},
        // The window's escapes read what follows a "%" whatever it is.
        {{"ab", "%4", "x"}, R::kWindow, 1},
        {{"ab", "%", "x"}, R::kWindow, 1},
        {{"%u304", "x"}, R::kWindow, 0},
        {{"%u3042", "%41x%42", "x"}, R::kWindow, 3},
        // A zero byte, and a text that is not UTF-8.
        {{"a", std::string("b\0c", 3), "d"}, R::kStandard, 1},
        {{"a", std::string("b\0c", 3), "d"}, R::kWindow, 1},
        {{"%41", "\x82\xA0", "d"}, R::kStandard, 1},
        {{"%41", "\xE3\x81", "d"}, R::kWindow, 1},
    };
    ConvertMemory memory;
    for (const JoinedLinesCase& c : cases) {
        for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc, kCharsetUtf8, kCharsetUtf16}) {
            const DecodeOptions options{false, charset, TextForm::kUtf8, c.rules};
            EXPECT_EQ(CheckJoinedLines(c.lines, options, memory), c.taken)
                << Visible(c.lines[0]) << "... in " << CharsetName(charset);
        }
    }
    // Only whole lines are taken: the last may be cut.
    size_t count = 0;
    EXPECT_EQ(LinesReadAsOne("a\nb\ncut", 7, {false, kCharsetUtf8, TextForm::kUtf8}, &count), 4u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(LinesReadAsOne("cut", 3, {false, kCharsetUtf8, TextForm::kUtf8}, &count), 0u);
    // A detection, or code page text, reads every line alone.
    count = 1;
    EXPECT_EQ(LinesReadAsOne("a\nb\n", 4, {true, kCharsetUtf8, TextForm::kUtf8}, &count), 0u);
    EXPECT_EQ(LinesReadAsOne("a\nb\n", 4, {false, kCharsetSjis, TextForm::kCodePage}, &count), 0u);
    EXPECT_EQ(count, 0u);

    // Random lines of escapes, cut ones, raw bytes and surrogates.
    const char* const pieces[] = {
        "%",      "%4",           "%41",    "%82",    "%A0",  "%a4",         "%E3",
        "%81",    "%8E",          "%8F",    "%u",     "%u30", "%u3042",      "%uD83D",
        "%uDE00", "%00",          "%0A",    "+",      "a",    "u",           "\x82",
        "\xA0",   "\xE3\x81\x82", "\xE3",   "\r",     "%%",   "%0",          "%E6%97%A5",
        "%82%A0", "%A4%A2",       "%uDC00", "%C0%80", "%FF",  "\xEF\xBB\xBF"};
    std::mt19937 random(1917);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> lines(1 + random() % 6);
        for (std::string& line : lines)
            for (unsigned n = random() % 7; n > 0; --n)
                line += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        const CharsetIndex charset = static_cast<CharsetIndex>(random() % kCharsetCount);
        const DecodeRules rules = random() % 2 ? R::kWindow : R::kStandard;
        CheckJoinedLines(lines, {false, charset, TextForm::kUtf8, rules, random() % 2 == 0},
                         memory);
        if (HasFailure())
            break;
    }
}

// The pieces of a text as PieceReadAlone cuts it, each zero-terminated.
std::vector<std::string> PiecesOf(const std::string& text, size_t least,
                                  const DecodeOptions& options) {
    std::vector<std::string> pieces;
    for (size_t at = 0; at < text.size();) {
        const size_t size = PieceReadAlone(text.data() + at, text.size() - at, least, options);
        EXPECT_GT(size, 0u);
        pieces.push_back(text.substr(at, size));
        at += size;
    }
    return pieces;
}

const char* NextPiece(void* context) {
    auto* pieces = static_cast<std::pair<const std::vector<std::string>*, size_t>*>(context);
    return pieces->second < pieces->first->size() ? (*pieces->first)[pieces->second++].c_str()
                                                  : nullptr;
}

// The UTF-8 reading of a text's own bytes: the text made well-formed.
std::string WellFormed(const std::string& text) {
    std::string made(UnicodeReadingRoom(text.size()), '\0');
    made.resize(ReadUnicode(kCharsetUtf8, reinterpret_cast<const uint8_t*>(text.data()),
                            text.size(), &made[0])
                    .length);
    return made;
}

// Each charset's reading of the pieces one behind another against that of
// the whole, and the detection over them against that of the whole.
void CheckReadInPieces(const std::string& text, const std::vector<std::string>& pieces,
                       CharsetIndex charset, ConvertMemory& memory,
                       DecodeRules rules = DecodeRules::kWindow, bool keepPlus = false) {
    const DecodeOptions options{false, charset, TextForm::kUtf8, rules, keepPlus};
    Recorder wholeRecorder;
    ASSERT_EQ(Decode(text.c_str(), text.size(), options, wholeRecorder), ConvertStatus::kDone);
    const Seen& whole = wholeRecorder.seen;
    {
        std::string read;
        size_t replacements = 0, zeros = 0;
        for (const std::string& piece : pieces) {
            Recorder recorder;
            ASSERT_EQ(Decode(piece.c_str(), piece.size(), options, recorder, &memory),
                      ConvertStatus::kDone);
            read += recorder.seen.texts.at(0);
            replacements += recorder.seen.readings.at(0).replacements;
            zeros += recorder.seen.readings.at(0).zeros;
        }
        EXPECT_EQ(Visible(read), Visible(whole.texts.at(0)))
            << Visible(text) << " in " << CharsetName(charset);
        EXPECT_EQ(replacements, whole.readings.at(0).replacements) << Visible(text);
        EXPECT_EQ(zeros, whole.readings.at(0).zeros) << Visible(text);
        if (rules == DecodeRules::kStandard)
            return;  // no detection
        std::pair<const std::vector<std::string>*, size_t> next{&pieces, 0};
        const CandidateChoice choice = ChooseCandidatesInPieces(&NextPiece, &next, true, charset);
        const CandidateChoice wholeChoice = ChooseCandidates(text.c_str(), true, charset);
        EXPECT_EQ(choice.candidates, wholeChoice.candidates) << Visible(text);
        EXPECT_EQ(choice.detected, wholeChoice.detected) << Visible(text);
        EXPECT_EQ(next.second, pieces.size());
    }
}

// A long text by the window's rules in UTF-8 is read piece by piece: each
// charset's readings of the pieces, one behind another, are its reading of
// the whole, with the same U+FFFD; the detection over the pieces is that of
// the whole; and so is the UTF-8 reading of the text's own bytes. Cut short
// pieces, so that a cut falls beside every sort of escape.
TEST(Convert, PiecesOfALongTextReadAsTheWhole) {
    const char* const kinds[] = {
        "%",      "%4",     "%41",          "%82",  "%A0",    "%a4",       "%E3",    "%81",
        "%8E",    "%8F",    "%u",           "%u30", "%u3042", "%uD83D",    "%uDE00", "%u00",
        "%uZZ",   "%00",    "%0A",          "%20",  "%3F",    "%G1",       "%%41",   "+",
        "a",      "/",      "?q=",          "&",    "=",      "0",         "\x01",   "\t",
        "\x82",   "\xA0",   "\xE3\x81\x82", "\xE3", "\r",     "%E6%97%A5", "%82%A0", "%A4%A2",
        "%uDC00", "%C0%80", "%FF"};
    std::mt19937 random(2419);
    ConvertMemory memory;
    for (int round = 0; round < 400; ++round) {
        std::string text;
        for (unsigned n = 20 + random() % 600; n > 0; --n)
            text += kinds[random() % (sizeof kinds / sizeof kinds[0])];
        const size_t least = 1 + random() % 40;
        for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc, kCharsetUtf8, kCharsetUtf16}) {
            const std::vector<std::string> pieces =
                PiecesOf(text, least, {false, charset, TextForm::kUtf8, DecodeRules::kWindow});
            ASSERT_EQ(std::accumulate(pieces.begin(), pieces.end(), std::string()), text);
            // The command line reads the pieces made well-formed, cut where
            // the text as it is was cut.
            std::vector<std::string> wellFormedPieces;
            for (const std::string& piece : pieces)
                wellFormedPieces.push_back(WellFormed(piece));
            EXPECT_EQ(Visible(std::accumulate(wellFormedPieces.begin(), wellFormedPieces.end(),
                                              std::string())),
                      Visible(WellFormed(text)));
            CheckReadInPieces(text, pieces, charset, memory);
            CheckReadInPieces(WellFormed(text), wellFormedPieces, charset, memory);
            // Standard rules read a text that is well-formed UTF-8 in pieces.
            const bool keepPlus = random() % 2 == 0;
            const DecodeOptions standard{false, charset, TextForm::kUtf8, DecodeRules::kStandard,
                                         keepPlus};
            CheckReadInPieces(WellFormed(text), PiecesOf(WellFormed(text), least, standard),
                              charset, memory, DecodeRules::kStandard, keepPlus);
        }
        if (HasFailure())
            break;
    }
    const DecodeOptions window{false, kCharsetSjis, TextForm::kUtf8, DecodeRules::kWindow};
    // A text with no place to cut is one piece; a cut is never within
    // "%uXXXX", and may follow an escape of a byte below 0x40.
    EXPECT_EQ(PieceReadAlone("%82%A0%82%A0", 12, 1, window), 12u);
    EXPECT_EQ(PieceReadAlone("abcdef/gh", 9, 1, window), 7u);
    EXPECT_EQ(PieceReadAlone("ab/%uDE00/c", 11, 1, window), 10u);
    EXPECT_EQ(PieceReadAlone("ab%2Fcd", 7, 1, window), 5u);
    EXPECT_EQ(PieceReadAlone("%EC?q=%A5%C6?q=", 15, 1, window), 13u);
    // By standard rules "%%82" holds an escape the window's steps do not see.
    const DecodeOptions standard{false, kCharsetSjis, TextForm::kUtf8, DecodeRules::kStandard};
    EXPECT_EQ(PieceReadAlone("%%82/%41%42", 11, 1, window), 4u);
    EXPECT_EQ(PieceReadAlone("%%82/%41%42", 11, 1, standard), 5u);
}

TEST(Convert, KeptMemoryEncodesEachTextAsItEncodesAlone) {
    ConvertMemory memory;
    const EscapeOptions options = EscapeOptionsFromToggles(true, true, true, false);
    const std::string longer = "\x82\xA0\x82\xA2 \xB1\xB2 abc/def?g=h\x88\xEA\x88\xEA";
    for (TextForm form : {TextForm::kCodePage, TextForm::kUtf8}) {
        for (CharsetIndex charset : {kCharsetSjis, kCharsetEuc, kCharsetUtf8, kCharsetUtf16}) {
            for (const char* shorter : {"a", "\x82", "b\r\n", "\r", "x y"}) {
                const std::string text = shorter;
                EncodedKept before, kept, alone;
                Encode(longer.c_str(), longer.size(), {charset, options, form}, before, &memory);
                Encode(text.c_str(), text.size(), {charset, options, form}, kept, &memory);
                Encode(text.c_str(), text.size(), {charset, options, form}, alone);
                EXPECT_EQ(kept.text, alone.text) << Visible(text) << " in charset " << charset;
            }
        }
    }
}

TEST(Convert, EncodeHandsOverTheResultAndWhatItLacks) {
    struct Kept final : EncodeSink {
        std::string text;
        std::vector<uint32_t> lacked;
        bool Take(const char* result, size_t length) override {
            text.assign(result, length);
            return true;
        }
        void Lacked(size_t, uint32_t code, EncodeLack) override { lacked.push_back(code); }
    };
    const EscapeOptions options = EscapeOptionsFromToggles(false, true, true, true);
    const struct {
        std::string text;
        CharsetIndex charset;
        TextForm form;
        const char* encoded;
        std::vector<uint32_t> lacked;
    } cases[] = {
        {"\x82\xA0\r\n", kCharsetEuc, TextForm::kCodePage, "%A4%A2", {}},
        {"\xF0\x40", kCharsetEuc, TextForm::kCodePage, "%F0%40", {0xE000}},
        {"あ😀", kCharsetSjis, TextForm::kUtf8, "%82%A0?", {0x1F600}},
        {"\r\n", kCharsetUtf8, TextForm::kUtf8, "", {}},
    };
    for (const auto& c : cases) {
        Kept kept;
        EXPECT_EQ(Encode(c.text.c_str(), c.text.size(), {c.charset, options, c.form}, kept),
                  ConvertStatus::kDone);
        EXPECT_EQ(kept.text, c.encoded) << Visible(c.text);
        EXPECT_EQ(kept.lacked, c.lacked) << Visible(c.text);
    }
}

TEST(Convert, DetectTellsNoEscapeAndAsciiEscapesFromNone) {
    const struct {
        const char* text;
        Detection::Kind kind;
        CandidateMask candidates;
    } cases[] = {
        {"abc", Detection::kNoEscape, 0},
        {"%4", Detection::kNoEscape, 0},
        {"%41", Detection::kAsciiOnly, 0},
        {"%82%A0", Detection::kFound, kCandidateSjis},
        {"%u3042", Detection::kFound, kCandidateUtf16},
        {"%FF%FF", Detection::kNone, 0},
    };
    for (const auto& c : cases) {
        const Detection detection = Detect(c.text, std::string(c.text).size());
        EXPECT_EQ(detection.kind, c.kind) << c.text;
        EXPECT_EQ(detection.candidates, c.candidates) << c.text;
    }
}

}  // namespace
