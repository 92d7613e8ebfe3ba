# Cases for cmake/CheckLayers.cmake, each on a small tree of its own under WORK: the check passes a
# tree whose includes all run down its layers, and names every include that does not.
#   cmake -DCHECK=<path of CheckLayers.cmake> -DWORK=<scratch folder> -P CheckLayersCases.cmake
cmake_minimum_required(VERSION 3.20)

# Three layers and a leaf header in the top one; a case adds to this table.
set(base_table [=[
set(TESSEL_LAYERS base mid top)
set(TESSEL_LAYER_base "")
set(TESSEL_LAYER_mid base)
set(TESSEL_LAYER_top base mid)
set(TESSEL_LEAF_HEADERS top/Leaf.h)
]=])
# A tree every case starts from, all of whose includes are allowed: the same folder, a folder
# below, the leaf from anywhere, system headers. In the texts "|" stands for ";" and "<2>" for
# "[2]", which a CMake list would split or join on; the check must count lines through both.
set(base_files
  "src/base/A.h" "#pragma once\n#include <vector>\n"
  "src/base/A.cpp" "#include \"base/A.h\"\nint a<2> = {0, 1}|\n"
  "src/mid/B.h" "#pragma once\n#include \"base/A.h\"\n#include \"top/Leaf.h\"\n"
  "src/mid/B.cpp" "#include \"mid/B.h\"\nvoid f() { int b = 0| (void)b| }\n\n#include \"base/A.h\"\n"
  "src/top/Leaf.h" "#pragma once\n#include \"base/A.h\"\n"
  "src/top/C.cpp" "#include \"mid/B.h\"\n#include \"base/A.h\"\n#include \"top/Leaf.h\"\n")

set(failures 0)
# case(NAME PASSES|FAILS REGEX [TABLE text] [FILE path text]...): the check run on the base tree
# with the table lines and files added (a file given again replaces the base one) passes or fails,
# and its output matches REGEX.
function(case name outcome pattern)
  set(table "${base_table}")
  set(files ${base_files})
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args kind)
    if(kind STREQUAL "TABLE")
      list(POP_FRONT args text)
      string(APPEND table "${text}\n")
    else()
      list(POP_FRONT args path text)
      list(APPEND files "${path}" "${text}")
    endif()
  endwhile()
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/cmake/Layers.cmake "${table}")
  while(files)
    list(POP_FRONT files path text)
    string(REPLACE "\\n" "\n" text "${text}")
    string(REPLACE "|" ";" text "${text}")
    string(REPLACE "<2>" "[2]" text "${text}")
    file(WRITE ${root}/${path} "${text}")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -DTESSEL_SOURCE_DIR=${root} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(fault "")
  if(outcome STREQUAL "PASSES" AND NOT result EQUAL 0)
    set(fault "failed")
  elseif(outcome STREQUAL "FAILS" AND result EQUAL 0)
    set(fault "passed")
  elseif(NOT out MATCHES "${pattern}")
    set(fault "did not print /${pattern}/")
  endif()
  if(fault)
    message("case ${name}: the check ${fault}; its output:\n${out}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

case(downward PASSES "layers, lowest first: base < mid < top")
case(upward FAILS "src/base/A.cpp:3: includes mid/B.h: mid/ is not below base/ \\(base/ may include: base\\)"
  FILE "src/base/A.cpp" "#include \"base/A.h\"\nint a<2> = {0, 1}|\n#include \"mid/B.h\"\n")
case(angle_brackets FAILS "src/base/A.h:2: includes top/C.h: top/ is not below base/"
  FILE "src/base/A.h" "#pragma once\n#include <top/C.h>\n")
case(sideways FAILS "src/mid/B.cpp:1: includes side/S.h: side/ is not below mid/"
  TABLE "list(INSERT TESSEL_LAYERS 2 side)\nset(TESSEL_LAYER_side base)"
  FILE "src/side/S.h" "#pragma once\n"
  FILE "src/mid/B.cpp" "#include \"side/S.h\"\n")
case(climbing FAILS "src/mid/B.cpp:1: includes ../top/C.h: a path that climbs out of its folder"
  FILE "src/mid/B.cpp" "#include \"../top/C.h\"\n")
case(leaf_reaching_up FAILS "src/top/Leaf.h:2: includes mid/B.h: the game-flow leaf includes only base/"
  FILE "src/top/Leaf.h" "#pragma once\n#include \"mid/B.h\"\n")
case(every_fault_named FAILS "A.cpp:1: includes top.*B.cpp:1: includes top"
  FILE "src/base/A.cpp" "#include \"top/C.h\"\n"
  FILE "src/mid/B.cpp" "#include \"top/C.h\"\n")
case(excepted PASSES "allowed for now: src/base/A.cpp:1: top/C.h"
  TABLE "set(TESSEL_LAYER_EXCEPTIONS src/base/A.cpp)"
  FILE "src/base/A.cpp" "#include \"top/C.h\"\n")
case(exception_no_longer_needed FAILS "src/base/A.cpp: includes only what its layer may"
  TABLE "set(TESSEL_LAYER_EXCEPTIONS src/base/A.cpp)")
case(circle_in_the_table FAILS "base uses top, which is not below it"
  TABLE "set(TESSEL_LAYER_base top)")
case(folder_in_no_layer FAILS "src/extra/: a folder that is in no layer"
  FILE "src/extra/E.h" "#pragma once\n")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the include check went wrong")
endif()
