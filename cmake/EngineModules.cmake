# corvane_engine_module(name USES module...): one engine module as its own object library,
# corvane_engine_<name>, linking only the modules it may use. engine/README.md holds the same
# table; tests/layering checks every #include of the tree against it.
function(corvane_engine_module module)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  set(target corvane_engine_${module})
  add_library(${target} OBJECT)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Threads::Threads nlohmann_json::nlohmann_json)
  foreach(used IN LISTS arg_USES)
    target_link_libraries(${target} PUBLIC corvane_engine_${used})
  endforeach()
  corvane_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY CORVANE_ENGINE_MODULES ${module})
  set_property(GLOBAL PROPERTY CORVANE_ENGINE_USES_${module} "${arg_USES}")
endfunction()

# The modules a module reaches, itself included, through the modules it uses.
function(corvane_engine_module_closure module out)
  set(reached ${module})
  set(queue ${module})
  while(queue)
    list(POP_FRONT queue current)
    get_property(uses GLOBAL PROPERTY CORVANE_ENGINE_USES_${current})
    foreach(used IN LISTS uses)
      if(NOT used IN_LIST reached)
        list(APPEND reached ${used})
        list(APPEND queue ${used})
      endif()
    endforeach()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Once every module is declared: the corvane_engine umbrella, one link check per module, and the
# table written out for the layering test.
#
# Object files, unlike archive members, are always linked, so corvane_engine hands every module's
# objects on as link items: each program gets every component and asset-kind registrar.
#
# A link check links one module's objects with those of the modules it reaches and nothing else,
# so a call into a module the table does not allow fails the build as an undefined symbol.
function(corvane_engine_finish)
  get_property(modules GLOBAL PROPERTY CORVANE_ENGINE_MODULES)
  add_library(corvane_engine INTERFACE)
  set(table "")
  foreach(module IN LISTS modules)
    target_link_libraries(corvane_engine INTERFACE
      corvane_engine_${module} $<TARGET_OBJECTS:corvane_engine_${module}>)

    corvane_engine_module_closure(${module} reached)
    set(check corvane_engine_${module}_link_check)
    add_executable(${check} ${PROJECT_SOURCE_DIR}/cmake/link_check_main.cpp)
    # Linked directly, an object library gives its objects.
    foreach(other IN LISTS reached)
      target_link_libraries(${check} PRIVATE corvane_engine_${other})
    endforeach()
    corvane_warnings(${check})

    get_property(uses GLOBAL PROPERTY CORVANE_ENGINE_USES_${module})
    list(JOIN uses " " uses_text)
    string(APPEND table "${module}: ${uses_text}\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/engine_layers.txt "${table}")
endfunction()
