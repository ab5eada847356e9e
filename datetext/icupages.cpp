#include "datetext/icupages.h"

#include <cstdint>
#include <string_view>

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

bool IsIcuLibrary(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return path.substr(slash == std::string_view::npos ? 0 : slash + 1).starts_with("libicu");
}

// A library relocated in its text has written to pages of a segment mapped read-only; dropping
// those would lose the relocations. Debian's ICU has none, but a build of it might.
bool HasTextRelocations(const dl_phdr_info &library)
{
    for (ElfW(Half) i = 0; i < library.dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = library.dlpi_phdr[i];
        if (segment.p_type != PT_DYNAMIC)
            continue;
        for (auto *entry = reinterpret_cast<const ElfW(Dyn) *>(library.dlpi_addr + segment.p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL
                || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
                return true;
        }
    }
    return false;
}

int ReleaseReadOnlySegments(dl_phdr_info *library, std::size_t, void *data)
{
    auto &released = *static_cast<std::size_t *>(data);
    if (!library->dlpi_name || !IsIcuLibrary(library->dlpi_name) || HasTextRelocations(*library))
        return 0;
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (ElfW(Half) i = 0; i < library->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = library->dlpi_phdr[i];
        // A writable segment holds what the process wrote, which exists nowhere else.
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
            continue;
        const std::uintptr_t start = library->dlpi_addr + segment.p_vaddr;
        // Whole pages only: a page the segment shares with a writable one stays.
        const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
        const std::uintptr_t last = (start + segment.p_memsz) & ~(pageSize - 1);
        if (first < last
            && madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED) == 0)
            released += last - first;
    }
    return 0;
}

} // namespace

std::size_t ReleaseIcuPages()
{
    std::size_t released = 0;
    dl_iterate_phdr(ReleaseReadOnlySegments, &released);
    return released;
}
