# Empty dependencies file for gorvane_level.
# This may be replaced when dependencies are built.
