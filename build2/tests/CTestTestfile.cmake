# CMake generated Testfile for 
# Source directory: /work/wt-i24s/tests
# Build directory: /work/wt-i24s/build2/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt-i24s/build2/tests/unit_tests[1]_include.cmake")
include("/work/wt-i24s/build2/tests/fault_tests[1]_include.cmake")
include("/work/wt-i24s/build2/tests/view_tests[1]_include.cmake")
include("/work/wt-i24s/build2/tests/editor_tests[1]_include.cmake")
include("/work/wt-i24s/build2/tests/editor_tests[2]_include.cmake")
include("/work/wt-i24s/build2/tests/editor_tests[3]_include.cmake")
include("/work/wt-i24s/build2/tests/wayland_labels.cmake")
