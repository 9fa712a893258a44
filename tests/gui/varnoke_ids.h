// The control and command numbers of the program's window, as a user of the
// window sees them (written out here, not taken from the program's headers, so
// that a changed number fails a test).
#pragma once

enum ControlId : int {
    kDecodeButton = 2011,
    kEncodeButton = 2012,
    kEncodedBox = 2013,
    kPlainBox = 2014,
    kAutoCheck = 2015,
    kSjisRadio = 2016,  // + CharsetIndex: 2017 EUC, 2018 UTF8, 2019 UTF16
};

enum CommandId : int {
    kTop = 1001,
    kSpace = 1002,
    kEx1 = 1003,
    kEx2 = 1004,
    kUpper = 1005,
    kCopy = 1006,
    kPaste = 1007,
    kClear = 1008,
    kWeb = 1009,
    kAbout = 1010,
    kExit = 1011,
};

enum Charset : int { kSjis = 0, kEuc = 1, kUtf8 = 2, kUtf16 = 3 };

inline int RadioOf(int charset) {
    return kSjisRadio + charset;
}
