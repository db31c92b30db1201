#!/usr/bin/env bash
# Rebuilds the updater's font: a subset of Noto Sans CJK SC Regular (SIL Open Font License 1.1,
# Debian package fonts-noto-cjk) holding Latin text and the few Chinese characters the updater
# shows. Needs fonts-noto-cjk and python3-fonttools; the result is kept in the tree.
set -euo pipefail
cd "$(dirname "$0")"
src=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
# Face 2 of the collection is the Simplified Chinese one.
/usr/bin/python3 -m fontTools.subset "$src" --font-number=2 \
  --unicodes="U+0020-007E,U+00A0-00FF,U+2018-201D,U+2026,U+3000-3002,U+FF01-FF1F" \
  --text="打开文件宋体提示错误升级" \
  --layout-features='*' --name-IDs='*' --name-languages='*' --no-hinting \
  --output-file=SourceHanSansCN-Regular_0.otf
cp /usr/share/doc/fonts-noto-cjk/copyright SourceHanSansCN-Regular_0.LICENSE
