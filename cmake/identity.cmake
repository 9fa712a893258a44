# The program's identity texts, shared by the Windows resources, the packages
# and the web page: name, version, copyright line, home page and maintainer.
set(VARNOKE_PROGRAM_NAME "Varnoke" CACHE STRING "Program name: window and message-box captions, About box")
# The project's version (project() at the top): the About box's "Version
# 1.03", the version resource, varnoke-cli --version and the package names.
set(VARNOKE_VERSION "${PROJECT_VERSION}")
# The About box gives the copyright line 90 dialog units: keep it short.
set(VARNOKE_COPYRIGHT "(C) 2026 Varnoke authors" CACHE STRING "Copyright line of the About box")
# The home page: the one setting for every place that names it (the About
# box's link in the program and in the web page, the Homepage of the .deb, the
# zip's README.txt). Varnoke has no web site of its own, and its repository is
# not yet published: the default is the repository path under the project's
# own name that it is to be published at, not a live page. A build that has a
# home sets it (-DVARNOKE_HOMEPAGE=https://...); an empty value means none:
# the About box then shows no link, and the .deb and the README.txt name no
# home page.
set(varnoke_homepage_default "https://github.com/varnoke/varnoke")
set(VARNOKE_HOMEPAGE "${varnoke_homepage_default}" CACHE STRING
  "Home page: the About box's link, the .deb's Homepage, the zip's README.txt (at most 79 characters; empty: none)")
# The Maintainer of the .deb (and the contact of its copyright file and
# changelog): the project's authors, at the no-reply address that the
# repository's host gives the project's account (mail to it is not read);
# questions and reports go to the repository's issues.
set(VARNOKE_MAINTAINER "Varnoke authors <varnoke@users.noreply.github.com>" CACHE STRING
  "The .deb's Maintainer: the project's authors and an address, as \"Name <address>\"")

# A build folder configured before there was a default kept the placeholder
# of that time in its cache: it gets the default.
if(VARNOKE_HOMEPAGE STREQUAL "https://varnoke.example.org/")
  set_property(CACHE VARNOKE_HOMEPAGE PROPERTY VALUE "${varnoke_homepage_default}")
endif()
string(LENGTH "${VARNOKE_HOMEPAGE}" homepage_length)
if(homepage_length GREATER 79)
  message(FATAL_ERROR "VARNOKE_HOMEPAGE is longer than 79 characters")
endif()
if(NOT VARNOKE_HOMEPAGE STREQUAL "" AND NOT VARNOKE_HOMEPAGE MATCHES "^https?://[^ \"]+$")
  message(FATAL_ERROR "VARNOKE_HOMEPAGE must be an http:// or https:// address, or empty")
endif()
if(NOT VARNOKE_MAINTAINER MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
  message(FATAL_ERROR "VARNOKE_MAINTAINER must read \"Name <address>\"")
endif()
if(NOT VARNOKE_VERSION MATCHES "^([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "the project's VERSION must read MAJOR.MINOR, as 1.03")
endif()
math(EXPR version_major "${CMAKE_MATCH_1}")
math(EXPR version_minor "${CMAKE_MATCH_2}")
