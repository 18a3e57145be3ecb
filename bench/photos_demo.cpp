// Opens the photos of a sample against a database, to look at them on a real screen.
//
//   bench_photos_demo DBNAME SAMPLE_ID page|add|full|NODE:MERES_ID [--seed DIR] [--file JPEG]
//
// page: the "Photos" page; add: "Add picture" over it, with --file chosen; full:
// the full-screen view of the first photo; NODE:MERES_ID a measurement node of a
// technique page (3330:12). --seed stores every *.jpg of DIR as photos of the
// sample first, through the dialog's own reading, fitting and encoding (names
// from the file names, categories in turn). The server comes from PGHOST/PGPORT;
// the program's own account logs in as the user admin.

#include "session.h"

#include "core/forms.h"
#include "core/modal.h"
#include "core/startup.h"
#include "reference/forms_reference.h"
#include "samples/editor/samplem2_f.h"
#include "samples/forms_samples.h"
#include "samples/sections/photos/addpicture_f.h"
#include "samples/sections/photos/jpegcodec.h"
#include "samples/sections/photos/photo_sql.h"
#include "samples/sections/photos/photos_page.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Saxora"));
    const QStringList a = app.arguments();
    if (a.size() < 4) {
        std::fprintf(stderr, "usage: bench_photos_demo DBNAME SAMPLE_ID page|add|full|NODE:ID [--seed DIR] [--file JPEG]\n");
        return 2;
    }
    core::Tdm* dm = bench::startAs(app, a[1], QStringLiteral("admin"));
    if (!dm) return 1;
    core::createCoreForms();
    reference::createForms();
    samples::createForms();
    const QString sample = a[2];
    const QString mode = a[3];

    if (const int i = a.indexOf(QStringLiteral("--seed")); i > 0) {
        const QFileInfoList files = QDir(a.value(i + 1)).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        int n = 0;
        for (const QFileInfo& f : files) {
            const samples::PictureFile p = samples::readPictureFile(f.filePath());
            if (p.picture.isNull()) continue;
            dm->conn().exec(samples::photoInsertSql(),
                            samples::photoInsertParams({samples::encodeJpeg(p.picture, 75).bytes, sample, QStringLiteral("%1, %2 x %3 pixels as stored").arg(f.fileName()).arg(p.picture.width()).arg(p.picture.height()), f.completeBaseName(), 1 + n++ % 6, {}}));
        }
    }

    samples::Tsamplem2* editor = samples::sampleEditor();
    editor->setSampleId(sample);
    editor->resize(1180, 800);
    editor->show();
    const QString file = a.value(a.indexOf(QStringLiteral("--file")) + 1);
    QTimer::singleShot(300, editor, [editor, mode, file, sample] {
        samples::PhotoSection* photos = samples::photoSection(*editor);
        if (mode.contains(QLatin1Char(':'))) {
            editor->selectNode(mode.section(QLatin1Char(':'), 0, 0).toInt(), mode.section(QLatin1Char(':'), 1).toInt());
            return;
        }
        editor->selectNode(5);
        if (mode == QLatin1String("full")) QTimer::singleShot(200, editor, [photos] { photos->fullScreen(); });
        if (mode == QLatin1String("add"))
            QTimer::singleShot(200, editor, [sample, file] {
                auto* d = core::Forms::get<samples::Taddpicture>(QStringLiteral("Taddpicture"));
                d->setup({}, sample, {}, 0);
                QTimer::singleShot(200, d, [d, file] {
                    if (!file.isEmpty()) d->loadFile(file);
                    d->nameField()->setText(QStringLiteral("Polished section, reflected light"));
                    d->textField()->setPlainText(QStringLiteral("Quartz veins in a fine-grained matrix; scale bar 1 mm."));
                });
                core::showModal(d);
            });
    });
    return app.exec();
}
