# The layers of the game: each folder of src/ is one library, and a folder includes and calls only
# the folders listed for it here (and itself). The order runs from the floor up; every list names
# only folders before its own, so the graph has no circle. Read by CMakeLists.txt, which gives each
# library an include root holding only these folders, and by cmake/CheckLayers.cmake, the check of
# every include in src/ (ctest -R '^layers$', or `cmake -P cmake/CheckLayers.cmake`).
set(TESSEL_LAYERS objects physics graphics audio input behaviors ui app)
set(TESSEL_LAYER_objects "")
set(TESSEL_LAYER_physics objects)
# Camera zones are colliders' contacts, so graphics sits above physics.
set(TESSEL_LAYER_graphics objects physics)
set(TESSEL_LAYER_audio objects)
set(TESSEL_LAYER_input objects)
set(TESSEL_LAYER_behaviors objects physics graphics audio input)
set(TESSEL_LAYER_ui objects physics graphics audio input behaviors)
set(TESSEL_LAYER_app objects physics graphics audio input behaviors ui)

# Headers of app/ that every layer may include: the game flow (level, state requests, progress),
# which includes nothing above objects/.
set(TESSEL_LEAF_HEADERS app/GameFlow.h)

# ---- TEMPORARY: files still allowed the whole of src/ -------------------------------------------
# Their upward includes are being moved out on other branches. Each file here compiles against
# src/ instead of its layer's root, the check reports it as allowed, and its layer links the
# layers above it. Delete this block (and nothing else) once none of them needs it; the build and
# the check then hold every file to its layer.
set(TESSEL_LAYER_EXCEPTIONS
  # the game-flow leaf and input that reports
  src/graphics/PostProcess.cpp
  src/graphics/Transitions.cpp
  src/input/HotKeys.cpp
  src/input/Input.cpp
  src/input/InputDevices.cpp
  src/behaviors/Collectable.cpp
  src/behaviors/LoseConditionBehavior.cpp
  src/behaviors/WinConditionBehavior.cpp
  src/ui/ButtonActions.cpp
  src/ui/ButtonBehavior.cpp
  src/ui/ConfirmationWindow.cpp
  src/ui/LevelSelect.cpp
  src/ui/LevelSelect.h
  src/ui/MenuScreens.h
  src/ui/PauseMenu.cpp
  src/ui/SplashScreen.h
)

# Gives the files above, and every file of the same folder that includes one of their headers, the
# whole of src/, and links their layer and its link check to the top one (a circle of static
# libraries, which CMake repeats on the link line, four times over so every call in the circle
# finds its definition). Runs once CMakeLists.txt has made the libraries.
function(tessel_allow_exceptions)
  set(excepted_layers "")
  foreach(layer ${TESSEL_LAYERS})
    set(allowed "")
    foreach(f ${TESSEL_LAYER_EXCEPTIONS})
      if(f MATCHES "^src/${layer}/")
        list(APPEND allowed ${CMAKE_SOURCE_DIR}/${f})
      endif()
    endforeach()
    if(NOT allowed)
      continue()
    endif()
    file(GLOB files ${CMAKE_SOURCE_DIR}/src/${layer}/*.h ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
    set(grown TRUE)
    while(grown)
      set(grown FALSE)
      foreach(file ${files})
        if(file IN_LIST allowed)
          continue()
        endif()
        file(STRINGS ${file} includes REGEX "^#include \"${layer}/")
        foreach(line ${includes})
          string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
          if(${CMAKE_SOURCE_DIR}/src/${included} IN_LIST allowed)
            list(APPEND allowed ${file})
            set(grown TRUE)
            break()
          endif()
        endforeach()
      endforeach()
    endwhile()
    list(FILTER allowed INCLUDE REGEX "\\.cpp$")
    set_source_files_properties(${allowed} PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/src)
    if(NOT layer STREQUAL "app")
      target_link_libraries(tessel_${layer} PUBLIC "$<LINK_ONLY:tessel_app>")
      set_property(TARGET tessel_${layer} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
    endif()
    list(APPEND excepted_layers ${layer})
  endforeach()
  # A layer's link check pulls in the layers below it, so it waits for them too.
  foreach(layer ${TESSEL_LAYERS})
    foreach(below ${layer} ${TESSEL_LAYER_${layer}})
      if(below IN_LIST excepted_layers)
        target_link_libraries(tessel_${layer}_links PRIVATE tessel_app)
        break()
      endif()
    endforeach()
  endforeach()
endfunction()
if(NOT CMAKE_SCRIPT_MODE_FILE)
  cmake_language(DEFER CALL tessel_allow_exceptions)
endif()
# ---- end of TEMPORARY ---------------------------------------------------------------------------
