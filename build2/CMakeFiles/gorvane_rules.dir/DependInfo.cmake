
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-i24s/rules/frame_beat.cpp" "CMakeFiles/gorvane_rules.dir/rules/frame_beat.cpp.o" "gcc" "CMakeFiles/gorvane_rules.dir/rules/frame_beat.cpp.o.d"
  "/work/wt-i24s/rules/frame_rules.cpp" "CMakeFiles/gorvane_rules.dir/rules/frame_rules.cpp.o" "gcc" "CMakeFiles/gorvane_rules.dir/rules/frame_rules.cpp.o.d"
  "/work/wt-i24s/rules/keyboard_editing.cpp" "CMakeFiles/gorvane_rules.dir/rules/keyboard_editing.cpp.o" "gcc" "CMakeFiles/gorvane_rules.dir/rules/keyboard_editing.cpp.o.d"
  "/work/wt-i24s/rules/pending_input.cpp" "CMakeFiles/gorvane_rules.dir/rules/pending_input.cpp.o" "gcc" "CMakeFiles/gorvane_rules.dir/rules/pending_input.cpp.o.d"
  "/work/wt-i24s/rules/shown_path.cpp" "CMakeFiles/gorvane_rules.dir/rules/shown_path.cpp.o" "gcc" "CMakeFiles/gorvane_rules.dir/rules/shown_path.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-i24s/build2/CMakeFiles/gorvane_level.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
