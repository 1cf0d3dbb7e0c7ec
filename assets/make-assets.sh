#!/usr/bin/env bash
# Redraws the banner and the program icon with ImageMagick. The files it makes
# are committed; run it only to change them: bash assets/make-assets.sh
set -euo pipefail
cd "$(dirname "$0")"
font=$(fc-match -f '%{file}' 'WenQuanYi Zen Hei')

# Banner: 665 x 130, drawn unscaled at the top of the window; banner@2x.jpg is
# the same drawing at twice the size, for screens scaled above 100 %.
banner() { # SCALE FILE
  local s=$1
  convert -size $((665 * s))x$((130 * s)) gradient:'#1f4e5a'-'#6fa8a0' \
    -fill '#f4efe1' -stroke none -draw "circle $((600 * s)),$((65 * s)) $((600 * s)),$((5 * s))" \
    -fill '#1f4e5a' -draw "circle $((600 * s)),$((65 * s)) $((600 * s)),$((25 * s))" \
    -fill '#f4efe1' -draw "circle $((600 * s)),$((65 * s)) $((600 * s)),$((55 * s))" \
    -font "$font" -fill '#f4efe1' -pointsize $((40 * s)) -annotate +$((32 * s))+$((66 * s)) 'Orvessa' \
    -pointsize $((22 * s)) -annotate +$((34 * s))+$((104 * s)) '经穴参考 · 三百七十五穴' \
    -quality 92 -strip "$2"
}
banner 1 banner.jpg
banner 2 banner@2x.jpg

# Icon master: icon.svg (a disc with a point in its centre), drawn large and
# reduced. The build draws the icon theme's sizes from the same source.
rsvg-convert --width 256 --height 256 --output icon-master.png icon.svg

for size in 16 32 48 64; do
  convert icon-master.png -resize ${size}x${size} PNG32:icon-$size.png
done
# Twice the two largest, for desktops scaled above 100 % (twice the smaller
# two are the 32 and 64 above).
for size in 48 64; do
  convert icon-master.png -resize $((2 * size))x$((2 * size)) PNG32:icon-$size@2x.png
done

# Nine images: 16 and 32 in 16 colours; 16, 32, 48 in 256 colours; 16, 32, 48, 64 in 32-bit colour.
parts=()
for size in 16 32; do
  convert icon-$size.png -background '#c0c0c0' -alpha remove -colors 16 -type Palette BMP3:ico4-$size.bmp
  parts+=(ico4-$size.bmp)
done
for size in 16 32 48; do
  convert icon-$size.png -background '#c0c0c0' -alpha remove -colors 256 -type Palette BMP3:ico8-$size.bmp
  parts+=(ico8-$size.bmp)
done
for size in 16 32 48 64; do parts+=(icon-$size.png); done
convert "${parts[@]}" orvessa.ico
rm -f icon-master.png ico4-*.bmp ico8-*.bmp
