#!/bin/bash
# screens.sh GAME_DIR OUT_DIR FULLBOARD: starts a copy of the program folder under Xvfb once per
# language and clicks through its windows, writing OUT_DIR/<language>-<window>.png. FULLBOARD writes
# the saved game whose next put ends the game, for the windows of the game's end.
set -euo pipefail
game=$1
out=$2
fullboard=$3
for tool in Xvfb xdotool import convert; do
  command -v $tool >/dev/null || { echo "screens: $tool is not installed" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d /tmp/morva-screens-XXXXXX)
xvfb=""
app=""
finish() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

display=150
while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
Xvfb :$display -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:$display SDL_AUDIODRIVER=dummy
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done

# In window mode the layout is drawn shifted by the board's ShiftInWindowMode.
shift_x=40
shift_y=10
wx=0
wy=0
ww=0
wh=0

pause() { sleep 0.6; }
# Frame coordinates of the 800 x 600 layout.
click() {
  xdotool mousemove $((wx + $1 - shift_x)) $((wy + $2 - shift_y)) click 1
  pause
}
shot() {
  # The pointer off every element, so that nothing shows its hover state.
  xdotool mousemove $((wx + ww + 20)) $((wy + wh + 20))
  pause
  import -window root -crop ${ww}x${wh}+${wx}+${wy} +repage "$out/$lang-$1.png"
}

# The game's window and its place on the screen.
find_window() {
  local win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name '^Morvadine$' 2>/dev/null | tail -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "screens: the game's window did not appear" >&2; cat "$work/game.log" >&2; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$win" | sed 's/^/W_/')"
  wx=$W_X wy=$W_Y ww=$W_WIDTH wh=$W_HEIGHT
}

for lang in ${LANGUAGES:-enu deu fra}; do
  rm -rf "$work/game" "$work/config"
  cp -r "$game" "$work/game"
  read -r take_x take_y free_x free_y < <("$fullboard" "$work/game/Morva.sav")
  mkdir -p "$work/config/Software/Kelvarion/Morvadine"
  { printf '%s' "$lang"; head -c 21 /dev/zero; } > "$work/config/Software/Kelvarion/Morvadine/LangStr"
  XDG_CONFIG_HOME="$work/config" "$work/game/morvadine" >"$work/game.log" 2>&1 &
  app=$!
  shift_x=40 shift_y=10
  sleep 1.5
  find_window

  shot board
  click 703 81      # Menu
  shot menu
  click 400 314     # Help
  shot help-rules
  click 340 158     # Controls tab
  shot help-controls
  click 446 158     # About tab
  shot help-about
  click 561 478     # Close
  click 400 412     # Resume
  click 703 121     # Options
  shot options
  click 280 394     # Change board
  shot change-board
  click 465 406     # Cancel
  click 520 394     # Language
  shot language
  click 465 395     # Cancel
  click 465 470     # Cancel
  click 703 161     # Scores
  shot high-scores
  click 315 518     # Clear
  shot clear-scores
  click 465 350     # Cancel
  click 485 518     # Close
  click 703 81      # Menu
  click 400 274     # Load game: the full board
  click $take_x $take_y
  click $free_x $free_y
  sleep 1.5
  shot enter-name
  # The longest name the field takes, in the widest letter; keys go to the window under the pointer.
  click 400 422     # the name field: editing, the cursor at the end
  xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 30 WWWWWWWWWWWWWWWWWWWW
  pause
  shot enter-long-name
  click 335 476     # Ok
  shot game-over
  click 400 458     # New game
  click 703 161     # Scores
  shot high-scores-long-name
  click 485 518     # Close

  # The square board, and the change-board window opened while it is in use.
  click 703 121     # Options
  click 280 394     # Change board
  click 260 241     # Squares
  click 335 406     # Ok
  sleep 1.5
  find_window
  shift_x=0 shift_y=0  # the square board shows the whole layout
  click 703 121     # Options
  click 280 394     # Change board
  shot change-board-squares

  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
done
ls "$out"
