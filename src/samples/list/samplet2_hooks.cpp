/*
 * Keeps one replaceable callback for each hook the sample list window reads: the search panel
 * factory and the import, export, diagram and label windows. Each callback lives in a
 * function-local static, which is built on its first call, so a registration made during another
 * file's static start-up still finds it. A setter replaces whatever was registered before. A
 * getter returns the stored function, which stays empty until its setter runs, so callers test it
 * before calling.
 */
#include "samples/list/samplet2_hooks.h"

namespace samples {
namespace {
std::function<std::unique_ptr<SearchPanel>(Tsamplet2&)>& panel()
{
    static std::function<std::unique_ptr<SearchPanel>(Tsamplet2&)> f;
    return f;
}
std::function<void(const QString&)>& exporter()
{
    static std::function<void(const QString&)> f;
    return f;
}
std::function<void(const std::vector<int>&)>& diagrams()
{
    static std::function<void(const std::vector<int>&)> f;
    return f;
}
std::function<void()>& importer()
{
    static std::function<void()> f;
    return f;
}
}  // namespace

// The callback is moved in, and passing an empty function empties the hook again.
void setImportWindow(std::function<void()> open) { importer() = std::move(open); }
const std::function<void()>& importWindow() { return importer(); }
void setSearchPanelFactory(std::function<std::unique_ptr<SearchPanel>(Tsamplet2&)> factory) { panel() = std::move(factory); }
const std::function<std::unique_ptr<SearchPanel>(Tsamplet2&)>& searchPanelFactory() { return panel(); }
void setExportWindow(std::function<void(const QString&)> open) { exporter() = std::move(open); }
const std::function<void(const QString&)>& exportWindow() { return exporter(); }
void setDiagramWindow(std::function<void(const std::vector<int>&)> open) { diagrams() = std::move(open); }
const std::function<void(const std::vector<int>&)>& diagramWindow() { return diagrams(); }

namespace {
std::function<void(const QString&, const QString&)>& labelHook()
{
    static std::function<void(const QString&, const QString&)> f;
    return f;
}
}  // namespace

void setLabelWindow(std::function<void(const QString&, const QString&)> open) { labelHook() = std::move(open); }
const std::function<void(const QString&, const QString&)>& labelWindow() { return labelHook(); }

}  // namespace samples
