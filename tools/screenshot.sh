#!/usr/bin/env bash
# Makes docs/screenshot.png: Pictrim with a picture open, under its own Xvfb.
# Usage: tools/screenshot.sh [path/to/pictrim]   (default build/pictrim)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x960x24" "$0" "$@"
fi
source tests/e2e/lib.sh "${1:-build/pictrim}"

# A picture of our own: ImageMagick's plasma, always the same.
convert -seed 7 -size 800x560 plasma:steelblue-darkgreen -blur 0x1 "BMP3:$WORK/landscape.bmp"
start_app
open_file "$WORK/landscape.bmp"
# Area > full screen > 640*480: the frame centred on the picture.
xdotool windowfocus --sync "$WID"
menu a f 1
xdotool mousemove --sync 300 300
# The view's hint shows in the status bar at once, its tooltip only after
# 0.7 s: the shot comes in between.
sleep 0.5
geometry=$(xdotool getwindowgeometry "$WID" | awk '/Geometry/ {print $2}')
screenshot "$WORK/screen.png"
mkdir -p docs
convert "$WORK/screen.png" -crop "${geometry}+0+0" +repage docs/screenshot.png
echo "docs/screenshot.png: $geometry"
