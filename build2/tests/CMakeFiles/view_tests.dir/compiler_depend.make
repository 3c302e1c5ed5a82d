# Empty compiler generated dependencies file for view_tests.
# This may be replaced when dependencies are built.
