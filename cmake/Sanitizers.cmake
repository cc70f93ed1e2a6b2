# PORIX_SANITIZE: a comma list for -fsanitize (the asan preset sets address,undefined).
set(PORIX_SANITIZE "" CACHE STRING "Sanitizers to build with (for example address,undefined)")
if(PORIX_SANITIZE)
  add_compile_options(-fsanitize=${PORIX_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${PORIX_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND PORIX_SANITIZE MATCHES "undefined")
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitizer-ignorelist.txt)
  endif()
endif()

# porix_sanitizer_defaults(TARGET): an executable that loads bundles gets AddressSanitizer's defaults.
function(porix_sanitizer_defaults target)
  if(PORIX_SANITIZE MATCHES "address")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/AsanDefaults.cpp)
  endif()
endfunction()
