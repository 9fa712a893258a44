// Paths between the Linux side, where CTest and the scripts name files, and
// the Windows side under Wine, where the programs open them.
#pragma once

#include <string>

// Wine's own mapping between the two kinds of path (the Z: drive at worst); a
// path that is already of the wanted kind is given back as it is.
std::string WindowsPathOf(const std::string& unixPath);
std::string UnixPathOf(const std::string& windowsPath);
