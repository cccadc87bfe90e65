#!/usr/bin/env bash
# usage: installed_wpdesk_test.sh CMAKE BUILD_DIR
# Installs the build into a temporary prefix, moves the installation elsewhere, and checks that
# the installed wpdesk loads nothing from the build folder: its host library, its class library
# and its screen module are the installation's, found relative to the program. wpdesk itself
# links none of the screen's libraries, nor libedit.
set -euo pipefail
cmake=$1
build=$(cd "$2" && pwd)
work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/moved" # nothing installed may name where it was installed
prefix=$work/moved
wpdesk=$prefix/bin/wpdesk
for file in bin/wpdesk share/man/man1/wpdesk.1 share/bash-completion/completions/wpdesk; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
ls "$prefix"/lib*/libwphost.so >/dev/null 2>&1 || ls "$prefix"/lib/*/libwphost.so >/dev/null ||
  fail "libwphost.so is not installed"
ls "$prefix"/lib*/wpdesk/wptessik.so >/dev/null 2>&1 ||
  ls "$prefix"/lib/*/wpdesk/wptessik.so >/dev/null || fail "wptessik.so is not installed"
for screen_module in "$prefix"/lib*/wpdesk/wpdesk-screen.so "$prefix"/lib/*/wpdesk/wpdesk-screen.so; do
  [ -f "$screen_module" ] && break
done
[ -f "$screen_module" ] || fail "wpdesk-screen.so is not installed"
linked=$(ldd "$wpdesk")
if grep -Ei 'libx11|libxcb|cairo|pango|glib|gobject|libedit' <<<"$linked"; then
  fail "wpdesk links what only its screen or its shell needs:"$'\n'"$linked"
fi

# loaded OUTPUT COMMAND...: runs the command with its output in OUTPUT, and prints every shared
# object it loaded, as the dynamic loader reports them.
loaded() {
  local output=$1 log=$work/loader
  shift
  rm -f "$log".*
  LD_DEBUG=files LD_DEBUG_OUTPUT=$log "$@" >"$output"
  sed -n 's/.*calling init: //p' "$log".* | xargs -r realpath -m | sort -u
}
check_loaded() {
  local objects=$1
  grep -q "^$prefix/lib.*/libwphost.so$" <<<"$objects" ||
    fail "the installation's libwphost.so was not loaded:"$'\n'"$objects"
  if grep -q "^$build/" <<<"$objects"; then
    fail "something was loaded from the build folder:"$'\n'"$objects"
  fi
}

mkdir "$work/tmp"
objects=$(loaded "$work/demo.out" env TMPDIR="$work/tmp" "$wpdesk" demo) ||
  fail "the installed wpdesk demo failed: $(cat "$work/demo.out")"
check_loaded "$objects"
grep -q 'the folder window "Programs" closed' "$work/demo.out" || fail "the demo showed no closing"
# The class library is loaded through a descriptor of the file the host checked, so the loader
# cannot name it; wpdesk does.
"$wpdesk" --desktop "$work/new" init >/dev/null
"$wpdesk" --desktop "$work/new" classes | grep -q "^  $prefix/lib.*/wpdesk/wptessik.so$" ||
  fail "the class library is not the installation's: $("$wpdesk" --desktop "$work/new" classes)"

# A desktop an earlier build made names its class library by that build's path; once that
# build folder is gone, the installed wpdesk uses its own.
desktop=$work/desktop
old=$work/old-build/DLL
mkdir -p "$old"
cp "$prefix"/lib*/wpdesk/wptessik.so "$old/wptessik.so" 2>/dev/null ||
  cp "$prefix"/lib/*/wpdesk/wptessik.so "$old/wptessik.so"
"$wpdesk" --desktop "$desktop" register WPTessik "$old/wptessik.so" >/dev/null
"$wpdesk" --desktop "$desktop" create WPTessik Clock --in Programs --setup EXENAME=true >/dev/null
"$wpdesk" --desktop "$desktop" settings Clock --close-on-run on >/dev/null
rm -rf "$work/old-build"
objects=$(loaded "$work/open.out" "$wpdesk" --desktop "$desktop" open Clock --view running) ||
  fail "the installed wpdesk cannot open an object of an earlier build's desktop"
check_loaded "$objects"
grep -q 'Closed: "Programs"' "$work/open.out" ||
  fail "the folder did not close: $(cat "$work/open.out")"
"$wpdesk" --desktop "$desktop" classes | grep -q "^  $prefix/lib.*/wpdesk/wptessik.so$" ||
  fail "the class library is not the installation's: $("$wpdesk" --desktop "$desktop" classes)"
# The tour's pictures are taken through the installation's screen module, with no X server.
objects=$(loaded "$work/pictures.out" env TMPDIR="$work/tmp" DISPLAY= "$wpdesk" demo \
  --pictures "$work/pictures") || fail "the installed wpdesk took no pictures: $(cat "$work/pictures.out")"
check_loaded "$objects"
[ "$(ls "$work/pictures" | grep -c '\.png$')" -eq 7 ] ||
  fail "the installed wpdesk took $(ls "$work/pictures") for pictures"

# A screen module that others may change, or none, is refused with a reason; the tour is still
# told without a screen.
chmod g+w "$screen_module"
if env TMPDIR="$work/tmp" DISPLAY= "$wpdesk" demo --pictures "$work/refused" >/dev/null \
  2>"$work/refused.err"; then
  fail "a screen module that others may write was loaded"
fi
grep -qx "wpdesk: cannot load the screen module $screen_module: the file may be written by others (mode 0.[67].)" \
  "$work/refused.err" || fail "the refusal does not say why: $(cat "$work/refused.err")"
mv "$screen_module" "$work/moved-away.so"
if env DISPLAY=:nowhere "$wpdesk" --desktop "$desktop" run 2>"$work/run.err"; then
  fail "run went on without its screen module"
fi
grep -qx "wpdesk: cannot load the screen module $screen_module: No such file or directory" \
  "$work/run.err" || fail "run does not say why it cannot show the desktop: $(cat "$work/run.err")"
env TMPDIR="$work/tmp" DISPLAY= "$wpdesk" demo >"$work/unseen.out" ||
  fail "the tour needs the screen module: $(cat "$work/unseen.out")"
grep -q 'the folder window "Programs" closed' "$work/unseen.out" || fail "the tour showed no closing"
echo "installed wpdesk works from $prefix"
