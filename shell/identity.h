// The program's identity texts. The build sets them (the CMake cache variables
// VARNOKE_PROGRAM_NAME, VARNOKE_VERSION, VARNOKE_COPYRIGHT, VARNOKE_HOMEPAGE),
// and the resource script takes the same values.
#pragma once

#if !defined(VARNOKE_PROGRAM_NAME) || !defined(VARNOKE_VERSION) || !defined(VARNOKE_COPYRIGHT) || \
    !defined(VARNOKE_HOMEPAGE)
#error "the build defines the identity texts (see resources/CMakeLists.txt)"
#endif

// The main dialog's caption, every message box's caption, the About box's name.
constexpr char kProgramName[] = VARNOKE_PROGRAM_NAME;
constexpr char kVersionText[] = "Version " VARNOKE_VERSION;
constexpr char kCopyrightLine[] = VARNOKE_COPYRIGHT;
// Shown and opened by the About box's link; empty in a build without a home
// page, whose About box then has no link.
constexpr char kHomePage[] = VARNOKE_HOMEPAGE;

static_assert(sizeof(kHomePage) <= 80, "the home-page address is at most 79 characters");
