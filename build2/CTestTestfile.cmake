# CMake generated Testfile for 
# Source directory: /work/wt-i24s
# Build directory: /work/wt-i24s/build2
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("tests")
