/*
 * Lays out any marked-up text with a made-up font and checks the runs. Each must be non-empty and
 * sized, and each must start where the one before it ended, from options.x0, with widths from
 * Metrics. No run may draw the subscript mark, and the layout ends at endX without drawing more
 * characters than the text has. The needed height, the plain copy and the Greek mapping are
 * checked as well.
 */
#include "targets.h"

#include "controls/keplet_layout.h"

#include <algorithm>

namespace fuzz {
namespace {

// font facts of a made-up font: widths grow with the text and the size
class Metrics : public controls::KepletMetrics {
public:
    int textHeight(const QString&, int size, const QString& family) const override { return size + size / 3 + int(family.size() % 2); }
    int textWidth(const QString& text, int size, const QString&) const override { return int(text.size()) * (size / 2 + 1); }
    int realSize(int size, const QString&) const override { return std::max(1, size - size % 2); }  // as QFontInfo: never 0
};

}  // namespace

// first byte: the tilde rule and the base size; then the marked-up text in UTF-8
void kepletLayout(const uint8_t* data, size_t size)
{
    if (size < 1) return;
    controls::KepletOptions options;
    options.tilde = data[0] & 1;
    // The seven upper bits of the first byte, modulo 40, give a base size of 1 to 40. For example,
    // byte 0x53 gives tilde 1 and base 1 + 41 % 40 = 2.
    const int base = 1 + (data[0] >> 1) % 40;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    static const Metrics metrics;
    const controls::KepletLayout layout = controls::layoutKeplet(text, base, QStringLiteral("Sans"), metrics, options);

    qsizetype drawn = 0;
    int x = options.x0;
    for (const controls::KepletRun& run : layout.runs) {
        require(!run.text.isEmpty(), "an empty run");
        require(run.size > 0 && run.lineSize > 0, "a run without a size");
        require(run.x == x, "a run that does not start where the one before it ended");
        require(!run.text.contains(controls::kBreve), "a subscript mark drawn");
        // The same metrics the layout was given, so x follows the width each run was laid out
        // with.
        x += metrics.textWidth(run.text, run.size, run.family);
        drawn += run.text.size();
    }
    require(layout.endX == x, "the end is not after the last run");
    require(drawn <= text.size(), "more drawn than written");
    require(controls::kepletNeededHeight(layout, metrics, QStringLiteral("Sans")) > 0, "no height");

    const QString plain = controls::kepletPlain(text);
    require(!plain.contains(controls::kBreve) && !plain.contains(QLatin1Char('^')), "marks left in the plain copy");
    require(controls::symbolToGreek(text).size() == text.size(), "the Greek mapping changed the length");
}

}  // namespace fuzz
