/*
 * Builds and runs the list-editing dialog: an entry box with a ">" button feeds a list, and
 * EntryProblem checks each text for the present mode before it is added. The mode (numbers, texts
 * or conditions) is set only by SetInDataType, which the radio group and EditVar both call.
 * ListChanged locks the radio group once the list holds entries. An event filter on the box and
 * the list turns Enter and Delete into adding and removing entries. OK first writes the list back
 * into the variable given to EditVar, then closes the dialog.
 */
#include "StringsRedagForm.h"

#include "model/ComonProcedures.h"
#include "model/VisualObjects.h"
#include "widgets/RadioGroup.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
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
    // A click adds what was typed; the keyboard stays in the box for the next.
    IncludeBtn->setFocusPolicy(Qt::NoFocus);
    IncludeBtn->setToolTip(QStringLiteral("Додати (Enter)"));
    // The filter sees Enter here before the dialog's default button does.
    eValue->installEventFilter(this);
    lMessage = new QLabel(this);
    lMessage->setObjectName(QStringLiteral("lMessage"));
    lMessage->setWordWrap(true);
    QPalette Red = lMessage->palette();
    Red.setColor(QPalette::WindowText, QColor(176, 0, 0));
    lMessage->setPalette(Red);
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
    // The list spans rows 0 to 3 of column 2, and row 3 takes the spare height, so the box, the
    // message and the radio group stay at the top.
    L->addWidget(lbList, 0, 2, 4, 1);
    L->addWidget(lMessage, 1, 0, 1, 2);
    L->addWidget(rgVarDataType, 2, 0, 1, 2);
    L->setRowStretch(3, 1);
    L->addWidget(Buttons, 4, 0, 1, 3);
    L->setColumnStretch(0, 1);
    L->setColumnStretch(2, 2);
    resize(460, 260);

    connect(IncludeBtn, &QPushButton::clicked, this, [this] { IncludeEntry(eValue->text()); });
    // A new text typed over a refused one: the message was about that one.
    connect(eValue, &QLineEdit::textEdited, lMessage, &QLabel::clear);
    // Index 0 of the radio group selects numbers; any other index selects texts.
    connect(rgVarDataType, &TRadioGroup::Clicked, this,
            [this](int I) { SetInDataType(I == 0 ? _idtFloat : _idtString); });
    connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
        StoreToVar();
        accept();
    });
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Sets the starting mode through the same path as a click, so the radio group and its enabled
    // state agree with FMode.
    SetInDataType(_idtFloat);
}

void TStringsRedagForm::SetInDataType(TInDataType AMode)
{
    FMode = AMode;
    // Conditions have no item in the radio group, so it keeps whatever it showed, and ListChanged
    // disables it.
    if (AMode != _idtCondition)
        rgVarDataType->SetItemIndex(AMode == _idtFloat ? 0 : 1);
    ListChanged();
}

void TStringsRedagForm::EditVar(AStringVars *AVar)
{
    FVar = AVar;
    SetListText(AVar ? AVar->ValueList : QString());
    // DataType 1 means texts and any other value means numbers. A null AVar gives an empty list in
    // number mode, and StoreToVar then stores nothing.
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
    // Empty pieces are dropped: "1;;2;" gives two entries, and an empty text gives an empty list.
    lbList->addItems(AText.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    ListChanged();
}

void TStringsRedagForm::ListChanged()
{
    // The kind of the values is fixed once there are values of that kind.
    rgVarDataType->setEnabled(FMode != _idtCondition && lbList->count() == 0);
}

QString TStringsRedagForm::EntryProblem(const QString &AEntry) const
{
    switch (FMode) {
    case _idtFloat:
        return ReadTypedNumber(AEntry).Ok() ? QString()
                                            : QStringLiteral("«%1» не є числом.").arg(AEntry);
    case _idtCondition:
        return InputConditionProblem(AEntry, FInBlock);
    case _idtString:
        break;
    }
    // Text mode accepts any entry that is not empty.
    return QString();
}

bool TStringsRedagForm::IncludeEntry(const QString &AText)
{
    QString Entry = AText.trimmed();
    eValue->setFocus();
    // Blank or whitespace-only text is ignored without a message.
    if (Entry.isEmpty())
        return false;
    const QString Problem = EntryProblem(Entry);
    if (!Problem.isEmpty()) {
        lMessage->setText(Problem);
        eValue->selectAll();
        return false;
    }
    if (FMode == _idtFloat)
        Entry = NumberText(ReadTypedNumber(Entry).Value);
    lbList->addItem(Entry);
    eValue->clear();
    lMessage->clear();
    ListChanged();
    return true;
}

void TStringsRedagForm::StoreToVar()
{
    // Conditions are never stored into a variable, and without a variable OK stores nothing.
    if (!FVar || FMode == _idtCondition)
        return;
    FVar->ValueList = ListText();
    // In number mode DataType is left as it was.
    if (FMode == _idtString)
        FVar->DataType = 1;
}

bool TStringsRedagForm::CheckCondition(const QString &AEntry, const TLiveInBlock *AIn)
{
    return InputConditionProblem(AEntry, AIn).isEmpty();
}

bool TStringsRedagForm::eventFilter(QObject *AObject, QEvent *AEvent)
{
    // Enter in the box adds the entry and the dialog stays; on an empty box
    // it is the dialog's (OK).
    if (AObject == eValue && AEvent->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent *>(AEvent)->key();
        if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) &&
            !eValue->text().trimmed().isEmpty()) {
            IncludeEntry(eValue->text());
            return true;
        }
    }
    if (AObject == lbList && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Delete) {
        const QList<QListWidgetItem *> Sel = lbList->selectedItems();
        if (!Sel.isEmpty()) {
            // Starting past the last row makes every selected row smaller, so the minimum ends at
            // the topmost selected entry; each press removes only that entry.
            int First = lbList->count();
            for (QListWidgetItem *It : Sel)
                First = qMin(First, lbList->row(It));
            delete lbList->takeItem(First);
            ListChanged();
        }
        // Delete on the list is consumed even when nothing is selected.
        return true;
    }
    return QDialog::eventFilter(AObject, AEvent);
}
