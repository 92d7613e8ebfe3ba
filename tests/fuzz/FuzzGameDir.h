#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include <json/value.h>

// The game folder every fuzz target reads its inputs from, laid out once per process like an
// installed game: <root>/Assets/... with the shipped content files, <root>/bin as the working
// directory (so "../Assets/" reaches them) and <root>/home as HOME (so the save folder is ours and
// the real save file is never touched). Sound files are replaced by a tiny WAV of the same name:
// the sound list target opens every listed file on each input, and decoding the real music there
// would only slow the fuzzer down. The folder (in /dev/shm where there is one) is removed when the
// process exits normally.
namespace FuzzGame
{
// Lays the folder out, moves into it and fills the content readers' tables as start-up does;
// every target calls it from LLVMFuzzerInitialize with libFuzzer's arguments, whose relative paths
// it makes absolute first.
void Enter(int* argc, char*** argv);

// Lays the folder out on first use and returns its root.
const std::filesystem::path& Root();

// Replaces <root>/<relativePath> with the input bytes.
void WriteInput(const std::string& relativePath, const uint8_t* data, size_t size);

// The input parsed the way the readers parse it; null when it is not JSON (the reader then fails
// on its own, which is also worth running).
Json::Value ParseInput(const uint8_t* data, size_t size);

// A reader's failure must be the clean one: a message naming one of `paths` (a prefix is enough,
// so "../Assets/Objects/" names any archetype file). Anything else stops the fuzzer.
void ExpectNamesPath(const std::string& message, std::initializer_list<std::string> paths);

// Stops the fuzzer with `what`: libFuzzer keeps the input that led here.
[[noreturn]] void Finding(const std::string& what);
}
