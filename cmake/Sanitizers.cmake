# PORIX_SANITIZE: a comma list for -fsanitize (the asan preset sets address,undefined).
set(PORIX_SANITIZE "" CACHE STRING "Sanitizers to build with (for example address,undefined)")
if(PORIX_SANITIZE)
  add_compile_options(-fsanitize=${PORIX_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${PORIX_SANITIZE})
endif()
