// Settings of the Wine prefix that the window tests need, in force while the
// tests run and put back afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class WineSettings {
public:
    // Wine draws the window frames itself, and "opening" a web address runs
    // the test's recording browser, registered for http and https as a
    // browser is, which writes to `browserLog` (a Linux path).
    WineSettings(const std::string& browserScript, const std::string& browserLog);
    ~WineSettings();
    WineSettings(const WineSettings&) = delete;
    WineSettings& operator=(const WineSettings&) = delete;

private:
    struct Saved {
        HKEY root;
        std::string key;
        std::string name;
        bool existed;
        DWORD type;  // REG_SZ or REG_EXPAND_SZ
        std::string value;
    };
    // An empty name is the key's default value.
    void Set(HKEY root, const char* key, const char* name, const std::string& value);

    std::vector<Saved> saved_;
};

// The arguments of one start of the recording browser: the address alone,
// when the shell handed it over as one.
using BrowserArguments = std::vector<std::string>;
// Every start of the recording browser so far, in order.
std::vector<BrowserArguments> BrowserStarts();
void ForgetBrowserStarts();
