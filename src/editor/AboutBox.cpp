#include "AboutBox.h"

#include "EditorIcons.h"
#include "EditorVersion.h"
#include "widgets/SystemInfo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSysInfo>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Про Програму"));
    setModal(true);
    auto *Picture = new QLabel(this);
    Picture->setPixmap(EditorIcon(eiSkemator).pixmap(96, 96));
    auto *Product = new QLabel(QStringLiteral("<b style='font-size:16pt'>%1</b><br>%2")
                                   .arg(EditorVersion::ProductName(),
                                        QStringLiteral("Редактор алгоритмів розрахунку для Kalcet")),
                               this);
    Product->setWordWrap(true);
    FVersion = new QLabel(VersionText(), this);
    auto *Credits = new QLabel(QStringLiteral("© ") + EditorVersion::CompanyName(), this);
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
    QString Kind = QSysInfo::kernelType();
    if (!Kind.isEmpty())
        Kind[0] = Kind[0].toUpper();
    return QStringLiteral("Version ") + EditorVersion::FileVersion() + QStringLiteral(" for ") + Kind;
}

void TAboutBox::showEvent(QShowEvent *AEvent)
{
    FMemory->setText(SystemMemoryText());
    FSystem->setText(SystemNameText());
    QDialog::showEvent(AEvent);
}
