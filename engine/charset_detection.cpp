#include "charset_detection.h"

#include <cstdint>
#include <cstring>

#include "charset.h"
#include "cp932_table.h"
#include "kernels/kernels.h"
#include "number_parsing.h"
#include "sjis_euc_pairs.h"

// The scan reads the text as tokens: an escape stands for its byte, and any
// other character is a plain token, which breaks an unfinished character (its
// value matters only as a possible Shift_JIS second byte). Each encoding's
// test is a small state machine whose moves are tables built at compile time,
// so that a token costs a lookup per machine and no branch, however the bytes
// of Japanese text alternate.

namespace {

constexpr int kTokenCount = 512;  // 0-255: an escape; 256 + c: the plain character c

constexpr unsigned PlainToken(uint8_t c) {
    return 256u + c;
}

// A machine of up to 16 states as one 64-bit row per token, the next state
// of state s in the four bits at 4 * s, so that a move is a shift and a mask:
// a lookup by state would put the latency of a load on the machine's chain,
// and that chain is what the loop waits on.
constexpr int kMaxStates = 16;

struct PackedMoves {
    uint64_t row[kTokenCount];
};

template <typename Move>
constexpr PackedMoves MakePackedMoves(int states, Move move) {
    PackedMoves moves{};
    for (int token = 0; token < kTokenCount; ++token)
        for (int state = 0; state < states; ++state)
            moves.row[token] |= uint64_t{move(state, static_cast<unsigned>(token))} << (4 * state);
    return moves;
}

inline uint8_t NextState(const PackedMoves& moves, uint8_t state, unsigned token) {
    return static_cast<uint8_t>(moves.row[token] >> (4 * state) & 15);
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

constexpr PackedMoves kUtf8Moves = MakePackedMoves(kUtf8States, Utf8Move);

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
        return IsHalfWidthKatakana(c) ? kEucIdle : kEucDead;
    if (state > 0)
        return IsEucByte(c) ? static_cast<uint8_t>(state - 1) : kEucDead;
    if (c <= 0x7F)
        return kEucIdle;
    if (IsEucByte(c))
        return 1;
    if (c == kEucSingleShift2)
        return kEucAfterShift;
    return c == 0x8F ? 2 : kEucDead;
}

constexpr PackedMoves kEucMoves = MakePackedMoves(kEucStates, EucMove);

// Shift_JIS: the double-byte codes that count as real characters are 0x8140
// to 0x84BE, 0x8740 to 0x879E, 0x889F to 0x9FFF, 0xE040 to 0xEAAF and 0xED40
// to 0xEEFF. No two ranges share a first byte, so each first byte accepts one
// range of second bytes; first bytes with the same range (and the same side
// of 0xE0) share one state.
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
        if (!IsJisRowLead(lead))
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
static_assert(kSjisStates <= kMaxStates && kLeadClasses.count <= kMaxLeadClasses,
              "four bits of state");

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
        if (!IsCp932TrailByte(static_cast<uint8_t>(c)) || c < kLeadClasses.low[k] ||
            c > kLeadClasses.high[k])
            return kSjisDead;
        return kLeadClasses.belowE0[k] ? kSjisIdle | kRuleOutA5Pairs : kSjisIdle;
    }
    if (plain || c <= 0x7F)
        return kSjisIdle;
    if (IsJisRowLead(c))
        return static_cast<uint8_t>(kSjisLead + kLeadClasses.of[c]);
    if (IsHalfWidthKatakana(c))
        return c == 0xA5 ? kSjisAfterA5 : kSjisIdle;
    return kSjisDead;
}

// The state and the 0xA5 event of each move, apart, so that neither needs
// unpacking on the way to the next token. An event is two bits a state in a
// 32-bit row per token: kCountsPair, kRulesOut, or neither.
constexpr unsigned kCountsPair = 1;
constexpr unsigned kRulesOut = 2;

struct PackedEvents {
    uint32_t row[kTokenCount];
};

constexpr PackedEvents MakeSjisEvents() {
    PackedEvents events{};
    for (int token = 0; token < kTokenCount; ++token) {
        for (int state = 0; state < kSjisStates; ++state) {
            const uint8_t move = SjisMove(state, static_cast<unsigned>(token));
            const unsigned event = move & kRuleOutA5Pairs ? kRulesOut
                                   : move & kCountA5Pair  ? kCountsPair
                                                          : 0;
            events.row[token] |= event << (2 * state);
        }
    }
    return events;
}

constexpr PackedMoves kSjisMoves = MakePackedMoves(
    kSjisStates,
    [](int state, unsigned token) -> uint8_t { return SjisMove(state, token) & kSjisStateBits; });
constexpr PackedEvents kSjisEvents = MakeSjisEvents();

// The count of 0xA5 pairs is set to this by a rule-out and counts on from it.
constexpr int32_t kA5PairsRuledOut = -9999;

// The machines still running, a bit each. A machine that rules its encoding
// out never takes it back, so the scan drops it from the loop: in real text
// two of the three fall within the first few characters, and the loop then
// costs one lookup a token.
constexpr unsigned kLiveUtf8 = 1;
constexpr unsigned kLiveEuc = 2;
constexpr unsigned kLiveSjis = 4;
constexpr unsigned kLiveAll = kLiveUtf8 | kLiveEuc | kLiveSjis;

struct Scan {
    uint8_t utf8 = 0;
    uint8_t euc = kEucIdle;
    uint8_t sjis = kSjisIdle;
    unsigned escapes = 0;                 // 0x100 once one was examined, or'ed with every byte
    unsigned a5RuledOut = 0;              // kRulesOut once a rule-out was met
    int32_t a5PairsSinceLastRuleOut = 0;  // or since the start

    template <unsigned kLive>
    void Take(unsigned token) {
        if (kLive & kLiveUtf8)
            utf8 = NextState(kUtf8Moves, utf8, token);
        if (kLive & kLiveEuc)
            euc = NextState(kEucMoves, euc, token);
        if (kLive & kLiveSjis) {
            const unsigned event = kSjisEvents.row[token] >> (2 * sjis) & 3;
            sjis = NextState(kSjisMoves, sjis, token);
            const int32_t counted =
                a5PairsSinceLastRuleOut + static_cast<int32_t>(event & kCountsPair);
            // A select: rule-outs are unforeseeable.
            a5PairsSinceLastRuleOut = event & kRulesOut ? 0 : counted;
            a5RuledOut |= event & kRulesOut;
        }
    }

    // Whether the machines of `kLive` all wait for a character: a plain one
    // then moves none of them, and counts no 0xA5 pair.
    template <unsigned kLive>
    bool Idle() const {
        return (!(kLive & kLiveUtf8) || utf8 == 0) && (!(kLive & kLiveEuc) || euc == kEucIdle) &&
               (!(kLive & kLiveSjis) || sjis == kSjisIdle);
    }

    unsigned Live() const {
        return (utf8 != kUtf8Dead ? kLiveUtf8 : 0) | (euc != kEucDead ? kLiveEuc : 0) |
               (sjis != kSjisDead ? kLiveSjis : 0);
    }

    // Whether a machine of `kLive` has just ruled its encoding out.
    template <unsigned kLive>
    bool LostOne() const {
        return ((kLive & kLiveUtf8) && utf8 == kUtf8Dead) ||
               ((kLive & kLiveEuc) && euc == kEucDead) ||
               ((kLive & kLiveSjis) && sjis == kSjisDead);
    }

    int32_t A5Pairs() const {
        return (a5RuledOut ? kA5PairsRuledOut : 0) + a5PairsSinceLastRuleOut;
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

enum class ScanEnd { kTextEnd, kCutEscape, kUnitEscape, kRuledOut };

// Scans from `text` with the machines of `kLive` until the text ends, an
// escape is cut by the end or a "%u" escape comes (`text` is then its "%"),
// or one of the machines rules its encoding out. Every token goes to `sink` as
// well: sink.Plain(c) for a plain character, sink.Escape(byte) for an escape,
// and sink.PlainRun(p, end) for the plain characters from `p` up to the next
// "%" or the text's `end`, which the machines skip while they are idle.
// The loop works on copies, since the bytes a sink writes could alias any of
// them and would force them out of registers.
template <unsigned kLive, typename Sink>
ScanEnd ScanWhileLive(const char*& text, const char* textEnd, Scan& scanSoFar, Sink& sinkSoFar) {
    const uint8_t* const digits = kHexDigits.values;
    // Only the loops of one machine or none skip plain runs: the scan spends
    // its time in those once the first characters have ruled two encodings
    // out, and a skip in each loop would grow the window's program.
    constexpr bool kSkipsPlainRuns = (kLive & (kLive - 1)) == 0;
    const char* p = text;
    Scan scan = scanSoFar;
    Sink sink = sinkSoFar;
    ScanEnd end;
    for (;;) {
        unsigned token;
        if (*p != '%') {
            if (*p == '\0') {
                end = ScanEnd::kTextEnd;
                break;
            }
            if (kSkipsPlainRuns && scan.Idle<kLive>() && p[1] != '%' && p[1] != '\0') {
                p += sink.PlainRun(p, textEnd);
                continue;
            }
            const uint8_t c = static_cast<uint8_t>(*p);
            sink.Plain(c);
            token = PlainToken(c);
            ++p;
        } else {
            // Two hexadecimal digits, the common escape, rule out both an end
            // of the text and a "%u" within it (a zero byte is no digit, so
            // p[2] is read only when p[1] is a character).
            const uint8_t high = digits[static_cast<uint8_t>(p[1])];
            if (high < 16 && digits[static_cast<uint8_t>(p[2])] < 16) {
                token = high << 4 | digits[static_cast<uint8_t>(p[2])];
            } else if (p[1] == '\0' || p[2] == '\0') {
                end = ScanEnd::kCutEscape;
                break;
            } else if (p[1] == 'u') {
                end = ScanEnd::kUnitEscape;
                break;
            } else {
                token = HexFieldByte(p + 1);
            }
            sink.Escape(static_cast<uint8_t>(token));
            scan.escapes |= 0x100 | token;
            p += 3;
        }
        scan.Take<kLive>(token);
        if (scan.LostOne<kLive>()) {
            end = ScanEnd::kRuledOut;
            break;
        }
    }
    text = p;
    scanSoFar = scan;
    sinkSoFar = sink;
    return end;
}

// The scan with the machines still live, each set a loop of its own.
template <typename Sink>
ScanEnd ScanFrom(const char*& p, const char* end, Scan& scan, Sink& sink) {
    switch (scan.Live()) {
        case 0:
            return ScanWhileLive<0>(p, end, scan, sink);
        case kLiveUtf8:
            return ScanWhileLive<kLiveUtf8>(p, end, scan, sink);
        case kLiveEuc:
            return ScanWhileLive<kLiveEuc>(p, end, scan, sink);
        case kLiveSjis:
            return ScanWhileLive<kLiveSjis>(p, end, scan, sink);
        case kLiveUtf8 | kLiveEuc:
            return ScanWhileLive<kLiveUtf8 | kLiveEuc>(p, end, scan, sink);
        case kLiveUtf8 | kLiveSjis:
            return ScanWhileLive<kLiveUtf8 | kLiveSjis>(p, end, scan, sink);
        case kLiveEuc | kLiveSjis:
            return ScanWhileLive<kLiveEuc | kLiveSjis>(p, end, scan, sink);
        default:
            return ScanWhileLive<kLiveAll>(p, end, scan, sink);
    }
}

// The one scan of a text, handing every token it takes to `sink` as well. It
// stops at the end of the text, at an escape cut by the end, or at a "%u"
// escape, and tells where with `*stop`.
template <typename Sink>
ScanEnd ScanPiece(const char*& p, Scan& scan, Sink& sink) {
    const char* const textEnd = p + std::strlen(p);
    ScanEnd end;
    do
        end = ScanFrom(p, textEnd, scan, sink);
    while (end == ScanEnd::kRuledOut);
    return end;
}

// The result of a scan that ended so.
int ResultOf(const Scan& scan, ScanEnd end) {
    if (end == ScanEnd::kUnitEscape)
        return static_cast<int>(kCandidateUtf16);
    if (scan.escapes == 0)
        return 1;
    if (!(scan.escapes & 0x80))
        return -1;
    return static_cast<int>(scan.Survivors(end == ScanEnd::kCutEscape));
}

template <typename Sink>
int ScanText(const char* text, Sink& sink, const char** stop) {
    Scan scan;
    const char* p = text;
    const ScanEnd end = ScanPiece(p, scan, sink);
    *stop = p;
    return ResultOf(scan, end);
}

struct NoSink {
    void Plain(uint8_t) {}
    void Escape(uint8_t) {}
    size_t PlainRun(const char* p, const char* end) {
        const void* percent = std::memchr(p, '%', static_cast<size_t>(end - p));
        return static_cast<size_t>((percent ? static_cast<const char*>(percent) : end) - p);
    }
};

// Writes the bytes that PercentDecode writes outside UTF-16 mode.
struct DecodingSink {
    uint8_t* out;
    kernels::CopyPlainRunKernel copyPlainRun;
    void Plain(uint8_t c) { *out++ = c == '+' ? ' ' : c; }
    void Escape(uint8_t byte) { *out++ = byte; }
    size_t PlainRun(const char* p, const char* end) {
        const size_t run = copyPlainRun(p, end, out);
        out += run;
        return run;
    }
};

}  // namespace

int DetectCharset(const char* text) {
    NoSink sink;
    const char* stop;
    return ScanText(text, sink, &stop);
}

int DetectCharsetInPieces(const char* (*next)(void* context), void* context) {
    NoSink sink;
    Scan scan;
    ScanEnd end = ScanEnd::kTextEnd;
    // A "%u" escape decides, but every piece is still asked for, so that a
    // caller may do with each what it does; an escape cut by the end can only
    // be the last piece's.
    while (const char* p = next(context))
        if (end != ScanEnd::kUnitEscape)
            end = ScanPiece(p, scan, sink);
    return ResultOf(scan, end);
}

DecodingDetection DetectCharsetDecoding(const char* text, uint8_t* out) {
    DecodingSink sink{out, kernels::ChosenAtStart().copyPlainRun};
    DecodingDetection pass;
    pass.detection = ScanText(text, sink, &pass.stop);
    pass.decodedBytes = static_cast<size_t>(sink.out - out);
    return pass;
}
