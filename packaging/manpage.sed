# help2man keeps the blocks of --help after the options as sub-sections of OPTIONS; each is a section of
# its own (Controls, ...).
s/^\.SS "([^"]+):"$/.SH \U\1/
