#include "AboutDialog.h"

#include "SystemInfo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSysInfo>
#include <QVBoxLayout>

TAboutDialog::TAboutDialog(const TAboutFacts &AFacts, QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("Про Програму"));
    setModal(true);
    auto *Picture = new QLabel(this);
    Picture->setPixmap(AFacts.Picture);
    auto *Product = new QLabel(QStringLiteral("<b style='font-size:16pt'>%1</b><br>%2")
                                   .arg(AFacts.Product, AFacts.Purpose),
                               this);
    Product->setWordWrap(true);
    auto *Version = new QLabel(VersionText(AFacts.FileVersion), this);
    auto *Credits = new QLabel(QStringLiteral("© ") + AFacts.Company, this);
    FMemory = new QLabel(this);
    FSystem = new QLabel(this);
    FSystem->setWordWrap(true);
    auto *Buttons = new QDialogButtonBox(this);
    Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *Texts = new QVBoxLayout;
    // The order of this list is the top-to-bottom order of the texts.
    for (QLabel *L : {Product, Version, Credits, FMemory, FSystem})
        Texts->addWidget(L);
    auto *Top = new QHBoxLayout;
    Top->addWidget(Picture, 0, Qt::AlignTop);
    Top->addLayout(Texts, 1);
    auto *L = new QVBoxLayout(this);
    L->addLayout(Top);
    L->addWidget(Buttons);
    setMinimumWidth(420);
}

// The first letter of the kernel type is capitalised; for example, file version 1.2 on a "linux"
// kernel gives "Version 1.2 for Linux".
QString TAboutDialog::VersionText(const QString &AFileVersion)
{
    QString Kind = QSysInfo::kernelType();
    // An empty kernel type has no first character to change.
    if (!Kind.isEmpty())
        Kind[0] = Kind[0].toUpper();
    return QStringLiteral("Version ") + AFileVersion + QStringLiteral(" for ") + Kind;
}

void TAboutDialog::showEvent(QShowEvent *AEvent)
{
    // Refilled on each show, so the memory figure is current rather than the one at construction.
    FMemory->setText(SystemMemoryText());
    FSystem->setText(SystemNameText());
    QDialog::showEvent(AEvent);
}
