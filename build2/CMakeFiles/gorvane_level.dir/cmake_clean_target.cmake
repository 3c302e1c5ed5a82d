file(REMOVE_RECURSE
  "libgorvane_level.a"
)
