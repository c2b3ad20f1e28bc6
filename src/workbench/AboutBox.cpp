#include "AboutBox.h"

#include "TaskPicture.h"
#include "VersionInfo.h"
#include "widgets/SystemInfo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("Про Програму"));
    setModal(true);
    auto *Picture = new QLabel(this);
    Picture->setPixmap(KalcetPicture(96));
    auto *Product = new QLabel(QStringLiteral("<b style='font-size:16pt'>%1</b><br>%2")
                                   .arg(VersionInfo::ProductName(),
                                        tr("Розрахунки будівельних конструкцій за нормами "
                                           "України")),
                               this);
    Product->setWordWrap(true);
    FVersion = new QLabel(VersionText(), this);
    auto *Credits = new QLabel(QStringLiteral("© ") + VersionInfo::CompanyName(), this);
    FMemory = new QLabel(this);
    FSystem = new QLabel(this);
    FSystem->setWordWrap(true);
    auto *Buttons = new QDialogButtonBox(this);
    Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *Texts = new QVBoxLayout;
    for (QLabel *L : {Product, FVersion, Credits, FMemory, FSystem})
        Texts->addWidget(L);
    auto *Top = new QHBoxLayout;
    Top->addWidget(Picture, 0, Qt::AlignTop);
    Top->addLayout(Texts, 1);
    auto *L = new QVBoxLayout(this);
    L->addLayout(Top);
    L->addWidget(Buttons);
    setMinimumWidth(420);
}

QString TAboutBox::VersionText()
{
    return QStringLiteral("Version ") + VersionInfo::FileVersion() + QStringLiteral(" for ") +
           QSysInfo::kernelType().replace(0, 1, QSysInfo::kernelType().left(1).toUpper());
}

QString TAboutBox::MemoryText()
{
    return SystemMemoryText();
}

QString TAboutBox::SystemText()
{
    return SystemNameText();
}

void TAboutBox::showEvent(QShowEvent *AEvent)
{
    FMemory->setText(MemoryText());
    FSystem->setText(SystemText());
    QDialog::showEvent(AEvent);
}
