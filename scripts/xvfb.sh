# Sourced by the scripts that need a display. start_xvfb: without one (DISPLAY unset), starts a
# virtual X server on the first free display number and exports DISPLAY; stop_xvfb stops it again
# (call it from the script's EXIT trap). With a display already set, both do nothing.
xvfb_pid=""

start_xvfb() {
  [ -z "${DISPLAY:-}" ] || return 0
  local n
  for n in $(seq 90 140); do
    # A lock whose server is gone (killed with its test) is no longer in use: Xvfb takes it over.
    local holder=""
    [ -e "/tmp/.X$n-lock" ] && holder=$(tr -d ' ' < "/tmp/.X$n-lock" 2>/dev/null)
    if [ -n "$holder" ] && ! kill -0 "$holder" 2>/dev/null; then
      rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
    fi
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      return 0
    fi
  done
  echo "no free X display number for Xvfb (tried :90 to :140)" >&2
  return 1
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
