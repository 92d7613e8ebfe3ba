# Music is streamed from its files while it plays, decoded by libsndfile (Ogg Vorbis and WAV); the
# audio layer links it (TESSEL_EXTERNAL_audio in CMakeLists.txt).
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
