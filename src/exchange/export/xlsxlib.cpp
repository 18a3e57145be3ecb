#include "exchange/export/xlsxlib.h"

#include <dlfcn.h>

namespace exchange {

const XlsxLib* xlsxLib(QString* error)
{
    static QString failure;
    static const XlsxLib* lib = [] {
        void* handle = dlopen(SAXORA_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
        if (!handle) {
            failure = QStringLiteral("The workbook writer cannot be loaded: %1").arg(QString::fromLocal8Bit(dlerror()));
            return static_cast<const XlsxLib*>(nullptr);
        }
        auto* l = new XlsxLib;  // kept for the life of the program, as the library is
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
