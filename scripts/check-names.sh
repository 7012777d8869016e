#!/usr/bin/env bash
# C++ names say what a thing is for: the layout's control names (Edit1, ComboBox3, BitBtn6,
# com1port, ...) and the old form designer's class names live only in objectName strings.
set -euo pipefail
cd "$(dirname "$0")/.."

designer='\b(T(Form|Edit|ComboBox|BitBtn|Panel|Label|ListBox|MenuItem|BComPort|Color)[0-9]*|(Edit|ComboBox|BitBtn|Panel|Label|ListBox|Image|Form)[0-9]+|BComPort1|MainMenu1|N1|CheckBox1|com1port|COM2port|Exitmenu|Filemenu|Helpmenu|Helptopic|Comport|cl(InfoBk|Lime|Blue|Yellow|Red|Navy|Maroon|MenuBar|BtnFace|GrayText)|(Str|Int|Float)To(Int|Str|Float|Bool)|EConvertError|EComPort|FormCreate|FormDestroy|[A-Za-z]+[0-9]+(Click|Change|KeyPress|KeyUp|RxChar))\b'
found=0
while IFS= read -r file; do
  # Strings and comments may name the layout's controls; code may not.
  hits=$(sed -e 's://.*$::' -e 's/"\([^"\\]\|\\.\)*"/""/g' "$file" | grep -nE "$designer" || true)
  if [[ -n $hits ]]; then
    sed 's|^|'"$file"':|' <<<"$hits"
    found=1
  fi
done < <(git ls-files --cached --others --exclude-standard '*.h' '*.cpp')
if [[ $found == 0 ]]; then
  echo "names: no designer-style name outside strings and comments"
fi
exit $found
