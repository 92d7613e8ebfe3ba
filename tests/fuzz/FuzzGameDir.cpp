#include "FuzzGameDir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <json/reader.h>

#include "app/Readers.h"

namespace fs = std::filesystem;

namespace FuzzGame
{
namespace
{
fs::path root;

// 8 kHz mono 16-bit silence, a few samples: enough for the mixer to decode it as a sound.
std::string TinyWav()
{
    const uint32_t samples = 64;
    const uint32_t dataBytes = samples * 2;
    std::string wav;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
    wav += "RIFF";
    put32(36 + dataBytes);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);     // PCM
    put16(1);     // mono
    put32(8000);  // sample rate
    put32(16000); // byte rate
    put16(2);     // block align
    put16(16);    // bits per sample
    wav += "data";
    put32(dataBytes);
    wav.append(dataBytes, '\0');
    return wav;
}

fs::path ShippedAssets()
{
    if (const char* fromEnv = std::getenv("TESSEL_ASSETS"); fromEnv && *fromEnv)
        return fromEnv;
    return TESSEL_SHIPPED_ASSETS;
}

void RemoveRoot()
{
    std::error_code ignored;
    if (!root.empty())
        fs::remove_all(root, ignored);
}

void LayOut()
{
    // In memory where possible: every input rewrites a file, and truncating one on a disk costs
    // milliseconds.
    std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    pattern += "/tessel-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        Finding("cannot make a temporary game folder");
    root = pattern;
    fs::create_directories(root / "bin");
    fs::create_directories(root / "home");
    fs::create_directories(root / "Assets" / "Levels");
    fs::create_directories(root / "Assets" / "Objects");
    fs::create_directories(root / "Assets" / "Sounds");

    // The content files as shipped (pictures stay out: nothing loads a picture without a window).
    const fs::path shipped = ShippedAssets();
    const std::string wav = TinyWav();
    for (const char* folder : {"Levels", "Objects", "Sounds"})
    {
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(shipped / folder, missing))
        {
            if (!entry.is_regular_file())
                continue;
            const fs::path to = root / "Assets" / folder / entry.path().filename();
            if (entry.path().extension() == ".json")
                fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
            else if (std::string(folder) == "Sounds")
                std::ofstream(to, std::ios::binary) << wav;
        }
    }

    fs::current_path(root / "bin");
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "home" / ".config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::atexit(RemoveRoot);
}

}

void Enter(int* argc, char*** argv)
{
    // libFuzzer opens its corpus folders, dictionary and artifact prefix after this, from the
    // game's working directory: relative paths are made absolute first.
    static const char* const kPathFlags[] = {"-dict=", "-artifact_prefix=", "-exact_artifact_path=",
                                             "-merge_control_file=", "-features_dir=", "-seed_inputs="};
    const fs::path here = fs::current_path();
    for (int i = 1; i < *argc; ++i)
    {
        std::string arg = (*argv)[i];
        std::string prefix;
        if (!arg.empty() && arg[0] == '-')
        {
            for (const char* flag : kPathFlags)
                if (arg.rfind(flag, 0) == 0)
                    prefix = flag;
            if (prefix.empty())
                continue;
        }
        const std::string value = arg.substr(prefix.size());
        if (value.empty() || value[0] == '/')
            continue;
        // "-artifact_prefix=out/x-" names a prefix, not a file: keep a trailing separator.
        std::string absolute = (here / value).string();
        if (value.back() == '/' && absolute.back() != '/')
            absolute += '/';
        (*argv)[i] = strdup((prefix + absolute).c_str());  // lives as long as the process
    }
    Root();
    RegisterReaders();
}

const fs::path& Root()
{
    if (root.empty())
        LayOut();
    return root;
}

void WriteInput(const std::string& relativePath, const uint8_t* data, size_t size)
{
    const fs::path path = Root() / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        Finding("cannot write the input to " + path.string());
}

Json::Value ParseInput(const uint8_t* data, size_t size)
{
    Json::CharReaderBuilder builder;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Json::Value value;
    std::string errors;
    try
    {
        if (!Json::parseFromStream(builder, in, &value, &errors))
            return Json::Value();
    }
    catch (const Json::Exception&)
    {
        return Json::Value();  // nested too deep: the reader has to refuse it by itself
    }
    return value;
}

void ExpectNamesPath(const std::string& message, std::initializer_list<std::string> paths)
{
    for (const std::string& path : paths)
        if (message.find(path) != std::string::npos)
            return;
    Finding("a reader failed without naming its file: " + message);
}

void Finding(const std::string& what)
{
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}
}
