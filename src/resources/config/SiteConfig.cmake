# Produces ${KV_CONFIG_STRINGS_XML}: a string-table file holding strings 107
# (site links) and 117 (whitelist), scrambled from config/${KESTREL_SITE}/.
# (Placeholder: writes an empty table until the scrambler lands.)
set(KV_CONFIG_STRINGS_XML ${CMAKE_CURRENT_BINARY_DIR}/config-strings.xml)
file(WRITE ${KV_CONFIG_STRINGS_XML} "<stringtable/>\n")
