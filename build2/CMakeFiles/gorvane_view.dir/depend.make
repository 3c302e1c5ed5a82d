# Empty dependencies file for gorvane_view.
# This may be replaced when dependencies are built.
