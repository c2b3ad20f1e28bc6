#include "StringsRedagForm.h"

#include "model/ComonProcedures.h"
#include "model/VisualObjects.h"
#include "widgets/RadioGroup.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TStringsRedagForm::TStringsRedagForm(QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("StringsRedagForm"));
    setWindowTitle(QStringLiteral("Kalcet"));
    eValue = new QLineEdit(this);
    IncludeBtn = new QPushButton(QStringLiteral(">"), this);
    IncludeBtn->setFixedWidth(32);
    IncludeBtn->setAutoDefault(false);
    lbList = new QListWidget(this);
    lbList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbList->installEventFilter(this);
    rgVarDataType = new TRadioGroup(QStringLiteral("Тип Змінної"),
                                    {QStringLiteral("Числова"), QStringLiteral("Текстова")}, this);
    auto *Buttons = new QDialogButtonBox(this);
    QPushButton *Ok = Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Ok->setDefault(true);
    Buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);

    auto *L = new QGridLayout(this);
    L->addWidget(eValue, 0, 0);
    L->addWidget(IncludeBtn, 0, 1);
    L->addWidget(lbList, 0, 2, 3, 1);
    L->addWidget(rgVarDataType, 1, 0, 1, 2);
    L->addWidget(Buttons, 3, 0, 1, 3);
    L->setColumnStretch(0, 1);
    L->setColumnStretch(2, 2);
    resize(460, 260);

    connect(IncludeBtn, &QPushButton::clicked, this, [this] { IncludeEntry(eValue->text()); });
    connect(eValue, &QLineEdit::returnPressed, this, [this] { IncludeEntry(eValue->text()); });
    connect(rgVarDataType, &TRadioGroup::Clicked, this,
            [this](int I) { SetInDataType(I == 0 ? _idtFloat : _idtString); });
    connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
        StoreToVar();
        accept();
    });
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    SetInDataType(_idtFloat);
}

void TStringsRedagForm::SetInDataType(TInDataType AMode)
{
    FMode = AMode;
    if (AMode != _idtCondition)
        rgVarDataType->SetItemIndex(AMode == _idtFloat ? 0 : 1);
    ListChanged();
}

void TStringsRedagForm::EditVar(AStringVars *AVar)
{
    FVar = AVar;
    SetListText(AVar ? AVar->ValueList : QString());
    SetInDataType(AVar && AVar->DataType == 1 ? _idtString : _idtFloat);
}

QStringList TStringsRedagForm::Entries() const
{
    QStringList R;
    for (int I = 0; I < lbList->count(); ++I)
        R << lbList->item(I)->text();
    return R;
}

QString TStringsRedagForm::ListText() const
{
    return Entries().join(QLatin1Char(';'));
}

void TStringsRedagForm::SetListText(const QString &AText)
{
    lbList->clear();
    lbList->addItems(AText.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    ListChanged();
}

void TStringsRedagForm::ListChanged()
{
    // The kind of the values is fixed once there are values of that kind.
    rgVarDataType->setEnabled(FMode != _idtCondition && lbList->count() == 0);
}

bool TStringsRedagForm::IncludeEntry(const QString &AText)
{
    QString Entry = AText.trimmed();
    if (Entry.isEmpty())
        return false;
    switch (FMode) {
    case _idtFloat: {
        const TTypedNumber N = ReadTypedNumber(Entry);
        if (!N.Ok())
            return false;
        Entry = NumberText(N.Value);
        break;
    }
    case _idtCondition:
        if (!CheckCondition(Entry, FInBlock))
            return false;
        break;
    case _idtString:
        break;
    }
    lbList->addItem(Entry);
    eValue->clear();
    ListChanged();
    return true;
}

void TStringsRedagForm::StoreToVar()
{
    if (!FVar || FMode == _idtCondition)
        return;
    FVar->ValueList = ListText();
    if (FMode == _idtString)
        FVar->DataType = 1;
}

bool TStringsRedagForm::CheckCondition(const QString &AEntry, const TLiveInBlock *AIn)
{
    bool Sign = false;
    for (qsizetype I = 0; I + 1 < AEntry.size() && !Sign; ++I) {
        const QChar C = AEntry[I], Next = AEntry[I + 1];
        Sign = (C == QLatin1Char('<') || C == QLatin1Char('=') || C == QLatin1Char('>')) &&
               Next != QLatin1Char('*') && Next != QLatin1Char('/');
    }
    if (!Sign)
        return false;
    QString T = AEntry;
    T.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    T += QLatin1Char(';');
    static const QString Cuts = QStringLiteral("*+-/;<=>^");
    QString Part;
    for (const QChar C : T) {
        if (!Cuts.contains(C)) {
            Part += C;
            continue;
        }
        const QString Name = Part.trimmed();
        Part.clear();
        if (Name.isEmpty() || Name[0].isDigit())
            continue;
        if (!AIn || !AIn->HasName(Name))
            return false;
    }
    return true;
}

bool TStringsRedagForm::eventFilter(QObject *AObject, QEvent *AEvent)
{
    if (AObject == lbList && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Delete) {
        const QList<QListWidgetItem *> Sel = lbList->selectedItems();
        if (!Sel.isEmpty()) {
            int First = lbList->count();
            for (QListWidgetItem *It : Sel)
                First = qMin(First, lbList->row(It));
            delete lbList->takeItem(First);
            ListChanged();
        }
        return true;
    }
    return QDialog::eventFilter(AObject, AEvent);
}
