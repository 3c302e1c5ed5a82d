# Empty dependencies file for editor_tests.
# This may be replaced when dependencies are built.
