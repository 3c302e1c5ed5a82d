# Empty compiler generated dependencies file for fault_tests.
# This may be replaced when dependencies are built.
