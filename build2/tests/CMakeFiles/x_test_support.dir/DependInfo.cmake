
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/tests/support/own_x_server.cpp" "tests/CMakeFiles/x_test_support.dir/support/own_x_server.cpp.o" "gcc" "tests/CMakeFiles/x_test_support.dir/support/own_x_server.cpp.o.d"
  "/work/wt-i24s/tests/support/tiny_disk.cpp" "tests/CMakeFiles/x_test_support.dir/support/tiny_disk.cpp.o" "gcc" "tests/CMakeFiles/x_test_support.dir/support/tiny_disk.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-i24s/build2/tests/CMakeFiles/x_session.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
