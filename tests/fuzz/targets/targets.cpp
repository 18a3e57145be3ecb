/*
 * Keeps the rule check the bodies call and the list of targets, whose names also pick the corpus
 * folder and the libFuzzer program's target.
 */
#include "targets.h"

namespace fuzz {

void require(bool holds, const char* what)
{
    if (!holds) throw Violation(what);
}

const std::vector<Target>& targets()
{
    static const std::vector<Target> all = {
        {"connection_ini", connectionIni},
        {"filter", filter},
        {"keplet_layout", kepletLayout},
        {"sql_binder", sqlBinder},
        {"ip_echo", ipEcho},
        {"jpeg", jpeg},
        {"export_escaping", exportEscaping},
    };
    return all;
}

}  // namespace fuzz
