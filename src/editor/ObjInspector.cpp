#include "ObjInspector.h"

#include "calc/TypesUnit.h"
#include "model/ComonProcedures.h"
#include "model/VisualObjects.h"
#include "widgets/APIBalloon.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace {

// The pictures of the variable buttons: a file beside the current folder
// when there is one, otherwise the style's own.
QIcon ButtonIcon(const QString &AFile, QStyle::StandardPixmap AFallback)
{
    if (QFileInfo::exists(AFile)) {
        QIcon I(AFile);
        if (!I.isNull())
            return I;
    }
    return QApplication::style()->standardIcon(AFallback);
}

} // namespace

TObjInspector::TObjInspector(QWidget *AParent) : TPropertyGrid(AParent)
{
    setObjectName(QStringLiteral("ObjectInspector"));
    SetRowHeight(20);
    SetSuffixWidth(65);
    SetSplitterPos(120);
    connect(this, &TPropertyGrid::ButtonPressed, this, &TObjInspector::ButtonClicked);
}

QString TObjInspector::NumberText(long double AValue)
{
    QString S = QString::number(double(AValue), 'g', 15);
    S.replace(QLatin1Char('.'), DecimalSeparator());
    return S;
}

void TObjInspector::ShowRefusal(TGridRow *ARow, const QString &AReason)
{
    if (FRefusal)
        FRefusal->Close();
    auto *B = new TAPIBalloon(this);
    B->SetBalloonIcon(biError);
    B->SetTitle(QStringLiteral("Значення не прийнято"));
    B->SetDescription({AReason});
    connect(B, &TAPIBalloon::AfterClose, B, &QObject::deleteLater);
    FRefusal = B;
    // The stem at the value's cell, just under the row.
    const QRect R = View()->visualItemRect(ARow);
    const QPoint At =
        View()->viewport()->mapToGlobal(QPoint(SplitterPos() + 24, R.isValid() ? R.bottom() : 0));
    B->Show(At.x(), At.y());
}

TAPIBalloon *TObjInspector::LastRefusal() const
{
    return FRefusal.data();
}

QStringList TObjInspector::UnitsOfType(const QString &ATypeName, bool AShowRozMask)
{
    const TValType T = GetVarType(ATypeName);
    if (!IsValType(int(T)))
        return {};
    return PosibleRozByType(T, AShowRozMask).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TObjInspector::ShowBlock(TLiveBlock *ABlock)
{
    FSubject = ABlock;
    Regen();
}

void TObjInspector::ClearAll()
{
    FSubject = nullptr;
    Clear();
}

TGridRow *TObjInspector::AddItem(TGridRowKind AKind, TGridRow *AParent, const QString &ACaption,
                                 const QString &AName, const QString &AEmptyText,
                                 const QString &AHint, bool AReadOnly)
{
    TGridRow *R = AddRow(AKind, AParent, ACaption, AName);
    R->SetReadOnly(AReadOnly);
    R->SetEmptyText(AEmptyText);
    R->SetHint(AHint);
    R->SetShowSuffix(false);
    switch (AKind) {
    case gkList:
        R->SetItems(VarTypeNamesForEditor());
        break;
    case gkCheckBox:
        R->SetApplyWhileTyping(false);
        R->SetAlignRight(true);
        R->SetButtonWidth(50);
        break;
    default:
        break;
    }
    R->SetBold(true);
    return R;
}

TGridRow *TObjInspector::AddGroup(const QString &ACaption, const QString &AName)
{
    TGridRow *R = AddRow(gkCategory, nullptr, ACaption, AName.isEmpty() ? ACaption : AName);
    R->SetReadOnly(true);
    R->SetBold(false);
    return R;
}

void TObjInspector::AddReport()
{
    TGridRow *G = AddGroup(QStringLiteral("Report"));
    TGridRow *V = AddItem(gkCheckBox, G, QStringLiteral("Visible"), QStringLiteral("Visible"),
                          QString(), QStringLiteral("<Visible in report>"));
    V->SetChecked(true);
}

void TObjInspector::AddGeometry()
{
    TGridRow *G = AddGroup(QStringLiteral("Geometry"));
    for (const QString &N : {QStringLiteral("Wigth"), QStringLiteral("Height")}) {
        TGridRow *R = AddItem(gkText, G, N, N, QString(), QString(), true);
        R->SetValueColor(Qt::gray);
    }
}

void TObjInspector::AddInputRows(TLiveInBlock *AIn)
{
    const QIcon Delete = ButtonIcon(QStringLiteral("Delete.bmp"), QStyle::SP_TrashIcon);
    for (int I = 0; I < AIn->Count(); ++I) {
        const QString Name = AIn->VarName(I);
        TGridRow *G = AddRow(gkToolBar, nullptr, QStringLiteral("Var: ") + Name, Name);
        // The button fits its caption: at a fixed 50 pixels "Delete Var" is cut.
        G->SetButtonWidth(0);
        G->AddButton(QStringLiteral("Delete Var"), Delete);
        G->SetBold(false);
        struct TRowDef {
            TGridRowKind Kind;
            const char16_t *Caption, *Empty, *Hint;
        };
        static const TRowDef Defs[] = {
            {gkText, u"VarName", u"<Enter Var Name>", u"Var Name"},
            {gkList, u"Type", u"<Enter Var Type>", u"Var Type"},
            {gkText, u"DefaultValue", u"<Enter Default Value>", u"Default Value"},
            {gkText, u"Description", u"<Enter Description>", u"Description"},
            {gkMemo, u"PosibleVars", u"<Enter PosibleVars ; or Leave Empty>",
             u"<Enter PosibleVars or Leave Empty>"},
            {gkCheckBox, u"IsTextValue", u"<Is Value type Text>",
             u"<Check if Value type is text >"},
        };
        int Tag = vtName;
        for (const TRowDef &D : Defs) {
            TGridRow *R = AddItem(D.Kind, G, QString::fromUtf16(D.Caption), QString(),
                                  QString::fromUtf16(D.Empty), QString::fromUtf16(D.Hint));
            R->SetTag(Tag);
            // A name, a number and a list are taken whole: half-typed they
            // would be refused or would rename the variable at every key.
            if (Tag == vtName || Tag == vtDefault || Tag == vtPossible)
                R->SetApplyWhileTyping(false);
            if (Tag == vtDefault)
                R->SetShowSuffix(true);
            ++Tag;
        }
        G->setExpanded(false);
    }
    AddGeometry();
    TGridRow *Add = AddRow(gkToolBar, nullptr, QStringLiteral("Add Var"), QStringLiteral("Add"));
    Add->SetFontColor(Qt::blue);
    Add->SetShowText(true);
    Add->SetButtonWidth(qMax(60, width() - SplitterPos() - 1));
    Add->AddButton(QStringLiteral("Press ->"),
                   ButtonIcon(QStringLiteral("Add.bmp"), QStyle::SP_FileDialogNewFolder));
    Add->SetBold(false);
}

void TObjInspector::Regen()
{
    BeginUpdate();
    Clear();
    TLiveBlock *B = FSubject;
    const auto Text = [this](TGridRow *G, const QString &Caption, const QString &Name,
                             const QString &Empty, const QString &Hint) {
        return AddItem(gkText, G, Caption, Name, Empty, Hint);
    };
    if (dynamic_cast<TLiveActionBlock *>(B)) {
        TGridRow *D = AddGroup(QStringLiteral("Data"));
        Text(D, "Formula", "Formula", "<Enter Formula>", "Formula");
        AddItem(gkList, D, "Type", "Type", "<Enter Result Type>", "Result Type");
        Text(D, "Description", "Description", "<Enter Description>", "Description");
        TGridRow *T = AddGroup(QStringLiteral("Result Tabel"), QStringLiteral("ResultTabel"));
        Text(T, "Tabel Formula", "TabelFormula", "<Enter Tabel name and cell>",
             "Tabel name and cell");
        Text(T, "Tabel write condition", "TabelCondition", "<Enter condition>",
             "Tabel write condition");
        AddReport();
        AddGeometry();
    } else if (auto *C = dynamic_cast<TLiveConditionBlock *>(B)) {
        const bool Loop = dynamic_cast<TLiveLoopBlock *>(C) != nullptr;
        TGridRow *D = AddGroup(QStringLiteral("Data"));
        Text(D, "Condition", "Condition", "<Enter Condition>", "Condition");
        AddItem(gkCheckBox, D, "ShowOverloadCof", "ShowOverloadCof", QString(),
                Loop ? "<Show Overload Cof" : "<Show Overload Cof>");
        if (Loop)
            AddItem(gkCheckBox, D, "MakeReducedReport", "MakeReducedReport",
                    "<Make reduced report>", "<Save only last loop step>");
        AddReport();
        AddGeometry();
    } else if (dynamic_cast<TLiveTextBlock *>(B)) {
        TGridRow *D = AddGroup(QStringLiteral("Data"));
        Text(D, "Text", "Text", "<Enter Text>", "Text");
        AddReport();
        AddGeometry();
    } else if (dynamic_cast<TLiveAlgorithmBlock *>(B)) {
        TGridRow *D = AddGroup(QStringLiteral("Data"));
        TGridRow *F =
            AddItem(gkButton, D, "FileName", "FileName", "<Enter File Name>", "File Name");
        F->SetButtonCaption(QStringLiteral("Відкрити..."));
        AddGeometry();
    } else if (dynamic_cast<TChartBlock *>(B)) {
        TGridRow *D = AddGroup(QStringLiteral("Data"));
        Text(D, "TabelName", "TabelName", "<Enter Tabel Name>", "Tabel Name");
        // Indexes are taken whole: a half-typed one is no number yet.
        Text(D, "XColumnIndex", "XColumnIndex", "<Enter X Column Index>", "X Column Index")
            ->SetApplyWhileTyping(false);
        Text(D, "YColumnIndex", "YColumnIndex", "<Enter Y Column Index>", "Y Column Index")
            ->SetApplyWhileTyping(false);
        AddGeometry();
    } else if (dynamic_cast<TLiveInConditionBlock *>(B)) {
        AddGeometry();
    } else if (auto *In = dynamic_cast<TLiveInBlock *>(B)) {
        AddInputRows(In);
    }
    for (int I = 0; I < TopLevelCount(); ++I)
        if (TopLevelRow(I)->Kind() == gkCategory)
            TopLevelRow(I)->setExpanded(true);
    UpdateValue();
    EndUpdate();
}

AStringVars *TObjInspector::VarOfRow(const TGridRow *ARow) const
{
    auto *In = dynamic_cast<TLiveInBlock *>(FSubject);
    if (!In || !ARow || !ARow->ParentRow() || ARow->ParentRow()->Kind() != gkToolBar)
        return nullptr;
    return In->GetStringVars(ARow->ParentRow()->Name());
}

void TObjInspector::FillInput(TLiveInBlock *AIn)
{
    for (int I = 0; I < TopLevelCount(); ++I) {
        TGridRow *G = TopLevelRow(I);
        if (G->Kind() != gkToolBar || G->Name() == QLatin1String("Add"))
            continue;
        AStringVars *V = AIn->GetStringVars(G->Name());
        if (!V)
            continue;
        G->SetCaption(QStringLiteral("Var: ") + V->Name + QLatin1Char('=') + V->Value + V->Roz);
        for (int C = 0; C < G->ChildCount(); ++C) {
            TGridRow *R = G->Child(C);
            switch (R->Tag()) {
            case vtName:
                R->SetValue(V->Name);
                break;
            case vtType:
                R->SetItemIndex(R->Items().indexOf(V->FType));
                break;
            case vtDefault:
                R->SetValue(V->Value);
                R->SetSuffixItems(UnitsOfType(V->FType, fShowRozMask));
                R->SetSuffix(V->Roz);
                break;
            case vtDescription:
                R->SetValue(V->Dscrpt);
                break;
            case vtPossible:
                R->SetValue(V->ValueList);
                break;
            case vtIsText:
                R->SetChecked(V->DataType == 1);
                break;
            default:
                break;
            }
        }
    }
}

void TObjInspector::UpdateValue()
{
    TLiveBlock *B = FSubject;
    if (!B)
        return;
    const auto Set = [this](const char *AName, const QString &AValue) {
        if (TGridRow *R = FindByName(QLatin1String(AName)))
            R->SetValue(AValue);
    };
    const auto Check = [this](const char *AName, bool AValue) {
        if (TGridRow *R = FindByName(QLatin1String(AName)))
            R->SetChecked(AValue);
    };
    if (auto *A = dynamic_cast<TLiveActionBlock *>(B)) {
        Set("Formula", A->Text());
        if (TGridRow *R = FindByName(QStringLiteral("Type")))
            R->SetItemIndex(R->Items().indexOf(A->VarType()));
        Set("Description", A->Descript());
        Set("TabelFormula", A->TabelVarFormula());
        Set("TabelCondition", A->TabelCondition());
    } else if (auto *C = dynamic_cast<TLiveConditionBlock *>(B)) {
        Set("Condition", C->Text());
        Check("ShowOverloadCof", C->ShowOverloadCof());
        if (auto *L = dynamic_cast<TLiveLoopBlock *>(C))
            Check("MakeReducedReport", L->MakeRedusedReport());
    } else if (dynamic_cast<TLiveTextBlock *>(B)) {
        Set("Text", B->Text());
    } else if (dynamic_cast<TLiveAlgorithmBlock *>(B)) {
        Set("FileName", B->Text());
    } else if (auto *Ch = dynamic_cast<TChartBlock *>(B)) {
        Set("TabelName", Ch->TabelName());
        Set("XColumnIndex", QString::number(Ch->XAxesIndex()));
        Set("YColumnIndex", QString::number(Ch->YAxesIndex()));
    } else if (auto *In = dynamic_cast<TLiveInBlock *>(B)) {
        FillInput(In);
    }
    Check("Visible", B->VisibleInReport());
    Set("Wigth", NumberText(B->GetWidth()));
    Set("Height", NumberText(B->GetHeight()));
}

void TObjInspector::ButtonClicked(TGridRow *ARow, int AButton)
{
    (void)AButton;
    if (ARow->Kind() == gkButton && ARow->Name() == QLatin1String("FileName"))
        Q_EMIT OpenAlgClick(ARow);
    else if (ARow->Kind() == gkToolBar && ARow->Name() == QLatin1String("Add"))
        Q_EMIT AddVarClick(ARow);
    else if (ARow->Kind() == gkToolBar)
        Q_EMIT DelVarClick(ARow);
}
