#pragma once
// libxlsxwriter, loaded apart from the rest of the program. Its zip writer
// (libminizip) and QuaZip, which the import reads workbooks with, export functions
// of the same names with other arguments: linked side by side, the calls of one
// land in the other and the program crashes. The library is opened in a link-map
// namespace of its own (dlmopen) and called through this table.

#include <xlsxwriter.h>
#include <QString>

namespace exchange {

// clang-format off
#define SAXORA_XLSX_FUNCTIONS(F) \
    F(workbook_new_opt) F(workbook_add_format) F(workbook_add_worksheet) F(workbook_close) F(lxw_workbook_free) \
    F(format_set_bold) F(format_set_num_format) F(worksheet_write_string) F(worksheet_write_number) \
    F(worksheet_write_datetime) F(worksheet_write_boolean) F(worksheet_set_column) F(worksheet_freeze_panes) \
    F(lxw_strerror)
// clang-format on

struct XlsxLib {
#define SAXORA_XLSX_MEMBER(name) decltype(&::name) name = nullptr;
    SAXORA_XLSX_FUNCTIONS(SAXORA_XLSX_MEMBER)
#undef SAXORA_XLSX_MEMBER
};

// the table, loaded on first use; null (and *error says why) when the library or
// one of its functions is missing
const XlsxLib* xlsxLib(QString* error);

}  // namespace exchange
