/*
 * Fills a TPropertyGrid with sample rows, each fill wrapped in BeginUpdate and EndUpdate so the
 * grid takes all its rows as one change. Most rows come from small tables of TSampleVar, and
 * AddVarRow turns each entry into a row: TypeColor picks its font colour, TypeIcon its icon and
 * Units its unit list. FillInputBlockSample builds its rows from BlockPropertyGroups over a live
 * input block instead of a table. FillLargeGrid links each value row to itself, and
 * RefreshLargeGrid rewrites only linked rows, so it is meant to run on a grid that FillLargeGrid
 * filled.
 */
#include "WidgetSamples.h"

#include "calc/TypesUnit.h"
#include "model/VisualObjects.h"
#include "widgets/PropertyRows.h"

#include <QPainter>
#include <QPixmap>

namespace {

QStringList Units(TValType AType)
{
    // PosibleRozByType gives the units as one newline-separated string; SkipEmptyParts drops the
    // empty piece a trailing newline would leave, so the unit list has no blank item.
    return PosibleRozByType(AType, false).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// One sample row. Caption has the form "[symbol] text" in UTF-8, Value is both the shown and the
// default value, and Unit is the starting suffix; Type picks the colour, the icon, the row kind
// and the unit list.
struct TSampleVar {
    const char *Caption;
    const char *Value;
    TValType Type;
    const char *Unit;
};

// The data inspector's colours by value type.
QColor TypeColor(TValType AType)
{
    // Types with no case of their own, such as _vtLinear, vtCrossSection and vtUnType, fall to
    // blue.
    switch (AType) {
    case vtArea:
        return QColor(197, 74, 16);
    case vtForse:
        return QColor(128, 0, 128);
    case vtPresser:
        return QColor(128, 128, 128);
    case vtMoment:
        return QColor(128, 0, 0);
    case vtDestrebutedForse:
        return QColor(128, 128, 0);
    case vtCof:
        return QColor(0, 128, 0);
    case vtArmArea:
        return QColor(0, 0, 0);
    default:
        return QColor(0, 0, 255);
    }
}

QIcon TypeIcon(TValType AType)
{
    // Length-like types share the blue "L" icon; any other type gets a null QIcon, so its row
    // shows no icon.
    switch (AType) {
    case _vtLinear:
    case vtCrossSection:
    case vtArea:
    case vtDisplasment:
    case vtArmArea:
        return SampleTypeIcon(QStringLiteral("L"), QColor(40, 90, 200));
    case vtForse:
        return SampleTypeIcon(QStringLiteral("F"), QColor(128, 0, 128));
    case vtPresser:
        return SampleTypeIcon(QStringLiteral("P"), QColor(110, 110, 110));
    case vtMoment:
        return SampleTypeIcon(QStringLiteral("M"), QColor(128, 0, 0));
    case vtDestrebutedForse:
        return SampleTypeIcon(QStringLiteral("q"), QColor(128, 128, 0));
    case vtCof:
        return SampleTypeIcon(QStringLiteral("k"), QColor(0, 128, 0));
    default:
        return QIcon();
    }
}

TGridRow *AddVarRow(TPropertyGrid &AGrid, TGridRow *ACategory, const TSampleVar &AVar,
                    bool AReadOnly)
{
    // Area-of-reinforcement rows become button rows; every other type is a text row.
    const bool Button = AVar.Type == vtArmArea;
    TGridRow *Row =
        AGrid.AddRow(Button ? gkButton : gkText, ACategory, QString::fromUtf8(AVar.Caption));
    const QString Caption = QString::fromUtf8(AVar.Caption);
    // The hint is the caption after "] ": for "[b] Ширина перерізу" indexOf gives 2 and mid(4)
    // leaves "Ширина перерізу". A caption with no ']' gives indexOf -1 and loses only its first
    // character.
    Row->SetHint(Caption.mid(Caption.indexOf(QLatin1Char(']')) + 2));
    Row->SetValue(QString::fromUtf8(AVar.Value));
    // The default equals the value, so a freshly added row does not count as edited.
    Row->SetDefaultValue(QString::fromUtf8(AVar.Value));
    Row->SetFontColor(TypeColor(AVar.Type));
    Row->SetIcon(TypeIcon(AVar.Type));
    // Button rows only get a button width; the read-only flag is applied to text rows alone.
    if (Button)
        Row->SetButtonWidth(18);
    else
        Row->SetReadOnly(AReadOnly);
    // Coefficients are unitless, so they get neither a unit list nor a suffix.
    if (AVar.Type != vtCof) {
        Row->SetSuffixItems(Units(AVar.Type));
        Row->SetSuffix(QString::fromUtf8(AVar.Unit));
    }
    return Row;
}

} // namespace

QIcon SampleTypeIcon(const QString &ALetter, const QColor &AColor, int ASize)
{
    QIcon Icon;
    // One pixmap at device pixel ratio 1 and one at 2 go into the same icon, so Qt can pick the
    // sharp one on a high-density screen; for ASize 16 these are 16 and 32 pixels, both 16 logical
    // pixels wide.
    for (int Scale : {1, 2}) {
        QPixmap P(ASize * Scale, ASize * Scale);
        P.setDevicePixelRatio(Scale);
        P.fill(Qt::transparent);
        QPainter G(&P);
        G.setRenderHint(QPainter::Antialiasing);
        // The drawing below is laid out on a 16-unit square; this scale stretches it to ASize,
        // e.g. a factor of 1.5 for ASize 24.
        G.scale(ASize / 16.0, ASize / 16.0);
        G.setPen(AColor.darker(130));
        G.setBrush(AColor.lighter(170));
        G.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        QFont F = G.font();
        F.setPixelSize(11);
        F.setBold(true);
        G.setFont(F);
        G.setPen(AColor.darker(150));
        G.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, ALetter);
        // The painter must finish before the pixmap is handed to the icon, or the icon would get
        // an unfinished image.
        G.end();
        Icon.addPixmap(P);
    }
    return Icon;
}

void FillInspectorSample(TPropertyGrid &AGrid)
{
    AGrid.BeginUpdate();
    AGrid.SetRowHeight(18);
    AGrid.SetSplitterPos(160);
    AGrid.SetSuffixWidth(65);
    // Only the "[h]" row ends up edited, which is what makes it show bold.
    TGridRow *Geo = AGrid.AddCategory(QStringLiteral("Геометрія"));
    const TSampleVar GeoVars[] = {
        {"[b] Ширина перерізу", "0.3", vtCrossSection, "м"},
        {"[h] Висота перерізу", "0.6", vtCrossSection, "м"},
        {"[a] Захисний шар", "40", _vtLinear, "мм"},
        {"[l_0] Розрахунковий проліт", "6", _vtLinear, "м"},
        {"[A_s] Площа розтягнутої арматури", "9.42", vtArmArea, "см^2"},
    };
    for (const TSampleVar &V : GeoVars)
        AddVarRow(AGrid, Geo, V, false);
    // An edited value differs from its default and shows bold.
    AGrid.TopLevelRow(0)->Child(1)->SetValue(QStringLiteral("0.65"));

    TGridRow *Load = AGrid.AddCategory(QStringLiteral("Навантаження"));
    const TSampleVar LoadVars[] = {
        {"[M] Згинальний момент", "185", vtMoment, "кН*м"},
        {"[Q] Поперечна сила", "120", vtForse, "кН"},
        {"[q] Погонне навантаження", "24.5", vtDestrebutedForse, "кН/м"},
    };
    for (const TSampleVar &V : LoadVars)
        AddVarRow(AGrid, Load, V, false);

    TGridRow *Other = AGrid.AddCategory(QStringLiteral("Інші"));
    // The empty unit is never read, since AddVarRow skips units for vtCof.
    AddVarRow(AGrid, Other, {"[γ_b2] Коефіцієнт умов роботи", "0.9", vtCof, ""}, false);
    TGridRow *Class = AGrid.AddRow(gkList, Other, QStringLiteral("[n] Кількість гілок"));
    Class->SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    Class->SetValue(QStringLiteral("2"));
    // vtUnType has no case in TypeColor, so this row gets the default blue.
    Class->SetFontColor(TypeColor(vtUnType));
    Class->SetShowSuffix(false);

    TGridRow *Con = AGrid.AddCategory(QStringLiteral("Бетон B20 Важкий"));
    // Added directly rather than through AddVarRow, so it gets no type colour, icon or unit list.
    TGridRow *ConClass = AGrid.AddRow(gkButton, Con, QStringLiteral("Клас Бетону"));
    ConClass->SetValue(QStringLiteral("B20"));
    ConClass->SetButtonWidth(18);
    const TSampleVar ConVars[] = {
        {"[R_b] Міцність бет. на стиск", "11.5", vtPresser, "МПа"},
        {"[R_bt] Міцність бет. на розтяг", "0.9", vtPresser, "МПа"},
        {"[E_b] Модуль пружності бет.", "27000", vtPresser, "МПа"},
    };
    for (const TSampleVar &V : ConVars) {
        // Design values are read-only; AddVarRow has already set "МПа" as suffix, and the
        // three-item list set next keeps that unit.
        TGridRow *Row = AddVarRow(AGrid, Con, V, true);
        Row->SetSuffixItems({QStringLiteral("Па"), QStringLiteral("кПа"), QStringLiteral("МПа")});
    }

    TGridRow *Arm = AGrid.AddCategory(QStringLiteral("Арматура A-III"));
    TGridRow *ArmClass = AGrid.AddRow(gkList, Arm, QStringLiteral("Клас"));
    ArmClass->SetItems({QStringLiteral("A-I"), QStringLiteral("A-II"), QStringLiteral("A-III")});
    ArmClass->SetValue(QStringLiteral("A-III"));
    ArmClass->SetShowSuffix(false);
    // Same pattern as the concrete rows: read-only, then the pressure list replaces the one from
    // Units(vtPresser).
    TGridRow *Rs =
        AddVarRow(AGrid, Arm, {"[R_s] Розрахунковий опір", "365", vtPresser, "МПа"}, true);
    Rs->SetSuffixItems({QStringLiteral("Па"), QStringLiteral("кПа"), QStringLiteral("МПа")});
    AGrid.EndUpdate();
}

void FillInputBlockSample(TPropertyGrid &AGrid)
{
    AGrid.BeginUpdate();
    AGrid.SetRowHeight(20);
    AGrid.SetSplitterPos(120);
    AGrid.SetSuffixWidth(65);
    // Every list-kind row built below gets these type names as its items.
    const QStringList Types = VarTypeNamesForEditor();
    // The block the rows read: two variables, 40 x 25 mm.
    TLiveInBlock In;
    In.AddVar(QStringLiteral("h"), QStringLiteral("0.5"), QStringLiteral("м"),
              QStringLiteral("Довжина"), QStringLiteral("Висота перерізу"), QString(), 0);
    In.AddVar(QStringLiteral("n"), QStringLiteral("2"), QString(), QStringLiteral("Без типу"),
              QStringLiteral("Кількість гілок"), QStringLiteral("1;2;3;"), 0);
    In.SetBasePoint(1, TFloatPoint{40, 25});
    // Lets a property row ask for the units of a type given by name: the name goes through
    // GetVarType and then Units.
    const TPropertyContext Context{[](const QString &AType) { return Units(GetVarType(AType)); }};
    // Builds the grid rows of one property group against one target and copies each row's settings
    // onto it: grey value for read-only rows, no applying while typing for whole-entry rows, a
    // unit list and unit for rows that read one, type names for list rows, right alignment for
    // check boxes.
    const auto AddRows = [&](TGridRow *AGroup, const TPropertyGroup &AGroupRows,
                             const TPropertyTarget &ATarget) {
        for (const TPropertyRow &P : AGroupRows.Rows) {
            TGridRow *Row = AddBlockPropertyRow(AGrid, AGroup, P);
            Row->SetValue(P.Read(ATarget));
            Row->SetBold(true);
            Row->SetReadOnly(P.ReadOnly);
            if (P.ReadOnly)
                Row->SetValueColor(Qt::gray);
            if (P.WholeEntry)
                Row->SetApplyWhileTyping(false);
            if (P.ReadUnit) {
                Row->SetSuffixItems(P.Units(ATarget, Context));
                Row->SetSuffix(P.ReadUnit(ATarget));
            }
            if (Row->Kind() == gkList)
                Row->SetItems(Types);
            if (Row->Kind() == gkCheckBox)
                Row->SetAlignRight(true);
        }
    };
    // The table decides the order of the groups; a Variable group is repeated once per variable of
    // the block, each under its own tool-bar row with a delete button.
    for (const TPropertyGroup &G : BlockPropertyGroups(btInput)) {
        switch (G.Kind) {
        case TPropertyGroupKind::Variable:
            for (int I = 0; I < In.Count(); ++I) {
                AStringVars *V = In.GetStringVarsByIndex(I);
                TGridRow *Group = AGrid.AddRow(gkToolBar, nullptr, VariableCaption(*V), V->Name);
                Group->AddButton(QStringLiteral("Delete Var"),
                                 SampleTypeIcon(QStringLiteral("×"), QColor(200, 40, 40)));
                AddRows(Group, G, TPropertyTarget{&In, V});
                Group->SetBold(false);
            }
            break;
        case TPropertyGroupKind::Category: {
            TGridRow *Group = AGrid.AddRow(gkCategory, nullptr, G.Caption, G.Name);
            Group->SetBold(false);
            AddRows(Group, G, TPropertyTarget{&In});
            break;
        }
        case TPropertyGroupKind::AddVariable: {
            TGridRow *Add = AGrid.AddRow(gkToolBar, nullptr, G.Caption, G.Name);
            Add->SetFontColor(Qt::blue);
            // The button fills the value column: a 400-pixel viewport with the splitter at 120
            // gives 279 pixels.
            Add->SetButtonWidth(AGrid.View()->viewport()->width() - AGrid.SplitterPos() - 1);
            Add->AddButton(QStringLiteral("Press ->"),
                           SampleTypeIcon(QStringLiteral("+"), QColor(30, 140, 40)));
            break;
        }
        }
    }
    // The second top-level row starts collapsed.
    AGrid.TopLevelRow(1)->setExpanded(false);
    AGrid.EndUpdate();
}

void FillLargeGrid(TPropertyGrid &AGrid, int ARowCount)
{
    static const TValType Kinds[] = {
        _vtLinear, vtArea, vtForse, vtMoment, vtPresser, vtArmArea, vtDestrebutedForse, vtCof};
    // Built once and shared by all rows of every call.
    static const QIcon Icon = SampleTypeIcon(QStringLiteral("L"), Qt::blue);
    AGrid.BeginUpdate();
    TGridRow *Category = nullptr;
    for (int I = 0; I < ARowCount; ++I) {
        // A new category every 20 rows: I = 0 opens "Категорія 1", I = 20 opens "Категорія 2".
        if (I % 20 == 0)
            Category = AGrid.AddCategory(QStringLiteral("Категорія %1").arg(I / 20 + 1));
        const TValType Type = Kinds[I % 8];
        // Every tenth row (I % 10 == 9) is a list, whatever its kind; of the rest,
        // area-of-reinforcement rows are buttons. For example, I = 5 gives Kinds[5] = vtArmArea, a
        // button; I = 9 gives a list; I = 29 gives a list even though its kind is also vtArmArea.
        TGridRow *Row = AGrid.AddRow(I % 10 == 9         ? gkList
                                     : Type == vtArmArea ? gkButton
                                                         : gkText,
                                     Category, QStringLiteral("[x_%1] Величина %1").arg(I));
        Row->SetHint(QStringLiteral("Величина %1").arg(I));
        Row->SetValue(QString::number(I * 0.5));
        Row->SetDefaultValue(Row->Value());
        Row->SetFontColor(TypeColor(Type));
        Row->SetIcon(Icon);
        // The row is its own link; RefreshLargeGrid touches only linked rows, and the categories
        // made here are given none.
        Row->SetLink(Row);
        if (Row->Kind() == gkList)
            Row->SetItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")});
    }
    AGrid.EndUpdate();
}

void RefreshLargeGrid(TPropertyGrid &AGrid, int APass)
{
    // Computed on the first call and reused afterwards.
    static const QStringList Lengths = Units(_vtLinear);
    static const QStringList Forces = Units(vtForse);
    AGrid.BeginUpdate();
    // Counts linked rows only, so the parity tests below alternate over value rows and not over
    // category rows.
    int I = 0;
    for (TGridRow *Row : AGrid.Rows()) {
        if (!Row->Link())
            continue;
        // What refreshing a row from its variable does: the value, the
        // unit list and the unit.
        if (Row->Kind() == gkList) {
            Row->SetItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")});
            // Moves the selection with the pass: I = 9 and APass = 1 give index 1, "20".
            Row->SetItemIndex((I + APass) % 3);
        } else {
            // Adding APass makes every pass write a different value; for I = 3 and APass = 2 that
            // is 3.5.
            Row->SetValue(QString::number(I * 0.5 + APass, 'g', 15));
        }
        Row->SetSuffixItems(I % 2 ? Lengths : Forces);
        // Odd rows take length units and even rows force units; the unit at index APass % 3 is
        // picked, so each list must hold at least three units.
        Row->SetSuffix((I % 2 ? Lengths : Forces)[APass % 3]);
        ++I;
    }
    AGrid.EndUpdate();
}
