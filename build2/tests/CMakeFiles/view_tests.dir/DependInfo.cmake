
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/tests/level_view_test.cpp" "tests/CMakeFiles/view_tests.dir/level_view_test.cpp.o" "gcc" "tests/CMakeFiles/view_tests.dir/level_view_test.cpp.o.d"
  "/work/wt-i24s/tests/support/display_capture_x11.cpp" "tests/CMakeFiles/view_tests.dir/support/display_capture_x11.cpp.o" "gcc" "tests/CMakeFiles/view_tests.dir/support/display_capture_x11.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-i24s/build2/CMakeFiles/gorvane_view.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/tests/CMakeFiles/x_test_support.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_rules.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_save.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_level.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/tests/CMakeFiles/x_session.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
