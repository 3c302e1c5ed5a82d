# Empty dependencies file for gorvane_save.
# This may be replaced when dependencies are built.
