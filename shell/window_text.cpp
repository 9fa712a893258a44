#include "window_text.h"

#include <new>

WindowText::WindowText(HWND window) {
    // The length may be reported larger than the text (double-byte text), never smaller.
    const int length = GetWindowTextLengthA(window);
    if (length < 0 || length == 0x7FFFFFFF)
        return;
    const int size = length + 1;
    text_.reset(new (std::nothrow) char[size]);
    if (!text_)
        return;
    text_[0] = '\0';
    GetWindowTextA(window, text_.get(), size);
}
