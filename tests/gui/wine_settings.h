// Settings of the Wine prefix that the window tests need, in force while the
// tests run and put back afterwards.
#pragma once

#include <string>
#include <vector>

class WineSettings {
public:
    // Wine draws the window frames itself, and "opening" a web address runs
    // the test's recording browser, which writes to `browserLog` (a Linux path).
    WineSettings(const std::string& browserScript, const std::string& browserLog);
    ~WineSettings();
    WineSettings(const WineSettings&) = delete;
    WineSettings& operator=(const WineSettings&) = delete;

private:
    struct Saved {
        std::string key;
        std::string name;
        bool existed;
        std::string value;
    };
    void Set(const char* key, const char* name, const std::string& value);

    std::vector<Saved> saved_;
};

// The addresses that the recording browser was asked to open, in order.
std::vector<std::string> OpenedAddresses();
void ForgetOpenedAddresses();
