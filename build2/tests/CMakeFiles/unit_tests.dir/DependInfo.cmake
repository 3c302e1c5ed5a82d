
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/tests/file_contents_test.cpp" "tests/CMakeFiles/unit_tests.dir/file_contents_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/file_contents_test.cpp.o.d"
  "/work/wt-i24s/tests/file_names_test.cpp" "tests/CMakeFiles/unit_tests.dir/file_names_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/file_names_test.cpp.o.d"
  "/work/wt-i24s/tests/file_replace_rules_test.cpp" "tests/CMakeFiles/unit_tests.dir/file_replace_rules_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/file_replace_rules_test.cpp.o.d"
  "/work/wt-i24s/tests/file_replace_test.cpp" "tests/CMakeFiles/unit_tests.dir/file_replace_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/file_replace_test.cpp.o.d"
  "/work/wt-i24s/tests/file_replace_turns_posix_test.cpp" "tests/CMakeFiles/unit_tests.dir/file_replace_turns_posix_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/file_replace_turns_posix_test.cpp.o.d"
  "/work/wt-i24s/tests/file_replace_turns_test.cpp" "tests/CMakeFiles/unit_tests.dir/file_replace_turns_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/file_replace_turns_test.cpp.o.d"
  "/work/wt-i24s/tests/frame_beat_test.cpp" "tests/CMakeFiles/unit_tests.dir/frame_beat_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/frame_beat_test.cpp.o.d"
  "/work/wt-i24s/tests/frame_rules_test.cpp" "tests/CMakeFiles/unit_tests.dir/frame_rules_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/frame_rules_test.cpp.o.d"
  "/work/wt-i24s/tests/keyboard_editing_test.cpp" "tests/CMakeFiles/unit_tests.dir/keyboard_editing_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/keyboard_editing_test.cpp.o.d"
  "/work/wt-i24s/tests/level_file_posix_test.cpp" "tests/CMakeFiles/unit_tests.dir/level_file_posix_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/level_file_posix_test.cpp.o.d"
  "/work/wt-i24s/tests/level_file_test.cpp" "tests/CMakeFiles/unit_tests.dir/level_file_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/level_file_test.cpp.o.d"
  "/work/wt-i24s/tests/level_grid_test.cpp" "tests/CMakeFiles/unit_tests.dir/level_grid_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/level_grid_test.cpp.o.d"
  "/work/wt-i24s/tests/name_tilde_test.cpp" "tests/CMakeFiles/unit_tests.dir/name_tilde_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/name_tilde_test.cpp.o.d"
  "/work/wt-i24s/tests/pending_input_test.cpp" "tests/CMakeFiles/unit_tests.dir/pending_input_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/pending_input_test.cpp.o.d"
  "/work/wt-i24s/tests/recovery_chain_test.cpp" "tests/CMakeFiles/unit_tests.dir/recovery_chain_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/recovery_chain_test.cpp.o.d"
  "/work/wt-i24s/tests/recovery_copy_test.cpp" "tests/CMakeFiles/unit_tests.dir/recovery_copy_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/recovery_copy_test.cpp.o.d"
  "/work/wt-i24s/tests/replaced_contents_test.cpp" "tests/CMakeFiles/unit_tests.dir/replaced_contents_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/replaced_contents_test.cpp.o.d"
  "/work/wt-i24s/tests/save_lock_and_sync_test.cpp" "tests/CMakeFiles/unit_tests.dir/save_lock_and_sync_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/save_lock_and_sync_test.cpp.o.d"
  "/work/wt-i24s/tests/shown_path_test.cpp" "tests/CMakeFiles/unit_tests.dir/shown_path_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/shown_path_test.cpp.o.d"
  "/work/wt-i24s/tests/support/fat_disk.cpp" "tests/CMakeFiles/unit_tests.dir/support/fat_disk.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/support/fat_disk.cpp.o.d"
  "/work/wt-i24s/tests/support/refused_calls.cpp" "tests/CMakeFiles/unit_tests.dir/support/refused_calls.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/support/refused_calls.cpp.o.d"
  "/work/wt-i24s/tests/support/temp_folder.cpp" "tests/CMakeFiles/unit_tests.dir/support/temp_folder.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/support/temp_folder.cpp.o.d"
  "/work/wt-i24s/tests/support/temp_folder_posix.cpp" "tests/CMakeFiles/unit_tests.dir/support/temp_folder_posix.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/support/temp_folder_posix.cpp.o.d"
  "/work/wt-i24s/tests/support/tiny_disk.cpp" "tests/CMakeFiles/unit_tests.dir/support/tiny_disk.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/support/tiny_disk.cpp.o.d"
  "/work/wt-i24s/tests/support/unprivileged.cpp" "tests/CMakeFiles/unit_tests.dir/support/unprivileged.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/support/unprivileged.cpp.o.d"
  "/work/wt-i24s/tests/working_copy_test.cpp" "tests/CMakeFiles/unit_tests.dir/working_copy_test.cpp.o" "gcc" "tests/CMakeFiles/unit_tests.dir/working_copy_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-i24s/build2/CMakeFiles/gorvane_rules.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_save.dir/DependInfo.cmake"
  "/work/wt-i24s/build2/CMakeFiles/gorvane_level.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
