# Sourced by the bench's scripts, which keep one line of figures per run of a
# program in "$results" (its name first):
#   median KIND COLUMN
# prints the median of that column over KIND's lines, or "-" where it has none.
median() {
    awk -v kind="$1" -v column="$2" '$1 == kind && $column != "-" { print $column }' "$results" |
        sort -g | awk '{ v[NR] = $1 } END {
            if (NR == 0) print "-"
            else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
