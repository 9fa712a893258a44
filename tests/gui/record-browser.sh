#!/bin/sh
# The browser of the window tests, registered for web addresses as a browser
# is, with the address as one quoted argument of its command line:
#   /bin/sh record-browser.sh LOG "%1"
# It opens nothing and writes down every argument it was started with after
# LOG, so that a test sees how the shell split the command line: a record of
# the number of arguments and then each argument, each ended by a zero byte
# (an argument may hold any other byte, a line break included).
log=$1
shift
printf '%s\000' "$#" "$@" >>"$log"
