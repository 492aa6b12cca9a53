#!/usr/bin/env bash
# Regenerates the promotion material of the bundled configuration server (content/server): for
# each of the three promoted games a more-games picture, a menu-ad picture, a short looping mini
# video and a game-ad video; the menu ad of the own-app entry; the portrait menu ad. Pictures are
# PNG cards with the game's name in DejaVu Sans. A video is made from frames: FFmpeg draws every
# frame (a car jumping a ramp, on a 2 s cycle so the loop is seamless) into a PNG sequence, which
# is then encoded as H.264 MP4 without sound. Needs ffmpeg with libfreetype and libx264; the output
# is bit-exact for a given ffmpeg build.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
font="${KR_PROMO_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf}"
images="$root/content/server/images"
videos="$root/content/server/videos"
frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT
mkdir -p "$images" "$videos"

# picture NAME WIDTHxHEIGHT COLOUR TEXT
picture() {
  ffmpeg -loglevel error -y -f lavfi -i "color=c=$3:s=$2" -frames:v 1 \
    -vf "drawbox=x=8:y=8:w=iw-16:h=ih-16:color=white@0.6:t=6,drawbox=x=0:y=ih*0.78:w=iw:h=ih*0.22:color=black@0.25:t=fill,drawtext=fontfile=$font:text='$4':fontcolor=white:fontsize=min(h/9\,w/11):x=(w-text_w)/2:y=(h-text_h)/2" \
    -fflags +bitexact -flags +bitexact "$images/$1.png"
}

# video NAME COLOUR TEXT WIDTHxHEIGHT: 48 frames at 24 a second. The car (a box with a roof) runs
# left to right over 2 s and jumps in the middle third; the ramp stands where the jump begins.
video() {
  local name=$1 colour=$2 text=$3 size=$4
  rm -f "$frames"/*.png
  local car_x="mod(t\,2)*(iw+80)/2-80"
  local car_y="ih*0.72-35-if(between(mod(t\,2)\,0.7\,1.3)\,(1-pow((mod(t\,2)-1)/0.3\,2))*ih*0.3\,0)"
  ffmpeg -loglevel error -y -f lavfi -i "color=c=$colour:s=$size:r=24:d=2" \
    -vf "drawbox=x=0:y=ih*0.72:w=iw:h=ih*0.28:color=black@0.35:t=fill,\
drawbox=x=iw*0.33:y=ih*0.72-18:w=iw*0.06:h=18:color=white@0.8:t=fill,\
drawbox=x='$car_x':y='$car_y':w=80:h=35:color=0xffd166:t=fill,\
drawbox=x='$car_x+20':y='$car_y-18':w=40:h=18:color=0xffd166:t=fill,\
drawtext=fontfile=$font:text='$text':fontcolor=white:fontsize=h/8:x=(w-text_w)/2:y=h*0.12" \
    -start_number 0 "$frames/%03d.png"
  ffmpeg -loglevel error -y -framerate 24 -start_number 0 -i "$frames/%03d.png" \
    -c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -an -map_metadata -1 -fflags +bitexact -flags +bitexact \
    -movflags +faststart "$videos/$name.mp4"
}

# The three promoted games: name, colour.
picture menu_ad_own 1024x576 0x1d3557 "Stunt Bikes"
picture menu_ad_1 1024x576 0x8f2d56 "Monster Trucks"
picture menu_ad_2 1024x576 0x2a9d8f "Sky Jumper"
picture menu_ad_portrait_1 576x1024 0x8f2d56 "Monster Trucks"
picture more_games_1 440x440 0x8f2d56 "Monster Trucks"
picture more_games_2 440x440 0x2a9d8f "Sky Jumper"
picture more_games_3 440x440 0x6a4c93 "Drift King"
video mini_game_1 0x2a9d8f "Sky Jumper" 320x180
video mini_game_2 0x6a4c93 "Drift King" 320x180
video mini_game_3 0x8f2d56 "Monster Trucks" 320x180
video game_ad_1 0x8f2d56 "Monster Trucks" 640x360
video game_ad_2 0x2a9d8f "Sky Jumper" 640x360
video game_ad_3 0x6a4c93 "Drift King" 640x360
ls -l "$images" "$videos"
