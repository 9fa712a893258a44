// A window's whole text, read into a buffer sized for it, so that no length
// limit has to be invented and nothing of a long text is cut.
#pragma once

#include <windows.h>

#include <memory>

class WindowText {
public:
    explicit WindowText(HWND window);

    // Null when the buffer could not be had.
    const char* get() const { return text_.get(); }

private:
    std::unique_ptr<char[]> text_;
};
