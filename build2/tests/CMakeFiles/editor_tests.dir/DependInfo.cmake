
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/tests/editor_arguments_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_arguments_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_arguments_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_editing_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_editing_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_editing_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_faults_posix_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_faults_posix_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_faults_posix_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_files_posix_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_files_posix_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_files_posix_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_idle_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_idle_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_idle_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_keeps_work_posix_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_keeps_work_posix_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_keeps_work_posix_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_keeps_work_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_keeps_work_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_keeps_work_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_quit_signals_posix_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_quit_signals_posix_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_quit_signals_posix_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_recovery_posix_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_recovery_posix_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_recovery_posix_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_redraw_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_redraw_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_redraw_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_repeated_starts_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_repeated_starts_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_repeated_starts_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_save_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_save_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_save_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_shared_level_posix_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_shared_level_posix_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_shared_level_posix_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_shared_level_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_shared_level_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_shared_level_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_streams_posix_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_streams_posix_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_streams_posix_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_wayland_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_wayland_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_wayland_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_working_copy_posix_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_working_copy_posix_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_working_copy_posix_test.cpp.o.d"
  "/work/wt-i24s/tests/editor_working_copy_test.cpp" "tests/CMakeFiles/editor_tests.dir/editor_working_copy_test.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/editor_working_copy_test.cpp.o.d"
  "/work/wt-i24s/tests/support/started_with_streams.cpp" "tests/CMakeFiles/editor_tests.dir/support/started_with_streams.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/support/started_with_streams.cpp.o.d"
  "/work/wt-i24s/tests/support/wayland_session.cpp" "tests/CMakeFiles/editor_tests.dir/support/wayland_session.cpp.o" "gcc" "tests/CMakeFiles/editor_tests.dir/support/wayland_session.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-i24s/build2/CMakeFiles/gorvane_save.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_rules.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/tests/CMakeFiles/x_test_support.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_level.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/tests/CMakeFiles/x_session.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
