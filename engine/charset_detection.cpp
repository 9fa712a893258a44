#include "charset_detection.h"

#include <cstdint>

#include "charset.h"
#include "number_parsing.h"

// The scan reads the text as tokens: an escape stands for its byte, and any
// other character is a plain token, which breaks an unfinished character (its
// value matters only as a possible Shift_JIS second byte). Each encoding's
// test is a small state machine whose moves are tables indexed by state and
// token, built at compile time, so that a token costs a lookup per machine
// and no branch, however the bytes of Japanese text alternate.

namespace {

constexpr int kTokenCount = 512;  // 0-255: an escape; 256 + c: the plain character c

constexpr unsigned PlainToken(uint8_t c) {
    return 256u + c;
}

template <int kStates>
struct MoveTable {
    uint8_t next[kStates][kTokenCount];
};

template <int kStates, typename Move>
constexpr MoveTable<kStates> MakeMoveTable(Move move) {
    MoveTable<kStates> table{};
    for (int state = 0; state < kStates; ++state)
        for (int token = 0; token < kTokenCount; ++token)
            table.next[state][token] = move(state, static_cast<unsigned>(token));
    return table;
}

constexpr bool InRange(unsigned c, unsigned low, unsigned high) {
    return c >= low && c <= high;
}

// UTF-8: the state is the number of continuation bytes still expected.
constexpr uint8_t kUtf8Dead = 6;
constexpr int kUtf8States = 7;

constexpr uint8_t Utf8Move(int state, unsigned token) {
    if (state == kUtf8Dead)
        return kUtf8Dead;
    if (token >= 256)
        return state == 0 ? 0 : kUtf8Dead;
    const unsigned c = token;
    if (state > 0)
        return InRange(c, 0x80, 0xBF) ? static_cast<uint8_t>(state - 1) : kUtf8Dead;
    if (c <= 0x7F)
        return 0;
    if (c <= 0xBF || c >= 0xFE)
        return kUtf8Dead;
    return c <= 0xDF ? 1 : c <= 0xEF ? 2 : c <= 0xF7 ? 3 : c <= 0xFB ? 4 : 5;
}

constexpr auto kUtf8Moves = MakeMoveTable<kUtf8States>(Utf8Move);

// EUC-JP: a plain character only abandons an unfinished character, except
// right after a single shift, which must be followed by the escape of a
// half-width katakana.
constexpr uint8_t kEucIdle = 0;  // 1 and 2: bytes of a character still expected
constexpr uint8_t kEucAfterShift = 3;
constexpr uint8_t kEucDead = 4;
constexpr int kEucStates = 5;

constexpr uint8_t EucMove(int state, unsigned token) {
    if (state == kEucDead)
        return kEucDead;
    if (token >= 256)
        return state == kEucAfterShift ? kEucDead : kEucIdle;
    const unsigned c = token;
    if (state == kEucAfterShift)
        return InRange(c, 0xA1, 0xDF) ? kEucIdle : kEucDead;
    if (state > 0)
        return InRange(c, 0xA1, 0xFE) ? static_cast<uint8_t>(state - 1) : kEucDead;
    if (c <= 0x7F)
        return kEucIdle;
    if (InRange(c, 0xA1, 0xFE))
        return 1;
    if (c == 0x8E)
        return kEucAfterShift;
    return c == 0x8F ? 2 : kEucDead;
}

constexpr auto kEucMoves = MakeMoveTable<kEucStates>(EucMove);

// Shift_JIS: the double-byte codes that count as real characters are 0x8140
// to 0x84BE, 0x8740 to 0x879E, 0x889F to 0x9FFF, 0xE040 to 0xEAAF and 0xED40
// to 0xEEFF. No two ranges share a first byte, so each first byte accepts one
// range of second bytes; first bytes with the same range (and the same side
// of 0xE0) share one state.
constexpr bool IsSjisLead(unsigned c) {
    return InRange(c, 0x81, 0x9F) || InRange(c, 0xE0, 0xEF);
}

constexpr bool IsSjisTrail(unsigned c) {
    return InRange(c, 0x40, 0x7E) || InRange(c, 0x80, 0xFC);
}

constexpr int kMaxLeadClasses = 12;

struct SjisLeadClasses {
    uint8_t of[256] = {};
    uint8_t low[kMaxLeadClasses] = {};
    uint8_t high[kMaxLeadClasses] = {};
    bool belowE0[kMaxLeadClasses] = {};
    int count = 0;
};

constexpr SjisLeadClasses MakeLeadClasses() {
    const unsigned ranges[][2] = {
        {0x8140, 0x84BE}, {0x8740, 0x879E}, {0x889F, 0x9FFF}, {0xE040, 0xEAAF}, {0xED40, 0xEEFF}};
    SjisLeadClasses classes;
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (!IsSjisLead(lead))
            continue;
        unsigned low = 1, high = 0;  // accepts nothing
        for (const auto& range : ranges) {
            if (lead >= range[0] >> 8 && lead <= range[1] >> 8) {
                low = lead == range[0] >> 8 ? range[0] & 0xFF : 0x00;
                high = lead == range[1] >> 8 ? range[1] & 0xFF : 0xFF;
            }
        }
        int k = 0;
        while (k < classes.count && !(classes.low[k] == low && classes.high[k] == high &&
                                      classes.belowE0[k] == (lead < 0xE0)))
            ++k;
        if (k == classes.count) {
            classes.low[k] = static_cast<uint8_t>(low);
            classes.high[k] = static_cast<uint8_t>(high);
            classes.belowE0[k] = lead < 0xE0;
            ++classes.count;
        }
        classes.of[lead] = static_cast<uint8_t>(k);
    }
    return classes;
}

constexpr SjisLeadClasses kLeadClasses = MakeLeadClasses();

// A run of 0xA5 escapes, each followed by another escape, reads better as
// EUC-JP; one double-byte code below 0xE000 rules that reading out.
constexpr uint8_t kSjisIdle = 0;
constexpr uint8_t kSjisSkip = 1;     // the next escape was a second byte already read
constexpr uint8_t kSjisAfterA5 = 2;  // an escape next makes one more 0xA5 pair
constexpr uint8_t kSjisDead = 3;
constexpr uint8_t kSjisLead = 4;  // + the class of the first byte awaiting its second
constexpr int kSjisStates = kSjisLead + kLeadClasses.count;  // a row of moves each
static_assert(kSjisStates <= 16 && kLeadClasses.count <= kMaxLeadClasses, "four bits of state");

// A move's state, and in its upper bits what it does to the 0xA5 count.
constexpr uint8_t kSjisStateBits = 0x0F;
constexpr uint8_t kCountA5Pair = 0x10;
constexpr uint8_t kRuleOutA5Pairs = 0x20;

constexpr uint8_t SjisMove(int state, unsigned token) {
    const bool plain = token >= 256;
    const unsigned c = token & 0xFF;
    if (state == kSjisDead)
        return kSjisDead;
    if (state == kSjisSkip)
        return kSjisIdle;
    if (state == kSjisAfterA5)
        return plain ? kSjisIdle : kSjisIdle | kCountA5Pair;
    if (state >= kSjisLead) {
        // A second byte that is the next escape, or else the plain character.
        const int k = state - kSjisLead;
        if (!IsSjisTrail(c) || c < kLeadClasses.low[k] || c > kLeadClasses.high[k])
            return kSjisDead;
        return kLeadClasses.belowE0[k] ? kSjisIdle | kRuleOutA5Pairs : kSjisIdle;
    }
    if (plain || c <= 0x7F)
        return kSjisIdle;
    if (IsSjisLead(c))
        return static_cast<uint8_t>(kSjisLead + kLeadClasses.of[c]);
    if (InRange(c, 0xA1, 0xDF))
        return c == 0xA5 ? kSjisAfterA5 : kSjisIdle;
    return kSjisDead;
}

// The state and the 0xA5 event of each move, apart, so that neither needs
// unpacking on the way to the next token. An event is +1 (one more pair),
// kRuledOut, or 0.
constexpr int8_t kRuledOut = INT8_MIN;

constexpr auto kSjisMoves = MakeMoveTable<kSjisStates>(
    [](int state, unsigned token) -> uint8_t { return SjisMove(state, token) & kSjisStateBits; });
constexpr auto kSjisEvents = MakeMoveTable<kSjisStates>([](int state, unsigned token) -> uint8_t {
    const uint8_t move = SjisMove(state, token);
    return move & kRuleOutA5Pairs ? static_cast<uint8_t>(kRuledOut) : (move & kCountA5Pair) != 0;
});

// The count of 0xA5 pairs is set to this by a rule-out and counts on from it.
constexpr int32_t kA5PairsRuledOut = -9999;

struct Scan {
    uint8_t utf8 = 0;
    uint8_t euc = kEucIdle;
    uint8_t sjis = kSjisIdle;
    unsigned escapes = 0;                 // 0x100 once one was examined, or'ed with every byte
    uint8_t a5Events = 0;                 // every event or'ed: kRuledOut's bit once one was met
    int32_t a5PairsSinceLastRuleOut = 0;  // or since the start

    void TakeEscape(unsigned byte) {
        escapes |= 0x100 | byte;
        Take(byte);
    }

    void Take(unsigned token) {
        utf8 = kUtf8Moves.next[utf8][token];
        euc = kEucMoves.next[euc][token];
        const int8_t event = static_cast<int8_t>(kSjisEvents.next[sjis][token]);
        sjis = kSjisMoves.next[sjis][token];
        const int32_t counted = a5PairsSinceLastRuleOut + event;
        a5PairsSinceLastRuleOut = event < 0 ? 0 : counted;  // a select: rule-outs are unforeseeable
        a5Events |= static_cast<uint8_t>(event);
    }

    int32_t A5Pairs() const {
        const bool ruledOut = a5Events & static_cast<uint8_t>(kRuledOut);
        return (ruledOut ? kA5PairsRuledOut : 0) + a5PairsSinceLastRuleOut;
    }

    // The encodings still possible once the text ends, or ends within an
    // escape (`cut`), which stands for a byte of its own to a waiting test.
    CandidateMask Survivors(bool cut) const {
        CandidateMask mask = 0;
        if (utf8 == 0)
            mask |= kCandidateUtf8;
        if (euc != kEucDead && euc != kEucAfterShift)
            mask |= kCandidateEuc;
        if (sjis != kSjisDead && sjis < kSjisLead) {
            const int32_t pairs = A5Pairs() + (cut && sjis == kSjisAfterA5);
            if (!(pairs > 0))
                mask |= kCandidateSjis;
        }
        return mask;
    }
};

// The one scan of a text, handing every token it takes to `sink` as well:
// sink.Plain(c) for a plain character, sink.Escape(byte) for an escape. It
// stops at the end of the text, at an escape cut by the end, or at a "%u"
// escape, and tells where with `*stop`.
template <typename Sink>
int ScanText(const char* text, Sink& sink, const char** stop) {
    const uint8_t* const digits = kHexDigits.values;
    Scan scan;
    bool cut = false;
    const char* p = text;
    for (;;) {
        if (*p != '%') {
            if (*p == '\0')
                break;
            sink.Plain(static_cast<uint8_t>(*p));
            scan.Take(PlainToken(static_cast<uint8_t>(*p)));
            ++p;
            continue;
        }
        // Two hexadecimal digits, the common escape, rule out both an end of
        // the text and a "%u" within it (a zero byte is no digit, so p[2] is
        // read only when p[1] is a character).
        const uint8_t high = digits[static_cast<uint8_t>(p[1])];
        unsigned byte;
        if (high < 16 && digits[static_cast<uint8_t>(p[2])] < 16) {
            byte = high << 4 | digits[static_cast<uint8_t>(p[2])];
        } else if (p[1] == '\0' || p[2] == '\0') {
            cut = true;
            break;
        } else if (p[1] == 'u') {
            *stop = p;
            return static_cast<int>(kCandidateUtf16);
        } else {
            byte = HexFieldByte(p + 1);
        }
        sink.Escape(static_cast<uint8_t>(byte));
        scan.TakeEscape(byte);
        p += 3;
    }
    *stop = p;
    if (scan.escapes == 0)
        return 1;
    if (!(scan.escapes & 0x80))
        return -1;
    return static_cast<int>(scan.Survivors(cut));
}

struct NoSink {
    void Plain(uint8_t) {}
    void Escape(uint8_t) {}
};

// Writes the bytes that PercentDecode writes outside UTF-16 mode.
struct DecodingSink {
    uint8_t* out;
    void Plain(uint8_t c) { *out++ = c == '+' ? ' ' : c; }
    void Escape(uint8_t byte) { *out++ = byte; }
};

}  // namespace

int DetectCharset(const char* text) {
    NoSink sink;
    const char* stop;
    return ScanText(text, sink, &stop);
}

DecodingDetection DetectCharsetDecoding(const char* text, uint8_t* out) {
    DecodingSink sink{out};
    DecodingDetection pass;
    pass.detection = ScanText(text, sink, &pass.stop);
    pass.decodedBytes = static_cast<size_t>(sink.out - out);
    return pass;
}
