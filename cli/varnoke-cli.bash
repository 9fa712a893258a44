# bash completion for varnoke-cli: its commands, the options of each command
# and the values of the options that take one, and file names after "<" and
# ">". Texts are not completed: they are no file names. Every long option here is one that "varnoke-cli --help"
# prints (tests/cli checks both ways).

_varnoke_cli_charsets='sjis euc utf8 utf16 shift_jis cp932 euc-jp utf-8 utf-16'

# Whether words[1..COMP_CWORD-1] hold "--": after it every word is a text
# (or the command), never an option.
_varnoke_cli_options_ended() {
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        [ "${COMP_WORDS[i]}" = -- ] && return 0
    done
    return 1
}

# The command: the first word that is neither an option, an option's value,
# nor a redirection with its file.
_varnoke_cli_command() {
    local i ended=
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            *[\<\>]) ((i++)) ;;
            --) ended=1 ;;
            -c | --charset | --encoding)
                [ -n "$ended" ] && {
                    echo "${COMP_WORDS[i]}"
                    return
                }
                # "--charset=utf8" comes as three words, "=" among them
                [ "${COMP_WORDS[i + 1]}" = = ] && ((i++))
                ((i++))
                ;;
            -* | =) [ -n "$ended" ] || continue ;&
            *)
                echo "${COMP_WORDS[i]}"
                return
                ;;
        esac
    done
}

_varnoke_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} attached=
    COMPREPLY=()
    # After "<" or ">" (">>", "2>" too) the shell wants a file name.
    if [[ $prev == *[\<\>] ]]; then
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        compopt -o filenames 2>/dev/null
        return
    fi
    local ended=
    _varnoke_cli_options_ended && ended=1
    # bash splits "--charset=ut" at "=": the option stands before the "=".
    if [ "$cur" = = ]; then
        cur=
        attached=1
    elif [ "$prev" = = ]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
        attached=1
    fi

    [ -z "$ended" ] && case $prev in
        -c | --charset)
            mapfile -t COMPREPLY < <(compgen -W "$_varnoke_cli_charsets" -- "$cur")
            return
            ;;
        --encoding)
            mapfile -t COMPREPLY < <(compgen -W 'utf-8 cp932' -- "$cur")
            return
            ;;
        --rules)
            mapfile -t COMPREPLY < <(compgen -W 'standard window' -- "$cur")
            return
            ;;
        --one-line)
            # only "--one-line=ORDER" takes a value, a comma-separated order
            # of charsets, each at most once: complete its last name
            [ -n "$attached" ] || return
            local done=${cur%"${cur##*,}"} name left=
            for name in utf8 sjis euc utf16; do
                [[ ,$done == *,$name,* ]] || left+=" $name"
            done
            mapfile -t COMPREPLY < <(compgen -P "$done" -W "$left" -- "${cur##*,}")
            compopt -o nospace 2>/dev/null
            return
            ;;
    esac

    local command
    command=$(_varnoke_cli_command)
    if [ -z "$command" ] && { [ -n "$ended" ] || [[ $cur != -* ]]; }; then
        mapfile -t COMPREPLY < <(compgen -W 'encode decode detect' -- "$cur")
        return
    fi
    # Texts are not completed, nor anything after "--".
    [[ $cur == -* ]] && [ -z "$ended" ] || return

    local common='--tsv --encoding --help --version'
    local encode='--charset --no-plus --escape-slash-colon --escape-query --upper'
    local decode='--charset --auto --one-line --rules --keep-plus --all'
    local options
    case $command in
        encode) options="$encode $common" ;;
        decode) options="$decode $common" ;;
        detect) options=$common ;;
        *) options="$encode --auto --one-line --rules --keep-plus --all $common" ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
}

complete -F _varnoke_cli varnoke-cli
