# Shared by the run and test scripts: start a private Xvfb and learn its
# display number from Xvfb itself, so that no running desktop is touched.
# QUENLO_XVFB_SCREEN sets the screen (default 1280x1024x24).
start_xvfb() {   # usage: start_xvfb VAR_FOR_DISPLAY VAR_FOR_PID
  local fifo dir
  dir=$(mktemp -d)
  fifo="$dir/displayfd"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${QUENLO_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  local pid=$!
  local num
  read -r -t 20 num <"$fifo" || { echo "Xvfb did not start" >&2; return 1; }
  rm -rf "$dir"
  printf -v "$1" ':%s' "$num"
  printf -v "$2" '%s' "$pid"
}

# A small window manager, so that windows are maximised, minimised, raised
# and activated as on a desktop.
start_wm() {   # usage: start_wm DISPLAY VAR_FOR_PID
  DISPLAY=$1 openbox --sm-disable >/dev/null 2>&1 &
  printf -v "$2" '%s' "$!"
  sleep 0.3
}

# A second window manager from Debian (xfwm4, the XFCE one), so that window
# placement is checked under more than one. Its settings daemon needs a
# session bus, which dbus-run-session gives it for as long as it runs.
start_wm2() {   # usage: start_wm2 DISPLAY VAR_FOR_PID
  DISPLAY=$1 NO_AT_BRIDGE=1 setsid dbus-run-session -- xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 &
  printf -v "$2" '%s' "$!"
  # It is ready once it has announced itself on the root window.
  for _ in $(seq 50); do
    DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}
