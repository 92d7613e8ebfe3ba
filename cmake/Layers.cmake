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

