#include "wine_settings.h"

#include <windows.h>

#include <cstdlib>

#include "gui_paths.h"
#include "windows_paths.h"

namespace {

std::string BrowserLogDos() {
    return OutFileDos("browser-log.txt");
}

}  // namespace

WineSettings::WineSettings(const std::string& browserScript, const std::string& browserLog) {
    // No window manager runs in the virtual display: Wine then manages the
    // windows itself, draws their frames and captions (so that screenshots
    // show them and a drop on the caption of the compact window lands), and
    // does not wait two seconds for a window manager at each window's end.
    Set(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", "Managed", "N");
    // The shell opens an address with the command registered for its scheme,
    // "%1" standing for the address. Wine runs a Linux program named by its
    // Windows path and hands it the command line's arguments as they are.
    const std::string command = "\"" + WindowsPathOf("/bin/sh") + "\" \"" + browserScript +
                                "\" \"" + browserLog + "\" \"%1\"";
    Set(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "", command);
    Set(HKEY_CLASSES_ROOT, "https\\shell\\open\\command", "", command);
}

WineSettings::~WineSettings() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        HKEY key;
        if (RegCreateKeyExA(it->root, it->key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            continue;
        if (it->existed)
            RegSetValueExA(key, it->name.c_str(), 0, it->type,
                           reinterpret_cast<const BYTE*>(it->value.c_str()),
                           static_cast<DWORD>(it->value.size() + 1));
        else
            RegDeleteValueA(key, it->name.c_str());
        RegCloseKey(key);
    }
}

void WineSettings::Set(HKEY root, const char* keyName, const char* name, const std::string& value) {
    HKEY key;
    if (RegCreateKeyExA(root, keyName, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return;
    Saved saved{root, keyName, name, false, REG_SZ, ""};
    char old[1024];
    DWORD size = sizeof old;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
            ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        saved.existed = true;
        saved.type = type;
        saved.value.assign(old, size > 0 ? size - 1 : 0);
    }
    saved_.push_back(saved);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

std::vector<BrowserArguments> BrowserStarts() {
    std::vector<BrowserArguments> starts;
    HANDLE file = CreateFileA(BrowserLogDos().c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return starts;
    std::string log;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        log.append(buffer, read);
    CloseHandle(file);
    // Each start: its number of arguments, then the arguments, every field
    // ended by a zero byte. A record still being written is left for later.
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = log.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(log.substr(start, end - start));
    for (size_t i = 0; i < fields.size();) {
        const size_t count = std::strtoul(fields[i].c_str(), nullptr, 10);
        if (fields.size() - i - 1 < count)
            break;
        starts.emplace_back(fields.begin() + i + 1, fields.begin() + i + 1 + count);
        i += 1 + count;
    }
    return starts;
}

void ForgetBrowserStarts() {
    DeleteFileA(BrowserLogDos().c_str());
}
