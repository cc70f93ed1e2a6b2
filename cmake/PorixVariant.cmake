# porix_add_variant(NN): everything that is built once per host version NN.
#
#   host_glue_NN      the glue every bundle links (binding functions, host function stubs)
#   ulbar_NN          the support library
#   porix_addon_NN    the add-on's objects (the bundle's and the white-box tests')
#   Porix_ACNN        the bundle: AddOns/ACNN/Porix_ACNN.bundle/Porix_ACNN.so + Resources/
#   hostsim_lib_NN    the simulated host
#   hostsimNN         the command-line host
#
# HOST_VERSION reaches the code only as this compile definition.

set(PORIX_SUPPORT_SOURCES
  support-library/src/generic/Environment.cpp
  support-library/src/generic/Interface.cpp)

set(PORIX_ADDON_SOURCES
  addon/Src/Downloader.cpp
  addon/Src/Importer.cpp
  addon/Src/Parser.cpp
  addon/Src/Porix.cpp)

set(PORIX_HOSTSIM_SOURCES
  host/sim/FunctionTable.cpp
  host/sim/Project.cpp
  host/sim/RunLog.cpp
  host/sim/Simulator.cpp
  host/sim/TextFile.cpp)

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
  set(addons_dir ${PROJECT_BINARY_DIR}/AddOns/AC${version})
  set(bundle_name Porix_AC${version})
  set(bundle_dir ${addons_dir}/${bundle_name}.bundle)

  add_library(host_glue_${version} STATIC host/glue/Glue.cpp)
  target_link_libraries(host_glue_${version} PUBLIC host_classlib)
  porix_bundle_code(host_glue_${version} ${version})

  add_library(ulbar_${version} STATIC ${PORIX_SUPPORT_SOURCES})
  target_include_directories(ulbar_${version} PUBLIC ${PROJECT_SOURCE_DIR}/support-library/src)
  target_include_directories(ulbar_${version} SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})
  target_link_libraries(ulbar_${version} PUBLIC host_classlib)
  porix_bundle_code(ulbar_${version} ${version})

  add_library(porix_addon_${version} OBJECT ${PORIX_ADDON_SOURCES})
  target_include_directories(porix_addon_${version} PUBLIC ${PROJECT_SOURCE_DIR}/addon/Src)
  target_compile_definitions(porix_addon_${version} PRIVATE
    PORIX_DATA_SERVER="${PORIX_DATA_SERVER}" PORIX_UPDATE_SERVICE="${PORIX_UPDATE_SERVICE}")
  target_link_libraries(porix_addon_${version} PUBLIC ulbar_${version} CURL::libcurl)
  porix_bundle_code(porix_addon_${version} ${version})

  add_library(${bundle_name} MODULE $<TARGET_OBJECTS:porix_addon_${version}>)
  target_link_libraries(${bundle_name} PRIVATE
    ulbar_${version} "$<LINK_LIBRARY:WHOLE_ARCHIVE,host_glue_${version}>" host_classlib CURL::libcurl)
  target_link_options(${bundle_name} PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/bundle-exports.map)
  # Every symbol resolves at link time, except with clang's sanitizers, whose runtime only the
  # host program carries.
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND PORIX_SANITIZE))
    target_link_options(${bundle_name} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${bundle_name} PROPERTIES
    PREFIX "" SUFFIX ".so" OUTPUT_NAME ${bundle_name}
    LIBRARY_OUTPUT_DIRECTORY ${bundle_dir}
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/bundle-exports.map)

  # The resource module and the files shipped beside the bundle.
  set(resource_module ${bundle_dir}/Resources/${bundle_name}.rsrc)
  add_custom_command(OUTPUT ${resource_module}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle_dir}/Resources
    COMMAND hostrc ${PROJECT_SOURCE_DIR}/addon/RINT/Porix.grc ${resource_module}
    DEPENDS hostrc ${PROJECT_SOURCE_DIR}/addon/RINT/Porix.grc
    COMMENT "Compiling the resources of ${bundle_name}")
  file(GLOB_RECURSE shipped_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/addon/Files
    ${PROJECT_SOURCE_DIR}/addon/Files/*)
  set(shipped_outputs)
  foreach(file IN LISTS shipped_files)
    get_filename_component(file_name ${file} NAME)
    if(file_name MATCHES "^\\.")
      continue()
    endif()
    add_custom_command(OUTPUT ${addons_dir}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/addon/Files/${file} ${addons_dir}/${file}
      DEPENDS ${PROJECT_SOURCE_DIR}/addon/Files/${file})
    list(APPEND shipped_outputs ${addons_dir}/${file})
  endforeach()
  add_custom_target(${bundle_name}_files ALL DEPENDS ${resource_module} ${shipped_outputs})
  add_dependencies(${bundle_name} ${bundle_name}_files)

  add_library(hostsim_lib_${version} STATIC ${PORIX_HOSTSIM_SOURCES})
  target_compile_definitions(hostsim_lib_${version} PUBLIC HOST_VERSION=${version})
  target_include_directories(hostsim_lib_${version} PUBLIC ${PROJECT_SOURCE_DIR}/host/sim)
  target_include_directories(hostsim_lib_${version} SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
  target_link_libraries(hostsim_lib_${version} PUBLIC host_internal ${CMAKE_DL_LIBS})
  porix_warnings(hostsim_lib_${version})

  add_executable(hostsim${version} host/cli/Main.cpp)
  target_link_libraries(hostsim${version} PRIVATE hostsim_lib_${version})
  set_target_properties(hostsim${version} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  porix_warnings(hostsim${version})
endfunction()
