/*
 * Shows a fixed-size dialog with the program icon, name and version, and a details text rebuilt on
 * each show. The details give the Qt and PostgreSQL client library versions, plus the database and
 * host when the shared connection is open. The layout is made once in the constructor; showEvent
 * only refills the details and puts focus on Ok.
 */
#include "core/about.h"

#include "core/datam.h"
#include "core/look/artwork.h"
#include "core/look/gradbtn.h"

#include <libpq-fe.h>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace core {
namespace {

// "15.5" from libpq's 150005 (from version 10 on: major * 10000 + minor)
QString clientLibraryVersion()
{
    const int v = PQlibVersion();
    return QStringLiteral("%1.%2").arg(v / 10000).arg(v % 10000);
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Saxora"));
    setAccessibleName(windowTitle());

    auto* picture = new QLabel(this);
    // The pixmap is requested at the application's device pixel ratio, so the 64x64 icon stays
    // sharp on high-density screens.
    picture->setPixmap(artwork::programIcon().pixmap(QSize(64, 64), qApp->devicePixelRatio()));
    picture->setAlignment(Qt::AlignTop);
    auto* name = new QLabel(QStringLiteral("Saxora"), this);
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    name->setFont(big);
    version_ = new QLabel(QStringLiteral("Version %1").arg(dm().program_version), this);
    version_->setObjectName(QStringLiteral("version"));
    // The version text can be selected with the mouse, so it can be copied.
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* purpose = new QLabel(QStringLiteral("A desktop client for a research collection of stone samples."), this);
    details_ = new QLabel(this);
    details_->setObjectName(QStringLiteral("details"));
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    ok_ = new GradBtn(QStringLiteral("Ok"), this);
    ok_->setMinimumWidth(90);
    // Ok is the default button, so Enter in the dialog accepts it.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(version_);
    text->addSpacing(8);
    text->addWidget(purpose);
    text->addSpacing(8);
    text->addWidget(details_);
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(picture);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    // as large as its texts, also after showEvent has filled in the connection
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Read on every show, so a connection opened or changed after the dialog was made is shown;
    // the settings are used only when the connection is open.
    const db::ConnectSettings& s = dm().conn().settings();
    QStringList lines{QStringLiteral("Qt %1, PostgreSQL client library %2").arg(QString::fromLatin1(qVersion()), clientLibraryVersion())};
    if (dm().conn().isOpen())
        lines << QStringLiteral("Database %1 on %2").arg(s.database, s.host.isEmpty() ? QStringLiteral("this computer") : s.host);
    details_->setText(lines.join(QLatin1Char('\n')));
    // Focus is set after the base showEvent, so Ok holds it once the dialog is visible.
    ok_->setFocus();
}

}  // namespace core
