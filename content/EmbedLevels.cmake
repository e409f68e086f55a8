# Writes OUT: a C++ file holding level_1.toml ... level_6.toml of DIR as string literals.
set(_code "// Generated from content/levels/*.toml; do not edit.\n#include \"content/scene/GameScenes.h\"\n\nnamespace content {\n\nconst char* ShippedLevelText(int level) {\n    switch (level) {\n")
foreach(n RANGE 1 6)
  file(READ ${DIR}/level_${n}.toml _text)
  set(_code "${_code}        case ${n}:\n            return R\"tether_level(${_text})tether_level\";\n")
endforeach()
set(_code "${_code}        default:\n            return \"\";\n    }\n}\n\n}  // namespace content\n")
file(WRITE ${OUT} "${_code}")
