file(REMOVE_RECURSE
  "libx_session.a"
)
