#include "exchange/export/xlsxlib.h"

#include <dlfcn.h>

namespace exchange {

const XlsxLib* xlsxLib(QString* error)
{
    static QString failure;
    static const XlsxLib* lib = [] {
        // a namespace of its own: the library and everything it links (its zip writer
        // among them) see only each other, and none of the program's symbols can take
        // the place of theirs, nor theirs of the program's (an allocator the program
        // brings, a debugging runtime's, stays the program's alone)
        void* handle = dlmopen(LM_ID_NEWLM, SAXORA_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = QStringLiteral("The workbook writer cannot be loaded: %1").arg(QString::fromLocal8Bit(dlerror()));
            return static_cast<const XlsxLib*>(nullptr);
        }
        static XlsxLib table;  // kept for the life of the program, as the library is
        XlsxLib* l = &table;
#define SAXORA_XLSX_LOAD(name)                                                               \
    l->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                     \
    if (!l->name) {                                                                          \
        failure = QStringLiteral("The workbook writer lacks %1.").arg(QLatin1String(#name)); \
        return static_cast<const XlsxLib*>(nullptr);                                         \
    }
        SAXORA_XLSX_FUNCTIONS(SAXORA_XLSX_LOAD)
#undef SAXORA_XLSX_LOAD
        return static_cast<const XlsxLib*>(l);
    }();
    if (!lib && error) *error = failure;
    return lib;
}

}  // namespace exchange
