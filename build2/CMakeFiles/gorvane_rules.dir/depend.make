# Empty dependencies file for gorvane_rules.
# This may be replaced when dependencies are built.
