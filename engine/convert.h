// The engine's entry: one call per command (Decode, Encode, Detect) for every
// front end. A call takes a text and its options, plans and gets its own work
// area, runs, and hands what it made to a sink; no caller sees a layout or a
// work area. Start here to change what a command does.
//
// Every text handed in is `length` bytes with a zero byte behind them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "best_reading.h"
#include "byte_escaping.h"
#include "charset.h"
#include "decode.h"
#include "encode.h"
#include "growable_buffer.h"

// How a call ended. A text that no run takes and a work area that cannot be
// had are told apart, so that a front end can say which.
enum class ConvertStatus {
    kDone,
    kTooLong,   // longer than a run takes
    kNoMemory,  // the work area (or a reading's room) could not be had
    kStopped,   // the sink asked to stop (it ran out of room of its own)
};

// The form of the texts a call reads and writes:
//   kCodePage  code page 932 bytes, as the window's boxes hold them: readings
//              are made as the Decode command makes them;
//   kUtf8      UTF-8, as the command line's UTF-8 mode and the page use it:
//              readings keep characters that the code page has no room for.
enum class TextForm {
    kCodePage,
    kUtf8,
};

// Keeps the memory of one call for the next, so that a loop over many texts
// (the command line's lines) allocates only when a text needs more room than
// every one before it. The product's window takes a work area afresh per run.
// Only the entry looks inside. Its work area is not cleared between calls: a
// run reads no byte of it that it has not written, the zero behind its text
// included, so only the window's fresh WorkBuffer need be zero-filled.
class ConvertMemory {
private:
    friend struct ConvertMemoryUse;
    GrowableBuffer<char> area_;
    GrowableBuffer<char> room_;
    GrowableBuffer<uint8_t> bytes_;
    GrowableBuffer<char> scratch_;       // standard rules: every charset's whole reading
    GrowableBuffer<PartCharset> parts_;  //   and the parts read on their own
    GrowableBuffer<char> piece_;         // a piece of a long text, made well-formed
};

// ---- Decode ----

// How the escapes are read:
//   kWindow    the window's rules: its percent-decoding, its detection and
//              code page 932 (or, in kUtf8, the Unicode readings of them);
//   kStandard  as browsers read them (standard_readings.h): the URL Standard's
//              percent-decoding, the Encoding Standard's decoders, the
//              readings ranked best first (best_reading.h), and a text that
//              no charset reads whole read part by part. Only kUtf8 text is
//              read so; kCodePage text is always read by the window's rules.
enum class DecodeRules {
    kWindow,
    kStandard,
};

struct DecodeOptions {
    bool autoDetect;        // the Auto box: DetectCharset chooses when it decides
    CharsetIndex selected;  // the selected radio button, which decides otherwise
    TextForm form;
    DecodeRules rules = DecodeRules::kWindow;
    bool keepPlus = false;  // kStandard: "+" stays "+", not a space
};

// kStandard: the bit of a CandidateMask that stands for the reading part by
// part, beside the charsets' bits.
constexpr CandidateMask kCandidateParts = 1u << kCharsetCount;

// One reading of the decoded bytes. `text` holds all of it, a decoded zero
// read as a zero byte (U+0000), and a zero behind it; a box shows it only up
// to its first zero, `shown` bytes, and text[shown] is that zero.
struct DecodedReading {
    CharsetIndex charset;
    const char* text;
    size_t length;
    size_t shown;         // == length unless a decoded zero ends what a box shows
    size_t replacements;  // kUtf8: U+FFFD written for bytes that form no character
    size_t lacked;        // kCodePage: characters the code page lacks, written "?"
    size_t lackedShown;   //   and of them those in what a box shows
    // kStandard:
    size_t zeros = 0;   // U+0000 written for decoded zeros (which end nothing)
    bool best = false;  // the best reading, handed first
    // The reading part by part (CandidateOf(charset) is then kCandidateParts's
    // stand-in: `charset` is its first part's): `partCount` parts, each with
    // the charset it was read in, in the order of the text.
    bool byParts = false;
    const PartCharset* parts = nullptr;
    size_t partCount = 0;

    bool cutAtZero() const { return shown < length; }
};

// Where a Decode call's answer goes: first the candidates, then each reading.
// Window rules: in the order SJIS, EUC, UTF8, UTF16. Standard rules: best
// first, the reading part by part (kCandidateParts) first when it is the
// best, a reading alike to one before it left out.
class DecodeSink {
public:
    // The candidates chosen, and whether a detection chose them; returns those
    // to read (the command line may keep one of them).
    virtual CandidateMask Chosen(const CandidateChoice& choice) { return choice.candidates; }
    // Room of `size` bytes in which the next kUtf8 reading may be made (an
    // output buffer, say), or null for the call's own.
    virtual char* ReadingRoom(size_t) { return nullptr; }
    // Standard rules: whether the parts of a reading part by part are shown
    // (its label, a list of their charsets). When not, the call keeps no list
    // of them, which for a long line is about as long as the reading: the
    // reading's `parts` is null and `partCount` 0.
    virtual bool ShowsParts() const { return true; }
    // One reading, valid until the next. False stops the call (kStopped).
    // By standard rules a reading made in the call's own room (ReadingRoom
    // null) stays valid until the next call with the same ConvertMemory.
    virtual bool Take(const DecodedReading& reading) = 0;

protected:
    ~DecodeSink() = default;
};

// Decodes a text and hands its readings to `sink`. `memory` may be null: the
// call then takes its work area afresh (a WorkBuffer) and frees it.
ConvertStatus Decode(const char* text, size_t length, const DecodeOptions& options,
                     DecodeSink& sink, ConvertMemory* memory = nullptr);

// ---- Many lines in one call ----

// Whether Decode with `options` may read many lines in one call: UTF-8 text
// (TextForm::kUtf8) with a charset selected, not detected. A line break is
// then an ASCII byte, and every reading, by either rules, ends what it waits
// for (a lead byte, the rest of a UTF-8 sequence, a low surrogate) at an
// ASCII byte and reads that byte again, as it ends it at the end of a text:
// nothing read crosses a line break. A detection looks at the whole text.
bool ReadsLinesAsOne(const DecodeOptions& options);

// The lines at the start of `text` (`length` bytes, which need no zero
// behind them and may end within a line) that Decode reads as one: Decode of
// those lines joined by "\n" (their last "\n" left out) gives the lines'
// readings joined by "\n", and its counts (replacements, zeros) are their
// sums. Returns their length, their last "\n" included, and in `*lines` how
// many they are; 0 when the first line is to be read alone. The lines taken
// are whole (each ends in "\n") and
//   - hold no zero byte (the window's rules end a text at its first) and are
//     well-formed UTF-8 (standard rules read the non-ASCII bytes of a text
//     that is not as raw bytes, which is a property of the whole text);
//   - by the window's rules, hold no "%" among the last two bytes of a line
//     nor "%u" among its last five: that percent-decoding reads the
//     characters behind a "%" whatever they are, a line break among them.
// Only what a box shows differs: by the window's rules a decoded zero ends
// the shown part (`shown`) of the whole reading, where it ends that of its
// line alone; a reading with cutAtZero() is to be answered line by line.
size_t LinesReadAsOne(const char* text, size_t length, const DecodeOptions& options, size_t* lines);

// The line feeds of the `length` bytes of `text` before its first zero byte
// or CR, searched for at once: `stop` is where that byte lies (or `length`),
// `end` one past the last "\n" before it (0 when none) and `count` how many
// they are. A reader of lines holds the lines before such a byte whole; the
// reading of lines is their answers one behind another when its only line
// breaks are those between them.
struct LineFeedsFound {
    size_t stop;
    size_t end;
    size_t count;
};
LineFeedsFound FindLineFeedsBeforeZeroOrCr(const char* text, size_t length);

// The same search, ended by a byte from 0x80 on too: the lines before it are
// ASCII.
LineFeedsFound FindLineFeedsOfAsciiLines(const char* text, size_t length);

// Whether Decode with `options` reads as one any whole lines of ASCII that
// hold no zero byte and no CR, as LinesReadAsOne would take them all: by
// standard rules with a charset selected. A reader that holds such lines,
// found by FindLineFeedsOfAsciiLines, needs not search them again.
bool ReadsAsciiLinesAsOne(const DecodeOptions& options);

// ---- A long text in pieces ----

// Whether Decode with `options` may read `text` (`length` bytes, which a run
// takes) piece by piece: UTF-8 text (TextForm::kUtf8) by the window's rules,
// or by standard rules with a charset selected and a text that is
// well-formed UTF-8 (the non-ASCII bytes of one that is not are raw bytes, a
// property of the whole). The window's
// percent-decoding reads no further than the two characters behind a "%"
// (five with "%u"), the standard one than an escape's own; and the readings
// wait for nothing across a decoded byte from 0x01 to 0x3F: a Shift_JIS or
// EUC-JP lead byte or the start of a UTF-8 sequence before it forms no
// character with it, or ends there and reads it again, and such a byte is
// no lead byte itself; a UTF-16 unit of it is no surrogate.
bool ReadsInPieces(const char* text, size_t length, const DecodeOptions& options);

// The length of a piece of `text` (`length` bytes, a zero behind them, at a
// place where a step of the percent-decoding starts), `least` bytes or a
// little more, that ends where nothing is read across: behind a plain
// character or a "%XX" escape that decodes to a byte from 0x01 to 0x3F,
// with no escape across the cut, in the text as it is and made well-formed
// alike; by standard rules behind a plain character, with no "%" among the
// bytes before it that could start an escape across the cut. Decode of the
// piece with `options` (a charset selected), then of what follows, gives
// the readings of the whole one behind the other, their counts summed;
// DetectCharsetInPieces scans such pieces as the whole; and the UTF-8
// reading of the text's own bytes (as the command line makes a text
// well-formed) is that of the pieces one behind another. `length` when no
// such piece ends before the text.
size_t PieceReadAlone(const char* text, size_t length, size_t least, const DecodeOptions& options);

// Where DecodeInPieces's answer goes: the candidates, the text made
// well-formed piece by piece (once, before any reading), then each reading
// to read, piece by piece.
class PieceSink {
public:
    // As DecodeSink::Chosen: the candidates to read.
    virtual CandidateMask Chosen(const CandidateChoice& choice) = 0;
    // A piece of the text as it is read. False stops the call (kStopped).
    virtual bool TextPiece(const char*, size_t) { return true; }
    // A reading in `charset`: its pieces, then the counts of the whole.
    virtual void BeginReading(CharsetIndex charset) = 0;
    virtual void ReadingPiece(const char* text, size_t length) = 0;
    virtual void EndReading(const DecodedReading& whole) = 0;

protected:
    ~PieceSink() = default;
};

// Decode of a long text for which ReadsInPieces holds, piece by piece, so that
// neither its readings nor a well-formed copy of it are held whole: the text
// is made well-formed piece by piece (`*illFormed` gets its U+FFFD), a
// detection scans the pieces first, then each candidate is read piece by
// piece with that charset selected, in the order of the charsets. Each
// reading is handed up to its first decoded zero, as a box shows it, or with
// `all` (a --tsv column) whole. The readings and counts are those of Decode
// of the text made well-formed.
ConvertStatus DecodeInPieces(const char* text, size_t length, const DecodeOptions& options,
                             bool all, PieceSink& sink, ConvertMemory& memory, size_t* illFormed);

// The steps of Decode below the work area, for the window's command, which
// reads its box straight into an area planned by PlanDecode (at
// layout.textOffset). Makes code page readings (TextForm::kCodePage).
ConvertStatus DecodeInBlock(char* work, const DecodeLayout& layout, bool autoDetect,
                            CharsetIndex selected, DecodeSink& sink);

// Where composed readings go: a box, an output, the page's text. Each text
// handed over has a zero at text[length].
class ReadingDisplay {
public:
    virtual bool Replace(const char* text, size_t length) = 0;
    virtual bool Append(const char* text, size_t length) = 0;

protected:
    ~ReadingDisplay() = default;
};

// The one way readings are shown: a single reading replaces the whole text;
// among several, and for a reading part by part, each is appended as its
// label ("SJIS: ", "UTF8+SJIS: " and so on), the reading and the line break
// the caller gives. A decoded zero ends the
// reading that is shown.
// (Its overrides are defined here, so that a front end built with run-time
// type information can derive from it while the engine is built without.)
class ReadingComposer : public DecodeSink {
public:
    ReadingComposer(ReadingDisplay& display, const char* lineBreak);
    ReadingComposer(ReadingDisplay& display, const char* lineBreak, size_t lineBreakLength)
        : display_(display), lineBreak_(lineBreak), lineBreakLength_(lineBreakLength) {}

    CandidateMask Chosen(const CandidateChoice& choice) override {
        // A reading part by part is labelled even alone: the label names
        // the charsets of its parts.
        several_ = (choice.candidates & (choice.candidates - 1)) != 0 ||
                   (choice.candidates & kCandidateParts) != 0;
        return choice.candidates;
    }
    bool Take(const DecodedReading& reading) override { return Show(reading); }

protected:
    ~ReadingComposer() = default;
    bool Show(const DecodedReading& reading);
    bool several() const { return several_; }

private:
    ReadingDisplay& display_;
    const char* lineBreak_;
    size_t lineBreakLength_;
    bool several_ = false;
};

// The longest label that ReadingComposer puts before a reading of one charset.
constexpr size_t kLongestReadingLabel = 7;  // "UTF16: "

// The label of a reading: its charset's ("UTF8: "), or for a reading part by
// part the charsets of its parts in the order they first come, joined by "+"
// ("UTF8+SJIS: "); into `out`, which has room for kLongestPartsLabel bytes
// and a zero.
constexpr size_t kLongestPartsLabel = 21;  // "SJIS+EUC+UTF8+UTF16: "
size_t LabelOf(const DecodedReading& reading, char* out);

// ---- Encode ----

struct EncodeCallOptions {
    CharsetIndex charset;
    EscapeOptions escape;
    TextForm form;
};

// Where an Encode call's answer goes: each character it could not write as
// itself (EncodeLackReport::Lacked, as the call meets them), then the result.
class EncodeSink : public EncodeLackReport {
public:
    // The escaped text, zero-terminated; empty when the text was empty or
    // nothing but line breaks. False stops the call (kStopped).
    virtual bool Take(const char* text, size_t length) = 0;
    void Lacked(size_t, uint32_t, EncodeLack) override {}

protected:
    ~EncodeSink() = default;
};

// Encodes a text as the Encode command does; in TextForm::kCodePage the EUC
// path also reports the characters beyond EUC-JP that it writes as they are.
ConvertStatus Encode(const char* text, size_t length, const EncodeCallOptions& options,
                     EncodeSink& sink, ConvertMemory* memory = nullptr);

// ---- Detect ----

// What DetectCharset makes of a text, told apart as a reader wants it.
struct Detection {
    enum Kind {
        kNoEscape,   // no escape was examined
        kAsciiOnly,  // every escape was ASCII, none a "%u" escape
        kNone,       // no encoding survived
        kFound,      // `candidates` survived (UTF16 alone, or some of SJIS, EUC, UTF8)
    } kind;
    CandidateMask candidates;
};

Detection Detect(const char* text, size_t length);
