#include "charset_detection.h"

#include <cstdint>

#include "charset.h"
#include "number_parsing.h"

namespace {

enum class Seen { kNothing, kAsciiOnly, kNonAscii };

// The Shift_JIS double-byte codes that count as real characters: 0x8140 to
// 0x84BE, 0x8740 to 0x879E, 0x889F to 0x9FFF, 0xE040 to 0xEAAF and 0xED40 to
// 0xEEFF. No two ranges share a first byte, so each first byte has one range
// of second bytes, kept in a table to test a code by two comparisons.
struct AcceptedSjisTrails {
    uint8_t low[256];
    uint8_t high[256];
    constexpr AcceptedSjisTrails() : low(), high() {
        const unsigned ranges[][2] = {{0x8140, 0x84BE},
                                      {0x8740, 0x879E},
                                      {0x889F, 0x9FFF},
                                      {0xE040, 0xEAAF},
                                      {0xED40, 0xEEFF}};
        for (int c = 0; c < 256; ++c)
            low[c] = 1;  // above high: no second byte
        for (const auto& range : ranges) {
            for (unsigned lead = range[0] >> 8; lead <= range[1] >> 8; ++lead) {
                low[lead] = lead == range[0] >> 8 ? range[0] & 0xFF : 0x00;
                high[lead] = lead == range[1] >> 8 ? range[1] & 0xFF : 0xFF;
            }
        }
    }
};
constexpr AcceptedSjisTrails kAcceptedTrails;

bool IsAcceptedSjisCode(unsigned lead, unsigned trail) {
    return trail >= kAcceptedTrails.low[lead] && trail <= kAcceptedTrails.high[lead];
}

bool IsSjisTrail(unsigned c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// The state of the three machines that run side by side over the escapes.
struct Scan {
    CandidateMask mask = kCandidateSjis | kCandidateEuc | kCandidateUtf8;
    Seen seen = Seen::kNothing;
    int utf8Pending = 0;    // continuation bytes still expected
    int eucPending = 0;     // bytes of a multi-byte EUC-JP character still expected
    bool sjisSkip = false;  // the next escape was already a Shift_JIS second byte
    int32_t a5Pairs = 0;    // 0xA5 escapes followed by another escape; -9999 once ruled out

    void Remove(CandidateMask encoding) { mask &= ~encoding; }
    bool Has(CandidateMask encoding) const { return (mask & encoding) != 0; }
};

void TestUtf8(Scan& scan, unsigned c) {
    if (scan.utf8Pending > 0) {
        if (c >= 0x80 && c <= 0xBF)
            --scan.utf8Pending;
        else
            scan.Remove(kCandidateUtf8);
        return;
    }
    if (c <= 0x7F)
        return;
    if (c <= 0xBF || c >= 0xFE)
        scan.Remove(kCandidateUtf8);
    else if (c <= 0xDF)
        scan.utf8Pending = 1;
    else if (c <= 0xEF)
        scan.utf8Pending = 2;
    else if (c <= 0xF7)
        scan.utf8Pending = 3;
    else if (c <= 0xFB)
        scan.utf8Pending = 4;
    else
        scan.utf8Pending = 5;
}

// `after` is the character right behind the escape's three characters.
void TestEuc(Scan& scan, unsigned c, const char* after) {
    if (scan.eucPending > 0) {
        if (c >= 0xA1 && c <= 0xFE)
            --scan.eucPending;
        else
            scan.Remove(kCandidateEuc);
        return;
    }
    if (c <= 0x7F)
        return;
    if (c >= 0xA1 && c <= 0xFE) {
        scan.eucPending = 1;
    } else if (c == 0x8E) {
        unsigned next = after[0] == '%' ? HexFieldByte(after + 1) : 0;
        if (after[0] == '%' && next >= 0xA1 && next <= 0xDF)
            scan.eucPending = 1;
        else
            scan.Remove(kCandidateEuc);
    } else if (c == 0x8F) {
        scan.eucPending = 2;
    } else {
        scan.Remove(kCandidateEuc);
    }
}

void TestSjis(Scan& scan, unsigned c, const char* after) {
    if (scan.sjisSkip) {
        scan.sjisSkip = false;
        return;
    }
    if (c <= 0x7F)
        return;
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF)) {
        unsigned trail;
        if (after[0] == '%') {
            trail = HexFieldByte(after + 1);
            scan.sjisSkip = true;
        } else {
            trail = static_cast<uint8_t>(after[0]);
        }
        if (IsSjisTrail(trail)) {
            if (!IsAcceptedSjisCode(c, trail))
                scan.Remove(kCandidateSjis);
            if (c < 0xE0)  // the code is below 0xE000
                scan.a5Pairs = -9999;
        } else {
            scan.Remove(kCandidateSjis);
        }
    } else if (c >= 0xA1 && c <= 0xDF) {
        if (c == 0xA5 && after[0] == '%') {
            ++scan.a5Pairs;
            scan.sjisSkip = true;
        }
    } else {
        scan.Remove(kCandidateSjis);
    }
}

}  // namespace

int DetectCharset(const char* text) {
    Scan scan;
    for (const char* p = text; *p;) {
        if (*p != '%') {
            scan.sjisSkip = false;
            if (scan.utf8Pending > 0)
                scan.Remove(kCandidateUtf8);
            scan.utf8Pending = 0;
            scan.eucPending = 0;  // an unfinished EUC-JP character is only abandoned
            ++p;
            continue;
        }
        if (p[1] == '\0' || p[2] == '\0')
            break;
        if (p[1] == 'u') {
            scan.seen = Seen::kNonAscii;
            scan.mask = kCandidateUtf16;
            break;
        }
        unsigned c = HexFieldByte(p + 1);
        if (c >= 0x80)
            scan.seen = Seen::kNonAscii;
        else if (scan.seen == Seen::kNothing)
            scan.seen = Seen::kAsciiOnly;
        const char* after = p + 3;
        if (scan.Has(kCandidateUtf8))
            TestUtf8(scan, c);
        if (scan.Has(kCandidateEuc))
            TestEuc(scan, c, after);
        if (scan.Has(kCandidateSjis))
            TestSjis(scan, c, after);
        p = after;
        // Once UTF-8 and EUC-JP are ruled out (which takes an escape of 0x80
        // or more, so that seen is settled), an escape that the Shift_JIS test
        // is to skip changes nothing but the skip: step over it, unless it is
        // a "%u" or too close to the end, which end the scan.
        if (scan.sjisSkip && !scan.Has(kCandidateUtf8 | kCandidateEuc) && after[0] == '%' &&
            after[1] != '\0' && after[2] != '\0' && after[1] != 'u') {
            scan.sjisSkip = false;
            p = after + 3;
        }
    }

    if (scan.utf8Pending > 0)
        scan.Remove(kCandidateUtf8);
    if (scan.Has(kCandidateSjis | kCandidateEuc) && scan.a5Pairs > 0)
        scan.Remove(kCandidateSjis);
    if (scan.seen == Seen::kNothing)
        return 1;
    if (scan.seen == Seen::kAsciiOnly)
        return -1;
    return static_cast<int>(scan.mask);
}
