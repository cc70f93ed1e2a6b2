# Warnings are errors in our own code; third-party headers come in as system headers.
function(porix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wcast-align -Wformat=2 -Werror)
endfunction()
