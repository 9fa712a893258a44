/*
 * Runs an output buffer of 8 bytes in front of a sink in memory that counts its calls and can be
 * told to fail, and checks which bytes arrive, in what order, and what Flush reports.
 */
#include "output_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct StringSink {
    std::string written;
    int writes = 0;
    bool fail = false;
    static bool Write(void* context, const char* data, size_t size) {
        StringSink* self = static_cast<StringSink*>(context);
        ++self->writes;
        if (self->fail)
            return false;
        self->written.append(data, size);
        return true;
    }
};

TEST(OutputBuffer, GathersSmallPiecesAndPassesLongOnesWhole) {
    StringSink sink;
    OutputBuffer out(ByteSink{StringSink::Write, &sink}, 8);
    out.Append("abc", 3);
    out.Append("def", 3);
    // The two pieces make 6 bytes, which fit in the 8, so nothing may have reached the sink yet.
    EXPECT_EQ(sink.writes, 0);
    out.Append("0123456789", 10);  // longer than the buffer
    char* room = out.Reserve(20);  // a result longer than the buffer
    ASSERT_NE(room, nullptr);
    std::memcpy(room, "ABCDEFGHIJKLMNOPQRST", 20);
    out.Commit(20);
    out.Append("!", 1);
    EXPECT_TRUE(out.Flush());
    EXPECT_EQ(sink.written, "abcdef0123456789ABCDEFGHIJKLMNOPQRST!");
}

TEST(OutputBuffer, AFailedWriteIsKept) {
    StringSink sink;
    sink.fail = true;
    OutputBuffer out(ByteSink{StringSink::Write, &sink}, 8);
    out.Append("abc", 3);
    EXPECT_FALSE(out.Flush());
    EXPECT_TRUE(out.failed());
    // The sink would accept data again, yet the earlier failure must still make Flush return false
    // and keep "def" from being written.
    sink.fail = false;
    out.Append("def", 3);
    EXPECT_FALSE(out.Flush());
    EXPECT_EQ(sink.written, "");
}

}  // namespace
