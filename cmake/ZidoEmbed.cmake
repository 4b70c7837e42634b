# Script mode: writes OUT, a C++ source that holds the bytes of IN as the
# string view zido::SYMBOL (see zido_embed in zido.cmake).
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp"
  "// Made by cmake/ZidoEmbed.cmake from ${IN}; do not edit.\n"
  "#include <string_view>\n"
  "namespace zido {\n"
  "namespace {\n"
  "const char k${SYMBOL}Bytes[${size} + 1] = {\n${bytes}'\\0'};\n"
  "}  // namespace\n"
  "extern const std::string_view ${SYMBOL};\n"
  "const std::string_view ${SYMBOL}(k${SYMBOL}Bytes, ${size});\n"
  "}  // namespace zido\n")
file(RENAME "${OUT}.tmp" "${OUT}")
