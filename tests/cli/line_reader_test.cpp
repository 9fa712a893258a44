/*
 * Feeds a LineReader from sources in memory and compares the lines it gives back, its final status
 * and its buffer size with what is expected. A source hands bytes to the reader through a callback
 * and a context pointer, so it has to live as long as the reader does. Lines come out either
 * singly through Next, or in bulk by asking what is held and then calling TakeLines; when nothing
 * suitable is held, the bulk loops fall back to Next, which also tells them when to stop. Most
 * cases run over many read and chunk sizes, since the result must not depend on either.
 */
#include "line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Hands out a text in reads of at most `step` bytes, so that every way a
// line break can fall across two reads is met.
struct TextSource {
    std::string text;
    size_t step;
    // Bytes handed out so far. It never passes text.size(), so the subtraction in Read cannot
    // wrap.
    size_t at = 0;

    static long long Read(void* context, char* buffer, size_t room) {
        TextSource* self = static_cast<TextSource*>(context);
        // Once the text is used up the count is 0, which tells the reader that the input has
        // ended. With step 2, "a\r\n" comes as "a\r", then "\n", then 0, so the CR and the LF
        // arrive in different reads.
        size_t count = std::min({room, self->step, self->text.size() - self->at});
        std::memcpy(buffer, self->text.data() + self->at, count);
        self->at += count;
        return static_cast<long long>(count);
    }
};

// Calls Next until it returns something other than kLine and leaves that status in *last, so that
// a caller can tell the end of the input from a read error.
std::vector<std::string> ReadAll(LineReader& reader, LineStatus* last) {
    std::vector<std::string> lines;
    const char* line;
    size_t length;
    while ((*last = reader.Next(&line, &length)) == LineStatus::kLine) {
        // This looks one byte past the line, which the reader must have set to zero. The length is
        // still needed, because a line may hold zero bytes of its own.
        EXPECT_EQ(line[length], '\0') << "line " << lines.size() << " is not zero-terminated";
        lines.emplace_back(line, length);
    }
    return lines;
}

struct LinesCase {
    std::string input;
    std::vector<std::string> lines;
};

TEST(LineReader, SplitsAtLfAndCrLfWhereverTheReadsEnd) {
    // A final break starts no further line, so "a" and "a\n" both give one line and an empty input
    // gives none. Only the CR directly before an LF belongs to the break: "a\r\r\n" keeps its
    // first CR. Texts with a zero byte need their length given, or the string would stop at the
    // zero.
    const LinesCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"\n\r\n\n", {"", "", ""}},
        {"ab\rcd\n", {"ab\rcd"}},  // a lone CR is text
        {"ab\r", {"ab\r"}},
        {"a\r\r\n", {"a\r"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"%E3%81%82\r\nabc\n\nlast", {"%E3%81%82", "abc", "", "last"}},
    };
    for (const LinesCase& c : cases) {
        for (size_t step : {1, 2, 3, 5, 1000}) {
            // With a chunk of 4 the nine bytes of "%E3%81%82" do not fit, so the short cases also
            // cover a line longer than the chunk.
            for (size_t chunk : {4, 16, 1 << 20}) {
                TextSource source{c.input, step};
                LineReader reader(ByteSource{TextSource::Read, &source}, chunk);
                LineStatus last;
                EXPECT_EQ(ReadAll(reader, &last), c.lines)
                    << "input \"" << c.input << "\", reads of " << step << ", chunk " << chunk;
                EXPECT_EQ(last, LineStatus::kEnd);
            }
        }
    }
}

// Adds the lines of a text of lines joined by "\n" (TakeLines) to `lines`.
void AddJoinedLines(const std::string& text, std::vector<std::string>* lines) {
    // For "a\nb" the first round adds "a" and moves to 2; the second finds no "\n", adds "b" and
    // returns. An empty text adds one empty line, which is right for a single "\n" whose break
    // TakeLines has replaced.
    for (size_t from = 0;;) {
        const size_t end = text.find('\n', from);
        // Without a further "\n", end is npos and the length is far too large, but substr cuts it
        // to the rest of the text.
        lines->push_back(text.substr(from, end - from));
        if (end == std::string::npos)
            return;
        from = end + 1;
    }
}

// Lines taken many at a time where the reader holds them (HeldLines and
// TakeLines), and one by one where it does not, are the lines that Next
// hands; the held ones hold no CR and no zero byte, which Next alone handles.
TEST(LineReader, HeldLinesAreTheLinesNextHands) {
    const LinesCase cases[] = {
        {"a\nb\nc\n", {"a", "b", "c"}},
        {"a\nb\nlast", {"a", "b", "last"}},
        {"\n\n\nx\n", {"", "", "", "x"}},
        {"a\nb\r\nc\nd\n", {"a", "b", "c", "d"}},
        {"a\nb\rc\nd\n", {"a", "b\rc", "d"}},
        {std::string("a\nb\0c\nd\ne\n", 10), {"a", std::string("b\0c", 3), "d", "e"}},
        {"%E3%81%82\r\nabc\n\nlast\r\n", {"%E3%81%82", "abc", "", "last"}},
    };
    for (const LinesCase& c : cases) {
        for (size_t step : {1, 2, 3, 7, 1000}) {
            for (size_t chunk : {4, 16, 1 << 20}) {
                for (size_t most : {1, 2, 100}) {  // lines taken at a time
                    TextSource source{c.input, step};
                    LineReader reader(ByteSource{TextSource::Read, &source}, chunk);
                    std::vector<std::string> lines;
                    LineStatus last = LineStatus::kLine;
                    const char* line;
                    size_t length;
                    while (last == LineStatus::kLine) {
                        const char* held;
                        size_t heldLength = reader.HeldLines(&held);
                        // Nothing can be taken in bulk here, so Next has to move the reader on.
                        // Without this call the loop would ask for the same held text for ever.
                        if (heldLength == 0) {
                            if ((last = reader.Next(&line, &length)) == LineStatus::kLine)
                                lines.emplace_back(line, length);
                            continue;
                        }
                        const std::string heldText(held, heldLength);
                        EXPECT_EQ(heldText.back(), '\n');
                        // The length of 2 keeps the zero byte in the search set; the bare literal
                        // would end before it.
                        EXPECT_EQ(heldText.find_first_of(std::string("\r\0", 2)),
                                  std::string::npos);
                        size_t taken = 0;
                        // Moves behind one "\n" per round, so that TakeLines gets whole lines. For
                        // "a\nb\nc\n" and most = 2, taken goes 0, 2, 4 and "c\n" stays for a later
                        // round. The held text ends in "\n", so find succeeds as long as taken is
                        // below heldLength.
                        for (size_t n = 0; n < most && taken < heldLength; ++n)
                            taken = heldText.find('\n', taken) + 1;
                        const char* joined = reader.TakeLines(taken);
                        EXPECT_EQ(joined[taken - 1], '\0');
                        // The last byte taken is now the zero, so it is left out: four bytes of
                        // "a\nb\n" come back as "a\nb".
                        AddJoinedLines(std::string(joined, taken - 1), &lines);
                    }
                    EXPECT_EQ(lines, c.lines)
                        << "input \"" << c.input << "\", reads of " << step << ", chunk " << chunk
                        << ", " << most << " at a time";
                    EXPECT_EQ(last, LineStatus::kEnd);
                }
            }
        }
    }
}

TEST(LineReader, TakesALineManyTimesLongerThanItsChunk) {
    std::string longLine;
    // The running number makes the pieces differ, so a stretch lost, repeated or moved while the
    // buffer grows would show in the comparison.
    for (int i = 0; longLine.size() < 5'000'000; ++i)
        longLine += "%E3%81%82" + std::to_string(i);
    TextSource source{"short\n" + longLine + "\r\nafter\n", 100'000};
    const size_t chunk = 64 * 1024;
    LineReader reader(ByteSource{TextSource::Read, &source}, chunk);
    LineStatus last;
    std::vector<std::string> lines = ReadAll(reader, &last);
    // Ends the test on a wrong count, since the checks below index three lines.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "short");
    // Compared outside EXPECT_EQ so that a failure prints two sizes and not millions of bytes.
    EXPECT_TRUE(lines[1] == longLine) << "the long line came back with " << lines[1].size()
                                      << " bytes instead of " << longLine.size();
    EXPECT_EQ(lines[2], "after");
    // Room for the line and at most as much again, plus a chunk.
    EXPECT_GE(reader.capacity(), longLine.size());
    EXPECT_LE(reader.capacity(), 2 * longLine.size() + 2 * chunk);
}

// Lines of ASCII taken many at a time (HeldAsciiLines and TakeLines), at
// most so many bytes at once, and the others one by one, are the lines that
// Next hands; the held ones are ASCII with no CR and no zero byte, as many
// as the count says.
TEST(LineReader, HeldAsciiLinesAreTheLinesNextHands) {
    const LinesCase cases[] = {
        {"a\nb\nc\n", {"a", "b", "c"}},
        {"a\nb\nlast", {"a", "b", "last"}},
        {"\n\n\nx\n", {"", "", "", "x"}},
        {"a\nb\r\nc\nd\n", {"a", "b", "c", "d"}},
        {"a\n\xE3\x81\x82\nc\nd\n", {"a", "\xE3\x81\x82", "c", "d"}},
        {"a\nb\x80\nc\n\xFF", {"a", "b\x80", "c", "\xFF"}},
        {std::string("a\nb\0c\nd\ne\n", 10), {"a", std::string("b\0c", 3), "d", "e"}},
        {"%E3%81%82\r\nabc\n\nlast\r\n", {"%E3%81%82", "abc", "", "last"}},
    };
    for (const LinesCase& c : cases) {
        for (size_t step : {1, 2, 3, 7, 1000}) {
            for (size_t chunk : {4, 16, 1 << 20}) {
                // The limit counts bytes with their breaks. At 1 only an empty line fits, and
                // "a\n" has to go through Next; at 5, "a\nb\nc\n" can give at most "a\nb\n".
                for (size_t most : {1, 2, 5, 100}) {  // bytes taken at a time
                    TextSource source{c.input, step};
                    LineReader reader(ByteSource{TextSource::Read, &source}, chunk);
                    std::vector<std::string> lines;
                    LineStatus last = LineStatus::kLine;
                    const std::string what =
                        "input \"" + c.input + "\", reads of " + std::to_string(step) + ", chunk " +
                        std::to_string(chunk) + ", " + std::to_string(most) + " bytes at a time";
                    while (last == LineStatus::kLine) {
                        const char* held;
                        size_t count = 0;
                        const size_t heldLength = reader.HeldAsciiLines(&held, most, &count);
                        if (heldLength == 0) {
                            const char* line;
                            size_t length;
                            if ((last = reader.Next(&line, &length)) == LineStatus::kLine)
                                lines.emplace_back(line, length);
                            continue;
                        }
                        const std::string heldText(held, heldLength);
                        EXPECT_LE(heldLength, most) << what;
                        EXPECT_EQ(heldText.back(), '\n') << what;
                        EXPECT_EQ(
                            static_cast<size_t>(std::count(heldText.begin(), heldText.end(), '\n')),
                            count)
                            << what;
                        // The cast matters where char is signed: 0xFF would be negative there and
                        // pass as less than 0x80.
                        EXPECT_TRUE(std::all_of(heldText.begin(), heldText.end(), [](char b) {
                            return b != '\0' && b != '\r' && static_cast<unsigned char>(b) < 0x80;
                        })) << what;
                        const char* joined = reader.TakeLines(heldLength);
                        EXPECT_EQ(joined[heldLength - 1], '\0') << what;
                        AddJoinedLines(std::string(joined, heldLength - 1), &lines);
                    }
                    EXPECT_EQ(lines, c.lines) << what;
                    EXPECT_EQ(last, LineStatus::kEnd) << what;
                }
            }
        }
    }
}

// Makes an endless log of short lines on the fly, so the test holds no input.
struct LogSource {
    unsigned long long remaining;
    static long long Read(void* context, char* buffer, size_t room) {
        LogSource* self = static_cast<LogSource*>(context);
        static const char kLine[] = "GET /%E6%97%A5%E6%9C%AC?q=%82%A0 200\n";  // 37 bytes
        const size_t lineLength = sizeof kLine - 1;
        size_t count = 0;
        // Writes whole lines only. A room of 65,536 bytes takes 1,771 lines, or 65,527 bytes. A
        // room under 37 bytes would give 0 and look like the end of the input, so the reader's
        // chunk has to be larger than a line.
        while (count + lineLength <= room && self->remaining > 0) {
            std::memcpy(buffer + count, kLine, lineLength);
            count += lineLength;
            --self->remaining;
        }
        return static_cast<long long>(count);
    }
};

TEST(LineReader, MemoryStaysAtOneChunkHoweverLongTheInput) {
    const unsigned long long lines = 2'000'000;  // 74 MB
    LogSource source{lines};
    const size_t chunk = 64 * 1024;
    LineReader reader(ByteSource{LogSource::Read, &source}, chunk);
    const char* line;
    size_t length;
    unsigned long long count = 0;
    while (reader.Next(&line, &length) == LineStatus::kLine) {
        ++count;
        // The 37 bytes less the "\n". FAIL leaves the test at the first wrong line, so one fault
        // does not print two million messages.
        if (length != 36)
            FAIL() << "line " << count << " has " << length << " bytes";
    }
    // The loop ends on a read error as well as at the end, so the count is what shows that the
    // whole input was read.
    EXPECT_EQ(count, lines);
    EXPECT_EQ(reader.capacity(), chunk + 1);
}

// The first read gives "a\nb" and the second fails. "a" has its break and is handed out; "b" has
// none, so the reader must read on and report the error, where a normal end of input would have
// made "b" the last line.
TEST(LineReader, AReadErrorEndsTheLines) {
    struct FailingSource {
        int reads = 0;
        // Ignores the room it is offered and writes 3 bytes, which the chunk of 16 below has to
        // allow for.
        static long long Read(void* context, char* buffer, size_t) {
            FailingSource* self = static_cast<FailingSource*>(context);
            if (self->reads++ > 0)
                return -1;
            std::memcpy(buffer, "a\nb", 3);
            return 3;
        }
    } source;
    LineReader reader(ByteSource{FailingSource::Read, &source}, 16);
    const char* line;
    size_t length;
    ASSERT_EQ(reader.Next(&line, &length), LineStatus::kLine);
    EXPECT_EQ(std::string(line, length), "a");
    EXPECT_EQ(reader.Next(&line, &length), LineStatus::kReadError);
}

}  // namespace
