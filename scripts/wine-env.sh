# shellcheck shell=bash
# Sourced by the scripts that run Varnoke or its tests under Wine:
#   . scripts/wine-env.sh; wine_session_open || exit 1; ...
# A session is a virtual X display (unless DISPLAY is given), a private Wine
# prefix (unless WINEPREFIX is given) set up for Japanese Windows with code
# page 932, the dialog and user-interface fonts mapped to IPA P Gothic and
# Wine's own Marlett for the caption buttons, and a wine server kept alive so
# that each program starts in a fraction of a second.

# Every Wine process runs with these, the session's and each of CTest's (through
# scripts/wine-run). Wine takes its code page from the locale names: without
# LC_ALL too it falls back to 1252. The glibc locale itself (made by scripts/install-deps) is what
# Wine converts file names with: without it no folder named in Japanese (ソフト)
# can be made or started from.
# (wine_session_check_locale tells whether it is there; bash's own warning,
# should its setlocale fail, is not shown.)
wine_session_locale() {
    {
        export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    } 2>/dev/null
    export WINEDEBUG=${WINEDEBUG:--all} WINEARCH=win64
}

wine_session_check_locale() {
    if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
        echo "wine-env: the locale ja_JP.UTF-8 is not installed (scripts/install-deps makes it)" >&2
        return 1
    fi
}

# Starts Xvfb on the first free display from :90 to :99; a display is taken
# when its socket or lock file exists, or when Xvfb cannot start on it.
wine_session_start_display() {
    local n
    for n in 90 91 92 93 94 95 96 97 98 99; do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
        WINE_SESSION_XVFB_PID=$!
        local tries=50
        while [ $((tries -= 1)) -gt 0 ]; do
            if [ -S "/tmp/.X11-unix/X$n" ]; then
                export DISPLAY=":$n"
                return 0
            fi
            kill -0 "$WINE_SESSION_XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill "$WINE_SESSION_XVFB_PID" 2>/dev/null
        wait "$WINE_SESSION_XVFB_PID" 2>/dev/null
        WINE_SESSION_XVFB_PID=
    done
    echo "wine-env: no free X display from :90 to :99" >&2
    return 1
}

# Windows' user-interface faces, drawn in IPA P Gothic (proportional, with
# every Japanese character): the dialogs' "ＭＳ Ｐゴシック", and "MS Shell Dlg"
# (which a Japanese prefix substitutes with "MS UI Gothic") and "Tahoma", in
# which Wine draws toolbars, captions and menus. Without them Wine falls back
# to a monospaced face. regedit wants UTF-16 with a byte-order mark.
wine_session_import_fonts() {
    local reg="$WINEPREFIX/varnoke-fonts.reg" face lines=()
    for face in 'ＭＳ Ｐゴシック' 'MS PGothic' 'MS UI Gothic' 'MS Shell Dlg' 'MS Shell Dlg 2' 'Tahoma'; do
        lines+=("\"$face\"=\"IPAPGothic\"")
    done
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' "${lines[@]}" '' |
        { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$reg"
    wine regedit /S "$(winepath -w "$reg" 2>/dev/null || echo "Z:$reg")"
}

# The caption buttons and scroll-bar arrows are glyphs of Wine's own Marlett,
# which Debian's Wine installs where the prefix does not look: copied into the
# prefix's font folder, which every Wine process reads at start.
wine_session_install_marlett() {
    local font
    font=$(find /usr/share/wine /usr/lib/x86_64-linux-gnu/wine -name marlett.ttf -print -quit 2>/dev/null)
    if [ -z "$font" ]; then
        echo "wine-env: Wine's marlett.ttf is not installed (package fonts-wine)" >&2
        return 1
    fi
    cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
}

# Asks a tiny Windows program for GetACP() and GetOEMCP(): both must be 932.
# (cmd's chcp cannot tell: without a console it reports 0.)
wine_session_check_code_page() {
    local exe="$WINEPREFIX/varnoke-code-page.exe" pages
    printf '%s\n' '#include <windows.h>' '#include <stdio.h>' \
        'int main(void) { printf("%u %u", GetACP(), GetOEMCP()); return 0; }' |
        x86_64-w64-mingw32-gcc -x c - -o "$exe" || return 1
    pages=$(wine "$exe" 2>/dev/null)
    if [ "$pages" != "932 932" ]; then
        echo "wine-env: Wine runs code pages '$pages' (ANSI, OEM), not 932" >&2
        return 1
    fi
}

wine_session_start() {
    WINE_SESSION_XVFB_PID=
    WINE_SESSION_TMP=
    wine_session_check_locale || return 1
    wine_session_locale
    if [ -z "${DISPLAY:-}" ]; then
        wine_session_start_display || return 1
        echo "wine-env: no display given, started Xvfb on $DISPLAY"
    fi
    if [ -z "${WINEPREFIX:-}" ]; then
        WINE_SESSION_TMP=$(mktemp -d /tmp/varnoke-wine.XXXXXX)
        export WINEPREFIX="$WINE_SESSION_TMP/prefix"
    fi
    export DISPLAY WINEPREFIX

    # No Mono or Gecko installer dialog while the prefix is made: nothing
    # here uses them, and with no one to answer it the dialog would wait
    # forever. No menu entries for the desktop either.
    if ! WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d" \
        wineboot --init >/dev/null 2>&1; then
        echo "wine-env: wineboot failed in $WINEPREFIX" >&2
        return 1
    fi
    wineserver -w
    wineserver -p
    if ! wine_session_import_fonts; then
        echo "wine-env: could not import the font replacements" >&2
        return 1
    fi
    wine_session_install_marlett || return 1
    wine_session_check_code_page || return 1
    echo "wine-env: Wine session ready (DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX, code page 932)"
}

# Starts a session for the rest of the calling shell (a script, or a ( )
# subshell) and ends it when that shell exits or is interrupted.
wine_session_open() {
    trap wine_session_stop EXIT
    trap 'exit 130' INT TERM
    wine_session_start
}

# The same with a display and a prefix of the session's own, whatever the
# caller's environment has: for tests, which move the pointer and use the
# clipboard.
wine_session_open_private() {
    unset DISPLAY WINEPREFIX
    wine_session_open
}

wine_session_stop() {
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k 2>/dev/null
        wineserver -w 2>/dev/null
    fi
    if [ -n "${WINE_SESSION_XVFB_PID:-}" ]; then
        kill "$WINE_SESSION_XVFB_PID" 2>/dev/null
        wait "$WINE_SESSION_XVFB_PID" 2>/dev/null
        WINE_SESSION_XVFB_PID=
        unset DISPLAY
    fi
    if [ -n "${WINE_SESSION_TMP:-}" ]; then
        rm -rf "$WINE_SESSION_TMP"
        WINE_SESSION_TMP=
        unset WINEPREFIX
    fi
    return 0
}
