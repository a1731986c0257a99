#!/bin/sh
# Draws the gallery: each example graph file of graphfile/examples/ listed
# below, through QUORPLOT in bitmap mode on the RAM display, into
# docs/gallery/<name>.png, and writes docs/gallery.md to show them.
# Usage (from the top of the repository): sh docs/make-gallery.sh [path/to/quorplot]
set -eu
quorplot=${1:-build/bin/quorplot}
[ -x "$quorplot" ] || { echo "make-gallery: no program $quorplot (build it: cmake --build build --target quorplot)" >&2; exit 1; }
mkdir -p docs/gallery

# name|what it shows
list='rainfall_grc|Rows and columns (GRC): one group of bars per row, a pattern per column (SHADE 0), scale numbers, floating titles, the key top right (KEYPOS 2).
attendance_gcr|Columns and rows (GCR): one group per column, a pattern per row; a missing value leaves a gap; the key top left (KEYPOS 1).
rows_strips|Rows (GR): the values of a row are drawn as bars at one place, over one another, so each shows as a line across the tallest; the mean of each row is drawn (MEAN); one pattern for all (SHADE 5).
anova_columns|Columns (GC) as a scatter chart with the mean of each column, as the analysis of variance writes it. GC has no key, and the key window says so.
height_weight|XY columns as a scatter chart with both regression lines (YONX, XONY) and axis ranges set in the file.
cumulative_lines|XY columns with two pairs as a line graph: one dash style per pair; the key names each pair y v. x.
frequency_table|Rows and columns with SHADE 1: bars in outline only, as the chi-squared test writes its table.
age_solid|A frequency distribution (XY, bars one unit wide) with SHADE 2: solid bars.
sales_3d|Three-dimensional bars (THREED): a top face and a filled side face on each bar.
depth_3d|A three-dimensional scatter chart: each point drawn back by its depth (the third column), joined to where it stands.
growth_3d|A three-dimensional line graph: each pair drawn back by its own fixed depth (c = -1 and c = -2), each point joined to its place.
key_position_1|The key top left (KEYPOS 1); a scatter chart of two pairs, one marker each.
key_position_2|The key top right (KEYPOS 2).
key_position_3|The key bottom left (KEYPOS 3): it stands on the X axis, its lower edge below the plot area, so it hides the axis there (scale numbers would be hidden too).
key_position_4|The key bottom right (KEYPOS 4), on the X axis as in KEYPOS 3.
key_position_5|The key in the middle (KEYPOS 5).'

{
  echo "# QUORPLOT gallery"
  echo
  echo "What QUORPLOT draws from the example graph files in \`graphfile/examples/\`, saved"
  echo "in bitmap mode on the RAM display (720 x 348, black on white):"
  echo
  echo "    FG_DISPLAY=RAM quorplot graphfile/examples/sales_3d.graph sales_3d.png"
  echo
  echo "Made by \`sh docs/make-gallery.sh\`; run it again after a change to the drawing."
} > docs/gallery.md

echo "$list" | while IFS='|' read -r name caption; do
  FG_DISPLAY=RAM "$quorplot" "graphfile/examples/$name.graph" "docs/gallery/$name.png" < /dev/null
  {
    echo
    echo "## $name"
    echo
    echo "$caption File: [\`graphfile/examples/$name.graph\`](../graphfile/examples/$name.graph)."
    echo
    echo "![$name](gallery/$name.png)"
  } >> docs/gallery.md
done
echo "make-gallery: $(ls docs/gallery | wc -l) pictures in docs/gallery, docs/gallery.md written"
