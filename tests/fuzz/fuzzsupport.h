#pragma once

// What the fuzz targets share: a property check that stops the fuzzer on the input that broke
// it, a scratch settings file, and a way to pick names and values out of the input itself so
// that the seed files stay real settings files.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

// libFuzzer keeps the input of any abort as a crash artifact, so a violated property is reported
// like a crash and can be replayed the same way.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property violated: %s\n  at %s:%d\n", #condition, __FILE__,     \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz {

inline std::string_view AsText(const uint8_t *data, size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// A folder of this process's own under $TMPDIR. libFuzzer ends the process without running exit
// handlers, so whoever runs the target removes it: scripts/fuzz points TMPDIR at a folder in
// memory that it removes afterwards, so that the millions of writes of a run never reach a disk.
inline const std::filesystem::path &ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            base = "/tmp";
        std::string pattern = (base / "vorure-fuzz.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Puts bytes into the scratch settings file with plain stream output, independent of the code
// under test.
inline std::filesystem::path ScratchSettingsFile(std::string_view bytes)
{
    const std::filesystem::path file = ScratchFolder() / "vorure.ini";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::perror("writing the scratch settings file");
        std::abort();
    }
    return file;
}

inline std::string ReadWholeFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A piece of text, of up to maxLength bytes, from a place the fuzzer chooses. FuzzedDataProvider
// takes the numbers from the end of the input, so the front stays a settings file.
inline std::string_view PickPiece(std::string_view text, FuzzedDataProvider &choices,
                                  size_t maxLength)
{
    const size_t start = choices.ConsumeIntegralInRange<size_t>(0, text.size());
    const size_t length = choices.ConsumeIntegralInRange<size_t>(0, maxLength);
    return text.substr(start, length);
}

// One of the names a settings file of ours holds, in their usual spellings, or a piece of the
// text when the fuzzer asks for one.
inline std::string PickName(std::string_view text, FuzzedDataProvider &choices,
                            std::span<const std::string_view> usual)
{
    const size_t choice = choices.ConsumeIntegralInRange<size_t>(0, usual.size());
    if (choice < usual.size())
        return std::string(usual[choice]);
    return std::string(PickPiece(text, choices, 24));
}

inline constexpr std::array<std::string_view, 3> UsualSections = {"FONT", "font", "OTHER"};
inline constexpr std::array<std::string_view, 8> UsualKeys = {
        "NAME", "Size", "Bold", "Italic", "BKCOLOR", "FTCOLOR", "name", "size"};

} // namespace fuzz
