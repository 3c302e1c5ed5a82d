file(REMOVE_RECURSE
  "libgorvane_rules.a"
)
