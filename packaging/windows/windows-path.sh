# Sourced by the scripts that hand Linux paths to Windows programs under Wine.
# The Windows form of a path (Z:\...). winepath now and then fails while Wine's server starts or
# stops: it is tried again before the run is given up, with a word.
windowsPath() {
    local try
    for try in 1 2 3 4 5; do
        winepath -w "$1" 2>/dev/null && return
        sleep "$try"
    done
    echo "FAIL: winepath cannot give the Windows path of $1" >&2
    return 1
}
