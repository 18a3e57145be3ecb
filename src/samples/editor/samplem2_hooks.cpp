/*
 * Holds the literature-list actions and the tree-menu actions in function-local statics; each
 * setter replaces a whole set, and each getter returns that set by reference.
 */
#include "samples/editor/samplem2_hooks.h"

namespace samples {
namespace {
LitLinkActions& links()
{
    static LitLinkActions a;
    return a;
}
MeasureMenuActions& measures()
{
    static MeasureMenuActions a;
    return a;
}
}  // namespace

void setLitLinkActions(LitLinkActions actions) { links() = std::move(actions); }
const LitLinkActions& litLinkActions() { return links(); }
void setMeasureMenuActions(MeasureMenuActions actions) { measures() = std::move(actions); }
const MeasureMenuActions& measureMenuActions() { return measures(); }

}  // namespace samples
