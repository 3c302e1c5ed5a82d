CMakeFiles/gorvane_rules.dir/rules/pending_input.cpp.o: \
 /work/wt-i24s/rules/pending_input.cpp /usr/include/stdc-predef.h \
 /work/wt-i24s/rules/pending_input.h
