# Empty dependencies file for x_test_support.
# This may be replaced when dependencies are built.
