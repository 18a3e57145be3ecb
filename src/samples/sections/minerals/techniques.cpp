/*
 * Keeps the five Technique rows in one function-local static vector and finds them by key or by
 * tipus. The vector is built on the first call and lives as long as the program. Both lookups
 * search it in order.
 */
#include "samples/sections/minerals/techniques.h"

#include "samples/editor/section.h"

namespace samples {

const std::vector<Technique>& techniques()
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    // mac and mic share these column widths; the others list their own.
    const std::vector<int> usual = {170, 50, 70, 90, 200};
    static const std::vector<Technique> t = {
        {s("mac"), 331, s("Macroscopical Investigation"), s("samp_miner_mac"), s("samp_miner_id"), s("minertorzs_mac"), s("mac_desc"),
         stage::Minerals, true, true, true, true, false, s("Labor"), s("Edit"), usual},
        {s("mic"), 332, s("Microscopical Investigation"), s("samp_miner"), s("samp_miner_id"), s("minertorzs"), s("mic_desc"),
         stage::Minerals, true, true, true, true, false, s("Institute"), s("Edit"), usual},
        {s("xrd"), 333, s(" X-Ray Diffraction"), s("samp_xrd"), s("samp_xrd_id"), s("minertorzs_xrd"), s("xrd_desc"), stage::ClXrdIr, false, false, false, true, true, s("Institute"), s("Edit"), {170, 50, 70, 280, 90}},
        {s("ir"), 334, s(" Infrared Investigation"), s("samp_ir"), s("samp_ir_id"), s("minertorzs_ir"), s("ir_desc"), stage::ClXrdIr, false, false, false, false, true, s("Institute"), s("Edit"), {170, 50, 70, 280, 90}},
        {s("cl"), 335, s(" Cathodoluminescence Investigation"), s("samp_cl"), s("samp_cl_id"), s("minertorzs_cl"), s("cl_desc"), stage::ClXrdIr, false, false, true, true, false, s("Institute"), s("Show/Edit"), {90, 35, 90, 90, 200}},
    };
    // Returned by reference; pointers and references into it stay valid.
    return t;
}

const Technique* techniqueByKey(const QString& key)
{
    for (const Technique& t : techniques())
        if (t.key == key) return &t;
    // An unknown key gives nullptr, which Tmineraladd's prepare and ok treat as "nothing to do".
    return nullptr;
}

const Technique* techniqueByTipus(int tipus)
{
    for (const Technique& t : techniques())
        if (t.tipus == tipus) return &t;
    return nullptr;
}

}  // namespace samples
