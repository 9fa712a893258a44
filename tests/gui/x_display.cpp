/*
 * Turns each screen or input request into one command line for a shell script and waits for the
 * text file in which the script answers. The public functions build the arguments, and RunHelper
 * starts the script, polls for the file and sorts errors from answers. Pixel reading alone goes on
 * to parse the answer; the others need just success or failure.
 */
#include "x_display.h"

#include <cstdio>
#include <cstdlib>

#include "gui_paths.h"
#include "window_wait.h"

namespace {

// True as soon as the file opens, even if it is empty, so an answer has to be complete by the time
// it appears under its name.
bool ReadWholeFile(const std::string& path, std::string* text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char buffer[4096];
    DWORD read = 0;
    text->clear();
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text->append(buffer, read);
    CloseHandle(file);
    return true;
}

// Starts the helper (a Linux program, which Wine starts as such) and waits for
// its result file: Wine gives no waitable handle for a Linux process.
bool RunHelper(const std::string& arguments, DWORD timeoutMs, std::string* output,
               std::string* error) {
    static int count = 0;
    char name[64];
    // Process id and counter keep requests apart: the second one of process 312 waits for
    // x-request-312-2.txt.
    std::snprintf(name, sizeof name, "x-request-%lu-%d.txt", GetCurrentProcessId(), ++count);
    std::string resultUnix = OutFileUnix(name);
    std::string resultDos = OutFileDos(name);
    // A leftover file of the same name would end the wait at once with an old answer.
    DeleteFileA(resultDos.c_str());
    std::string commandLine =
        "/bin/sh " + Paths().helperDir + "/x11-helper.sh " + resultUnix + " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        *error = "cannot start " + commandLine;
        return false;
    }
    // What Wine writes into `info` for a Linux program names no handle of
    // ours: closing those values would close handles this process uses.
    bool done = WaitUntil([&] { return ReadWholeFile(resultDos, output); }, timeoutMs);
    DeleteFileA(resultDos.c_str());
    if (!done) {
        *error = "no answer from: " + commandLine;
        return false;
    }
    if (output->compare(0, 6, "error:") == 0) {
        *error = *output;
        return false;
    }
    return true;
}

std::string Number(long value) {
    return std::to_string(value);
}

}  // namespace

bool SaveScreenshot(const std::string& name, const RECT* area, std::string* error) {
    std::string arguments = "shot " + OutFileUnix(name);
    // Without an area no crop is added. Left 10, top 20, right 110, bottom 70 gives "
    // 100x50+10+20".
    if (area) {
        char crop[64];
        std::snprintf(crop, sizeof crop, " %ldx%ld+%ld+%ld", area->right - area->left,
                      area->bottom - area->top, area->left, area->top);
        arguments += crop;
    }
    std::string output;
    return RunHelper(arguments, 15000, &output, error);
}

// Needs at least one point: at(0) throws on an empty vector.
bool ReadPixels(const std::vector<POINT>& points, std::vector<COLORREF>* colours,
                std::string* error) {
    // Only the area around the points is taken from the screen: much faster.
    RECT area{points.at(0).x, points.at(0).y, points.at(0).x + 1, points.at(0).y + 1};
    for (POINT point : points) {
        // One pixel wide and high, because UnionRect ignores empty rectangles.
        RECT one{point.x, point.y, point.x + 1, point.y + 1};
        UnionRect(&area, &area, &one);
    }
    char crop[64];
    std::snprintf(crop, sizeof crop, "%ldx%ld+%ld+%ld", area.right - area.left,
                  area.bottom - area.top, area.left, area.top);
    std::string arguments = "pixels " + OutFileUnix("pixels.png") + " " + crop;
    // Positions count from the crop's corner: points (10,20) and (14,22) give the crop 5x3+10+20
    // and the pairs 0 0 and 4 2.
    for (POINT point : points)
        arguments += " " + Number(point.x - area.left) + " " + Number(point.y - area.top);
    std::string output;
    if (!RunHelper(arguments, 15000, &output, error))
        return false;
    // Cleared after the helper has succeeded, so a failed request leaves the caller's colours as
    // they were.
    colours->clear();
    const char* cursor = output.c_str();
    for (size_t i = 0; i < points.size(); ++i) {
        char* end = nullptr;
        unsigned long rgb = std::strtoul(cursor, &end, 16);
        // No hexadecimal digits were found: the answer holds fewer colours than points, or other
        // text.
        if (end == cursor) {
            *error = "unreadable pixels: " + output;
            return false;
        }
        // Red comes first in the answer but sits in the low byte of a COLORREF: ff8000 becomes
        // 0x000080FF.
        colours->push_back(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        cursor = end;
    }
    return true;
}

bool DragPointer(POINT from, POINT to, std::string* error) {
    std::string output;
    return RunHelper(
        "drag " + Number(from.x) + " " + Number(from.y) + " " + Number(to.x) + " " + Number(to.y),
        20000, &output, error);
}

bool MovePointer(POINT to, std::string* error) {
    std::string output;
    return RunHelper("move " + Number(to.x) + " " + Number(to.y), 10000, &output, error);
}

bool SendXKeys(const std::string& xdotoolWords, std::string* error) {
    std::string output;
    return RunHelper("keys " + xdotoolWords, 10000, &output, error);
}
