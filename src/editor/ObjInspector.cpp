#include "ObjInspector.h"

#include "calc/TypesUnit.h"
#include "model/LiveDocument.h"
#include "model/VisualObjects.h"
#include "widgets/APIBalloon.h"
#include "widgets/PropertyRows.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QStyle>
#include <map>
#include <utility>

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

// A variable's group row: a tool-bar row with the variable's rows under it
// (the add button's row has none).
bool IsVariableGroup(const TGridRow *ARow)
{
    return ARow->Kind() == gkToolBar && ARow->ChildCount() > 0;
}

} // namespace

TObjInspector::TObjInspector(QWidget *AParent) : TPropertyGrid(AParent)
{
    setObjectName(QStringLiteral("ObjectInspector"));
    SetRowHeight(20);
    SetSuffixWidth(65);
    SetSplitterPos(120);
    connect(this, &TPropertyGrid::ButtonPressed, this, &TObjInspector::ButtonClicked);
    connect(this, &TPropertyGrid::ValueChanged, this, &TObjInspector::WriteRow);
    connect(this, &TPropertyGrid::SuffixChanged, this, &TObjInspector::WriteUnit);
}

TObjInspector::~TObjInspector()
{
    Watch(nullptr);
}

void TObjInspector::Watch(TLiveDocument *ADocument)
{
    if (FWatched == ADocument)
        return;
    if (FWatched)
        FWatched->RemoveView(this);
    FWatched = ADocument;
    if (FWatched)
        FWatched->AddView(this);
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

void TObjInspector::ShowBlock(TLiveDocument &ADocument, TLiveBlock *ABlock)
{
    FDocument = &ADocument;
    FSubject = ABlock;
    FTypeRunKey = -1;
    Watch(ABlock ? &ADocument : nullptr);
    Regen();
}

void TObjInspector::ClearAll()
{
    Watch(nullptr);
    FSubject = nullptr;
    FDocument = nullptr;
    FTypeRunKey = -1;
    Clear();
}

void TObjInspector::Refresh()
{
    if (!FDocument)
        return;
    if (FWriting) {
        UpdateValue();
        return;
    }
    // Another step than the inspector's: a run of type steps ends.
    FTypeRunKey = -1;
    TLiveBlock *B = FDocument->Block(FDocument->Selected());
    if (!B) {
        ClearAll();
        return;
    }
    // The groups are known by their names, the current row by its group's
    // name, its own and its tag: the rows are new after the rebuild.
    std::map<QString, bool> Expanded;
    for (int I = 0; I < TopLevelCount(); ++I)
        Expanded[TopLevelRow(I)->Name()] = TopLevelRow(I)->isExpanded();
    const TGridRow *Current = CurrentRow();
    const QString CurrentGroup =
        Current && Current->ParentRow() ? Current->ParentRow()->Name() : QString();
    const QString CurrentName = Current ? Current->Name() : QString();
    const int CurrentTag = Current ? Current->Tag() : 0;
    const bool HadCurrent = Current != nullptr;
    const int Scroll = View()->verticalScrollBar()->value();

    BeginUpdate();
    FSubject = B;
    Watch(FDocument);
    Regen();
    for (int I = 0; I < TopLevelCount(); ++I) {
        const auto It = Expanded.find(TopLevelRow(I)->Name());
        if (It != Expanded.end())
            TopLevelRow(I)->setExpanded(It->second);
    }
    if (HadCurrent)
        for (TGridRow *R : Rows())
            if (R->Name() == CurrentName && R->Tag() == CurrentTag &&
                (R->ParentRow() ? R->ParentRow()->Name() : QString()) == CurrentGroup) {
                SetCurrentRow(R);
                break;
            }
    EndUpdate();
    View()->verticalScrollBar()->setValue(Scroll);
}

void TObjInspector::DocumentChanged()
{
    // The document tells of every change of a block, also of the blocks it
    // is about to free: the subject is read only while it is still the
    // selected block.
    if (FDocument && FSubject && FDocument->Block(FDocument->Selected()) == FSubject)
        FillShownRows();
}

void TObjInspector::FillShownRows()
{
    for (TGridRow *R : Rows()) {
        const TPropertyRow *P = PropertyOfRow(R);
        if (P && P->ReadOnly && P->Tag == 0)
            FillRow(R, TargetOfRow(R));
    }
}

TGridRow *TObjInspector::AddPropertyRow(TGridRow *AGroup, const TPropertyRow &AProperty)
{
    TGridRow *R = AddBlockPropertyRow(*this, AGroup, AProperty);
    R->SetReadOnly(AProperty.ReadOnly);
    // Only a row with units shows the unit column.
    R->SetShowSuffix(bool(AProperty.ReadUnit));
    if (AProperty.WholeEntry)
        R->SetApplyWhileTyping(false);
    switch (R->Kind()) {
    case gkList:
        R->SetItems(VarTypeNamesForEditor());
        break;
    case gkCheckBox:
        R->SetApplyWhileTyping(false);
        R->SetAlignRight(true);
        R->SetButtonWidth(50);
        break;
    case gkButton:
        R->SetButtonCaption(QStringLiteral("Відкрити..."));
        break;
    default:
        break;
    }
    if (AProperty.ReadOnly)
        R->SetValueColor(Qt::gray);
    R->SetBold(true);
    return R;
}

TGridRow *TObjInspector::AddGroup(const QString &ACaption, const QString &AName)
{
    TGridRow *R = AddRow(gkCategory, nullptr, ACaption, AName);
    R->SetReadOnly(true);
    R->SetBold(false);
    return R;
}

void TObjInspector::AddVariableGroups(TLiveInBlock &AIn, const TPropertyGroup &AGroup)
{
    const QIcon Delete = ButtonIcon(QStringLiteral("Delete.bmp"), QStyle::SP_TrashIcon);
    for (int I = 0; I < AIn.Count(); ++I) {
        const QString Name = AIn.VarName(I);
        TGridRow *G = AddRow(gkToolBar, nullptr, AGroup.Caption + Name, Name);
        // The button fits its caption: at a fixed 50 pixels "Delete Var" is cut.
        G->SetButtonWidth(0);
        G->AddButton(QStringLiteral("Delete Var"), Delete);
        G->SetBold(false);
        for (const TPropertyRow &P : AGroup.Rows)
            AddPropertyRow(G, P);
        G->setExpanded(false);
    }
}

void TObjInspector::AddVariableButton(const TPropertyGroup &AGroup)
{
    TGridRow *Add = AddRow(gkToolBar, nullptr, AGroup.Caption, AGroup.Name);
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
    if (TLiveBlock *B = FSubject) {
        for (const TPropertyGroup &G : BlockPropertyGroups(B->GetTypeIndex())) {
            switch (G.Kind) {
            case TPropertyGroupKind::Category: {
                TGridRow *Group = AddGroup(G.Caption, G.Name);
                for (const TPropertyRow &P : G.Rows)
                    AddPropertyRow(Group, P);
                break;
            }
            case TPropertyGroupKind::Variable:
                if (auto *In = dynamic_cast<TLiveInBlock *>(B))
                    AddVariableGroups(*In, G);
                break;
            case TPropertyGroupKind::AddVariable:
                AddVariableButton(G);
                break;
            }
        }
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

const TPropertyRow *TObjInspector::PropertyOfRow(const TGridRow *ARow) const
{
    return ARow ? static_cast<const TPropertyRow *>(ARow->Link()) : nullptr;
}

TPropertyTarget TObjInspector::TargetOfRow(const TGridRow *ARow) const
{
    return TPropertyTarget{FSubject, VarOfRow(ARow)};
}

TPropertyContext TObjInspector::Context() const
{
    const bool Mask = fShowRozMask;
    TPropertyContext Result;
    Result.UnitsOfType = [Mask](const QString &AType) { return UnitsOfType(AType, Mask); };
    return Result;
}

void TObjInspector::FillVariables(TLiveInBlock &AIn)
{
    // The groups are in the variables' order and known by their names, which
    // an edit may have changed.
    int Var = 0;
    for (int I = 0; I < TopLevelCount() && Var < AIn.Count(); ++I) {
        TGridRow *G = TopLevelRow(I);
        if (!IsVariableGroup(G))
            continue;
        const AStringVars &V = *AIn.GetStringVarsByIndex(Var++);
        G->SetName(V.Name);
        G->SetCaption(VariableCaption(V));
    }
}

void TObjInspector::FillRow(TGridRow *ARow, const TPropertyTarget &ATarget)
{
    const TPropertyRow &P = *PropertyOfRow(ARow);
    const QString Value = P.Read(ATarget);
    if (ARow->Kind() == gkList)
        ARow->SetItemIndex(ARow->Items().indexOf(Value));
    else
        ARow->SetValue(Value);
    if (P.ReadUnit) {
        ARow->SetSuffixItems(P.Units(ATarget, Context()));
        ARow->SetSuffix(P.ReadUnit(ATarget));
    }
}

void TObjInspector::UpdateValue()
{
    if (!FSubject)
        return;
    if (auto *In = dynamic_cast<TLiveInBlock *>(FSubject))
        FillVariables(*In);
    for (TGridRow *R : Rows()) {
        const TPropertyRow *P = PropertyOfRow(R);
        const TPropertyTarget Target = TargetOfRow(R);
        // A variable's row is filled only from its variable.
        if (P && (P->Tag == 0 || Target.Var))
            FillRow(R, Target);
    }
}

int TObjInspector::MergeKeyFor(const TGridRow *ARow) const
{
    // Typing into one text row merges, and so does stepping through a list
    // (the arrow keys in a type list); switches are steps each.
    if (ARow->Kind() != gkText && ARow->Kind() != gkMemo && ARow->Kind() != gkList)
        return -1;
    const QString Key = QString::number(FDocument->Selected()) + QLatin1Char('/') +
                        (ARow->ParentRow() ? ARow->ParentRow()->Name() : QString()) +
                        QLatin1Char('/') + ARow->Name() + QLatin1Char('/') +
                        QString::number(ARow->Tag());
    return int(qHash(Key) & 0x3fffffff) | 0x40000000;
}

TPropertyContext TObjInspector::ContextFor(const TGridRow *ARow, int AMergeKey)
{
    TPropertyContext Result = Context();
    const TPropertyRow *P = PropertyOfRow(ARow);
    const AStringVars *Var = VarOfRow(ARow);
    if (AMergeKey < 0 || AMergeKey != FTypeRunKey)
        FTypeRunKey = -1;
    if (!P || P->Kind != TPropertyKind::TypeList || !Var || AMergeKey < 0)
        return Result;
    // The steps of one run become one step of the history: the unit the
    // variable had before it is the one to come back to.
    if (FTypeRunKey < 0) {
        FTypeRunKey = AMergeKey;
        FTypeRunUnit = Var->Roz;
    }
    Result.PreferredUnit = FTypeRunUnit;
    return Result;
}

void TObjInspector::WriteRow(TGridRow *ARow, const QString &AValue)
{
    const TPropertyRow *P = PropertyOfRow(ARow);
    if (!FSubject || !FDocument || !P) {
        Q_EMIT Edited(true);
        return;
    }
    const TPropertyTarget Target = TargetOfRow(ARow);
    const int Key = MergeKeyFor(ARow);
    const TPropertyContext Ctx = ContextFor(ARow, Key);
    const bool WasWriting = std::exchange(FWriting, true);
    const TPropertyWrite W = EditProperty(*FDocument, *P, Target, AValue, Ctx, Key);
    FWriting = WasWriting;
    if (W.Refused) {
        // Nothing changed: the row alone shows the stored value again.
        FillRow(ARow, Target);
        if (!W.Reason.isEmpty())
            ShowRefusal(ARow, W.Reason);
    } else {
        // The value as stored, and what it changed in the other rows (a
        // variable's name in its group's, a type's units).
        UpdateValue();
    }
    Q_EMIT Edited(!W.Refused);
}

void TObjInspector::WriteUnit(TGridRow *ARow, const QString &AUnit)
{
    const TPropertyRow *P = PropertyOfRow(ARow);
    if (FSubject && FDocument && P) {
        // A unit chosen by hand is the one type steps that follow keep.
        FTypeRunKey = -1;
        const bool WasWriting = std::exchange(FWriting, true);
        EditPropertyUnit(*FDocument, *P, TargetOfRow(ARow), AUnit);
        FWriting = WasWriting;
        UpdateValue();
    }
    Q_EMIT Edited(true);
}

void TObjInspector::ButtonClicked(TGridRow *ARow, int AButton)
{
    (void)AButton;
    const TPropertyRow *P = PropertyOfRow(ARow);
    if (P && P->Kind == TPropertyKind::File)
        Q_EMIT OpenAlgClick(ARow);
    else if (ARow->Kind() == gkToolBar && IsVariableGroup(ARow))
        Q_EMIT DelVarClick(ARow);
    else if (ARow->Kind() == gkToolBar)
        Q_EMIT AddVarClick(ARow);
}
