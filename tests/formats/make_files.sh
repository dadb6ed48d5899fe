#!/usr/bin/env bash
# Makes small picture files of every kind the format readers take, with the
# Debian tools that write them (ImageMagick, cwebp, tiffcp, tiffset,
# heif-enc, avifenc, cjxl), into the folder given: the readers' tests
# compare their decodes with independent decoders, and the fuzzers start
# from them.
# Each file's name says what it is; odd sizes show row padding faults.
set -euo pipefail
out=${1:?usage: make_files.sh FOLDER}
mkdir -p "$out"
cd "$out"

# Sources: an opaque colour picture and one with a gradient of alpha.
convert -seed 7 -size 37x23 plasma: -depth 8 src.png
convert -size 37x23 gradient:white-black grad.png
convert src.png grad.png -alpha off -compose copy_opacity -composite -depth 8 src-alpha.png
convert -seed 3 -size 300x200 plasma: -depth 8 src-large.png

# PNG: every colour type, the depths of palette and gray files, 16 bits, interlace.
convert src.png -colors 2 -define png:bit-depth=1 PNG8:png-palette1.png
convert src.png -colors 4 -define png:bit-depth=2 PNG8:png-palette2.png
convert src.png -colors 16 -define png:bit-depth=4 PNG8:png-palette4.png
convert src.png -colors 200 PNG8:png-palette8.png
convert src-alpha.png -colors 8 PNG8:png-palette-trns.png
convert src.png -colorspace gray -define png:color-type=0 -define png:bit-depth=2 png-gray2.png
convert src.png -colorspace gray -depth 8 -define png:color-type=0 png-gray8.png
convert src.png -colorspace gray -depth 16 png-gray16.png
convert src-alpha.png -colorspace gray -depth 8 png-gray-alpha.png
convert src.png PNG24:png-rgb8.png
convert src-alpha.png PNG32:png-rgba8.png
convert -seed 7 -size 37x23 plasma: PNG48:png-rgb16.png
convert -seed 7 -size 37x23 plasma: grad.png -alpha off -compose copy_opacity -composite PNG64:png-rgba16.png
convert src-large.png -interlace PNG PNG24:png-rgb-interlaced.png
convert src-alpha.png -interlace PNG PNG32:png-rgba-interlaced.png

# WebP: lossy, lossy with alpha, lossless with alpha, animations.
cwebp -quiet -q 80 src-large.png -o webp-lossy.webp
cwebp -quiet -q 80 src-alpha.png -o webp-lossy-alpha.webp
cwebp -quiet -lossless src-alpha.png -o webp-lossless-alpha.webp
img2webp -loop 0 src.png src-alpha.png -o webp-animated.webp >/dev/null
# An animation whose first frame (lossy with alpha) lies at an offset on a larger canvas.
cwebp -quiet -q 80 src-alpha.png -o frame1.webp
cwebp -quiet -lossless src-large.png -o frame2.webp
webpmux -frame frame1.webp +100+10+4 -frame frame2.webp +100+0+0 -loop 0 -o webp-animated-offset.webp >/dev/null 2>&1
rm frame1.webp frame2.webp

# TIFF: strips and tiles, LZW and deflate, 16 bits, two pages, alpha, palette.
convert src-large.png -compress none tiff-source.tif
tiffcp -c lzw -r 7 tiff-source.tif tiff-strip-lzw.tif
tiffcp -c zip -r 16 tiff-source.tif tiff-strip-deflate.tif
tiffcp -c lzw -t -w 32 -l 48 tiff-source.tif tiff-tile-lzw.tif
tiffcp -c zip -t -w 64 -l 16 tiff-source.tif tiff-tile-deflate.tif
convert -seed 7 -size 37x23 plasma: -depth 16 -compress zip tiff-rgb16.tif
convert src-alpha.png -compress lzw tiff-rgba.tif
convert src.png -colors 50 -type Palette -compress lzw tiff-palette.tif
tiffcp -t -w 16 -l 16 tiff-palette.tif tiff-palette-tiled.tif
convert src.png -colors 16 -type Palette -depth 4 -compress lzw tiff-palette4.tif
convert src.png src-large.png -compress lzw tiff-two-pages.tif
convert -seed 5 -size 37x23 plasma: -colorspace gray -depth 16 -compress zip tiff-gray16.tif
convert -seed 5 -size 37x23 plasma: -colorspace gray -depth 16 -define quantum:polarity=min-is-white tiff-gray16-white.tif
tiffcp -t -w 16 -l 16 tiff-gray16.tif tiff-gray16-tiled.tif
rm tiff-source.tif

# GIF: opaque, a transparent index, interlaced, and two frames.
convert src.png -colors 64 gif-opaque.gif
convert src-alpha.png -channel A -threshold 50% +channel -colors 32 gif-transparent.gif
convert src-large.png -colors 128 -interlace GIF gif-interlaced.gif
convert src.png src-alpha.png -colors 32 gif-two-frames.gif
# The first image on a larger screen, at an offset: opaque and transparent.
convert src.png -colors 64 -page 60x40+9+5 gif-on-screen.gif
convert src-alpha.png -channel A -threshold 50% +channel -colors 32 -page 60x40+20+3 gif-transparent-on-screen.gif

# JPEG: CMYK with Adobe's marker (the libjpeg test pictures have the rest).
convert src.png -colorspace CMYK -quality 90 jpeg-cmyk.jpg

# HEIC: opaque and with alpha.
heif-enc -q 70 src-large.png -o heic-photo.heic >/dev/null
heif-enc -q 70 src-alpha.png -o heic-alpha.heic >/dev/null
# HEIC of 10 and 12 bits a channel, from a 16-bit picture.
convert -seed 3 -size 300x200 plasma: -depth 16 src16.png
heif-enc -b 10 -q 90 src16.png -o heic-10bit.heic >/dev/null
heif-enc -b 12 -q 90 src16.png -o heic-12bit.heic >/dev/null

# AVIF: HEIF's AV1 kind.
avifenc -s 8 src-large.png avif-photo.avif >/dev/null

# JPEG XL: lossy (XYB) with and without alpha, lossless with alpha, 16 bits,
# gray, an animation, and a JPEG with an EXIF orientation recompressed (in
# JPEG XL's container, turned a quarter clockwise); all sRGB (ImageMagick's
# PNG files say gamma 1/2.2, which cjxl keeps: an sRGB chunk instead).
for source in src-large src-alpha png-rgb16 png-gray8; do
  convert $source.png -define png:exclude-chunk=gAMA,cHRM $source-srgb.png
done
cjxl -d 1 src-large-srgb.png jxl-lossy.jxl >/dev/null 2>&1
cjxl -d 1 src-alpha-srgb.png jxl-lossy-alpha.jxl >/dev/null 2>&1
cjxl -d 0 src-alpha-srgb.png jxl-lossless-alpha.jxl >/dev/null 2>&1
cjxl -d 0 png-rgb16-srgb.png jxl-rgb16.jxl >/dev/null 2>&1
cjxl -d 0 png-gray8-srgb.png jxl-gray.jxl >/dev/null 2>&1
rm ./*-srgb.png
cjxl gif-two-frames.gif jxl-animated.jxl >/dev/null 2>&1
convert src-large.png -quality 90 photo.jpg
{ printf '\xff\xd8\xff\xe1\x00\x22Exif\x00\x00II*\x00\x08\x00\x00\x00\x01\x00'
  printf '\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00\x00\x00\x00\x00'
  tail -c +3 photo.jpg; } >photo-turned.jpg
cjxl photo-turned.jpg jxl-from-jpeg-turned.jxl >/dev/null 2>&1
rm photo.jpg photo-turned.jpg

# Colour profiles: the same pixels marked Adobe RGB in every format that
# carries a profile (ImageMagick assigns a profile to a picture without one),
# CMYK JPEGs as ImageMagick writes them (Adobe's inverted ink), plain and
# converted through a CMYK profile.
icc=/usr/share/color/icc
convert src-large.png -profile $icc/compatibleWithAdobeRGB1998.icc -quality 92 jpeg-adobergb.jpg
convert src-large.png -profile $icc/compatibleWithAdobeRGB1998.icc png-adobergb.png
convert src.png -colors 50 -type Palette -profile $icc/compatibleWithAdobeRGB1998.icc png-palette-adobergb.png
convert src-large.png -profile $icc/compatibleWithAdobeRGB1998.icc -compress lzw tiff-adobergb.tif
cwebp -quiet -metadata icc -lossless png-adobergb.png -o webp-adobergb.webp
heif-enc -q 90 png-adobergb.png -o heic-adobergb.heic >/dev/null
cjxl -d 0 png-adobergb.png jxl-adobergb.jxl >/dev/null 2>&1
cjxl -d 1 png-adobergb.png jxl-adobergb-lossy.jxl >/dev/null 2>&1
cjxl -d 1 src-large.png jxl-gamma22.jxl >/dev/null 2>&1
# Colours stated without a profile: a PNG whose gAMA says linear levels, one
# stating Display P3's primaries (cHRM, white D65) and a curve of exponent
# 1.8 (gAMA), and an AVIF whose nclx box says P3 with sRGB's curve.
convert src-large.png -set gamma 1.0 png-gamma-linear.png
convert src-large.png -set gamma 0.55556 png-p3-gamma18.png
python3 - png-p3-gamma18.png <<'EOF'
import struct, sys, zlib
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
at = data.index(b'cHRM')
white_red_green_blue = [0.3127, 0.3290, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060]
body = b'cHRM' + b''.join(struct.pack('>I', round(v * 100000)) for v in white_red_green_blue)
data[at:at + 36] = body
data[at + 36:at + 40] = struct.pack('>I', zlib.crc32(body))
open(path, 'wb').write(data)
EOF
avifenc -s 8 --cicp 12/13/6 -r full src-large.png avif-p3.avif >/dev/null
convert src-large.png -colorspace CMYK -quality 92 jpeg-cmyk.jpg
convert src-large.png -profile $icc/sRGB.icc -profile $icc/ghostscript/default_cmyk.icc -quality 92 jpeg-cmyk-profile.jpg

rm src.png grad.png src-alpha.png src-large.png src16.png
