/*
 * Shows algorithm-check findings as a summary line over a list, with one item per finding giving
 * its block index and block name. SetFindings fills the list and stores each block index in the
 * item's user data. A double click, or a direct Choose call, reads that index back and passes it
 * to the callback set by SetOnChoose.
 */
#include "CheckResultsForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TCheckResultsForm::TCheckResultsForm(QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("CheckResultsForm"));
    setWindowTitle(QStringLiteral("Перевірити алгоритм"));
    FSummary = new QLabel(this);
    FSummary->setWordWrap(true);
    FList = new QListWidget(this);
    FList->setWordWrap(true);
    auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(FList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *AItem) { Choose(FList->row(AItem)); });
    auto *L = new QVBoxLayout(this);
    L->addWidget(FSummary);
    L->addWidget(FList, 1);
    L->addWidget(Buttons);
    resize(560, 320);
}

void TCheckResultsForm::SetFindings(const std::vector<TCheckFinding> &AFindings,
                                    const QStringList &ABlockNames)
{
    FList->clear();
    FSummary->setText(
        AFindings.empty()
            ? QStringLiteral("Зауважень немає.")
            : QStringLiteral("Зауважень: %1. Подвійний клік виділяє блок.").arg(AFindings.size()));
    for (const TCheckFinding &F : AFindings) {
        // An index outside the names, such as -1, gets an empty name instead of failing, and a
        // shown name is cut to 40 characters.
        const QString Block = F.BlockIndex >= 0 && F.BlockIndex < ABlockNames.size()
                                  ? ABlockNames[F.BlockIndex]
                                  : QString();
        auto *It = new QListWidgetItem(
            QStringLiteral("Блок %1 «%2»: %3").arg(F.BlockIndex).arg(Block.left(40), F.Text),
            FList);
        // Choose reads the block index from here, not from the item's text.
        It->setData(Qt::UserRole, F.BlockIndex);
    }
}

void TCheckResultsForm::Choose(int ARow)
{
    QListWidgetItem *It = FList->item(ARow);
    // A row with no item, such as one out of range, or a form with no callback set does nothing.
    if (It && FOnChoose)
        FOnChoose(It->data(Qt::UserRole).toInt());
}
