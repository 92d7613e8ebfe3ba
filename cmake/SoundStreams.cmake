# Music is streamed from its files while it plays, decoded by libsndfile (Ogg Vorbis and WAV).
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
target_link_libraries(tessel_core PUBLIC PkgConfig::SNDFILE)
