#!/bin/sh
# Fails when a source under src/ includes a header it may not use: a layer
# of the system may include only its own and lower layers' headers (LAYERS,
# lowest first) and the platform's (not the kit's, not a module's); the
# platform includes no layer; and nothing outside src/platform/ includes a
# platform implementation (a folder under src/platform/); a folder given
# as FOLDER=LAYER (the kit) includes no layer above LAYER. Names each such
# include.
# Usage: check-layers.sh SOURCE_ROOT LAYER... [FOLDER=LAYER...]
set -u
root=$1
shift
cd "$root" || exit 1
find src \( -name '*.cpp' -o -name '*.h' \) -exec grep -H '^#include "' {} + |
  awk -v layers="$*" '
    BEGIN {
      count = split(layers, names, " ")
      for (i = 1; i <= count; ++i) {
        if (split(names[i], parts, "=") == 2) ceiling[parts[1]] = parts[2]
        else rank[names[i]] = i
      }
    }
    {
      file = substr($0, 1, index($0, ":") - 1)
      header = $0
      sub(/^[^"]*"/, "", header)
      sub(/".*$/, "", header)
      split(file, fileParts, "/")
      split(header, headerParts, "/")
      home = fileParts[2]
      used = headerParts[1]
      why = ""
      if (home == "platform") {
        if (used in rank) why = "the platform includes no layer"
      } else {
        if (used == "platform" && headerParts[3] != "")
          why = "a platform implementation, outside src/platform/"
        else if (home in rank && used in rank && rank[used] > rank[home])
          why = "layer " used " is above layer " home
        else if (home in rank && !(used in rank) && used != "platform")
          why = "a layer includes only layers and the platform"
        else if (home in ceiling && used in rank &&
                 rank[used] > rank[ceiling[home]])
          why = home " is on the layers up to " ceiling[home]
      }
      if (why != "") {
        print file ": includes " header ": " why
        failed = 1
      }
    }
    END { exit failed }
  ' || {
  echo "includes against the layers' order: see above"
  exit 1
}
echo "every include keeps to the layers' order"
