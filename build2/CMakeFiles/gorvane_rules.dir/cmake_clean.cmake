file(REMOVE_RECURSE
  "CMakeFiles/gorvane_rules.dir/rules/frame_beat.cpp.o"
  "CMakeFiles/gorvane_rules.dir/rules/frame_beat.cpp.o.d"
  "CMakeFiles/gorvane_rules.dir/rules/frame_rules.cpp.o"
  "CMakeFiles/gorvane_rules.dir/rules/frame_rules.cpp.o.d"
  "CMakeFiles/gorvane_rules.dir/rules/keyboard_editing.cpp.o"
  "CMakeFiles/gorvane_rules.dir/rules/keyboard_editing.cpp.o.d"
  "CMakeFiles/gorvane_rules.dir/rules/pending_input.cpp.o"
  "CMakeFiles/gorvane_rules.dir/rules/pending_input.cpp.o.d"
  "CMakeFiles/gorvane_rules.dir/rules/shown_path.cpp.o"
  "CMakeFiles/gorvane_rules.dir/rules/shown_path.cpp.o.d"
  "libgorvane_rules.a"
  "libgorvane_rules.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/gorvane_rules.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
