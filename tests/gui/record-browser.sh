#!/bin/sh
# The browser of the window tests: Wine's shell runs it with the address that
# the program asked to open, and it only writes that address down, one a line.
#   record-browser.sh LOG ADDRESS
printf '%s\n' "$2" >>"$1"
