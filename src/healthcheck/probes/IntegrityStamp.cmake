# kv_stamp_integrity(<target>)
# After every link of <target>, writes the program-integrity checksum into
# its reserved field, so that the health check finds the executable intact.
# Anything that rewrites the file afterwards (strip, patchelf) must be
# followed by a new stamp.
function(kv_stamp_integrity target)
  add_dependencies(${target} kestrel-stamp)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND $<TARGET_FILE:kestrel-stamp> $<TARGET_FILE:${target}>
    COMMENT "Stamping the integrity checksum into ${target}"
    VERBATIM)
endfunction()
