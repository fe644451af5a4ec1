# Strict warnings on our own code only; library headers are included as SYSTEM.
# The fuzz preset builds with clang, whose extra warnings are reported but do not stop it.
option(CORVANE_WARNINGS_AS_ERRORS "Treat warnings in our code as errors" ON)
function(corvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
    $<$<COMPILE_LANGUAGE:CXX>:-Wshadow -Wpedantic -Wold-style-cast -Wnon-virtual-dtor
    -Woverloaded-virtual>)
  if(CORVANE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports false -Wrestrict/-Wstringop-overflow hits inside libstdc++ string code at -O3.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()
