# The program's identity texts, shared by the Windows resources, the packages
# and the web page: name, version, copyright line and home page.
set(VARNOKE_PROGRAM_NAME "Varnoke" CACHE STRING "Program name: window and message-box captions, About box")
# The project's version (project() at the top): the About box's "Version
# 1.03", the version resource, varnoke-cli --version and the package names.
set(VARNOKE_VERSION "${PROJECT_VERSION}")
# The About box gives the copyright line 90 dialog units: keep it short.
set(VARNOKE_COPYRIGHT "(C) 2026 Varnoke authors" CACHE STRING "Copyright line of the About box")
set(VARNOKE_HOMEPAGE "https://varnoke.example.org/" CACHE STRING "Home page shown and opened by the About box (at most 79 characters)")

string(LENGTH "${VARNOKE_HOMEPAGE}" homepage_length)
if(homepage_length GREATER 79)
  message(FATAL_ERROR "VARNOKE_HOMEPAGE is longer than 79 characters")
endif()
if(NOT VARNOKE_VERSION MATCHES "^([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "the project's VERSION must read MAJOR.MINOR, as 1.03")
endif()
math(EXPR version_major "${CMAKE_MATCH_1}")
math(EXPR version_minor "${CMAKE_MATCH_2}")
