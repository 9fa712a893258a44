#include "wine_settings.h"

#include <windows.h>

#include "gui_paths.h"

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
    Set("Software\\Wine\\X11 Driver", "Managed", "N");
    // Wine's browser launcher reads each entry as a command line and adds the
    // address as the last argument.
    Set("Software\\Wine\\WineBrowser", "Browsers",
        "/bin/sh \"" + browserScript + "\" \"" + browserLog + "\"");
}

WineSettings::~WineSettings() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, it->key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            continue;
        if (it->existed)
            RegSetValueExA(key, it->name.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(it->value.c_str()),
                           static_cast<DWORD>(it->value.size() + 1));
        else
            RegDeleteValueA(key, it->name.c_str());
        RegCloseKey(key);
    }
}

void WineSettings::Set(const char* keyName, const char* name, const std::string& value) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    Saved saved{keyName, name, false, ""};
    char old[1024];
    DWORD size = sizeof old;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        saved.existed = true;
        saved.value.assign(old, size > 0 ? size - 1 : 0);
    }
    saved_.push_back(saved);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

std::vector<std::string> OpenedAddresses() {
    std::vector<std::string> lines;
    HANDLE file = CreateFileA(BrowserLogDos().c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

void ForgetOpenedAddresses() {
    DeleteFileA(BrowserLogDos().c_str());
}
