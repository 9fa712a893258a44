# Sourced by the scripts that run Varnoke or its tests under Wine:
#   . scripts/wine-env.sh; wine_session_start; ...; wine_session_stop
# A session is a virtual X display (unless DISPLAY is given), a private Wine
# prefix (unless WINEPREFIX is given) set up for Japanese Windows with code
# page 932 and the dialog font mapped to IPA P Gothic, and a wine server kept
# alive so that each program starts in a fraction of a second.

# Wine takes its code page from the locale names alone: without LC_ALL too it
# falls back to 1252. The glibc locale need not exist; only bash warns (once,
# here, silenced).
wine_session_locale() {
    {
        export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    } 2>/dev/null
    export WINEDEBUG=${WINEDEBUG:--all} WINEARCH=win64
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

# Maps the dialog font to IPA P Gothic; regedit wants UTF-16 with a byte-order mark.
wine_session_import_fonts() {
    local reg="$WINEPREFIX/varnoke-fonts.reg"
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"ＭＳ Ｐゴシック"="IPAPGothic"' '"MS PGothic"="IPAPGothic"' '' |
        { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$reg"
    wine regedit /S "$(winepath -w "$reg" 2>/dev/null || echo "Z:$reg")"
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
    wine_session_check_code_page || return 1
    echo "wine-env: Wine session ready (DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX, code page 932)"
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
