/*
 * Builds one radio button per item in an exclusive button group, so the checked state, the index
 * and the clicks all go through that group.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString &ACaption, const QStringList &AItems, QWidget *AParent)
    : QGroupBox(ACaption, AParent), FGroup(new QButtonGroup(this))
{
    auto *Layout = new QVBoxLayout(this);
    Layout->setSpacing(2);
    for (int I = 0; I < AItems.size(); ++I) {
        auto *B = new QRadioButton(AItems[I], this);
        // The button's id is its position in AItems, which is what ItemIndex returns and Clicked
        // carries.
        FGroup->addButton(B, I);
        Layout->addWidget(B);
    }
    Layout->addStretch(1);
    connect(FGroup, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

int TRadioGroup::Count() const
{
    return int(FGroup->buttons().size());
}

QRadioButton *TRadioGroup::Button(int AIndex) const
{
    return static_cast<QRadioButton *>(FGroup->button(AIndex));
}

int TRadioGroup::ItemIndex() const
{
    return FGroup->checkedId();
}

void TRadioGroup::SetItemIndex(int AIndex)
{
    // Any other index, such as -1, leaves no button checked, so ItemIndex then returns -1.
    if (AIndex >= 0 && AIndex < Count()) {
        Button(AIndex)->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its last button.
    FGroup->setExclusive(false);
    for (QAbstractButton *B : FGroup->buttons())
        B->setChecked(false);
    FGroup->setExclusive(true);
}
