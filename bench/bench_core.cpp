// The work behind each renewal and each settings change: the date line and one settings key.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "datetext/eradatetext.h"
#include "datetext/holidays.h"
#include "settings/inivalues.h"
#include "settings/programfolder.h"
#include "settings/settingkeys.h"

namespace {

// A folder of its own under TMPDIR (or /tmp), removed with everything in it. Where /tmp is a
// tmpfs, fsync costs next to nothing: point TMPDIR at a real disk to measure one.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorure-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A settings file as the program writes it: one section, all six keys.
std::filesystem::path WriteTypicalSettingsFile(const std::filesystem::path &folder)
{
    const std::filesystem::path file = folder / SettingsFileName;
    std::ofstream out(file, std::ios::binary);
    out << "[FONT]\n"
           "NAME=ＭＳ Ｐゴシック\n"
           "Size=9\n"
           "Bold=True\n"
           "Italic=False\n"
           "BKCOLOR=-2147483647\n"
           "FTCOLOR=-2147483630\n";
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    return file;
}

// Includes reading the clock and the local time zone.
void BM_MakeEraDateTextToday(benchmark::State &state)
{
    benchmark::DoNotOptimize(MakeEraDateText()); // builds the shared formatter outside the loop
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeEraDateText());
}
BENCHMARK(BM_MakeEraDateTextToday);

void BM_MakeEraDateTextFixedDate(benchmark::State &state)
{
    using namespace std::chrono;
    const year_month_day date = 2026y / December / 12;
    benchmark::DoNotOptimize(MakeEraDateText(date));
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeEraDateText(date));
}
BENCHMARK(BM_MakeEraDateTextFixedDate);

// A month calendar or --holidays asks for a whole year; every year from the Act's first to 2099
// in turn, so no one year's shape decides the figure.
void BM_HolidaysOfYear(benchmark::State &state)
{
    int yearNumber = 1948;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HolidaysOfYear(std::chrono::year(yearNumber)));
        yearNumber = yearNumber == 2099 ? 1948 : yearNumber + 1;
    }
}
BENCHMARK(BM_HolidaysOfYear);

// One day's name, as a tooltip asks for it.
void BM_HolidayName(benchmark::State &state)
{
    using namespace std::chrono;
    const year_month_day date = 2027y / March / 22;
    for (auto _ : state)
        benchmark::DoNotOptimize(HolidayName(date));
}
BENCHMARK(BM_HolidayName);

// Reads go to the file every time; nothing is cached.
void BM_ReadIniValue(benchmark::State &state)
{
    const TemporaryFolder folder;
    const std::filesystem::path file = WriteTypicalSettingsFile(folder.path());
    for (auto _ : state) {
        std::string value = ReadIniValue(file, SettingsSection, SettingKey::ForeColor);
        if (value.empty()) {
            state.SkipWithError("the key was not found");
            break;
        }
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ReadIniValue);

// Each write reads the file, writes a temporary one, fsyncs it and renames it over the old one,
// so the figure is mostly the disk's fsync.
void BM_WriteIniValue(benchmark::State &state)
{
    const TemporaryFolder folder;
    const std::filesystem::path file = WriteTypicalSettingsFile(folder.path());
    bool larger = false;
    for (auto _ : state) {
        // Alternating values make every write a real change of the file.
        larger = !larger;
        const std::error_code error = WriteIniValue(file, SettingsSection, SettingKey::FontSize,
                                                    larger ? "10.5" : "9");
        if (error) {
            state.SkipWithError(error.message().c_str());
            break;
        }
    }
}
BENCHMARK(BM_WriteIniValue);

} // namespace
