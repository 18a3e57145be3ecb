/*
 * Builds the diagrams dialog, keeps its controls and the chosen DiagramSettings in step, and turns
 * them into a drawn chart. A redraw reads the element register once and the samples' values only
 * when something needed is missing. It then builds a Diagram and shows it: axes and empty legend
 * series go on the QChart, while the PlotLayer draws the points, lines and outlines. The filling_
 * flag keeps programmatic changes to the combos from starting a redraw each. Item indexes from the
 * layer lead through diagram_.set.points to values_.samples for tooltips and for opening a sample.
 */
#include "diagrams/diagrams_f.h"

#include "controls/keplet_combo.h"
#include "core/datam.h"
#include "core/look/gradbtn.h"
#include "db/error.h"
#include "diagrams/diagram_export.h"
#include "diagrams/plot_layer.h"
#include "diagrams/values_sql.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLogValueAxis>
#include <QScatterSeries>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

namespace diagrams {
namespace {

// The default SaveChooser, which setSaveChooser can replace; the filter the user picks is written
// back through chosen.
QString realChooser(QWidget* parent, const QString& caption, const QString& filters, QString* chosen)
{
    return QFileDialog::getSaveFileName(parent, caption, QString(), filters, chosen);
}

// A name the list does not hold leaves the current selection as it is, since findData gives -1.
void selectData(QComboBox* box, const QString& plain)
{
    const int i = box->findData(plain);
    if (i >= 0) box->setCurrentIndex(i);
}

// The item data holds the plain name, while the shown text may be markup.
QString dataOf(const QComboBox* box) { return box->currentData().toString(); }

// Each call makes a new axis that showChart hands to the chart. Categories take precedence over
// log, so a category axis never becomes logarithmic. Category i sits at value i, matching
// PlotLayer's placement of names at x = 0, 1, 2, and so on.
QAbstractAxis* makeAxis(const Axis& a)
{
    QAbstractAxis* axis;
    if (!a.categories.isEmpty()) {
        auto* c = new QCategoryAxis;
        c->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (int i = 0; i < a.categories.size(); ++i) c->append(a.categories[i], i);
        // the axis would cut names short ("...") where they are crowded; the plot
        // layer draws them all
        c->setLabelsVisible(false);
        c->setRange(a.lo, a.hi);
        axis = c;
    } else if (a.log) {
        auto* l = new QLogValueAxis;
        l->setBase(10);
        l->setLabelFormat(QStringLiteral("%g"));
        l->setRange(a.lo, a.hi);
        l->setMinorTickCount(8);
        axis = l;
    } else {
        auto* v = new QValueAxis;
        v->setRange(a.lo, a.hi);
        // This may widen the range, for example 0..7.3 to 0..8; showChart copies the widened range
        // back into the scene so the layer's pixels match the axis.
        v->applyNiceNumbers();
        axis = v;
    }
    axis->setTitleText(a.title);
    axis->setVisible(a.visible);
    return axis;
}

}  // namespace

// The options_ pages are added in the same order as the kind_ items, because the page index is set
// from kind_'s current index.
Tdiagrams::Tdiagrams(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tdiagrams"));
    setWindowTitle(QStringLiteral("Diagrams"));
    setSizeGripEnabled(true);
    resize(1060, 700);

    kind_ = new QComboBox(this);
    kind_->addItem(QStringLiteral("TAS"), int(Kind::Tas));
    kind_->addItem(QStringLiteral("Harker / x-y"), int(Kind::XY));
    kind_->addItem(QStringLiteral("Spider"), int(Kind::Spider));
    kind_->addItem(QStringLiteral("Ternary"), int(Kind::Ternary));

    options_ = new QStackedWidget(this);
    // This empty page must stay first so that the TAS item, at index 0, shows it.
    options_->addWidget(new QWidget(options_));  // TAS: nothing to choose
    auto* xy = new QWidget(options_);
    auto* xyForm = new QFormLayout(xy);
    xyForm->setContentsMargins(0, 0, 0, 0);
    x_ = new controls::Tkeplet_Combo(xy);
    y_ = new controls::Tkeplet_Combo(xy);
    logX_ = new QCheckBox(QStringLiteral("Logarithmic x axis"), xy);
    logY_ = new QCheckBox(QStringLiteral("Logarithmic y axis"), xy);
    xyForm->addRow(QStringLiteral("X:"), x_);
    xyForm->addRow(QStringLiteral("Y:"), y_);
    xyForm->addRow(logX_);
    xyForm->addRow(logY_);
    options_->addWidget(xy);
    auto* spider = new QWidget(options_);
    auto* spiderForm = new QFormLayout(spider);
    spiderForm->setContentsMargins(0, 0, 0, 0);
    reference_ = new QComboBox(spider);
    reference_->addItem(referenceCaption(Reference::Chondrite), int(Reference::Chondrite));
    reference_->addItem(referenceCaption(Reference::PrimitiveMantle), int(Reference::PrimitiveMantle));
    spiderForm->addRow(QStringLiteral("Normalised to:"), reference_);
    options_->addWidget(spider);
    auto* ternary = new QWidget(options_);
    auto* ternaryForm = new QFormLayout(ternary);
    ternaryForm->setContentsMargins(0, 0, 0, 0);
    top_ = new controls::Tkeplet_Combo(ternary);
    left_ = new controls::Tkeplet_Combo(ternary);
    right_ = new controls::Tkeplet_Combo(ternary);
    auto* afm = new core::GradBtn(QStringLiteral("AFM"), ternary);
    ternaryForm->addRow(QStringLiteral("Top:"), top_);
    ternaryForm->addRow(QStringLiteral("Left:"), left_);
    ternaryForm->addRow(QStringLiteral("Right:"), right_);
    ternaryForm->addRow(afm);
    options_->addWidget(ternary);

    averaging_ = new QComboBox(this);
    averaging_->addItem(QStringLiteral("Mean per sample"), int(Averaging::MeanPerSample));
    averaging_->addItem(QStringLiteral("Each analysis"), int(Averaging::EachAnalysis));
    colourBy_ = new QComboBox(this);
    colourBy_->addItem(QStringLiteral("Sample type"), int(ColourBy::SampleType));
    colourBy_->addItem(QStringLiteral("Locality"), int(ColourBy::Locality));
    plotted_ = new QLabel(this);
    plotted_->setWordWrap(true);
    leftOut_ = new QLabel(this);
    leftOut_->setWordWrap(true);
    leftOut_->setObjectName(QStringLiteral("leftOut"));

    auto* exportPicture = new core::GradBtn(QStringLiteral("Export diagram..."), this);
    auto* exportCsv = new core::GradBtn(QStringLiteral("Export values..."), this);
    auto* close = new core::GradBtn(QStringLiteral("Close"), this);

    auto* side = new QVBoxLayout;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Diagram:"), kind_);
    side->addLayout(form);
    side->addWidget(options_);
    auto* form2 = new QFormLayout;
    form2->addRow(QStringLiteral("Analyses:"), averaging_);
    form2->addRow(QStringLiteral("Colour by:"), colourBy_);
    side->addLayout(form2);
    side->addWidget(plotted_);
    side->addWidget(leftOut_);
    side->addStretch(1);
    side->addWidget(exportPicture);
    side->addWidget(exportCsv);
    side->addWidget(close);

    // The chart has no parent here; the QChartView built from it below takes ownership of it.
    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignRight);
    chart_->setMargins(QMargins(6, 6, 6, 6));
    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(480, 360);
    // The layer draws on top of the chart and gets its tooltip text from describe().
    layer_ = new PlotLayer(chart_);
    layer_->setDescriber([this](int item) { return describe(item); });
    connect(layer_, &PlotLayer::clicked, this, &Tdiagrams::openItem);
    // Key presses in the view go to the layer. A point picked by key has no mouse position, so its
    // pixel is mapped from layer to scene, then to view, then to global coordinates for the
    // tooltip.
    layer_->takeKeysOf(view_);
    view_->setAccessibleName(QStringLiteral("Diagram"));
    connect(layer_, &PlotLayer::highlightedByKey, this, [this](int item) {
        const QPoint at = view_->mapFromScene(layer_->mapToScene(layer_->itemPixel(item)));
        QToolTip::showText(view_->viewport()->mapToGlobal(at), describe(item), view_);
    });

    auto* sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(250);
    auto* main = new QHBoxLayout(this);
    main->addWidget(sideWidget);
    main->addWidget(view_, 1);

    // Suppressed while filling_ is set, so that fillElementCombos and applySettings do not trigger
    // a redraw for each combo they change.
    auto changed = [this] {
        if (!filling_) redraw();
    };
    // A change of kind also switches the options page before redrawing.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this, changed] {
        options_->setCurrentIndex(kind_->currentIndex());
        changed();
    });
    for (QComboBox* box : {static_cast<QComboBox*>(x_), static_cast<QComboBox*>(y_), reference_, static_cast<QComboBox*>(top_),
                           static_cast<QComboBox*>(left_), static_cast<QComboBox*>(right_), averaging_, colourBy_})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    connect(logX_, &QCheckBox::toggled, this, changed);
    connect(logY_, &QCheckBox::toggled, this, changed);
    // Sets only the three ternary corners and keeps the other settings. applySettings blocks the
    // change signals, so the redraw has to be called here.
    connect(afm, &QPushButton::clicked, this, [this] {
        DiagramSettings s = settings();
        s.top = QStringLiteral("FeOt");
        s.left = kAlkalis;
        s.right = QStringLiteral("MgO");
        applySettings(s);
        redraw();
    });
    connect(exportPicture, &QPushButton::clicked, this, &Tdiagrams::exportDiagram);
    connect(exportCsv, &QPushButton::clicked, this, &Tdiagrams::exportValues);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    chooser_ = realChooser;
    // Each widget is chained to the next one, running through the side panel, then the chart view,
    // then the buttons.
    const QList<QWidget*> order = {kind_, x_, y_, logX_, logY_, reference_, top_, left_, right_, afm, averaging_, colourBy_, view_, exportPicture, exportCsv, close};
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

Tdiagrams::~Tdiagrams() = default;

// Values read for earlier ids are dropped; the next show or redraw reads them again for these ids.
void Tdiagrams::setSampleIds(std::vector<int> ids)
{
    ids_ = std::move(ids);
    values_ = {};
    valuesRead_ = false;
}

// Redraws only if nothing has been read since the last setSampleIds, so reopening the dialog with
// the same ids keeps the drawn diagram.
void Tdiagrams::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!valuesRead_) redraw();
}

// Read once for the dialog's life, in the order the statement sorts the rows, which is also the
// order the element combos list them.
void Tdiagrams::readRegister()
{
    if (registerRead_) return;
    const db::Dataset rows = core::dm().conn().open(
        QStringLiteral("select elem_nev,elem_inev from elemt order by oxidos desc,coalesce(rendszam,0),elem_kod"));
    register_.clear();
    for (int r = 0; r < rows.rowCount(); ++r) register_.emplace_back(rows.text(r, 0), rows.text(r, 1));
    registerRead_ = true;
    fillElementCombos();
}

// The settings are saved before clearing, because clearing changes the selections. On the first
// fill the combos are empty, so settings() returns the DiagramSettings defaults, and applySettings
// then selects SiO2, MgO and the other defaults.
void Tdiagrams::fillElementCombos()
{
    const DiagramSettings keep = settings();
    filling_ = true;
    for (controls::Tkeplet_Combo* box : {x_, y_, top_, left_, right_}) {
        box->clear();
        if (box == top_ || box == left_ || box == right_)
            box->addItem(QStringLiteral("Na˘2˘O + K˘2˘O"), kAlkalis);
        for (const auto& [plain, markup] : register_) box->addItem(markup, plain);
    }
    filling_ = false;
    applySettings(keep);
}

// While the combos are still empty, the element names keep their DiagramSettings defaults instead
// of reading as empty text.
DiagramSettings Tdiagrams::settings() const
{
    DiagramSettings s;
    s.kind = Kind(kind_->currentData().toInt());
    if (x_->count()) {
        s.x = dataOf(x_);
        s.y = dataOf(y_);
        s.top = dataOf(top_);
        s.left = dataOf(left_);
        s.right = dataOf(right_);
    }
    s.logX = logX_->isChecked();
    s.logY = logY_->isChecked();
    s.reference = Reference(reference_->currentData().toInt());
    s.averaging = Averaging(averaging_->currentData().toInt());
    s.colourBy = ColourBy(colourBy_->currentData().toInt());
    return s;
}

// Does not redraw, because filling_ blocks the change signals, so callers must redraw themselves.
// The page is set directly because no signal fires when the kind index stays the same.
void Tdiagrams::applySettings(const DiagramSettings& s)
{
    filling_ = true;
    kind_->setCurrentIndex(kind_->findData(int(s.kind)));
    options_->setCurrentIndex(kind_->currentIndex());
    selectData(x_, s.x);
    selectData(y_, s.y);
    selectData(top_, s.top);
    selectData(left_, s.left);
    selectData(right_, s.right);
    logX_->setChecked(s.logX);
    logY_->setChecked(s.logY);
    reference_->setCurrentIndex(reference_->findData(int(s.reference)));
    averaging_->setCurrentIndex(averaging_->findData(int(s.averaging)));
    colourBy_->setCurrentIndex(colourBy_->findData(int(s.colourBy)));
    filling_ = false;
}

// Values are read again only when none have been read or a needed element is missing. Switching
// only the log axes reuses the values already read. Switching to a diagram that needs FeOt reads
// just the newly needed list, which replaces the old values.
void Tdiagrams::redraw()
{
    try {
        readRegister();
        const DiagramSettings s = settings();
        const QStringList need = neededElements(s);
        bool have = valuesRead_;
        for (const QString& e : need) have = have && values_.elements.contains(e);
        if (!have) {
            values_ = readValues(core::dm().conn(), ids_, need);
            valuesRead_ = true;
        }
    } catch (const db::DbError& e) {
        values_ = {};
        valuesRead_ = false;
        core::dm().showError(e);
    }
    // Maps plain names to markup; names missing from the register come back unchanged through
    // value(plain, plain).
    const QHash<QString, QString> markup = [this] {
        QHash<QString, QString> m;
        for (const auto& [plain, mk] : register_) m.insert(plain, mk);
        return m;
    }();
    // Read again here because the earlier s only lives inside the try block.
    const DiagramSettings s = settings();
    // With no values at all, the needed names are set so that buildDiagram still has the axes to
    // draw.
    if (values_.elements.isEmpty() && !neededElements(s).isEmpty()) {
        // nothing read: draw the empty frame of the diagram
        values_.elements = neededElements(s);
    }
    diagram_ = buildDiagram(values_, s, [&markup](const QString& plain) { return markup.value(plain, plain); });
    showChart();
}

// Series are removed before the axes they are attached to. removeAxis gives up the chart's
// ownership, so each axis is deleted here.
void Tdiagrams::showChart()
{
    chart_->removeAllSeries();
    for (QAbstractAxis* a : chart_->axes()) {
        chart_->removeAxis(a);
        delete a;
    }
    chart_->setTitle(diagram_.title);
    QAbstractAxis* ax = makeAxis(diagram_.x);
    QAbstractAxis* ay = makeAxis(diagram_.y);
    chart_->addAxis(ax, Qt::AlignBottom);
    chart_->addAxis(ay, Qt::AlignLeft);
    // the legend's entries: empty series in the groups' colours (the points
    // themselves are drawn by the layer)
    for (int g = 0; g < diagram_.groups.size(); ++g) {
        auto* s = new QScatterSeries;
        s->setName(diagram_.groups[g]);
        // Relies on scene.groupColours having one colour for each legend group, in the same order.
        s->setColor(diagram_.scene.groupColours[size_t(g)]);
        s->setBorderColor(diagram_.scene.groupColours[size_t(g)]);
        s->setMarkerSize(9);
        chart_->addSeries(s);
        s->attachAxis(ax);
        s->attachAxis(ay);
    }
    chart_->legend()->setVisible(!diagram_.groups.isEmpty());
    // a nice-number axis may have widened its range
    if (auto* v = qobject_cast<QValueAxis*>(ax)) {
        diagram_.scene.range.setLeft(v->min());
        diagram_.scene.range.setRight(v->max());
    }
    if (auto* v = qobject_cast<QValueAxis*>(ay)) {
        diagram_.scene.range.setTop(v->min());
        diagram_.scene.range.setBottom(v->max());
    }
    layer_->setScene(diagram_.scene);
    // Counts the samples read against the samples that got at least one plotted point or line.
    const int samples = int(values_.samples.size());
    plotted_->setText(QStringLiteral("%1 of %2 samples drawn").arg(diagram_.set.samplesPlotted).arg(samples));
    leftOut_->setText(diagram_.leftOut);
}

// The item indexes diagram_.set.points, and the point's sample indexes values_.samples. An
// alkmetId of 0 marks a per-sample mean. Quantities and values are parallel by index, and NaN
// values are left out.
QString Tdiagrams::describe(int item) const
{
    if (item < 0 || size_t(item) >= diagram_.set.points.size()) return {};
    const PlotPoint& p = diagram_.set.points[size_t(item)];
    const SampleRow& s = values_.samples[size_t(p.sample)];
    QString text = s.name;
    if (!s.locality.isEmpty()) text += QStringLiteral(" (") + s.locality + QLatin1Char(')');
    text += QLatin1Char('\n') + s.typeName + (p.alkmetId ? QStringLiteral(", analysis %1").arg(p.alkmetId) : QStringLiteral(", mean per sample"));
    for (int i = 0; i < diagram_.quantities.size(); ++i)
        if (!std::isnan(p.values[size_t(i)]))
            text += QLatin1Char('\n') + diagram_.quantities[i] + QStringLiteral(": ") + numberText(p.values[size_t(i)]);
    return text;
}

// Does nothing for an item out of range, or when no opener has been set.
void Tdiagrams::openItem(int item)
{
    if (item < 0 || size_t(item) >= diagram_.set.points.size() || !open_) return;
    const SampleRow& s = values_.samples[size_t(diagram_.set.points[size_t(item)].sample)];
    open_(s.id, s.name);
}

// The format follows the chosen filter's text, and a suffix is added only when the path has none.
// Choosing the SVG filter for "plot.png" therefore writes SVG into plot.png. Any error text goes
// to core::dm().uzenet.
void Tdiagrams::exportDiagram()
{
    QString filter = QStringLiteral("PNG picture (*.png)");
    QString path = chooser_(this, QStringLiteral("Export diagram"),
                            QStringLiteral("PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"), &filter);
    if (path.isEmpty()) return;
    PictureFormat format = filter.contains(QLatin1String("svg"))   ? PictureFormat::Svg
                           : filter.contains(QLatin1String("pdf")) ? PictureFormat::Pdf
                                                                   : PictureFormat::Png;
    const char* suffix = format == PictureFormat::Svg ? ".svg" : format == PictureFormat::Pdf ? ".pdf"
                                                                                              : ".png";
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1String(suffix);
    QString error;
    if (!writePicture(view_, path, format, &error)) core::dm().uzenet(error);
}

// The last argument tells csvText whether the diagram is a TAS diagram; ".csv" is added only when
// the path has no suffix.
void Tdiagrams::exportValues()
{
    QString filter = QStringLiteral("CSV file (*.csv)");
    QString path = chooser_(this, QStringLiteral("Export values"), QStringLiteral("CSV file (*.csv)"), &filter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    QString error;
    if (!writeText(path, csvText(values_, diagram_, settings().kind == Kind::Tas), &error)) core::dm().uzenet(error);
}

}  // namespace diagrams
