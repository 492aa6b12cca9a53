#!/usr/bin/env bash
# Regenerates the pictures and videos of the bundled configuration server (content/server): the
# menu-ad and more-games pictures (PNG) and the game-ad and mini-game videos (H.264 MP4, no sound).
# Each is a coloured card with the promoted game's name in DejaVu Sans. Needs ffmpeg with
# libfreetype and libx264; the output is bit-exact for a given ffmpeg build.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
font="${KR_PROMO_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf}"
images="$root/content/server/images"
videos="$root/content/server/videos"
mkdir -p "$images" "$videos"

# picture NAME WIDTHxHEIGHT COLOUR TEXT
picture() {
  ffmpeg -loglevel error -y -f lavfi -i "color=c=$3:s=$2" -frames:v 1 \
    -vf "drawbox=x=8:y=8:w=iw-16:h=ih-16:color=white@0.6:t=6,drawtext=fontfile=$font:text='$4':fontcolor=white:fontsize=h/7:x=(w-text_w)/2:y=(h-text_h)/2" \
    -fflags +bitexact -flags +bitexact "$images/$1.png"
}

# video NAME COLOUR TEXT: 2 s at 24 frames a second, a bar sweeping under the title so a loop shows.
video() {
  ffmpeg -loglevel error -y -f lavfi -i "color=c=$2:s=320x180:r=24:d=2" \
    -vf "drawbox=x='mod(t*160,320)':y=140:w=40:h=12:color=white:t=fill,drawtext=fontfile=$font:text='$3':fontcolor=white:fontsize=24:x=(w-text_w)/2:y=60" \
    -c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -an -map_metadata -1 -fflags +bitexact -flags +bitexact \
    -movflags +faststart "$videos/$1.mp4"
}

picture menu_ad_own 1024x576 0x1d3557 "Stunt Bikes"
picture menu_ad_1 1024x576 0x8f2d56 "Monster Trucks"
picture menu_ad_2 1024x576 0x2a9d8f "Sky Jumper"
picture menu_ad_portrait_1 576x1024 0x8f2d56 "Monster Trucks"
picture more_games_1 256x256 0xe76f51 "Trucks"
picture more_games_2 256x256 0x264653 "Jumper"
picture more_games_3 256x256 0x6a4c93 "Drift"
video game_ad_1 0x8f2d56 "Monster Trucks"
video mini_game_1 0x2a9d8f "Sky Jumper"
video mini_game_2 0x6a4c93 "Drift King"
ls -l "$images" "$videos"
