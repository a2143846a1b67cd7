/*
 * Walks the loaded objects and reopens each named one with RTLD_NODELETE, which pins it.
 */
#include "support/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace testsupport {

void keepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            // RTLD_NOLOAD only finds what is already loaded, so nothing new comes in.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace testsupport
