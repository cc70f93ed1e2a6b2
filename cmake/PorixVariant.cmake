# porix_add_variant(NN): everything that is built once per host version NN, composed from the
# components, each of which lists its own sources in its own CMakeLists.txt:
#
#   host_glue_NN      host/glue         the glue every bundle links
#   ulbar_NN          support-library   the support library
#   porix_addon_NN    addon             the add-on's objects, and the bundle Porix_ACNN
#   hostsim_lib_NN    host/sim          the simulated host
#   hostsimNN         host/cli          the command-line host
#
# HOST_VERSION reaches the code only as a compile definition set here and in host/sim.

# Code that goes into a bundle: hidden by default so that only the binding functions are seen,
# and no unique symbols (GCC makes them; clang does not), so that unloading the bundle really
# unloads it.
function(porix_bundle_code target version)
  target_compile_definitions(${target} PUBLIC HOST_VERSION=${version})
  target_compile_options(${target} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden
                                           $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  porix_warnings(${target})
endfunction()

function(porix_add_variant version)
  porix_add_host_glue(${version})
  porix_add_support_library(${version})
  porix_add_addon(${version})
  porix_add_simulated_host(${version})
  porix_add_command_line_host(${version})
endfunction()
